// The journal of effects: entries of several processes of one root, each whole, with texts that need
// escaping kept as they were.

#include "base/journal.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/winplat.h"
#include "spawned_peer.h"
#include "testing/machine_root_fixture.h"

namespace {

class Journal : public winplat::testing::MachineRootTest {};

TEST_F(Journal, EveryProcessOfTheRootAppendsWholeEntries) {
  EXPECT_TRUE(winplat::journal::entries().empty());
  constexpr int kEach = 200;
  winplat::testing::SpawnedPeer peer("journal_peer_append", {std::to_string(kEach)});
  const std::u16string text = u"tab\there, line\nbreak, 100% \u00e9";
  for (int i = 0; i < kEach; ++i) {
    winplat::journal::append({"Test", {{"index", winplat::from_utf8(std::to_string(i))}, {"text", text}}});
  }
  ASSERT_EQ(peer.read_line(), "done");
  ASSERT_EQ(peer.wait(), 0);

  const auto entries = winplat::journal::entries();
  ASSERT_EQ(entries.size(), 2u * kEach);
  std::set<std::string> seen;
  for (const auto& entry : entries) {
    ASSERT_TRUE(entry.call == "Test" || entry.call == "Peer") << entry.call;
    EXPECT_EQ(entry.details.size(), 2u);
    EXPECT_EQ(entry.details.at("text"), text);
    seen.insert(entry.call + winplat::to_utf8(entry.details.at("index")));
  }
  EXPECT_EQ(seen.size(), 2u * kEach) << "each entry once";
}

}  // namespace
