// The open segment: "PE" and "BR" opened and closed only as the state requires, and pen-up moves.

#include <gtest/gtest.h>

#include <string>

#include "output/output_stream.h"
#include "output_device.h"

namespace {

using output_testing::Bytes;

class SegmentWriters : public output_testing::OutputDeviceTest {};

TEST_F(SegmentWriters, EncodedPolylineOpensAndClosesOnce) {
  BeginEncodedPolyline(pdev());
  BeginEncodedPolyline(pdev());
  EXPECT_EQ(pdev()->SegmentMode, 2);
  EXPECT_EQ(pdev()->PenIsDown, 1);
  EndEncodedPolyline(pdev());
  EndEncodedPolyline(pdev());
  EXPECT_EQ(pdev()->SegmentMode, 0);
  EXPECT_EQ(Output(), "PE;");
}

TEST_F(SegmentWriters, BezierPutsThePenDownOnceAndChainsSegments) {
  BeginBezier(pdev());
  EXPECT_EQ(pdev()->SegmentMode, 1);
  EXPECT_EQ(pdev()->PenIsDown, 1);
  BeginBezier(pdev());
  EndEncodedPolyline(pdev());  // leaves the Bezier segment open
  BeginBezier(pdev());
  EXPECT_EQ(Output(), "PDBR,,");
}

TEST_F(SegmentWriters, BezierAfterAnEncodedPolylineClosesItFirst) {
  BeginEncodedPolyline(pdev());
  BeginBezier(pdev());
  BeginEncodedPolyline(pdev());
  EXPECT_EQ(Output(), "PE;BRPE");
}

TEST_F(SegmentWriters, PenUpMovesAreRelativeToThePenPosition) {
  pdev()->CurrentX = 10;
  pdev()->CurrentY = 10;
  MoveToPoint(pdev(), POINTL{4, 20});
  EXPECT_EQ(pdev()->PenIsDown, 0);
  EXPECT_EQ(pdev()->SegmentMode, 2);
  EXPECT_EQ(pdev()->CurrentX, 4);
  EXPECT_EQ(pdev()->CurrentY, 20);
  MoveToPoint(pdev(), POINTL{4, 20});
  BeginBezier(pdev());
  // (-6, 10), then (0, 0); the Bezier needs the pen down again.
  EXPECT_EQ(Output(), "PE<" + Bytes({204, 211}) + "<" + Bytes({191, 191}) + ";PDBR");
}

TEST_F(SegmentWriters, ExtremeMovesWrapInsteadOfOverflowing) {
  pdev()->CurrentX = -2147483647 - 1;
  pdev()->CurrentY = 0;
  MoveToPoint(pdev(), POINTL{2147483647, 0});  // a step of -1 after wrapping
  EXPECT_EQ(Output(), "PE<" + Bytes({194, 191}));
}

TEST_F(SegmentWriters, AnchorCornerWritesNothing) {
  WriteAnchorCorner(pdev());
  EXPECT_EQ(Output(), "");
}

}  // namespace
