// Two processes write the same printer's accounting store at once; every read gives one writer's whole value.

#include <gtest/gtest.h>

#include <string>

#include "settings/xml_string.h"
#include "store/accounting_store.h"
#include "store/tests/store_test_support.h"
#include "testing/peer_process.h"

namespace {

class ConcurrentWriters : public store_test::StorePrinterTest {};

struct Writer {
  std::u16string ticket;
  std::u16string display;
};

Writer WriterOf(char16_t mark, std::size_t length) {
  CXMLString ticket, display;
  ticket.SetItem(u"Project", std::u16string(length, mark));
  ticket.SetItem(u"Phase", std::u16string(length / 3, mark));
  display.SetItem(u"Project", u"shown " + std::u16string(length / 2, mark));
  return {ticket.GetText(), display.GetText()};
}

TEST_F(ConcurrentWriters, EveryReadGivesOneWritersWholeValue) {
  const Writer writers[] = {WriterOf(u'a', 3000), WriterOf(u'b', 5200)};
  std::vector<pid_t> peers;
  for (int i = 0; i < 2; ++i) {
    const std::string suffix = std::to_string(i);
    store_test::WriteFileBytes(root() / ("ticket" + suffix), winplat::to_utf8(writers[i].ticket));
    store_test::WriteFileBytes(root() / ("display" + suffix), winplat::to_utf8(writers[i].display));
    peers.push_back(winplat::testing::start_program(
        winplat::testing::test_bin_dir() / "store_writer_peer",
        {"Nimbel Store Plotter 1", (root() / ("ticket" + suffix)).string(), (root() / ("display" + suffix)).string(),
         "stop"}));
    ASSERT_GT(peers.back(), 0);
  }

  // Reads until both writers' values were seen in both texts, a few hundred reads at least; the writers are
  // stopped whatever the reads found.
  bool seenTicket[2] = {}, seenDisplay[2] = {};
  std::size_t tornTicket = 0, tornDisplay = 0;
  int reads = 0;
  for (; reads < 200000 && tornTicket == 0 && tornDisplay == 0; ++reads) {
    std::u16string ticket, display;
    if (ReadStoredValues(printer_, ticket, display) != 0) continue;  // before the first write
    bool whole = false;
    for (int i = 0; i < 2; ++i) {
      if (ticket == writers[i].ticket) seenTicket[i] = whole = true;
    }
    if (!whole) tornTicket = ticket.size() + 1;
    whole = display.empty();  // the first writer may not have reached its display values yet
    for (int i = 0; i < 2; ++i) {
      if (display == writers[i].display) seenDisplay[i] = whole = true;
    }
    if (!whole) tornDisplay = display.size() + 1;
    if (reads >= 300 && seenTicket[0] && seenTicket[1] && seenDisplay[0] && seenDisplay[1]) break;
  }
  store_test::WriteFileBytes(root() / "stop", "stop");
  for (const pid_t peer : peers) EXPECT_EQ(winplat::testing::finish_peer(peer), 0);
  EXPECT_EQ(tornTicket, 0u) << "a torn ticket value (length + 1)";
  EXPECT_EQ(tornDisplay, 0u) << "a torn display value (length + 1)";
  EXPECT_TRUE(seenTicket[0] && seenTicket[1] && seenDisplay[0] && seenDisplay[1]) << "after " << reads << " reads";
}

}  // namespace
