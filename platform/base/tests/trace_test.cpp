#include "base/trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "scoped_host_variable.h"
#include "spawned_peer.h"
#include "testing/machine_root_fixture.h"

namespace {

class Trace : public winplat::testing::MachineRootTest {};

TEST_F(Trace, NothingIsKeptWhileTracingIsOff) {
  OutputDebugStringW(u"unseen\n");
  EXPECT_TRUE(winplat::trace::read_all().empty());
}

TEST_F(Trace, EachCallIsOneLineWithItsTextAsGiven) {
  winplat::trace::enable(true);
  OutputDebugStringW(u"ERROR: DrvDocumentEvent faild\n");
  OutputDebugStringA("caf\xE9\r\n");
  OutputDebugStringW(u"no line end");
  OutputDebugStringW(nullptr);
  winplat::trace::enable(false);
  OutputDebugStringW(u"after\n");
  const std::vector<std::u16string> expected = {u"ERROR: DrvDocumentEvent faild", u"caf\u00e9", u"no line end"};
  EXPECT_EQ(winplat::trace::read_all(), expected);
}

TEST_F(Trace, UserSwitchTurnsTracingOn) {
  {
    winplat::testing::ScopedHostVariable user_switch("WINPLAT_TRACE", "1");
    OutputDebugStringW(u"from the user switch");
  }
  OutputDebugStringW(u"switched off again");
  EXPECT_EQ(winplat::trace::read_all(), std::vector<std::u16string>{u"from the user switch"});
}

// Callers skip making costly lines when tracing is off: the answer follows both switches.
TEST_F(Trace, EnabledFollowsBothSwitches) {
  EXPECT_FALSE(winplat::trace::enabled());
  winplat::trace::enable(true);
  EXPECT_TRUE(winplat::trace::enabled());
  winplat::trace::enable(false);
  EXPECT_FALSE(winplat::trace::enabled());
  winplat::testing::ScopedHostVariable user_switch("WINPLAT_TRACE", "1");
  EXPECT_TRUE(winplat::trace::enabled());
}

TEST_F(Trace, LinesOfSeveralProcessesStayWhole) {
  winplat::trace::enable(true);
  constexpr int kLines = 300;
  std::vector<std::unique_ptr<winplat::testing::SpawnedPeer>> peers;
  for (const char* tag : {"A", "B"}) {
    peers.push_back(std::make_unique<winplat::testing::SpawnedPeer>(
        "trace_peer_lines", std::vector<std::string>{tag, std::to_string(kLines)}));
  }
  for (int n = 0; n < kLines; ++n) OutputDebugStringW(winplat::from_utf8("T " + std::to_string(n) + "\n").c_str());
  for (auto& peer : peers) {
    EXPECT_EQ(peer->read_line(), "done");
    EXPECT_EQ(peer->wait(), 0);
  }

  // Every line is whole, and each writer's lines keep their order.
  std::map<std::string, int> next;
  const auto lines = winplat::trace::read_all();
  ASSERT_EQ(lines.size(), 3u * kLines);
  for (const auto& line : lines) {
    const std::string text = winplat::to_utf8(line);
    const auto space = text.find(' ');
    ASSERT_NE(space, std::string::npos) << text;
    const std::string tag = text.substr(0, space);
    ASSERT_TRUE(tag == "A" || tag == "B" || tag == "T") << text;
    EXPECT_EQ(text.substr(space + 1), std::to_string(next[tag]++)) << text;
  }
}

}  // namespace
