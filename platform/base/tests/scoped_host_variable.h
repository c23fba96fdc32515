#pragma once
// Sets a host environment variable for a test's lifetime and puts the old value back after, so that tests
// run in one process do not leak settings (TEMP, TMP, TZ ...) into each other.

#include <cstdlib>
#include <optional>
#include <string>

namespace winplat::testing {

class ScopedHostVariable {
 public:
  // A null value removes the variable for the while.
  ScopedHostVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedHostVariable() {
    if (previous_)
      setenv(name_.c_str(), previous_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedHostVariable(const ScopedHostVariable&) = delete;
  ScopedHostVariable& operator=(const ScopedHostVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace winplat::testing
