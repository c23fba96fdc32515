// Strokes of engine paths as the plotter draws them: the decoded pen-down polylines and curves must be the
// path's own lines in device units.

#include <gtest/gtest.h>

#include <functional>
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

int PenUpMoves(const PrintData& data) {
  int moves = 0;
  for (const auto* command : data.Commands("PE")) {
    for (const auto& point : command->points) moves += point.pen_up ? 1 : 0;
  }
  return moves;
}

class PathStrokeTest : public vector_testing::VectorDeviceTest {
 protected:
  BOOL Stroke(PATHOBJ* path, CLIPOBJ* clip = nullptr, MIX mix = vector_testing::kMixCopyPen) {
    return DrvStrokePath(surface(), path, clip, nullptr, black_.obj(), nullptr, &cosmetic_, mix);
  }
  vector_testing::SolidBrush black_{vector_testing::kBlack};
  LINEATTRS cosmetic_ = OnePixelLine();
  static LINEATTRS OnePixelLine() {
    LINEATTRS line{};
    line.elWidth.l = 1;
    return line;
  }
};

struct StrokeCase {
  const char* name;
  std::function<void(PathBuilder&)> build;
  std::vector<Points> polylines;
  int pen_up_moves;
};

class StrokeTable : public PathStrokeTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(StrokeTable, DrawsThePathsLines) {
  const StrokeCase& c = GetParam();
  PathBuilder builder;
  c.build(builder);
  auto path = builder.finish();
  ASSERT_TRUE(Stroke(&path->obj));
  const PrintData data = TakeDrawing();
  EXPECT_EQ(PolylinePoints(data), c.polylines);
  EXPECT_EQ(PenUpMoves(data), c.pen_up_moves);
  EXPECT_TRUE(data.curves.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StrokeTable,
    ::testing::Values(
        StrokeCase{"Open",
                   [](PathBuilder& b) {
                     b.move_to(PathPoint(10, 10));
                     b.line_to(PathPoint(100, 10));
                     b.line_to(PathPoint(100, 50));
                   },
                   {{{10, 10}, {100, 10}, {100, 50}}},
                   1},
        StrokeCase{"ClosedGetsALineBackToItsStart",
                   [](PathBuilder& b) {
                     b.move_to(PathPoint(10, 10));
                     b.line_to(PathPoint(100, 10));
                     b.line_to(PathPoint(100, 50));
                     b.close_figure();
                   },
                   {{{10, 10}, {100, 10}, {100, 50}, {10, 10}}},
                   1},
        StrokeCase{"ASubPathStartingWhereThePreviousEndedNeedsNoMove",
                   [](PathBuilder& b) {
                     b.move_to(PathPoint(10, 10));
                     b.line_to(PathPoint(40, 10));
                     b.move_to(PathPoint(40, 10));
                     b.line_to(PathPoint(40, 70));
                   },
                   {{{10, 10}, {40, 10}, {40, 70}}},
                   1},
        StrokeCase{"SeparateSubPaths",
                   [](PathBuilder& b) {
                     b.move_to(PathPoint(10, 10));
                     b.line_to(PathPoint(40, 10));
                     b.move_to(PathPoint(-5, 300));
                     b.line_to(PathPoint(-60, 250));
                   },
                   {{{10, 10}, {40, 10}}, {{-5, 300}, {-60, 250}}},
                   2},
        StrokeCase{"FractionsRoundHalvesUpwards",
                   [](PathBuilder& b) {
                     b.move_to({10 * 16 + 8, 10 * 16 + 7});    // 10.5, 10.4375
                     b.line_to({20 * 16 - 8, -(5 * 16 + 8)});  // 19.5, -5.5
                     b.line_to({30 * 16 + 9, -(5 * 16 + 9)});  // 30.5625, -5.5625
                   },
                   {{{11, 10}, {20, -5}, {31, -6}}},
                   1}),
    [](const ::testing::TestParamInfo<StrokeCase>& info) { return std::string(info.param.name); });

TEST_F(PathStrokeTest, BeziersGoOutAsRelativeCurves) {
  PathBuilder b;
  b.move_to(PathPoint(10, 10));
  b.bezier_to(PathPoint(20, 0), PathPoint(40, 0), PathPoint(50, 10));
  b.bezier_to(PathPoint(60, 20), PathPoint(70, 30), PathPoint(50, 60));
  b.line_to(PathPoint(10, 60));
  auto path = b.finish();
  ASSERT_TRUE(Stroke(&path->obj));
  const PrintData data = TakeDrawing();
  ASSERT_EQ(data.curves.size(), 2u);
  EXPECT_EQ(data.curves[0].start, (HpglPoint{10, 10}));
  EXPECT_EQ(data.curves[0].controls[0], (HpglPoint{20, 0}));
  EXPECT_EQ(data.curves[0].controls[1], (HpglPoint{40, 0}));
  EXPECT_EQ(data.curves[0].end, (HpglPoint{50, 10}));
  EXPECT_EQ(data.curves[1].controls[0], (HpglPoint{60, 20}));
  EXPECT_EQ(data.curves[1].end, (HpglPoint{50, 60}));
  EXPECT_EQ(PolylinePoints(data), (std::vector<Points>{{{50, 60}, {10, 60}}}));
  EXPECT_EQ(data.Commands("BR").size(), 1u);  // both curves in one instruction
}

TEST_F(PathStrokeTest, ManyBeziersStayOneWellFormedInstruction) {
  PathBuilder b;
  b.move_to(PathPoint(0, 0));
  constexpr int kCurves = 300;  // more points than one chunk of the point writer
  for (int i = 0; i < kCurves; ++i) {
    b.bezier_to(PathPoint(i * 3 + 1, 5), PathPoint(i * 3 + 2, 5), PathPoint(i * 3 + 3, 0));
  }
  auto path = b.finish();
  ASSERT_TRUE(Stroke(&path->obj));
  const PrintData data = TakeDrawing();
  ASSERT_EQ(data.curves.size(), static_cast<std::size_t>(kCurves));
  EXPECT_EQ(data.curves.back().end, (HpglPoint{kCurves * 3, 0}));
  EXPECT_EQ(data.curves[150].controls[0], (HpglPoint{451, 5}));
}

TEST_F(PathStrokeTest, AFlattenedCurveIsDrawnAsItsLines) {
  // Without the Beziers capability the engine hands over the curve already cut into lines.
  PathBuilder curved;
  curved.move_to(PathPoint(10, 10));
  curved.bezier_to(PathPoint(30, 100), PathPoint(80, -50), PathPoint(120, 40));
  const auto flattened = winplat::gdi::flatten(*curved.finish());
  ASSERT_EQ(flattened.size(), 1u);
  PathBuilder lines;
  lines.move_to(flattened[0].points.front());
  Points expected;
  for (const POINTFIX& p : flattened[0].points) {
    if (&p != &flattened[0].points.front()) lines.line_to(p);
    expected.push_back({((p.x >> 3) + 1) >> 1, ((p.y >> 3) + 1) >> 1});
  }
  auto path = lines.finish();
  ASSERT_TRUE(Stroke(&path->obj));
  const PrintData data = TakeDrawing();
  EXPECT_EQ(PolylinePoints(data), std::vector<Points>{expected});
  EXPECT_TRUE(data.curves.empty());
}

TEST_F(PathStrokeTest, ASecondIdenticalStrokeWritesNoAttributesAgain) {
  PathBuilder b;
  b.move_to(PathPoint(10, 10));
  b.line_to(PathPoint(20, 30));
  auto path = b.finish();
  ASSERT_TRUE(Stroke(&path->obj));
  const std::string first = TakeClosedOutput();
  const PrintData first_data = motor_testing::DecodePrintData(first);
  EXPECT_EQ(first_data.Commands("SP").size(), 1u);
  EXPECT_EQ(first_data.Commands("PW").size(), 1u);
  EXPECT_EQ(first_data.Commands("MC").size(), 1u);
  ASSERT_TRUE(Stroke(&path->obj));
  const std::string second = TakeClosedOutput();
  EXPECT_EQ(motor_testing::DecodePrintData(second).Sequence(), (std::vector<std::string>{"PE"}));
  const PrintData both = motor_testing::DecodePrintData(first + second);
  EXPECT_EQ(PolylinePoints(both), (std::vector<Points>{{{10, 10}, {20, 30}}, {{10, 10}, {20, 30}}}));
}

TEST_F(PathStrokeTest, AnEmptyPathWritesNothing) {
  auto path = PathBuilder().finish();
  EXPECT_TRUE(Stroke(&path->obj));
  EXPECT_EQ(TakeOutput(), "");
}

TEST_F(PathStrokeTest, PatternPensAndUnsupportedOperationsAreDeclined) {
  PathBuilder b;
  b.move_to(PathPoint(10, 10));
  b.line_to(PathPoint(20, 30));
  auto path = b.finish();
  vector_testing::SolidBrush pattern(0xFFFFFFFFu);
  EXPECT_FALSE(DrvStrokePath(surface(), &path->obj, nullptr, nullptr, pattern.obj(), nullptr, &cosmetic_,
                             vector_testing::kMixCopyPen));
  pdev()->Definition->PFlags &= ~kPlotAllRops;
  EXPECT_FALSE(Stroke(&path->obj, nullptr, vector_testing::kMixXorPen));
  EXPECT_EQ(TakeOutput(), "");
}

TEST_F(PathStrokeTest, ARectangleClipBecomesTheInputWindowForTheDrawing) {
  PathBuilder b;
  b.move_to(PathPoint(0, 0));
  b.line_to(PathPoint(60, 60));
  auto path = b.finish();
  winplat::gdi::Clip clip;
  winplat::gdi::set_region(clip, {{5, 7, 40, 50}});
  ASSERT_EQ(clip.obj.iDComplexity, DC_RECT);
  ASSERT_TRUE(Stroke(&path->obj, &clip.obj));
  const PrintData data = TakeDrawing();
  const auto windows = data.Commands("IW");
  ASSERT_EQ(windows.size(), 2u);
  ASSERT_EQ(windows[0]->numbers.size(), 4u);
  EXPECT_EQ(windows[0]->numbers[0], 5);   // left
  EXPECT_EQ(windows[0]->numbers[3], 7);   // top
  EXPECT_TRUE(windows[1]->numbers.empty());  // reset after the drawing
  EXPECT_LT(windows[0]->offset, data.Commands("PE").front()->offset);
  EXPECT_GT(windows[1]->offset, data.Commands("PE").back()->offset);
  EXPECT_EQ(PolylinePoints(data), (std::vector<Points>{{{0, 0}, {60, 60}}}));
  EXPECT_EQ(pdev()->Flags & kInputWindowSet, 0u);
}

TEST_F(PathStrokeTest, AComplexClipStrokesTheRunsInsideIt) {
  PathBuilder b;
  b.move_to(PathPoint(5, 20));
  b.line_to(PathPoint(60, 20));
  auto path = b.finish();
  winplat::gdi::Clip clip;
  winplat::gdi::set_region(clip, {{0, 0, 30, 64}, {50, 0, 64, 64}});
  ASSERT_EQ(clip.obj.iDComplexity, DC_COMPLEX);
  ASSERT_TRUE(Stroke(&path->obj, &clip.obj));
  const PrintData data = TakeDrawing();
  // Each run from its last pixel back to its first.
  EXPECT_EQ(PolylinePoints(data), (std::vector<Points>{{{29, 20}, {5, 20}}, {{59, 20}, {50, 20}}}));
}

TEST_F(PathStrokeTest, AClippedSlopedLineKeepsItsSlope) {
  PathBuilder b;
  b.move_to(PathPoint(0, 60));
  b.line_to(PathPoint(60, 0));  // up and to the right
  auto path = b.finish();
  winplat::gdi::Clip clip;
  winplat::gdi::set_region(clip, {{0, 0, 20, 64}, {40, 0, 64, 64}});
  ASSERT_TRUE(Stroke(&path->obj, &clip.obj));
  const PrintData data = TakeDrawing();
  ASSERT_EQ(data.polylines.size(), 2u);
  for (const auto& line : data.polylines) {
    for (const HpglPoint& p : line.points) EXPECT_EQ(p.x + p.y, 60) << p.x << "," << p.y;
  }
  EXPECT_EQ(data.polylines[0].points.back(), (HpglPoint{0, 60}));
  EXPECT_EQ(data.polylines[1].points.back(), (HpglPoint{40, 20}));
}

TEST_F(PathStrokeTest, ABezierStrokeThroughAComplexClipIsDeclined) {
  PathBuilder b;
  b.move_to(PathPoint(5, 20));
  b.bezier_to(PathPoint(10, 0), PathPoint(50, 0), PathPoint(60, 20));
  auto path = b.finish();
  winplat::gdi::Clip clip;
  winplat::gdi::set_region(clip, {{0, 0, 30, 64}, {50, 0, 64, 64}});
  EXPECT_FALSE(Stroke(&path->obj, &clip.obj));
  EXPECT_EQ(TakeOutput(), "");
}

TEST_F(PathStrokeTest, AComplexClipDeclinesWideAndStyledGeometricLines) {
  PathBuilder b;
  b.move_to(PathPoint(5, 20));
  b.line_to(PathPoint(60, 20));
  auto path = b.finish();
  winplat::gdi::Clip clip;
  winplat::gdi::set_region(clip, {{0, 0, 30, 64}, {50, 0, 64, 64}});
  LINEATTRS geometric{};
  geometric.fl = LA_GEOMETRIC;
  geometric.elWidth.e = pdev()->LineAttributes.WideLineWidth + 1.0f;
  const auto stroke = [&](LINEATTRS* line) {
    return DrvStrokePath(surface(), &path->obj, &clip.obj, nullptr, black_.obj(), nullptr, line,
                         vector_testing::kMixCopyPen);
  };
  EXPECT_FALSE(stroke(&geometric));
  FLOAT_LONG dashes[2];
  dashes[0].e = dashes[1].e = 4.0f;
  geometric.elWidth.e = 1.0f;
  geometric.fl = LA_GEOMETRIC | LA_STYLED;
  geometric.cstyle = 2;
  geometric.pstyle = dashes;
  EXPECT_FALSE(stroke(&geometric));
  EXPECT_EQ(TakeOutput(), "");
  geometric.fl = LA_GEOMETRIC;
  geometric.cstyle = 0;
  geometric.pstyle = nullptr;
  EXPECT_TRUE(stroke(&geometric));
  EXPECT_EQ(TakeDrawing().polylines.size(), 2u);
}

TEST_F(PathStrokeTest, AnOriginMovesEveryPoint) {
  PathBuilder b;
  b.move_to(PathPoint(1, 2));
  b.line_to(PathPoint(11, 2));
  b.bezier_to(PathPoint(12, 3), PathPoint(13, 4), PathPoint(14, 5));
  auto path = b.finish();
  const POINTL origin{100, 200};
  ASSERT_EQ(OutputPath(pdev(), &origin, nullptr, &path->obj, nullptr, nullptr, black_.obj(), 0xF0F0, nullptr, nullptr,
                       kPathStroke),
            1);
  const PrintData data = TakeDrawing();
  EXPECT_EQ(PolylinePoints(data), (std::vector<Points>{{{101, 202}, {111, 202}}}));
  ASSERT_EQ(data.curves.size(), 1u);
  EXPECT_EQ(data.curves[0].controls[0], (HpglPoint{112, 203}));
  EXPECT_EQ(data.curves[0].end, (HpglPoint{114, 205}));
}

}  // namespace
