// The waiting procedures' call bound against the controller model, with a short runtime bound: a wait that the
// controller answers after the runtime's bound but within the wait it was asked for succeeds, the bound is put
// back after the call, and two waits on one connection at once each get their own.

#include <thread>

#include "base/memory.h"
#include "kmi_object_fixture.h"
#include "kmi_session_fixture.h"
#include "rpc/rpc_seams.h"

namespace kmi_tests {
namespace {

// Short, so that a late answer passes it; the controller answers this much late.
constexpr std::uint32_t kRuntimeBound = 300;
constexpr int kLate = 600;

class EventWaitBounds : public KmiObjectTest {
 protected:
  // A wait on subscription 301 answers event 5.
  void open_late() {
    open("\"events\": {\"301:5\": {\"kind\": 9, \"pair\": [1, 2], \"reference\": [7, 8, 3], "
         "\"attributes\": {\"100\": 5}}}, \"waits\": {\"301\": 5}");
    controller_->script("\"delay\": {\"71\": " + std::to_string(kLate) + "}");
    winplat::seams::set_rpc_call_bound_ms(kRuntimeBound);
  }

  // The wait's result; the record's arrays are freed.
  int wait(std::uint32_t wait_ms) {
    KmiEventRecord record{};
    const int result = kmi.KmiEventWait(session(), 301, wait_ms, &record);
    HeapFree(GetProcessHeap(), 0, record.ids);
    HeapFree(GetProcessHeap(), 0, record.values);
    return result;
  }
};

TEST_F(EventWaitBounds, AWaitMayTakeTheRuntimesBoundPlusTheWait) {
  open_late();
  struct Case {
    std::uint32_t wait;
    int expected;
  };
  // The second case also shows that the first put the bound back (2: the call ran past its bound); the
  // longest wait widens the bound as far as it goes.
  const Case cases[] = {{30000, 0}, {0, 2}, {0xFFFFFFFF, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    EXPECT_EQ(wait(c.wait), c.expected);
    if (c.expected == 0) {
      EXPECT_TRUE(has_field(last_call(71), "wait=" + std::to_string(static_cast<std::int32_t>(c.wait))))
          << last_call(71);
    }
  }
}

TEST_F(EventWaitBounds, TwoWaitsOnOneConnectionAtOnceEachGetTheirBound) {
  open_late();
  // The controller refuses the waits (12), late: an answer proves the call ran within its bound, and no event
  // is read, as two readings on one session at once would mix their steps.
  controller_->script("\"delay\": {\"71\": " + std::to_string(kLate) + "}, \"answers\": {\"71\": 12}");
  int results[2] = {-1, -1};
  std::thread first([&] { results[0] = wait(30000); });
  std::thread second([&] { results[1] = wait(30000); });
  first.join();
  second.join();
  EXPECT_EQ(results[0], 12);
  EXPECT_EQ(results[1], 12);
  EXPECT_EQ(wait(0), 2) << "the runtime's bound is back";
}

class NotificationWaitBounds : public KmiSessionTest {};

TEST_F(NotificationWaitBounds, EachChunkMayTakeTheRuntimesBoundPlusTheChunk) {
  open("\"notification\": [1, 2, 3, 4]");
  controller_->script("\"answers\": {\"38\": 0}, \"delay\": {\"38\": " + std::to_string(kLate) + "}");
  winplat::seams::set_rpc_call_bound_ms(kRuntimeBound);
  struct Case {
    std::int32_t wait;
    int expected;
  };
  // A chunk of 599 may take 899 milliseconds; one of 0 only the runtime's 300.
  const Case cases[] = {{599, 0}, {0, 11}, {599, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    std::int32_t words[4] = {};
    EXPECT_EQ(kmi.KmiNotificationWait(connection_, c.wait, &words[0], &words[1], &words[2], &words[3]), c.expected);
  }
}

}  // namespace
}  // namespace kmi_tests
