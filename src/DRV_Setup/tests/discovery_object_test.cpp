// The discovery object's inner table, through which the search reaches the time-out and the list.

#include <gtest/gtest.h>

#include "printer_discovery.h"

namespace {

TEST(DiscoveryObject, TheInnerTableAnswersTheTimeOutAndTheObjectsOwnList) {
  JivPrinterDiscovery* discovery = JivPrinterDiscovery::Make();
  ASSERT_NE(discovery, nullptr);
  DiscoverySink* inner = discovery;
  EXPECT_EQ(inner->GetTimeout(), 0);
  CControllerList* list = inner->GetControllerList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 0);
  // The sink is the same list: what the search hands it, the caller reads.
  ControllerRecord record{};
  inner->GetControllerSink()->Add(&record);
  EXPECT_EQ(list->GetCount(), 1);
  discovery->Release();
}

}  // namespace
