/*
 * Checks build_perfect_hash, which builds an index over a fixed array of string keys at compile
 * time. Given the same array, find returns a key's position, or nothing for any other string.
 * Lookups are checked by static_assert and at run time, on small, 160-key and empty tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/perfect_hash.h"

namespace kesto {
namespace {

constexpr std::array<std::string_view, 6> kKeys{"/index.html", "/assets/a.js", "/assets/b.js", "/a", "/b", ""};
constexpr auto kIndex = build_perfect_hash(kKeys);

// Built by the compiler: the lookups hold at compile time.
static_assert(kIndex.find("/assets/b.js", kKeys) == 2);
static_assert(!kIndex.find("/assets/c.js", kKeys));

TEST(PerfectHash, EveryKeyFindsItselfAndNoOtherStringMatches) {
  for (std::size_t i = 0; i < kKeys.size(); ++i) EXPECT_EQ(kIndex.find(kKeys[i], kKeys), i);
  for (std::string_view miss : {"/index.htm", "/index.html ", "/INDEX.HTML", "/assets/a.j", "/c", "index.html"}) {
    EXPECT_FALSE(kIndex.find(miss, kKeys)) << miss;
  }
}

// A larger generated key set, shaped like a build's content-hashed module names.
constexpr auto kMany = [] {
  std::array<std::string_view, 160> keys{};
  constexpr std::string_view pool =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz"
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ01234567";
  // Key i is 4 + i/40 characters starting at offset i%40. Key 45, for example, is the 5 characters
  // at offset 5, "56789".
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = pool.substr(i % 40, 4 + i / 40);
  return keys;
}();
constexpr auto kManyIndex = build_perfect_hash(kMany);

TEST(PerfectHash, ScalesToABuildSizedTable) {
  for (std::size_t i = 0; i < kMany.size(); ++i) EXPECT_EQ(kManyIndex.find(kMany[i], kMany), i) << kMany[i];
}

TEST(PerfectHash, AnEmptyTableFindsNothing) {
  constexpr std::array<std::string_view, 0> none{};
  constexpr auto index = build_perfect_hash(none);
  EXPECT_FALSE(index.find("/index.html", none));
}

}  // namespace
}  // namespace kesto
