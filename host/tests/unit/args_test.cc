/*
 * Checks parse_args against tables of argument lists, one table of accepted inputs with the mode,
 * port and automation flag each should give, and one of rejected inputs with the exact sentence
 * each should produce.
 */
#include <gtest/gtest.h>

#include "app/args.h"

namespace kesto {
namespace {

// Each case is the arguments, then the expected mode, port and automation flag; "--serve" alone
// gives port 4193, and both "0" and "65535", the ends of the allowed range, are taken as given.
TEST(Arguments, ModesAndPorts) {
  const std::tuple<std::vector<std::string_view>, Mode, int, bool> cases[] = {
      {{}, Mode::window, 0, false},
      {{"--automation"}, Mode::window, 0, true},
      {{"--serve"}, Mode::serve, 4193, false},
      {{"--serve", "0"}, Mode::serve, 0, false},
      {{"--serve", "65535"}, Mode::serve, 65535, false},
      {{"--help"}, Mode::help, 0, false},
      {{"--version"}, Mode::version, 0, false},
  };
  // Every case goes through the same checks, so a new entry in the table needs no new code.
  for (const auto& [args, mode, port, automation] : cases) {
    const auto options = parse_args(args);
    // A failed parse stops this case before the field checks and prints the parser's own sentence.
    ASSERT_TRUE(options) << options.error();
    EXPECT_EQ(options->mode, mode);
    EXPECT_EQ(options->port, port);
    EXPECT_EQ(options->automation, automation);
  }
}

// Each message quotes the offending text exactly, including an empty port; "-1" counts as an
// unknown argument rather than a bad port, and an option after "--serve" is not taken as its port,
// as the "--help" and "--automation" cases show.
TEST(Arguments, BadInputGetsASentenceThatNamesIt) {
  const std::pair<std::vector<std::string_view>, const char*> cases[] = {
      {{"--serve", "abc"}, "Invalid port 'abc': expected a number from 0 to 65535."},
      {{"--serve", "65536"}, "Invalid port '65536': expected a number from 0 to 65535."},
      {{"--serve", "80x"}, "Invalid port '80x': expected a number from 0 to 65535."},
      {{"--serve", ""}, "Invalid port '': expected a number from 0 to 65535."},
      {{"--serve", "8080", "9090"}, "Unknown argument '9090'."},
      {{"--serve", "-1"}, "Unknown argument '-1'."},
      {{"--bogus"}, "Unknown argument '--bogus'."},
      {{"index.html"}, "Unknown argument 'index.html'."},
      {{"--serve", "--help"}, "Option --help cannot be combined with another mode."},
      {{"--serve", "--automation"}, "Option --automation only applies to the app window."},
      {{"--trace-startup", "--serve"}, "Option --trace-startup only applies to the app window."},
  };
  for (const auto& [args, message] : cases) {
    const auto options = parse_args(args);
    // ASSERT_FALSE keeps error() from being read on a result that succeeded.
    ASSERT_FALSE(options);
    EXPECT_EQ(options.error(), message);
  }
}

}  // namespace
}  // namespace kesto
