/*
 * Finds and prepares the per-user data directory: data_dir_path derives it from the environment
 * values passed in, and ensure_private_dir creates it and verifies it before use.
 */
#include "app/data_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kesto {

Result<std::string> data_dir_path(const char* xdg_data_home, const char* home, std::string_view identifier) {
  // Relative values are invalid by the XDG rules and are ignored.
  if (xdg_data_home && xdg_data_home[0] == '/') return std::string(xdg_data_home) + "/" + std::string(identifier);
  // For example, HOME=/home/u with no absolute XDG_DATA_HOME gives
  // /home/u/.local/share/<identifier>.
  if (home && home[0] == '/') return std::string(home) + "/.local/share/" + std::string(identifier);
  return Error{"no data directory: neither XDG_DATA_HOME nor HOME is an absolute path"};
}

Status ensure_private_dir(const std::string& path) {
  std::error_code error;
  const auto parent = std::filesystem::path(path).parent_path();
  std::filesystem::create_directories(parent, error);
  if (error) return Error{"cannot create " + parent.string() + ": " + error.message()};
  // An existing entry is accepted here; the checks below then apply to it as to a new one.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    return Error{"cannot create " + path + ": " + std::strerror(errno)};
  }
  struct stat info {};
  // lstat does not follow a link, so a symbolic link at path fails the directory test.
  if (::lstat(path.c_str(), &info) != 0) return Error{"cannot read " + path + ": " + std::strerror(errno)};
  if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode)) return Error{path + " is not a directory"};
  if (info.st_uid != ::getuid()) return Error{path + " belongs to another user"};
  // Any mode other than exactly 0700 is reset, including one that the umask narrowed at mkdir.
  if ((info.st_mode & 0777) != 0700 && ::chmod(path.c_str(), 0700) != 0) {
    return Error{"cannot make " + path + " private: " + std::strerror(errno)};
  }
  return success();
}

}  // namespace kesto
