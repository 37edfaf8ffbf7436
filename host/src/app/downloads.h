#pragma once
// Where downloads from the page are saved: a safe base name, never over an existing file.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kesto {

/// The suggested name reduced to a safe base name: the part after the last separator, control
/// and bidirectional characters dropped, no leading or trailing dots, at most 200 bytes with a
/// long name cut in its stem; "download" when nothing is left.
std::string safe_download_name(std::string_view suggested);

/// `dir/name`, or "name (2).ext", "name (3).ext" … when `exists` says the path is taken.
std::filesystem::path unique_download_path(const std::filesystem::path& dir, const std::string& name,
                                           const std::function<bool(const std::filesystem::path&)>& exists);

}  // namespace kesto
