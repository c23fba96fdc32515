// Filled paths and clip regions as HP-GL/2 polygons: the sub-polygons in the polygon buffer, the fill after
// "PM2", the plotter's limits, and rectangles.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gdi/engine_objects.h"
#include "print_decoders/hpgl_decoder.h"
#include "vector/path_output.h"
#include "vector_device.h"

namespace {

using motor_testing::HpglPoint;
using motor_testing::PrintData;
using vector_testing::PathPoint;
using vector_testing::PolylinePoints;
using winplat::gdi::PathBuilder;
using Points = std::vector<HpglPoint>;

// The polygon and fill commands in stream order ("PE" for each encoded segment).
std::vector<std::string> PolygonSequence(const PrintData& data) {
  std::vector<std::string> kept;
  for (const std::string& item : data.Sequence()) {
    const std::string mnemonic = item.substr(0, 2);
    if (mnemonic == "PE" || mnemonic == "PM" || mnemonic == "FP" || mnemonic == "EP" || mnemonic == "RR" ||
        mnemonic == "ER" || mnemonic == "LT") {
      kept.push_back(item);
    }
  }
  return kept;
}

// The decoder follows the pen through drawing commands only; after "PM2" the plotter's pen is back at the
// polygon's first point (where it was at "PM0"). Each polygon is decoded on its own, starting there.
std::vector<PrintData> DecodeByPolygon(const std::string& stream) {
  std::vector<PrintData> polygons;
  std::string start_move;
  std::size_t from = 0;
  for (std::size_t end = stream.find("PM2"); end != std::string::npos; end = stream.find("PM2", from)) {
    end += 3;
    PrintData data = motor_testing::DecodePrintData(start_move + stream.substr(from, end - from));
    const motor_testing::HpglCommand* last_segment = nullptr;
    for (const auto& command : data.hpgl) {
      if (command.mnemonic == "PE") last_segment = &command;
      if (command.mnemonic == "PM" && command.numbers == std::vector<double>{0} && last_segment) {
        const HpglPoint first = last_segment->points.back().position;
        start_move = "PU" + std::to_string(first.x) + "," + std::to_string(first.y) + ";";
        break;
      }
    }
    polygons.push_back(std::move(data));
    from = end;
  }
  return polygons;
}

Points Outline(const RECTL& r) {
  return {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
}

void AddRectangle(PathBuilder& b, const RECTL& r) {
  b.move_to(PathPoint(r.left, r.top));
  b.line_to(PathPoint(r.right, r.top));
  b.line_to(PathPoint(r.right, r.bottom));
  b.line_to(PathPoint(r.left, r.bottom));
  b.close_figure();
}

std::unique_ptr<winplat::gdi::Path> Rectangles(const std::vector<RECTL>& rectangles) {
  PathBuilder b;
  for (const RECTL& r : rectangles) AddRectangle(b, r);
  return b.finish();
}

class PathFillTest : public vector_testing::VectorDeviceTest {
 protected:
  BOOL Fill(PATHOBJ* path, FLONG options = FP_ALTERNATEMODE) {
    return DrvFillPath(surface(), path, nullptr, red_.obj(), nullptr, vector_testing::kMixCopyPen, options);
  }
  int FillRegion(const std::vector<RECTL>& rectangles) {
    clip_ = std::make_unique<winplat::gdi::Clip>();
    winplat::gdi::set_region(*clip_, rectangles);
    return OutputPath(pdev(), nullptr, &clip_->obj, nullptr, nullptr, red_.obj(), nullptr, 0xF0F0, nullptr,
                      nullptr, kPathFill);
  }
  vector_testing::SolidBrush red_{vector_testing::kRed};
  std::unique_ptr<winplat::gdi::Clip> clip_;
};

TEST_F(PathFillTest, TwoContoursBecomeTwoSubPolygonsAndOneFill) {
  auto path = Rectangles({{10, 10, 50, 40}, {100, 20, 130, 90}});
  ASSERT_TRUE(Fill(&path->obj));
  const PrintData data = TakeDrawing();
  EXPECT_EQ(PolygonSequence(data),
            (std::vector<std::string>{"PE", "PM0", "PE", "PM1", "PE", "PM2", "LT", "FP"}));
  EXPECT_EQ(PolylinePoints(data), (std::vector<Points>{Outline({10, 10, 50, 40}), Outline({100, 20, 130, 90})}));
  // The pen is back where the polygon began.
  EXPECT_EQ(pdev()->CurrentX, 10);
  EXPECT_EQ(pdev()->CurrentY, 10);
}

TEST_F(PathFillTest, AnOpenFigureGoesBackToItsStartWithThePenUp) {
  PathBuilder b;
  b.move_to(PathPoint(10, 10));
  b.line_to(PathPoint(50, 10));
  b.line_to(PathPoint(30, 40));
  b.move_to(PathPoint(100, 100));
  b.line_to(PathPoint(120, 100));
  b.line_to(PathPoint(110, 130));
  auto path = b.finish();
  ASSERT_TRUE(Fill(&path->obj));
  const PrintData data = TakeDrawing();
  EXPECT_EQ(PolylinePoints(data), (std::vector<Points>{{{10, 10}, {50, 10}, {30, 40}},
                                                       {{100, 100}, {120, 100}, {110, 130}}}));
  const auto segments = data.Commands("PE");
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_TRUE(segments[1]->points.back().pen_up);
  EXPECT_EQ(segments[1]->points.back().position, (HpglPoint{10, 10}));
  EXPECT_TRUE(segments[2]->points.back().pen_up);
  EXPECT_EQ(segments[2]->points.back().position, (HpglPoint{100, 100}));
}

TEST_F(PathFillTest, WindingFillNeedsThePlottersSupport) {
  auto path = Rectangles({{10, 10, 50, 40}});
  ASSERT_TRUE(Fill(&path->obj, FP_WINDINGMODE));
  EXPECT_EQ(PolygonSequence(TakeDrawing()).back(), "FP1");
  pdev()->Definition->PFlags &= ~kPlotWindingFill;
  EXPECT_FALSE(Fill(&path->obj, FP_WINDINGMODE));
  EXPECT_TRUE(Fill(&path->obj, FP_ALTERNATEMODE));
  EXPECT_EQ(PolygonSequence(TakeDrawing()).back(), "FP");
}

TEST_F(PathFillTest, AFillOverThePlottersLimitsIsDeclined) {
  auto three = Rectangles({{0, 0, 5, 5}, {10, 0, 15, 5}, {20, 0, 25, 5}});
  pdev()->Definition->MaxSubPolygons = 2;
  EXPECT_FALSE(Fill(&three->obj));
  EXPECT_EQ(TakeOutput(), "");
  pdev()->Definition->MaxSubPolygons = 3;
  pdev()->Definition->MaxPolygonPoints = 11;  // the three squares have 12 lines
  EXPECT_FALSE(Fill(&three->obj));
  EXPECT_EQ(TakeOutput(), "");
  pdev()->Definition->MaxPolygonPoints = 12;
  EXPECT_TRUE(Fill(&three->obj));
  EXPECT_EQ(TakeDrawing().polylines.size(), 3u);
  // Strokes know no such limits.
  pdev()->Definition->MaxSubPolygons = 1;
  vector_testing::SolidBrush black(vector_testing::kBlack);
  LINEATTRS line{};
  EXPECT_TRUE(DrvStrokePath(surface(), &three->obj, nullptr, nullptr, black.obj(), nullptr, &line,
                            vector_testing::kMixCopyPen));
}

TEST_F(PathFillTest, StrokeAndFillAddsTheEdge) {
  auto path = Rectangles({{10, 10, 50, 40}});
  vector_testing::SolidBrush black(vector_testing::kBlack);
  LINEATTRS line{};
  line.elWidth.l = 2;
  ASSERT_TRUE(DrvStrokeAndFillPath(surface(), &path->obj, nullptr, nullptr, black.obj(), &line, red_.obj(), nullptr,
                                   vector_testing::kMixCopyPen, FP_ALTERNATEMODE));
  const PrintData data = TakeDrawing();
  const auto sequence = PolygonSequence(data);
  ASSERT_GE(sequence.size(), 2u);
  EXPECT_EQ(sequence[sequence.size() - 2], "FP");
  EXPECT_EQ(sequence.back(), "EP");
  vector_testing::SolidBrush pattern(0xFFFFFFFFu);
  EXPECT_FALSE(DrvStrokeAndFillPath(surface(), &path->obj, nullptr, nullptr, pattern.obj(), &line, red_.obj(),
                                    nullptr, vector_testing::kMixCopyPen, FP_ALTERNATEMODE));
}

TEST_F(PathFillTest, AComplexClipRegionIsFilledByItsOutline) {
  const std::vector<RECTL> region = {{0, 0, 10, 10}, {20, 0, 30, 10}, {0, 20, 10, 30}};
  ASSERT_EQ(FillRegion(region), 1);
  const PrintData data = TakeDrawing();
  const auto sequence = PolygonSequence(data);
  EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "PM0"), 1);
  EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "PM1"), 2);
  EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "FP"), 1);
  EXPECT_EQ(data.polylines.size(), 3u);
}

struct RegionLimitCase {
  std::uint16_t max_sub_polygons;
  std::uint32_t max_points;
  std::vector<int> rectangles_per_polygon;
};

class RegionOverTheLimits : public PathFillTest, public ::testing::WithParamInterface<RegionLimitCase> {};

TEST_P(RegionOverTheLimits, IsFilledAsRectanglePolygonsWithinThem) {
  const RegionLimitCase& c = GetParam();
  pdev()->Definition->MaxSubPolygons = c.max_sub_polygons;
  pdev()->Definition->MaxPolygonPoints = c.max_points;
  std::vector<RECTL> region;
  for (LONG i = 0; i < 7; ++i) region.push_back({i * 20, (i % 2) * 30, i * 20 + 10, (i % 2) * 30 + 10});
  ASSERT_EQ(FillRegion(region), 1);
  const std::string stream = TakeClosedOutput();
  const std::vector<PrintData> polygons = DecodeByPolygon(stream);
  const auto whole = PolygonSequence(motor_testing::DecodePrintData(stream));
  EXPECT_EQ(std::count(whole.begin(), whole.end(), "FP"),
            static_cast<std::ptrdiff_t>(c.rectangles_per_polygon.size()));

  // Each polygon: one "PM0", a "PM1" between its rectangles, then its fill.
  std::vector<int> per_polygon;
  std::vector<Points> drawn;
  for (const PrintData& polygon : polygons) {
    const auto sequence = PolygonSequence(polygon);
    EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "PM0"), 1);
    per_polygon.push_back(static_cast<int>(std::count(sequence.begin(), sequence.end(), "PM1")) + 1);
    const auto lines = PolylinePoints(polygon);
    drawn.insert(drawn.end(), lines.begin(), lines.end());
  }
  EXPECT_EQ(per_polygon, c.rectangles_per_polygon);

  // Every rectangle of the region is drawn once, as its outline.
  std::vector<Points> expected;
  for (const RECTL& r : region) expected.push_back(Outline(r));
  const auto by_start = [](const Points& a, const Points& b) {
    return std::tie(a[0].x, a[0].y) < std::tie(b[0].x, b[0].y);
  };
  std::sort(expected.begin(), expected.end(), by_start);
  std::sort(drawn.begin(), drawn.end(), by_start);
  EXPECT_EQ(drawn, expected);
}

INSTANTIATE_TEST_SUITE_P(Limits, RegionOverTheLimits,
                         ::testing::Values(RegionLimitCase{3, 10000, {3, 3, 1}},
                                           RegionLimitCase{6, 10000, {6, 1}},
                                           // Five points a rectangle: 12 points take two whole ones.
                                           RegionLimitCase{100, 12, {2, 2, 2, 1}},
                                           RegionLimitCase{100, 5, {1, 1, 1, 1, 1, 1, 1}}));

TEST_F(PathFillTest, ARectangleClipWithoutPathIsOneRectangle) {
  ASSERT_EQ(FillRegion({{10, 20, 110, 70}}), 1);
  const PrintData data = TakeDrawing();
  EXPECT_EQ(PolygonSequence(data), (std::vector<std::string>{"PE", "RR100,50"}));
  EXPECT_EQ(data.Commands("PE").front()->points.back().position, (HpglPoint{10, 20}));
}

struct RectangleCase {
  RECTL rectangle;
  std::int16_t min_window;
  std::vector<std::string> written;
};

class FilledRectangles : public PathFillTest, public ::testing::WithParamInterface<RectangleCase> {};

TEST_P(FilledRectangles, AreFilledWithRelativeRectangles) {
  const RectangleCase& c = GetParam();
  pdev()->MinWindowSize = c.min_window;
  pdev()->LineAttributes.LineTypeState = 0;
  EXPECT_EQ(FillRectangle(pdev(), c.rectangle, red_.obj(), nullptr, nullptr, 0xF0F0, nullptr, nullptr, kPathFill), 1);
  EXPECT_EQ(PolygonSequence(TakeDrawing()), c.written);
}

INSTANTIATE_TEST_SUITE_P(Table, FilledRectangles,
                         ::testing::Values(RectangleCase{{10, 10, 50, 30}, 0, {"PE", "RR40,20"}},
                                           RectangleCase{{10, 10, 12, 30}, 4, {"PE", "RR4,20"}},
                                           RectangleCase{{10, 10, 50, 11}, 4, {"PE", "RR40,4"}},
                                           RectangleCase{{10, 10, 10, 30}, 4, {}},
                                           RectangleCase{{10, 30, 50, 30}, 4, {}}));

TEST_F(PathFillTest, ClipRectanglesNeedAClipThatClips) {
  EXPECT_EQ(FillClipRectangles(pdev(), nullptr, nullptr, red_.obj(), 0xF0F0, nullptr, nullptr, kPathFill), 0);
  winplat::gdi::Clip trivial;
  winplat::gdi::set_trivial(trivial, {0, 0, 64, 64});
  EXPECT_EQ(FillClipRectangles(pdev(), &trivial.obj, nullptr, red_.obj(), 0xF0F0, nullptr, nullptr, kPathFill), 0);
  EXPECT_EQ(TakeOutput(), "");
  winplat::gdi::Clip rectangle;
  winplat::gdi::set_region(rectangle, {{5, 5, 25, 15}});
  EXPECT_EQ(FillClipRectangles(pdev(), &rectangle.obj, nullptr, red_.obj(), 0xF0F0, nullptr, nullptr, kPathFill), 1);
  const PrintData data = TakeDrawing();
  EXPECT_EQ(PolylinePoints(data), (std::vector<Points>{Outline({5, 5, 25, 15})}));
  EXPECT_EQ(PolygonSequence(data).back(), "FP");
}

TEST_F(PathFillTest, AFailedJobStopsTheRegionAtOnce) {
  pdev()->Flags |= kJobFailed;
  std::vector<RECTL> region;
  for (LONG i = 0; i < 20; ++i) region.push_back({i * 20, 0, i * 20 + 10, 10});
  pdev()->Definition->MaxSubPolygons = 2;
  EXPECT_EQ(FillRegion(region), 1);
  EXPECT_EQ(pdev()->SegmentMode, 0);  // nothing was started
}

}  // namespace
