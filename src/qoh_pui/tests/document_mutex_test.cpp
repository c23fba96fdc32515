// The start of documents goes through the user-interface DLL one process at a time, under the named mutex
// "Mutexjivfy"; a holder that keeps the mutex past the outside-program limit and a minute is given up on.

#include <algorithm>
#include <set>

#include "base/sync.h"
#include "base/trace.h"
#include "entry/tests/outside_program_limit.h"
#include "registry/registry.h"
#include "pui_test_support.h"
#include "testing/peer_process.h"

namespace {

using namespace pui_test;

class DocumentMutexTest : public PuiPrinterTest {
 protected:
  void SetUp() override {
    PuiPrinterTest::SetUp();
    InstallPrinter(Siblings::kRecording);
    ForgetCalls();
  }
  std::string PuiPath() const { return winplat::to_utf8(DriverFolder() + u"jivfykpui.dll"); }
  static pid_t StartPeer(const char* name, const std::vector<std::string>& args) {
    return winplat::testing::start_program(winplat::testing::test_bin_dir() / name, args);
  }
  // What the stand-in UI module saw: for each call, the process that entered and the one that left.
  std::vector<std::pair<std::string, std::string>> EnterLeavePairs() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    const std::vector<std::string> calls = Calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const std::string& line = calls[i];
      if (line.rfind("DrvDocumentEvent enter ", 0) == 0) {
        const std::string pid = line.substr(23, line.find(' ', 23) - 23);
        const std::string left = i + 1 < calls.size() ? calls[i + 1] : "";
        pairs.emplace_back(pid, left.rfind("DrvDocumentEvent leave ", 0) == 0 ? left.substr(23) : "(none)");
      }
    }
    return pairs;
  }
};

TEST_F(DocumentMutexTest, TwoProcessesStartingDocumentsEnterTheUiModuleOneAfterTheOther) {
  constexpr int kDocuments = 4;
  HANDLE ready = CreateSemaphoreW(nullptr, 0, 2, u"PuiStartersReady");
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, u"PuiStartTogether");
  ASSERT_TRUE(ready && go);
  const std::vector<std::string> args = {PuiPath(), std::to_string(kDocuments), "PuiStartersReady", "PuiStartTogether"};
  const pid_t first = StartPeer("pui_document_starter", args);
  const pid_t second = StartPeer("pui_document_starter", args);
  // Both have loaded the DLL before either starts a document.
  EXPECT_EQ(WaitForSingleObject(ready, 60000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(ready, 60000), WAIT_OBJECT_0);
  SetEvent(go);
  EXPECT_EQ(winplat::testing::finish_peer(first), 0);
  EXPECT_EQ(winplat::testing::finish_peer(second), 0);
  CloseHandle(ready);
  CloseHandle(go);

  const auto pairs = EnterLeavePairs();
  ASSERT_EQ(pairs.size(), 2u * kDocuments);
  std::set<std::string> processes;
  for (const auto& [entered, left] : pairs) {
    EXPECT_EQ(entered, left) << "a second process came in before the first had left";
    processes.insert(entered);
  }
  EXPECT_EQ(processes.size(), 2u);
  EXPECT_EQ(Calls().size(), 4u * kDocuments) << "only enter and leave lines, in pairs";
}

TEST_F(DocumentMutexTest, AHolderThatNeverReleasesIsGivenUpOnAfterTheLimit) {
  entry_test::SetOutsideProgramTimeout(1000);

  HANDLE held = CreateEventW(nullptr, TRUE, FALSE, u"PuiMutexHeld");
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, u"PuiMutexRelease");
  const pid_t holder = StartPeer("pui_mutex_holder", {"Mutexjivfy", "PuiMutexHeld", "PuiMutexRelease"});
  ASSERT_EQ(WaitForSingleObject(held, 60000), WAIT_OBJECT_0);

  // The minute and a second of waiting pass quickly.
  winplat::trace::enable(true);
  winplat::clock::set_scale(1000);
  const std::int64_t before = winplat::clock::tick_ms();
  const auto event = Export<PFN_DrvDocumentEvent>("DrvDocumentEvent");
  EXPECT_EQ(event(printer_, nullptr, DOCUMENTEVENT_STARTDOC, 0, nullptr, 0, nullptr),
            pui_standin::kDocumentEventResult);
  EXPECT_GE(winplat::clock::tick_ms() - before, 61000) << "the wait lasts the limit and a minute";
  winplat::clock::set_scale(1);

  SetEvent(release);
  EXPECT_EQ(winplat::testing::finish_peer(holder), 0) << "the holder kept the mutex to the end";
  CloseHandle(held);
  CloseHandle(release);
  EXPECT_EQ(EnterLeavePairs().size(), 1u) << "the document went on without the mutex";
  const std::vector<std::u16string> lines = winplat::trace::read_all();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::u16string& line) {
    return line.find(u"gave up waiting for the document mutex") != std::u16string::npos;
  }));
}

}  // namespace
