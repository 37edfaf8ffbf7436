#pragma once
// The private directory where the web view keeps the user's data.
#include <string>
#include <string_view>

#include "app/result.h"

namespace kesto {

/// <XDG data home>/<identifier>; XDG data home defaults to $HOME/.local/share and must be absolute.
Result<std::string> data_dir_path(const char* xdg_data_home, const char* home, std::string_view identifier);

/// Creates `path` (and missing parents) and makes it a directory only its owner can enter
/// (mode 0700). Refuses a symbolic link or a directory owned by someone else.
Status ensure_private_dir(const std::string& path);

}  // namespace kesto
