#include "app/downloads.h"

#include <algorithm>
#include <array>

namespace kesto {
namespace {

constexpr std::size_t kMaxNameBytes = 200;
// A longer "extension" is part of the name, not a file type worth keeping whole.
constexpr std::size_t kMaxExtensionBytes = 16;

// Marks that reorder text when shown (U+061C, U+200E, U+200F, U+202A–U+202E, U+2066–U+2069): in a
// file name they can make "exe.csv" read as "vsc.exe".
constexpr std::array<std::string_view, 12> kBidiControls{
    "\u061c", "\u200e", "\u200f", "\u202a", "\u202b", "\u202c",
    "\u202d", "\u202e", "\u2066", "\u2067", "\u2068", "\u2069",
};

// Cuts at a UTF-8 character boundary.
std::string truncate_utf8(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
  text.resize(end);
  return text;
}

// Trailing spaces and dots are dropped by some file systems and confuse the user.
void trim_trailing(std::string& name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
}

// Control characters (C0, DEL, and C1 written as UTF-8) and bidirectional marks removed.
std::string visible_characters(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) {
      ++i;
      continue;
    }
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
      i += 2;
      continue;
    }
    const auto bidi = std::find_if(kBidiControls.begin(), kBidiControls.end(),
                                   [&](std::string_view mark) { return text.substr(i).starts_with(mark); });
    if (bidi != kBidiControls.end()) {
      i += bidi->size();
      continue;
    }
    out += text[i++];
  }
  return out;
}

}  // namespace

std::string safe_download_name(std::string_view suggested) {
  const auto separator = suggested.find_last_of("/\\");
  if (separator != std::string_view::npos) suggested.remove_prefix(separator + 1);
  std::string name = visible_characters(suggested);
  // Leading dots would hide the file or make it "." or "..".
  const auto first = name.find_first_not_of(". ");
  name = first == std::string::npos ? std::string() : name.substr(first);
  trim_trailing(name);
  if (name.size() > kMaxNameBytes) {
    // Cut the stem, so that the file keeps its type.
    const auto dot = name.rfind('.');
    const bool keep_extension = dot != std::string::npos && name.size() - dot <= kMaxExtensionBytes;
    const std::string extension = keep_extension ? name.substr(dot) : std::string();
    std::string stem = truncate_utf8(keep_extension ? name.substr(0, dot) : name, kMaxNameBytes - extension.size());
    trim_trailing(stem);
    name = (stem.empty() ? std::string("download") : stem) + extension;
  }
  return name.empty() ? "download" : name;
}

std::filesystem::path unique_download_path(const std::filesystem::path& dir, const std::string& name,
                                           const std::function<bool(const std::filesystem::path&)>& exists) {
  std::filesystem::path candidate = dir / name;
  if (!exists(candidate)) return candidate;
  const auto dot = name.rfind('.');
  const bool has_extension = dot != std::string::npos && dot > 0;
  const std::string stem = has_extension ? name.substr(0, dot) : name;
  const std::string extension = has_extension ? name.substr(dot) : std::string();
  for (int n = 2;; ++n) {
    candidate = dir / (stem + " (" + std::to_string(n) + ")" + extension);
    if (!exists(candidate)) return candidate;
  }
}

}  // namespace kesto
