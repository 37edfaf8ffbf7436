#pragma once
// A perfect-hash index built by the compiler: every key lands in its own slot, so a lookup is
// one hash, one displacement read and one key comparison.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kesto {

constexpr std::uint64_t seeded_hash(std::string_view key, std::uint32_t seed) {
  std::uint64_t h = 0xcbf29ce484222325ULL ^ (static_cast<std::uint64_t>(seed) * 0x9e3779b97f4a7c15ULL);
  for (char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  // FNV alone leaves the low bits weak for short keys; finish with a 64-bit mixer.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}

template <std::size_t N>
struct PerfectHash {
  static constexpr std::size_t kBuckets = N / 3 + 1;
  static constexpr std::size_t kSlots = std::bit_ceil(2 * N + 1);
  static constexpr std::uint32_t kEmpty = 0xffffffffu;

  std::array<std::uint32_t, kBuckets> seeds{};
  std::array<std::uint32_t, kSlots> slots{};

  /// The index of `key` in `keys` (the array the index was built from), if present.
  constexpr std::optional<std::size_t> find(std::string_view key,
                                            const std::array<std::string_view, N>& keys) const {
    if constexpr (N == 0) {
      return std::nullopt;
    } else {
      const std::uint32_t seed = seeds[seeded_hash(key, 0) % kBuckets];
      const std::uint32_t index = slots[seeded_hash(key, seed) % kSlots];
      if (index == kEmpty || keys[index] != key) return std::nullopt;
      return index;
    }
  }
};

/// Builds the index at compile time; duplicate keys stop the build.
template <std::size_t N>
consteval PerfectHash<N> build_perfect_hash(const std::array<std::string_view, N>& keys) {
  using Index = PerfectHash<N>;
  Index index;
  for (auto& slot : index.slots) slot = Index::kEmpty;
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) {
      if (keys[i] == keys[j]) throw "perfect hash: duplicate key";
    }
  }
  std::array<std::size_t, N> bucket_of{};
  std::array<std::size_t, Index::kBuckets> bucket_size{};
  for (std::size_t i = 0; i < N; ++i) {
    bucket_of[i] = seeded_hash(keys[i], 0) % Index::kBuckets;
    ++bucket_size[bucket_of[i]];
  }
  // Place the fullest buckets first, while most slots are still free.
  for (std::size_t size = N; size > 0; --size) {
    for (std::size_t bucket = 0; bucket < Index::kBuckets; ++bucket) {
      if (bucket_size[bucket] != size) continue;
      for (std::uint32_t seed = 1;; ++seed) {
        if (seed > 1'000'000) throw "perfect hash: no seed found";
        std::array<std::size_t, N> taken{};
        std::size_t count = 0;
        bool fits = true;
        for (std::size_t i = 0; i < N && fits; ++i) {
          if (bucket_of[i] != bucket) continue;
          const std::size_t slot = seeded_hash(keys[i], seed) % Index::kSlots;
          if (index.slots[slot] != Index::kEmpty) fits = false;
          for (std::size_t k = 0; k < count && fits; ++k) fits = taken[k] != slot;
          taken[count++] = slot;
        }
        if (!fits) continue;
        std::size_t k = 0;
        for (std::size_t i = 0; i < N; ++i) {
          if (bucket_of[i] == bucket) index.slots[taken[k++]] = static_cast<std::uint32_t>(i);
        }
        index.seeds[bucket] = seed;
        break;
      }
    }
  }
  return index;
}

}  // namespace kesto
