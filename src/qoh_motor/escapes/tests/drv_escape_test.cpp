#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/winerror.h"
#include "escapes/escapes.h"
#include "output/output_stream.h"
#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"

namespace {

using motor_testing::DeviceOnJob;

class DrvEscapeTest : public winplat::testing::MachineRootTest {
 protected:
  DrvEscapeTest() { surface_.dhpdev = reinterpret_cast<DHPDEV>(device_.pdev()); }

  PDEV* pdev() { return device_.pdev(); }

  // The escape with no input and an output buffer of the given size, prefilled with 0xEE.
  ULONG AskOutput(ULONG escape, ULONG out_size, std::vector<std::uint8_t>* out) {
    out->assign(out_size, 0xEE);
    return DrvEscape(&surface_, escape, 0, nullptr, out_size, out_size ? out->data() : nullptr);
  }

  ULONG Send(ULONG escape, const void* in, ULONG in_size) {
    return DrvEscape(&surface_, escape, in_size, const_cast<void*>(in), 0, nullptr);
  }

  DeviceOnJob device_;
  SURFOBJ surface_{};
};

std::vector<std::int32_t> Words(const std::vector<std::uint8_t>& bytes, std::size_t count) {
  std::vector<std::int32_t> words(count);
  std::memcpy(words.data(), bytes.data(), count * 4);
  return words;
}

TEST_F(DrvEscapeTest, PrivateEscapesAnswerTheirNumbers) {
  struct Case {
    ULONG escape;
    std::int32_t quality;
    std::uint16_t max_quality;
    ULONG size;  // the output the escape needs
    std::vector<std::int32_t> words;
  };
  const Case cases[] = {
      {6000, 0, 3, 4, {2}},        {6000, 3, 3, 4, {2}},        {6000, 8, 3, 4, {2}},
      {6000, 1, 3, 4, {4}},        {6000, 10, 3, 4, {4}},       {6000, 2, 3, 4, {5}},
      {6000, 12, 3, 4, {5}},       {6000, 99, 3, 4, {5}},       {6001, 0, 3, 4, {1}},
      {6001, 0, 0, 4, {0}},        {6004, 7, 0, 12, {4, 5, 2}}, {6004, 9, 0, 12, {2, 3, 1}},
      {6004, 6, 0, 12, {2, 2, 1}}, {6005, 0, 3, 4, {0}},        {6005, 0, 0, 4, {1}},
      {6006, 0, 0, 8, {4, 6}},     {6007, 0, 0, 8, {5, 5}},     {6008, 0, 0, 8, {4, 5}},
      {6009, 0, 0, 8, {3, 4}},     {6010, 0, 0, 8, {2, 3}},     {6011, 0, 0, 8, {2, 2}},
      {6012, 0, 0, 8, {1, 1}},     {6013, 0, 0, 4, {6}},        {6014, 0, 0, 4, {5}},
      {6015, 0, 0, 4, {4}},        {6016, 0, 0, 4, {3}},        {6017, 0, 0, 4, {2}},
      {6018, 0, 0, 4, {1}},
  };
  for (const Case& c : cases) {
    pdev()->DevMode.Quality = c.quality;
    pdev()->Definition->MaxQualityNumber = c.max_quality;
    std::vector<std::uint8_t> out;
    EXPECT_EQ(AskOutput(c.escape, c.size, &out), 1u) << c.escape << " quality " << c.quality;
    EXPECT_EQ(Words(out, c.words.size()), c.words) << c.escape << " quality " << c.quality;
    // One byte short: nothing answered, nothing written.
    EXPECT_EQ(AskOutput(c.escape, c.size - 1, &out), 0u) << c.escape;
    EXPECT_EQ(out, std::vector<std::uint8_t>(c.size - 1, 0xEE)) << c.escape;
    EXPECT_EQ(DrvEscape(&surface_, c.escape, 0, nullptr, c.size, nullptr), 0u) << c.escape;
  }
}

TEST_F(DrvEscapeTest, QualityNumberWithoutNumberedQualitiesLeavesTheOutput) {
  pdev()->Definition->MaxQualityNumber = 0;
  std::vector<std::uint8_t> out;
  EXPECT_EQ(AskOutput(6000, 4, &out), 1u);
  EXPECT_EQ(out, std::vector<std::uint8_t>(4, 0xEE));
}

TEST_F(DrvEscapeTest, LargestPlotWidth) {
  pdev()->DevMode.MaxPlotWidth = 9140;
  std::vector<std::uint8_t> out;
  ASSERT_EQ(AskOutput(6019, 8, &out), 1u);
  const std::vector<std::uint8_t> expected = {0xB4, 0x23, 0, 0, 0x00, 0x04, 0x00, 0x08};
  EXPECT_EQ(out, expected);
  EXPECT_EQ(AskOutput(6019, 7, &out), 0u);
}

TEST_F(DrvEscapeTest, HostTexts) {
  const char version[] = {'9', '.', '1', '.', '5', '1', '.', '0'};  // no terminator
  EXPECT_EQ(Send(6002, version, sizeof(version)), 1u);
  ASSERT_NE(pdev()->HostVersionText, nullptr);
  EXPECT_STREQ(pdev()->HostVersionText, "9.1.51.0");
  const char build[] = "B42\0tail";
  EXPECT_EQ(Send(6003, build, sizeof(build)), 1u);
  EXPECT_STREQ(pdev()->HostBuildText, "B42");
  // A replacement releases the previous text; an empty input keeps it.
  EXPECT_EQ(Send(6002, "10.0", 4), 1u);
  EXPECT_STREQ(pdev()->HostVersionText, "10.0");
  EXPECT_EQ(Send(6002, "x", 0), 0u);
  EXPECT_EQ(Send(6003, nullptr, 5), 0u);
  EXPECT_STREQ(pdev()->HostVersionText, "10.0");
  EXPECT_STREQ(pdev()->HostBuildText, "B42");
}

TEST_F(DrvEscapeTest, QueryEscapeSupport) {
  struct Case {
    DWORD asked;
    ULONG expected;
  };
  const Case cases[] = {{QUERYESCSUPPORT, 1}, {SETCOPYCOUNT, 1}, {PASSTHROUGH, 1}, {6019, 0},
                        {6000, 0},            {0, 0},            {18, 0},          {4096, 0}};
  for (const Case& c : cases) EXPECT_EQ(Send(QUERYESCSUPPORT, &c.asked, 4), c.expected) << c.asked;
  const std::uint64_t wide = SETCOPYCOUNT;
  EXPECT_EQ(Send(QUERYESCSUPPORT, &wide, 8), 0u);
  EXPECT_EQ(Send(QUERYESCSUPPORT, nullptr, 4), 0u);
}

TEST_F(DrvEscapeTest, SetCopyCount) {
  std::int32_t copies = 3;
  std::int32_t reported = 0;
  EXPECT_EQ(DrvEscape(&surface_, SETCOPYCOUNT, 4, &copies, 4, &reported), 1u);
  EXPECT_EQ(pdev()->DevMode.dmPublic.dmCopies, 3);
  EXPECT_EQ(reported, 3);
  // Only the low 16 bits count, and the report is sign-extended.
  copies = 0x1FFFF;
  EXPECT_EQ(DrvEscape(&surface_, SETCOPYCOUNT, 4, &copies, 4, &reported), 1u);
  EXPECT_EQ(pdev()->DevMode.dmPublic.dmCopies, -1);
  EXPECT_EQ(reported, -1);
  copies = 7;
  EXPECT_EQ(Send(SETCOPYCOUNT, &copies, 4), 1u);
  EXPECT_EQ(pdev()->DevMode.dmPublic.dmCopies, 7);
  copies = 0;
  EXPECT_EQ(Send(SETCOPYCOUNT, &copies, 4), 0u);
  EXPECT_EQ(Send(SETCOPYCOUNT, nullptr, 4), 0u);
  EXPECT_EQ(Send(SETCOPYCOUNT, &copies, 2), 0u);
  EXPECT_EQ(pdev()->DevMode.dmPublic.dmCopies, 7);
}

TEST_F(DrvEscapeTest, UnknownEscapeAndForeignSurface) {
  SetLastError(0);
  EXPECT_EQ(Send(5999, nullptr, 0), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
  EXPECT_EQ(Send(6020, nullptr, 0), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
  SURFOBJ foreign{};
  std::int32_t copies = 2;
  EXPECT_EQ(DrvEscape(&foreign, SETCOPYCOUNT, 4, &copies, 0, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(DrvEscape(nullptr, SETCOPYCOUNT, 4, &copies, 0, nullptr), 0u);
}

std::string PassThroughInput(std::uint16_t length, const std::string& data) {
  std::string input(2, '\0');
  input[0] = static_cast<char>(length & 0xFF);
  input[1] = static_cast<char>(length >> 8);
  return input + data;
}

TEST_F(DrvEscapeTest, PassThroughFollowsWhatTheDriverWroteBefore) {
  ASSERT_EQ(WriteSpoolText(pdev(), "PUPA0,0;"), 8);
  const std::string input = PassThroughInput(8, "\033E\033&l10X");
  ASSERT_EQ(input.size(), 10u);
  EXPECT_EQ(Send(PASSTHROUGH, input.data(), 10), 8u);
  EXPECT_EQ(device_.spooled(), "PUPA0,0;\033E\033&l10X");
  WriteSpoolText(pdev(), "IN;");
  EXPECT_EQ(device_.output(), "PUPA0,0;\033E\033&l10XIN;");
}

TEST_F(DrvEscapeTest, PassThroughRefusesBadInput) {
  struct Case {
    const char* what;
    std::string input;
    ULONG size;
    DWORD error;
  };
  const Case cases[] = {
      {"length beyond the data", PassThroughInput(9, "12345678"), 10, ERROR_INVALID_DATA},
      {"length 0", PassThroughInput(0, "12"), 4, ERROR_INVALID_DATA},
      {"only the length", PassThroughInput(1, ""), 2, ERROR_INVALID_PARAMETER},
      {"no input", "", 0, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(Send(PASSTHROUGH, c.size ? c.input.data() : nullptr, c.size), 0u) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  EXPECT_EQ(device_.output(), "");
}

TEST_F(DrvEscapeTest, PassThroughAfterAFailedJobWritesNothing) {
  WriteSpoolText(pdev(), "PU;");
  pdev()->Flags |= kJobFailed;
  const std::string input = PassThroughInput(2, "ab");
  EXPECT_EQ(Send(PASSTHROUGH, input.data(), 4), 0u);
  EXPECT_EQ(device_.spooled(), "");
}

}  // namespace
