#pragma once
// A small JSON reader and string writer for the page-to-host messages.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/result.h"

namespace kesto::json {

struct Value;
using Object = std::map<std::string, Value, std::less<>>;
using Array = std::vector<Value>;

struct Value {
  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> data = nullptr;

  const Object* object() const { return std::get_if<Object>(&data); }
  const std::string* string() const { return std::get_if<std::string>(&data); }
  /// The member `name` of an object, or nullptr.
  const Value* member(std::string_view name) const;
};

/// Parses one JSON text (nesting is capped, so hostile input cannot exhaust the stack).
Result<Value> parse(std::string_view text);

/// `text` as a JSON string literal; invalid UTF-8 bytes become U+FFFD.
std::string quote(std::string_view text);

}  // namespace kesto::json
