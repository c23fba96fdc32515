#pragma once
// How deep a resource script may nest and how far its macros may expand. Real scripts stay far below
// these bounds; a script beyond them (a machine-made or hostile one) stops with an error at the place
// that crosses one, instead of overflowing the compiler's stack or exhausting its memory.

#include <cstddef>
#include <string>
#include <string_view>

#include "diagnostics.h"

namespace rc {

// Levels of parentheses and unary operators in one expression, of BLOCKs in version information, of
// #if sections, and of macros expanding inside one another.
inline constexpr std::size_t kMaxNestingDepth = 256;

// Tokens of macro bodies that one use of a macro (or one #if line) may pass through, the names replaced
// on the way included, so that macros which expand to nothing are bounded as well as macros which
// double. At some 130 bytes a token this keeps an expansion to about 4 MB.
inline constexpr std::size_t kMaxExpansionTokens = std::size_t{1} << 15;

// Stops compilation when `depth` levels are open already and `what` would open one more.
inline void check_nesting(std::size_t depth, const Location& where, std::string_view what) {
  if (depth >= kMaxNestingDepth) {
    throw CompileError(where, std::string(what) + " nested more than " + std::to_string(kMaxNestingDepth) +
                                  " levels deep");
  }
}

// One open level of nesting, for as long as it lives.
class NestingLevel {
 public:
  NestingLevel(std::size_t& depth, const Location& where, std::string_view what) : depth_(depth) {
    check_nesting(depth_, where, what);
    ++depth_;
  }
  ~NestingLevel() { --depth_; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

 private:
  std::size_t& depth_;
};

}  // namespace rc
