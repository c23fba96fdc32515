// The spool buffer: writes of a full buffer only, bulk copies across the boundary, a failed spooler write
// that ends all output of the job, and full buffers handed to the writer thread while writes overlap.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "output/output_stream.h"
#include "output/spool_writer.h"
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

// Overlapped writes: the same bytes in the same order, and a failure seen by the end of the overlap at the
// latest, after the bytes an in-order run writes.
class OverlappedSpoolBuffer : public SpoolBuffer {
 protected:
  void SetUp() override {
    SpoolBuffer::SetUp();
    StartSpoolWriter(pdev());
    ASSERT_NE(pdev()->SpoolThread, nullptr);
  }

  // The data in pieces of every size up to a few buffers, overlapped or not; false once a write was refused.
  bool WriteInPieces(const std::string& data, bool overlapped) {
    std::optional<OverlappedSpoolWrites> overlap;
    if (overlapped) overlap.emplace(pdev());
    bool taken = true;
    for (std::size_t at = 0, piece = 1; at < data.size(); at += piece, piece = piece * 7 % 100003 + 1) {
      piece = std::min(piece, data.size() - at);
      taken = WriteSpoolBytes(pdev(), data.data() + at, static_cast<int>(piece)) == static_cast<int>(piece) && taken;
    }
    return taken;
  }
};

TEST_F(OverlappedSpoolBuffer, FullBuffersReachTheJobInOrderByTheEnd) {
  const std::string data = Pattern(40 * kSpoolBufferUsed + 5);  // more buffers than the writer holds
  EXPECT_TRUE(WriteInPieces(data, true));
  EXPECT_EQ(Spooled(), data.substr(0, 40 * kSpoolBufferUsed)) << "every full buffer written by the end";
  EXPECT_EQ(pdev()->SpoolCount, 5u);
  EXPECT_EQ(Output(), data);
  EXPECT_FALSE(IsJobFailed(*pdev()));
}

TEST_F(OverlappedSpoolBuffer, AFlushWaitsForTheBuffersHandedOver) {
  const std::string data = Pattern(3 * kSpoolBufferUsed + 20);
  OverlappedSpoolWrites overlap(pdev());
  EXPECT_EQ(WriteSpoolBytes(pdev(), data.data(), static_cast<int>(data.size())), static_cast<int>(data.size()));
  EXPECT_EQ(FlushSpoolBuffer(pdev()), 1);
  EXPECT_EQ(Spooled(), data);
}

TEST_F(OverlappedSpoolBuffer, AFailedWriteEndsTheJobAfterTheBytesOfAnInOrderRun) {
  // More buffers than the writer holds, so that failures meet the caller waiting for free ones too.
  const std::string data = Pattern(40 * kSpoolBufferUsed + 3);
  for (const std::uint64_t limit : {std::uint64_t{0}, std::uint64_t{100}, std::uint64_t{kSpoolBufferUsed},
                                    std::uint64_t{kSpoolBufferUsed + 1}, std::uint64_t{5 * kSpoolBufferUsed + 7},
                                    std::uint64_t{25 * kSpoolBufferUsed + 9}, std::uint64_t{40 * kSpoolBufferUsed - 1}}) {
    std::uintmax_t received[2] = {};
    for (const bool overlapped : {false, true}) {
      SCOPED_TRACE(testing::Message() << "limit " << limit << (overlapped ? ", overlapped" : ", in order"));
      {
        motor_testing::FailingJob job(pdev(), limit);
        const bool taken = WriteInPieces(data, overlapped);
        EXPECT_TRUE(IsJobFailed(*pdev())) << "seen by the end of the overlap at the latest";
        if (!overlapped) {
          EXPECT_FALSE(taken);
        }
        EXPECT_EQ(WriteSpoolText(pdev(), "x"), -1);
        EXPECT_EQ(FlushSpoolBuffer(pdev()), 0);
        received[overlapped] = job.received();
      }
      pdev()->Flags &= ~kJobFailed;
      pdev()->SpoolCount = 0;
    }
    EXPECT_EQ(received[1], received[0]);
    EXPECT_EQ(received[1], limit);
  }
}

}  // namespace
