#pragma once
// Where a piece of resource source came from, and the error that stops compilation.

#include <stdexcept>
#include <string>

namespace rc {

struct Location {
  std::string file;
  int line = 0;
};

// Reported as "file:line: error: message".
class CompileError : public std::runtime_error {
 public:
  CompileError(Location where, const std::string& message) : std::runtime_error(message), where_(std::move(where)) {}
  const Location& where() const { return where_; }

 private:
  Location where_;
};

}  // namespace rc
