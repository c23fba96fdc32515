#pragma once
// A line style: dash and gap lengths repeating along a line. An odd count repeats with dashes and gaps
// swapped (the array twice is one period); a style that starts with a gap is the same style read from its
// second entry.

#include <cstdint>
#include <vector>

#include "gdi/engine_objects.h"

namespace winplat::gdi {

template <class Length>
class LineStyle {
 public:
  // Lengths from the style array; `start_gap`: the first entry is a gap.
  LineStyle(std::vector<Length> lengths, bool start_gap) {
    if (lengths.size() % 2 == 1) {
      const std::vector<Length> once = lengths;
      lengths.insert(lengths.end(), once.begin(), once.end());
    }
    if (start_gap && !lengths.empty()) {
      shift_ = lengths.front();
      lengths.push_back(lengths.front());
      lengths.erase(lengths.begin());
    }
    for (const Length& l : lengths) period_ += l;
    lengths_ = std::move(lengths);
  }

  bool solid() const { return !(period_ > Length{}); }
  Length period() const { return period_; }
  // The position from which a dash array starting with a dash reads the same as the style does from `position`.
  Length dash_position(Length position) const { return position - shift_; }
  const std::vector<Length>& dashes() const { return lengths_; }

 private:
  std::vector<Length> lengths_;  // dash, gap, dash, gap ...
  Length period_{};
  Length shift_{};
};

// For each figure of the path, in the order flatten() hands them out: whether it starts the style anew
// (PD_RESETSTYLE).
inline std::vector<bool> style_resets(const Path& path) {
  std::vector<bool> resets;
  for (const PathRecord& record : path.records)
    if (record.flags & PD_BEGINSUBPATH || resets.empty()) resets.push_back((record.flags & PD_RESETSTYLE) != 0);
  return resets;
}

}  // namespace winplat::gdi
