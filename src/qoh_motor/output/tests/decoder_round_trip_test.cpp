// The output read back by the tests' own HP-GL/2 and PCL decoders: encoded numbers over the whole 32-bit
// range, polylines whose relative 28.4 steps land on the rounded absolute points, and PCL moves.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "output/output_stream.h"
#include "output_device.h"
#include "print_decoders/hpgl_decoder.h"
#include "print_decoders/pcl_decoder.h"

namespace {

using output_testing::kMax;
using output_testing::kMin;

std::vector<std::int32_t> SweepValues() {
  std::vector<std::int32_t> values = {0, 1, -1, 31, 32, -32, 63, 64, kMin, kMax, kMin + 1, kMax - 1};
  for (std::int64_t v = 1; v < kMax; v = v * 3 + 1) {
    values.push_back(static_cast<std::int32_t>(v));
    values.push_back(static_cast<std::int32_t>(-v));
  }
  for (int shift = 0; shift < 31; ++shift) {
    const std::int32_t power = std::int32_t{1} << shift;
    for (std::int32_t v : {power - 1, power, power + 1}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  return values;
}

TEST(EncodedNumberRoundTrip, EverySignedValueDecodesToItself) {
  for (std::int32_t value : SweepValues()) {
    char buffer[kNumberBufferSize];
    const int length = EncodeSignedNumber(value, buffer, 'D');
    std::size_t position = 0;
    EXPECT_EQ(motor_testing::DecodeEncodedNumber(std::string_view(buffer, length), &position), value);
    EXPECT_EQ(position, static_cast<std::size_t>(length)) << value;
  }
}

TEST(EncodedNumberRoundTrip, EveryUnsignedValueDecodesToItself) {
  for (std::int32_t signed_value : SweepValues()) {
    const auto value = static_cast<std::uint32_t>(signed_value);
    char buffer[kNumberBufferSize];
    const int length = EncodeUnsignedNumber(value, buffer, 'L');
    std::size_t position = 0;
    EXPECT_EQ(motor_testing::DecodeEncodedNumber(std::string_view(buffer, length), &position, false), value);
    EXPECT_EQ(position, static_cast<std::size_t>(length)) << value;
  }
}

class DecoderRoundTrip : public output_testing::OutputDeviceTest {};

TEST_F(DecoderRoundTrip, PenUpMovesLandWhereTheyWereSent) {
  const std::vector<std::int32_t> values = SweepValues();
  for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
    MoveEncodedRelative(pdev(), values[i], values[i + 1]);
  }
  EndEncodedPolyline(pdev());
  const motor_testing::PrintData data = motor_testing::DecodePrintData(Output());
  const auto commands = data.Commands("PE");
  ASSERT_EQ(commands.size(), 1u);
  ASSERT_EQ(commands[0]->points.size(), values.size() / 2);
  for (std::size_t i = 0; i < commands[0]->points.size(); ++i) {
    const motor_testing::EncodedPoint& point = commands[0]->points[i];
    EXPECT_TRUE(point.pen_up);
    EXPECT_FALSE(point.absolute);
    EXPECT_EQ(point.x, values[2 * i]);
    EXPECT_EQ(point.y, values[2 * i + 1]);
  }
}

TEST_F(DecoderRoundTrip, RelativeFixedPointPolylinesEndOnTheRoundedAbsolutePoints) {
  // Figures as the path writer sends them: a pen-up move to the rounded start, then relative steps.
  std::uint32_t seed = 7;
  const auto next = [&](std::uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<std::int32_t>((seed >> 8) % range);
  };
  std::vector<std::vector<POINTL>> figures(40);
  for (auto& figure : figures) {
    POINTL at{next(200000) - 100000, next(200000) - 100000};  // 28.4, also negative
    figure.push_back(at);
    for (int i = 0; i < 30; ++i) {
      at.x += next(801) - 400;
      at.y += next(801) - 400;
      figure.push_back(at);
    }
    MoveToPoint(pdev(), POINTL{RoundFix4(figure[0].x), RoundFix4(figure[0].y)});
    BeginEncodedPolyline(pdev());
    POINTL reference = figure[0];
    WritePointList(pdev(), figure.data() + 1, nullptr, &reference, static_cast<int>(figure.size() - 1), 1, 'F');
  }
  EndEncodedPolyline(pdev());

  const motor_testing::PrintData data = motor_testing::DecodePrintData(Output());
  ASSERT_EQ(data.polylines.size(), figures.size());
  for (std::size_t f = 0; f < figures.size(); ++f) {
    const std::vector<motor_testing::HpglPoint>& drawn = data.polylines[f].points;
    ASSERT_EQ(drawn.size(), figures[f].size()) << f;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].x, RoundFix4(figures[f][i].x)) << f << "/" << i;
      EXPECT_EQ(drawn[i].y, RoundFix4(figures[f][i].y)) << f << "/" << i;
    }
  }
  EXPECT_EQ(pdev()->CurrentX, RoundFix4(figures.back().back().x));
  EXPECT_EQ(pdev()->CurrentY, RoundFix4(figures.back().back().y));
}

TEST_F(DecoderRoundTrip, AbsoluteEncodedPointsAndCommandsAroundThem) {
  WriteMergeControl(pdev(), 0x88);
  BeginEncodedPolyline(pdev());
  const POINTL points[] = {{100, -200}, {kMax, kMin}};
  WritePointList(pdev(), points, nullptr, nullptr, 2, 1, 'L');
  SelectFillType(pdev(), 4, 12);
  SetInputWindow(pdev(), RECTL{0, 0, 500, 400});
  const motor_testing::PrintData data = motor_testing::DecodePrintData(Output());
  EXPECT_EQ(data.Sequence(), (std::vector<std::string>{"MC1,136", "PE", "FT4,12,0", "IW0,399,499,0"}));
  const auto commands = data.Commands("PE");
  ASSERT_EQ(commands.size(), 1u);
  ASSERT_EQ(commands[0]->points.size(), 2u);
  EXPECT_TRUE(commands[0]->points[0].absolute);
  EXPECT_EQ(commands[0]->points[1].x, kMax);
  EXPECT_EQ(commands[0]->points[1].y, kMin);
}

TEST_F(DecoderRoundTrip, LongRelativeMovesAddUpInPcl) {
  pdev()->Resolution = 600;
  WriteRelativeMove(pdev(), 1, 70000);
  WriteRelativeMove(pdev(), 1, -100000);
  WriteRelativeMove(pdev(), 0, 60000);
  const std::vector<motor_testing::PclCommand> commands = motor_testing::ParsePcl(Output());
  std::int64_t rows = 0, decipoints = 0;
  for (const motor_testing::PclCommand& command : commands) {
    EXPECT_TRUE(command.HasSign());
    EXPECT_LE(command.Number(), 32767);
    EXPECT_GE(command.Number(), -32767);
    if (command.Name() == "*bY") rows += command.Number();
    if (command.Name() == "&aH") decipoints += command.Number();
  }
  EXPECT_EQ(rows, -30000);
  EXPECT_EQ(decipoints, 72000);
  EXPECT_EQ(commands.size(), 3u + 4u + 3u);
}

}  // namespace
