/*
 * Exercises the JSON parser and quoter used for messages from the page: member lookup on parsed
 * values, escape decoding, errors that report an offset, a nesting limit, and quoting text so it
 * can sit inside scripts or replies.
 */
#include <gtest/gtest.h>

#include "app/json.h"

namespace kesto {
namespace {

TEST(Json, ReadsTheMessagesThePagePosts) {
  const auto value = json::parse(R"( {"command":"kesto_window","args":{"action":"toggle-maximize","n":[1,2.5,-3e2,true,null]}} )");
  ASSERT_TRUE(value) << value.error();
  EXPECT_EQ(*value->member("command")->string(), "kesto_window");
  EXPECT_EQ(*value->member("args")->member("action")->string(), "toggle-maximize");
  EXPECT_EQ(value->member("missing"), nullptr);
  // A missing key and member on a string both yield nullptr rather than an error.
  EXPECT_EQ(value->member("command")->member("x"), nullptr);
}

TEST(Json, DecodesEscapes) {
  // A surrogate pair combines into one four-byte UTF-8 sequence, while a lone low surrogate
  // becomes the replacement character U+FFFD.
  const std::pair<const char*, std::string> cases[] = {
      {R"("a\"b\\c\/d\n")", "a\"b\\c/d\n"},
      {R"("\u017e\u00e9")", "žé"},
      {R"("\ud83d\ude00")", "\xf0\x9f\x98\x80"},
      {R"("\udc00")", "\xef\xbf\xbd"},
  };
  for (const auto& [text, expected] : cases) {
    const auto value = json::parse(text);
    ASSERT_TRUE(value) << text << ": " << value.error();
    EXPECT_EQ(*value->string(), expected) << text;
  }
}

TEST(Json, RefusesMalformedTextWithAnOffset) {
  for (const char* text : {"", "{", "{\"a\" 1}", "{\"a\":1,}", "[1 2]", "\"open", "\"a\x01\"", "\"\\x\"", "tru",
                           "{} {}", "1e", "\"\\u12\""}) {
    const auto value = json::parse(text);
    ASSERT_FALSE(value) << text;
    EXPECT_TRUE(value.error().starts_with("invalid JSON at offset ")) << value.error();
  }
}

TEST(Json, DeepNestingIsRefusedNotAStackOverflow) {
  // 100000 open brackets must be rejected without recursing that deep, while 20 levels still
  // parse.
  EXPECT_FALSE(json::parse(std::string(100000, '[') + std::string(100000, ']')));
  EXPECT_TRUE(json::parse(std::string(20, '[') + std::string(20, ']')));
}

TEST(Json, QuotesTextForScriptsAndReplies) {
  const std::pair<std::string, std::string> cases[] = {
      {"Brem Rovivi", "\"Brem Rovivi\""},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"line\nbreak\x01", R"("line\nbreak\u0001")"},
      {"sep\xe2\x80\xa8par\xe2\x80\xa9", R"("sep\u2028par\u2029")"},
      {"bad\xff", R"("bad\ufffd")"},
      {"žaba", "\"žaba\""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(json::quote(text), expected);
}

}  // namespace
}  // namespace kesto
