#pragma once
// Printer drivers may change the floating-point environment (rounding, precision, exception masks) and leave
// exceptions pending; the host's arithmetic must not see that. The guard keeps the environment of its
// construction and puts it back when it goes, dropping whatever exceptions were raised in between.

#include <cfenv>

namespace jiv_gdi {

class FloatingPointGuard {
 public:
  FloatingPointGuard() { std::fegetenv(&saved_); }
  ~FloatingPointGuard() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(&saved_);
  }
  FloatingPointGuard(const FloatingPointGuard&) = delete;
  FloatingPointGuard& operator=(const FloatingPointGuard&) = delete;

 private:
  std::fenv_t saved_{};
};

}  // namespace jiv_gdi
