// Writers keep apart by holding the file exclusively; one that finds it held tries again after a pause, so a
// writer holding it for a moment costs no line, and many writers in several processes lose none.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/files.h"
#include "base/sync.h"
#include "base/time.h"
#include "base/winplat.h"
#include "logger_test_support.h"
#include "testing/peer_process.h"

namespace logger_testing {
namespace {

using LogContentionTest = LoggerTest;

// The log file of product 0, held by the test as another writer would hold it.
HANDLE hold_exclusively() {
  const std::u16string path = temp_folder() + u"\\jivsetup_fyk.log";
  return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

TEST_F(LogContentionTest, AFileHeldThroughEveryAttemptDropsTheLineAfterAboutASecondOfPauses) {
  const HANDLE held = hold_exclusively();
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const ULONGLONG start = GetTickCount64();
  int error = 0;
  EXPECT_EQ(log_object_(0, u"dropped", 0, &error), 0u);
  // 999 pauses of a millisecond between the 1000 attempts.
  EXPECT_GE(GetTickCount64() - start, 999u);
  EXPECT_EQ(error, 0x200000);  // ERROR_SHARING_VIOLATION << 16

  // The class reports the same; its pauses run on a fast clock.
  winplat::clock::set_scale(1000);
  CLogCreator creator;
  EXPECT_EQ(creator.LogObject(u"dropped too"), 0u);
  EXPECT_EQ(creator.GetLastLogError(), 0x200000u);
  CloseHandle(held);
  log_line(u"written");
  EXPECT_EQ(logged_texts(read_units(log_file(u"jivsetup_fyk.log"))), std::vector<std::u16string>{u"written"});
}

TEST_F(LogContentionTest, AWriterHoldingTheFileForAMomentCostsNoLine) {
  const HANDLE held = hold_exclusively();
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // Half the span of the pauses between the attempts.
  std::thread holder([held] {
    Sleep(500);
    CloseHandle(held);
  });
  log_line(u"after the holder");
  holder.join();
  EXPECT_EQ(logged_texts(read_units(log_file(u"jivsetup_fyk.log"))),
            std::vector<std::u16string>{u"after the holder"});
}

TEST_F(LogContentionTest, FourThreadsInEachOfTwoProcessesLoseNoLineAndMixNone) {
  constexpr int kLines = 20;
  constexpr int kThreads = 4;
  const HANDLE go = CreateEventW(nullptr, TRUE, FALSE, u"Local\\LoggerPeersGo");
  ASSERT_NE(go, nullptr);
  const auto peer = winplat::testing::test_bin_dir() / "logger_peer_writer";
  const std::string library = winplat::to_utf8(kLibraryPath);
  const std::vector<std::string> names = {"first", "second"};
  std::vector<pid_t> peers;
  for (const auto& name : names) {
    peers.push_back(winplat::testing::start_program(peer, {library, name, std::to_string(kLines)}));
  }
  SetEvent(go);
  for (const pid_t pid : peers) EXPECT_EQ(winplat::testing::finish_peer(pid), 0);
  CloseHandle(go);

  // Every line whole and once; each thread's lines in the order it wrote them.
  std::map<std::u16string, int> next_line;
  int lines = 0;
  for (const auto& text : logged_texts(read_units(log_file(u"jivsetup_fyk.log")))) {
    ++lines;
    const std::size_t at = text.find(u" line ");
    ASSERT_NE(at, std::u16string::npos) << winplat::to_utf8(text);
    const std::u16string writer = text.substr(0, at);
    EXPECT_EQ(text.substr(at + 6), winplat::from_utf8(std::to_string(next_line[writer]++))) << winplat::to_utf8(text);
  }
  EXPECT_EQ(lines, static_cast<int>(names.size()) * kThreads * kLines);
  for (const auto& name : names) {
    for (int t = 0; t < kThreads; ++t) {
      const std::u16string writer = winplat::from_utf8(name + " thread " + std::to_string(t));
      EXPECT_EQ(next_line[writer], kLines) << name << " " << t;
    }
  }
}

}  // namespace
}  // namespace logger_testing
