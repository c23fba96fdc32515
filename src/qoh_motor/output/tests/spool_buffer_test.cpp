// The spool buffer: writes of a full buffer only, bulk copies across the boundary, and a failed spooler
// write that ends all output of the job.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "output/output_stream.h"
#include "output_device.h"
#include "spooler/winspool.h"
#include "testing/failing_job.h"

namespace {

class SpoolBuffer : public output_testing::OutputDeviceTest {};

std::string Pattern(std::size_t length) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>('a' + i % 26);
  return bytes;
}

TEST_F(SpoolBuffer, AllocatesTheFullSizeZeroFilled) {
  std::uint8_t* buffer = AllocateSpoolBuffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + kSpoolBufferAllocated),
            std::vector<std::uint8_t>(kSpoolBufferAllocated, 0));
  PDEV record{};
  record.SpoolBuffer = buffer;
  FreeSpoolBuffer(&record);  // nothing waiting: no write is attempted
  EXPECT_EQ(record.SpoolBuffer, nullptr);
  EXPECT_EQ(record.SpoolCount, 0u);
}

TEST_F(SpoolBuffer, NothingReachesTheSpoolerBeforeTheBufferIsFull) {
  const std::string data = Pattern(kSpoolBufferUsed);
  EXPECT_EQ(WriteSpoolBytes(pdev(), data.data(), static_cast<int>(data.size())), static_cast<int>(data.size()));
  EXPECT_EQ(pdev()->SpoolCount, kSpoolBufferUsed);
  EXPECT_EQ(Spooled(), "");
  EXPECT_EQ(WriteSpoolText(pdev(), "!"), 1);
  EXPECT_EQ(Spooled(), data) << "the full buffer went out as it was";
  EXPECT_EQ(pdev()->SpoolCount, 1u);
}

TEST_F(SpoolBuffer, AnOverflowingWriteFlushesExactlyOneBufferAndKeepsTheRest) {
  const std::string head = Pattern(10);
  const std::string data = Pattern(kSpoolBufferUsed + 100);
  EXPECT_EQ(WriteSpoolBytes(pdev(), head.data(), 10), 10);
  EXPECT_EQ(WriteSpoolBytes(pdev(), data.data(), static_cast<int>(data.size())), static_cast<int>(data.size()));
  EXPECT_EQ(Spooled(), (head + data).substr(0, kSpoolBufferUsed));
  EXPECT_EQ(pdev()->SpoolCount, 110u);
  EXPECT_EQ(Output(), head + data);
}

TEST_F(SpoolBuffer, SeveralBuffersInOneWrite) {
  const std::string data = Pattern(3 * kSpoolBufferUsed + 7);
  EXPECT_EQ(WriteSpoolBytes(pdev(), data.data(), static_cast<int>(data.size())), static_cast<int>(data.size()));
  EXPECT_EQ(Spooled().size(), 3u * kSpoolBufferUsed);
  EXPECT_EQ(Output(), data);
}

TEST_F(SpoolBuffer, EmptyWritesAndFlushes) {
  EXPECT_EQ(WriteSpoolBytes(pdev(), "x", 0), 0);
  EXPECT_EQ(WriteSpoolBytes(pdev(), "x", -4), 0);
  EXPECT_EQ(WriteSpoolText(pdev(), ""), 0);
  EXPECT_EQ(FlushSpoolBuffer(pdev()), 1);
  EXPECT_EQ(Output(), "");
}

TEST_F(SpoolBuffer, AnImpossibleCountFailsTheJob) {
  pdev()->SpoolCount = kSpoolBufferUsed + 1;
  EXPECT_EQ(FlushSpoolBuffer(pdev()), 0);
  EXPECT_TRUE(IsJobFailed(*pdev()));
  EXPECT_EQ(Spooled(), "");
}

TEST_F(SpoolBuffer, FreeFlushesWhatIsWaiting) {
  WriteSpoolText(pdev(), "PG;");
  FreeSpoolBuffer(pdev());
  EXPECT_EQ(pdev()->SpoolBuffer, nullptr);
  EXPECT_EQ(pdev()->SpoolCount, 0u);
  EXPECT_EQ(Spooled(), "PG;");
  EXPECT_EQ(WriteSpoolText(pdev(), "x"), -1) << "no buffer, no output";
}

TEST_F(SpoolBuffer, AShortSpoolerWriteFailsTheJobForGood) {
  motor_testing::FailingJob job(pdev(), 100);
  const std::string data = Pattern(kSpoolBufferUsed + 1);
  EXPECT_EQ(WriteSpoolBytes(pdev(), data.data(), static_cast<int>(data.size())), -1);
  EXPECT_TRUE(IsJobFailed(*pdev()));
  EXPECT_EQ(pdev()->SpoolCount, kSpoolBufferUsed) << "the bytes that failed stay counted";
  EXPECT_EQ(job.received(), 100u);

  EXPECT_EQ(WriteSpoolText(pdev(), "PG;"), -1);
  EXPECT_EQ(FlushSpoolBuffer(pdev()), 0);
  EXPECT_EQ(FormatCommand(pdev(), "SP#d", 1), -1);
  EXPECT_EQ(WriteFixedPoint(pdev(), 256), -1);
  const POINTL points[] = {{1, 2}};
  EXPECT_EQ(WritePointList(pdev(), points, nullptr, nullptr, 1, 1, 'D'), -1);
  const std::int32_t numbers[] = {1, 2};
  EXPECT_EQ(WriteNumberList(pdev(), numbers, 2, 'd'), -1);
  EXPECT_EQ(pdev()->SpoolCount, kSpoolBufferUsed);
  EXPECT_EQ(job.received(), 100u);
}

TEST_F(SpoolBuffer, AFailedFlushLeavesTheCountAndRefusesLaterOutput) {
  motor_testing::FailingJob job(pdev(), 0);
  WriteSpoolText(pdev(), "IN;");
  EXPECT_EQ(FlushSpoolBuffer(pdev()), 0);
  EXPECT_TRUE(IsJobFailed(*pdev()));
  EXPECT_EQ(pdev()->SpoolCount, 3u);
  EXPECT_EQ(WriteSpoolText(pdev(), "x"), -1);
  EXPECT_EQ(job.received(), 0u);
}

}  // namespace
