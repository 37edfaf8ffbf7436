#pragma once
// The shape of a generated asset table (see tools/asset_pack.cc).
#include <cstddef>
#include <span>
#include <string_view>

namespace kesto {

struct AssetRecord {
  std::string_view path;        // "/index.html", "/assets/…"
  const unsigned char* brotli;  // compressed bytes
  std::size_t brotli_size;
  std::size_t size;             // decompressed size
};

struct InlineScriptHashes {
  std::string_view path;
  std::span<const std::string_view> hashes;  // "'sha256-…'" per inline script
};

struct AssetTable {
  std::span<const AssetRecord> records;
  const AssetRecord* (*find)(std::string_view path);
  std::span<const std::string_view> script_hashes;  // one per script asset
  std::span<const InlineScriptHashes> inline_hashes;
};

}  // namespace kesto
