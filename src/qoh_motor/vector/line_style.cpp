// Line attributes of strokes: "LA" ends, joins and miter limit of wide geometric lines, the user line type
// ("UL1" with its dash lengths, "LT1" with its pattern length) or solid lines ("LT").

#include <algorithm>
#include <cmath>
#include <limits>

#include "output/output_stream.h"
#include "vector/path_output.h"
#include "vector/polygon_mode.h"

namespace {

// HP-GL/2 "LA" values for the engine's codes (round, square/bevel, butt/miter).
int EndCapKind(std::int32_t cap) {
  switch (cap) {
    case ENDCAP_ROUND: return 4;
    case ENDCAP_SQUARE: return 2;
    default: return 1;
  }
}
int JoinKind(std::int32_t join) {
  switch (join) {
    case JOIN_ROUND: return 4;
    case JOIN_BEVEL: return 5;
    default: return 2;
  }
}

void WriteEndsAndJoins(PDEV* pdev, const LINEATTRS& line) {
  LineAttributes& state = pdev->LineAttributes;
  float miter = line.eMiterLimit;
  if (!(miter >= 1.0f)) {
    miter = 1.0f;
    // The engine's record is writable (it reaches the driver as such); keeping the raised limit there makes
    // the engine's own fallback agree with what the plotter was told.
    const_cast<LINEATTRS&>(line).eMiterLimit = 1.0f;
  }
  const auto cap = static_cast<std::int32_t>(line.iEndCap);
  const auto join = static_cast<std::int32_t>(line.iJoin);
  const bool new_cap = cap != state.LastEndCap;
  const bool new_join = join != state.LastJoin;
  const bool new_miter = !FloatEqual(miter, state.LastMiterLimit);
  if (!new_cap && !new_join && !new_miter) return;
  EndEncodedPolyline(pdev);
  WriteSpoolText(pdev, "LA");
  const char* separator = "";
  if (new_cap) {
    FormatCommand(pdev, "1,#d", EndCapKind(cap));
    state.LastEndCap = cap;
    separator = ",";
  }
  if (new_join) {
    WriteSpoolText(pdev, separator);
    FormatCommand(pdev, "2,#d", JoinKind(join));
    state.LastJoin = join;
    separator = ",";
  }
  if (new_miter) {
    WriteSpoolText(pdev, separator);
    WriteSpoolText(pdev, "3,");
    WriteDecimal(pdev, miter);
    state.LastMiterLimit = miter;
  }
}

std::int32_t ClampToInt32(double value) {
  constexpr double low = std::numeric_limits<std::int32_t>::min();
  constexpr double high = std::numeric_limits<std::int32_t>::max();
  if (!(value >= low)) return std::numeric_limits<std::int32_t>::min();  // also NaN
  if (value > high) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

// The dash lengths in device pixels (at most kMaxStyleValues), or 0 for a solid line.
int StyleInPixels(const PDEV& pdev, const LINEATTRS& line, std::int32_t* values) {
  const bool geometric = (line.fl & LA_GEOMETRIC) != 0;
  if ((line.fl & LA_ALTERNATE) != 0) {
    // One style unit on, one off.
    values[0] = values[1] = geometric ? 1 : pdev.LineAttributes.StyleUnit;
    return 2;
  }
  if ((line.fl & LA_STYLED) == 0 || line.pstyle == nullptr || line.cstyle == 0) return 0;
  const int count = static_cast<int>(std::min<ULONG>(line.cstyle, kMaxStyleValues));
  for (int i = 0; i < count; ++i) {
    values[i] = geometric ? ClampToInt32(std::trunc(static_cast<double>(line.pstyle[i].e)))
                          : ClampToInt32(static_cast<double>(line.pstyle[i].l) * pdev.LineAttributes.StyleUnit);
  }
  return count;
}

// "UL1" when the dash pattern changed; answers whether it was (re)defined.
bool DefineUserLineType(PDEV* pdev, const std::int32_t* values, int count, std::uint32_t start_gap) {
  LineAttributes& state = pdev->LineAttributes;
  if (count == state.StyleCount && start_gap == state.StyleFlags &&
      std::equal(values, values + count, state.StyleValues)) {
    return false;
  }
  std::copy(values, values + count, state.StyleValues);
  state.StyleCount = count;
  state.StyleFlags = start_gap;
  EndEncodedPolyline(pdev);
  WriteSpoolText(pdev, "UL1");
  if (start_gap != 0) WriteSpoolText(pdev, ",0");
  // Every value goes out: the pattern length below counts all of them.
  for (int i = 0; i < count; ++i) FormatCommand(pdev, ",#l", values[i]);
  return true;
}

void SelectUserLineType(PDEV* pdev, std::int32_t length, bool redefined) {
  LineAttributes& state = pdev->LineAttributes;
  if (!redefined && state.LineTypeState == kLineTypeUser && length == state.LastPatternLength) return;
  const std::int64_t resolution = pdev->Resolution != 0 ? pdev->Resolution : 1;
  const std::int64_t millimetres_24_8 = (std::int64_t{length} * 254 * 256 + resolution * 5) / (resolution * 10);
  EndEncodedPolyline(pdev);
  WriteSpoolText(pdev, "LT1,");
  WriteFixedPoint(pdev, ClampToInt32(static_cast<double>(millimetres_24_8)));
  WriteSpoolText(pdev, ",1");
  state.LineTypeState = kLineTypeUser;
  state.LastPatternLength = length;
}

}  // namespace

void SetLineAttributes(PDEV* pdev, const LINEATTRS* line, const float* scale) {
  const bool geometric = line != nullptr && (line->fl & LA_GEOMETRIC) != 0;
  if (geometric && FloatGreater(pdev->LineAttributes.CurrentPenWidth, pdev->LineAttributes.WideLineWidth)) {
    WriteEndsAndJoins(pdev, *line);
  }
  std::int32_t values[kMaxStyleValues];
  const int count = line != nullptr ? StyleInPixels(*pdev, *line, values) : 0;
  if (count == 0) {
    SelectSolidLines(pdev);
    return;
  }
  const bool redefined = DefineUserLineType(pdev, values, count, line->fl & LA_STARTGAP);
  double total = 0;
  for (int i = 0; i < count; ++i) total += values[i];
  if (geometric && scale != nullptr) total *= *scale;
  SelectUserLineType(pdev, ClampToInt32(std::trunc(total + 0.5)), redefined);
}
