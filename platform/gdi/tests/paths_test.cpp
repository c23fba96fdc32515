// Path objects as a driver enumerates them: records per sub-path, Béziers, closing, bounds, clipped lines.

#include <gtest/gtest.h>

#include <vector>

#include "gdi/engine_objects.h"

namespace {

using winplat::gdi::Clip;
using winplat::gdi::Path;
using winplat::gdi::PathBuilder;

struct Record {
  FLONG flags;
  std::vector<std::pair<FIX, FIX>> points;
  bool operator==(const Record&) const = default;
};

std::vector<Record> enumerated_records(PATHOBJ* ppo) {
  std::vector<Record> records;
  PATHOBJ_vEnumStart(ppo);
  PATHDATA data{};
  BOOL more = TRUE;
  while (more) {
    more = PATHOBJ_bEnum(ppo, &data);
    Record r{data.flags, {}};
    for (ULONG i = 0; i < data.count; ++i) r.points.emplace_back(data.pptfx[i].x, data.pptfx[i].y);
    records.push_back(r);
  }
  return records;
}

std::unique_ptr<Path> two_figures() {
  PathBuilder b;
  b.move_to({16, 32});
  b.line_to({160, 32});
  b.bezier_to({170, 40}, {180, 50}, {190, 60});
  b.bezier_to({200, 70}, {210, 80}, {220, 90});
  b.line_to({16, 90});
  b.close_figure();
  b.move_to({1000, 1000});
  b.line_to({1017, 1003});
  return b.finish();
}

TEST(PathEnumeration, HandsOutSubPathsWithBeziersAndClosingAsDrawn) {
  auto path = two_figures();
  EXPECT_EQ(path->obj.fl & PO_BEZIERS, PO_BEZIERS);
  EXPECT_EQ(path->obj.fl & PO_ALL_INTEGERS, 0u);
  EXPECT_EQ(path->obj.cCurves, 6u);  // 2 lines, 2 Béziers, the closing line, 1 line
  const std::vector<Record> expected = {
      {PD_BEGINSUBPATH, {{16, 32}, {160, 32}}},
      {PD_BEZIERS, {{170, 40}, {180, 50}, {190, 60}, {200, 70}, {210, 80}, {220, 90}}},
      {PD_ENDSUBPATH | PD_CLOSEFIGURE, {{16, 90}}},
      {PD_BEGINSUBPATH | PD_ENDSUBPATH, {{1000, 1000}, {1017, 1003}}},
  };
  EXPECT_EQ(enumerated_records(&path->obj), expected);
  EXPECT_EQ(enumerated_records(&path->obj), expected);  // a new start gives the same again
}

TEST(PathEnumeration, AFigureStartingWithACurveCarriesItsStartPoint) {
  PathBuilder b;
  b.move_to({0, 0});
  b.bezier_to({16, 0}, {32, 16}, {32, 32});
  auto path = b.finish();
  const std::vector<Record> expected = {
      {PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_BEZIERS, {{0, 0}, {16, 0}, {32, 16}, {32, 32}}}};
  EXPECT_EQ(enumerated_records(&path->obj), expected);
  EXPECT_EQ(path->obj.fl & PO_ALL_INTEGERS, PO_ALL_INTEGERS);
}

TEST(PathEnumeration, AnEmptyPathEndsAtOnce) {
  auto path = PathBuilder().finish();
  PATHDATA data{1, 1, nullptr};
  EXPECT_FALSE(PATHOBJ_bEnum(&path->obj, &data));
  EXPECT_EQ(data.count, 0u);
  RECTFX bounds{1, 1, 1, 1};
  PATHOBJ_vGetBounds(&path->obj, &bounds);
  EXPECT_EQ(bounds.xRight, 0);
}

TEST(PathBounds, CoverEveryPointIncludingControlPoints) {
  auto path = two_figures();
  RECTFX bounds{};
  PATHOBJ_vGetBounds(&path->obj, &bounds);
  EXPECT_EQ(bounds.xLeft, 16);
  EXPECT_EQ(bounds.yTop, 32);
  EXPECT_EQ(bounds.xRight, 1017);
  EXPECT_EQ(bounds.yBottom, 1003);
}

struct ClipLine {
  POINTFIX a, b;
  std::vector<std::pair<LONG, LONG>> runs;
};

std::vector<ClipLine> clip_lines(Path& path, Clip* clip, ULONG buffer_size) {
  std::vector<ClipLine> lines;
  std::vector<std::uint64_t> buffer(buffer_size / 8 + 1);
  auto* line = reinterpret_cast<CLIPLINE*>(buffer.data());
  PATHOBJ_vEnumStartClipLines(&path.obj, clip ? &clip->obj : nullptr, nullptr, nullptr);
  BOOL more = TRUE;
  while (more) {
    more = PATHOBJ_bEnumClipLines(&path.obj, buffer_size, line);
    const RUN* runs = reinterpret_cast<const RUN*>(reinterpret_cast<BYTE*>(line) + offsetof(CLIPLINE, arun));
    ClipLine l{line->ptfxA, line->ptfxB, {}};
    for (ULONG i = 0; i < line->c; ++i) l.runs.emplace_back(runs[i].iStart, runs[i].iStop);
    lines.push_back(l);
  }
  return lines;
}

TEST(ClipLines, RunsAreThePixelsInsideTheRegion) {
  PathBuilder b;
  b.move_to({0, 5 * 16});
  b.line_to({20 * 16, 5 * 16});
  auto path = b.finish();
  Clip clip;
  winplat::gdi::set_region(clip, {{2, 0, 5, 10}, {8, 0, 12, 10}, {15, 4, 40, 6}});
  const auto lines = clip_lines(*path, &clip, 432);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].a.x, 0);
  EXPECT_EQ(lines[0].b.x, 320);
  const std::vector<std::pair<LONG, LONG>> runs = {{2, 4}, {8, 11}, {15, 19}};
  EXPECT_EQ(lines[0].runs, runs);
}

TEST(ClipLines, AVeryLongLineIsSteppedOnlyWhereTheClipIs) {
  constexpr LONG kFar = 1 << 26;
  struct Case {
    LONG from, to;
    std::pair<LONG, LONG> run;
  } cases[] = {{-kFar, kFar, {kFar + 2, kFar + 4}}, {kFar, -kFar, {kFar - 4, kFar - 2}}};
  for (const Case& c : cases) {
    PathBuilder b;
    b.move_to({c.from * 16, 5 * 16});
    b.line_to({c.to * 16, 5 * 16});
    auto path = b.finish();
    Clip clip;
    winplat::gdi::set_region(clip, {{2, 0, 5, 10}});
    const auto lines = clip_lines(*path, &clip, 432);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].runs, (std::vector<std::pair<LONG, LONG>>{c.run})) << c.from;
  }
}

TEST(ClipLines, ALineWithMoreRunsThanTheBufferContinuesInTheNextCall) {
  PathBuilder b;
  b.move_to({0, 0});
  b.line_to({0, 100 * 16});
  auto path = b.finish();
  std::vector<RECTL> stripes;
  for (LONG y = 0; y < 100; y += 2) stripes.push_back({0, y, 1, y + 1});
  Clip clip;
  winplat::gdi::set_region(clip, stripes);
  const ULONG room_for_three = offsetof(CLIPLINE, arun) + 3 * sizeof(RUN);
  const auto lines = clip_lines(*path, &clip, room_for_three);
  ASSERT_EQ(lines.size(), 17u);  // 50 runs, three at a time
  EXPECT_EQ(lines[0].runs.front(), std::make_pair(0, 0));
  EXPECT_EQ(lines[1].runs.front(), std::make_pair(6, 6));
  EXPECT_EQ(lines[16].runs.size(), 2u);
  EXPECT_EQ(lines[16].runs.back(), std::make_pair(98, 98));
}

TEST(ClipLines, ClosedFiguresAndCurvesAreSteppedWhole) {
  PathBuilder b;
  b.move_to({0, 0});
  b.line_to({10 * 16, 0});
  b.line_to({10 * 16, 10 * 16});
  b.close_figure();
  auto path = b.finish();
  const auto lines = clip_lines(*path, nullptr, 432);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].a.x, 160);
  EXPECT_EQ(lines[2].b.x, 0);
  EXPECT_EQ(lines[2].runs, (std::vector<std::pair<LONG, LONG>>{{0, 9}}));
}

TEST(ClipObjectPath, IsTheRegionsRectanglesAsClosedFigures) {
  Clip clip;
  winplat::gdi::set_region(clip, {{0, 0, 2, 1}, {5, 0, 6, 1}});
  PATHOBJ* ppo = CLIPOBJ_ppoGetPath(&clip.obj);
  ASSERT_NE(ppo, nullptr);
  const auto records = enumerated_records(ppo);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1], (Record{PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_CLOSEFIGURE,
                                {{80, 0}, {96, 0}, {96, 16}, {80, 16}}}));
  EngDeletePath(ppo);
}

}  // namespace
