/*
 * Exercises the loopback HTTP answerer against the fixture asset table. It checks which status a
 * request gets from its method, target and Host header, how raw request heads are parsed or
 * refused, and that a HEAD response is serialized without a body.
 */
#include <gtest/gtest.h>

#include "app/serve.h"

namespace kesto {
const AssetTable& fixture_assets();

namespace {

// Builds a head with only method, target and host set; every other field keeps its default.
HttpRequestHead request(std::string method, std::string target, std::string host) {
  HttpRequestHead head;
  head.method = std::move(method);
  head.target = std::move(target);
  head.host = std::move(host);
  return head;
}

TEST(LoopbackServer, AnswersOnlyItsOwnHostNamesAndOnlyGetAndHead) {
  const std::tuple<HttpRequestHead, int> cases[] = {
      {request("GET", "/", "127.0.0.1:4193"), 200},
      {request("HEAD", "/app.js", "localhost:4193"), 200},
      {request("GET", "/missing", "127.0.0.1:4193"), 404},
      {request("GET", "/", "127.0.0.1:4194"), 421},
      {request("GET", "/", "127.0.0.1"), 421},
      {request("GET", "/", "evil.example:4193"), 421},
      {request("GET", "/", ""), 421},
      {request("GET", "/", "localhost.evil.example:4193"), 421},
      {request("POST", "/", "127.0.0.1:4193"), 405},
      {request("OPTIONS", "*", "127.0.0.1:4193"), 405},
      {request("GET", "http://127.0.0.1:4193/", "127.0.0.1:4193"), 400},
  };
  for (const auto& [head, status] : cases) {
    EXPECT_EQ(answer_request(fixture_assets(), head, 4193).status, status) << head.method << " " << head.target
                                                                             << " Host " << head.host;
  }
}

TEST(LoopbackServer, ParsesRequestHeads) {
  // The header name is matched case-insensitively and the host value comes back lowercased;
  // Connection: close leaves keep_alive false.
  const auto head = parse_request_head("GET /index.html?x=1 HTTP/1.1\r\nHOST: LocalHost:80\r\nConnection: close\r\n\r\n");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->method, "GET");
  EXPECT_EQ(head->target, "/index.html?x=1");
  EXPECT_EQ(head->host, "localhost:80");
  EXPECT_FALSE(head->keep_alive);
  EXPECT_FALSE(head->has_body);

  // A Content-Length header marks the request as having a body.
  const auto body = parse_request_head("GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\n\r\n");
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->has_body);

  // Refused here are a missing version, HTTP/2, a header line without a colon, a repeated Host,
  // and an empty method.
  for (const char* bad : {"GET /\r\n\r\n", "GET / HTTP/2\r\n\r\n", "GET / HTTP/1.1\r\nNoColon\r\n\r\n",
                          "GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", " / HTTP/1.1\r\n\r\n"}) {
    EXPECT_FALSE(parse_request_head(bad)) << bad;
  }
}

TEST(LoopbackServer, HeadCarriesTheLengthButNoBody) {
  const HttpResponse response = answer_request(fixture_assets(), request("HEAD", "/app.js", "127.0.0.1:1"), 1);
  const std::string wire = serialize_response(response, true, true);
  // The advertised length is the body's size, yet the output ends at the blank line after the
  // headers, so no body bytes follow.
  EXPECT_NE(wire.find("Content-Length: " + std::to_string(response.body.size()) + "\r\n"), std::string::npos);
  EXPECT_TRUE(wire.ends_with("\r\n\r\n"));
}

}  // namespace
}  // namespace kesto
