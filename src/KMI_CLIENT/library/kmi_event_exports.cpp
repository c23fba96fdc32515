// Events of the object API (subscriptions, waits, the reading of one event into a record whose two arrays come
// from the process heap and belong to the caller) and the session API's notifications by kind, whose wait is
// cut into chunks, with the readiness test.

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <set>

#include "base/memory.h"
#include "kmi_exports.h"
#include "kmi_object_context.h"
#include "kmi_session_calls.h"

namespace kmi {
namespace {

// Far above any event's attributes; a larger count is refused before anything is allocated.
constexpr LONG kMaxEventAttributes = 4096;

// A notification wait goes to the controller in chunks of this much; a wait of kEndlessWait in this many.
constexpr std::int32_t kWaitChunk = 600;
constexpr std::int32_t kEndlessWait = -1;
constexpr int kEndlessChunks = 10000;
// A notification wait's answer when nothing arrived within the chunk.
constexpr LONG kNothingArrived = 1;

// The waiting procedures (38 and 71) may take the runtime's bound plus the wait they ask for. The bound is the
// binding's, so a widening lasts for that one call and is then put back. The runtime makes the calls on one
// binding one after another anyway; the widenings on one binding also take turns, so that each puts back the
// bound it found and none runs under another's. Another thread's call on the same binding that goes out while
// a wait holds the widened bound gets that bound too: a longer one, never a shorter.
class WidenedCallBound {
 public:
  WidenedCallBound(handle_t binding, std::uint32_t wait_ms) : binding_(binding) {
    std::unique_lock lock(turns().mutex);
    turns().ended.wait(lock, [&] { return !turns().widened.contains(binding_); });
    turns().widened.insert(binding_);
    lock.unlock();
    // A bound that cannot be read is left as it is.
    if (RpcBindingInqOption(binding_, RPC_C_OPT_CALL_TIMEOUT, &found_) != RPC_S_OK) return;
    // Short of INFINITE, which would mean the runtime's bound again.
    constexpr ULONG_PTR kWidest = INFINITE - 1;
    const ULONG_PTR room = found_ < kWidest ? kWidest - found_ : 0;
    const ULONG_PTR widened = found_ + std::min<ULONG_PTR>(wait_ms, room);
    restore_ = RpcBindingSetOption(binding_, RPC_C_OPT_CALL_TIMEOUT, widened) == RPC_S_OK;
  }
  ~WidenedCallBound() {
    if (restore_) RpcBindingSetOption(binding_, RPC_C_OPT_CALL_TIMEOUT, found_);
    {
      const std::lock_guard lock(turns().mutex);
      turns().widened.erase(binding_);
    }
    turns().ended.notify_all();
  }
  WidenedCallBound(const WidenedCallBound&) = delete;
  WidenedCallBound& operator=(const WidenedCallBound&) = delete;

 private:
  struct Turns {
    std::mutex mutex;
    std::condition_variable ended;
    std::set<handle_t> widened;
  };
  static Turns& turns() {
    static Turns instance;
    return instance;
  }

  handle_t binding_;
  ULONG_PTR found_ = 0;
  bool restore_ = false;
};

template <typename Element>
Element* heap_array(LONG count) {
  // Never empty, so that the caller always has arrays to free.
  const std::size_t bytes = sizeof(Element) * static_cast<std::size_t>(std::max<LONG>(count, 1));
  return static_cast<Element*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes));
}

// The record's two arrays, the values reset; false (and no arrays, no count) when they cannot be had.
bool allocate_arrays(KmiEventRecord& record, LONG count) {
  record.ids = heap_array<std::int32_t>(count);
  record.values = heap_array<KmiAttributeValue>(count);
  if (record.ids && record.values) {
    record.attribute_count = count;
    return true;
  }
  HeapFree(GetProcessHeap(), 0, record.ids);
  HeapFree(GetProcessHeap(), 0, record.values);
  record.ids = nullptr;
  record.values = nullptr;
  record.attribute_count = 0;
  return false;
}

// The values of the event's attributes, fetched as one instance into a record of this call's own.
LONG fetch_event_values(const SessionRecord& session, const EventAnswers& answers, KmiEventRecord& record) {
  std::optional<ObjectValues> working;
  try {
    working.emplace(std::vector<std::uint32_t>(record.ids, record.ids + record.attribute_count), 1);
  } catch (const std::bad_alloc&) {
    return kFailure;
  }
  const LONG fetched = working->FetchEvent(session, answers);
  if (fetched == kSuccess) std::copy_n(working->records(0), record.attribute_count, record.values);
  return fetched;
}

// Reads one event into the record: its header, then its attribute ids and values. Arrays allocated before a
// later step fails stay in the record for the caller to free.
LONG fill_event(const SessionRecord& session, LONG subscription, LONG event, KmiEventRecord& record) {
  LONG kind = 0, count = 0;
  KmiPair pair{};
  KmiInstanceRef reference{};
  const LONG header = call_on(session, Procedure::EventHeader, subscription, event, &kind, &pair, &reference, &count);
  if (header != kSuccess) return header;
  record.event = event;
  record.kind = kind;
  record.subscription = subscription;
  record.pair = pair;
  record.reference = reference;
  record.attribute_count = 0;
  record.ids = nullptr;
  record.values = nullptr;
  if (count < 0 || count > kMaxEventAttributes) return kFailure;
  if (!allocate_arrays(record, count)) return kNoMemory;
  EventAnswers a{};
  const LONG listed = call_on(session, Procedure::EventAttributeIds, subscription, event, count, record.ids, &a[0],
                              &a[1], &a[2], &a[3], &a[4], &a[5]);
  if (listed != kSuccess) return listed;
  return fetch_event_values(session, a, record);
}

// The session API's notification wait: chunk after chunk while the controller answers that nothing arrived.
LONG wait_for_notification(const ConnectionRecord& connection, std::int32_t wait, std::int32_t* first,
                           std::int32_t* second, std::int32_t* third, std::int32_t* fourth) {
  const int chunks = wait == kEndlessWait ? kEndlessChunks : wait / kWaitChunk;
  const std::int32_t last_chunk = wait == kEndlessWait ? 0 : wait % kWaitChunk;
  LONG answer = kNothingArrived;
  for (int chunk = 0; chunk <= chunks && answer == kNothingArrived; ++chunk) {
    const LONG span = chunk < chunks ? kWaitChunk : last_chunk;
    const WidenedCallBound widened(connection.binding, static_cast<std::uint32_t>(span));
    const CallOutcome outcome =
        invoke(Procedure::NotificationWait, connection.binding, static_cast<LONG>(connection.controller_number.load()),
               span, first, second, third, fourth);
    if (outcome.raised) return outcome.status == RPC_S_CALL_FAILED ? kUnreachable : result_of(outcome);
    answer = outcome.answer;
  }
  return answer;
}

}  // namespace
}  // namespace kmi

using namespace kmi;

DLLEXPORT int KmiEventSubscribe(std::uint32_t session, std::int32_t* subscription, std::int32_t kind,
                                std::int32_t option, KmiPair pair, const KmiInstanceRef* reference, std::int32_t count,
                                const std::int32_t* ids) {
  if (!library().initialised()) return kObjectNotInitialised;
  if ((!ids && (option != 0 || count != 0)) || !subscription || !reference) return kInvalidArgument;
  if (count == 0 && option != 0) return kObjectNoAttributes;
  return with_session(session, count >= 0, [&](const SessionRecord& session_on) {
    return object_call(session_on, [&](const SessionRecord& on) {
      SentArray<LONG> sent(std::vector<LONG>(ids, ids + count));
      LONG number = 0;
      const LONG result = call_on(on, Procedure::EventSubscribe, &number, LONG{kind}, LONG{option}, LONG{pair.first},
                                  LONG{pair.second}, LONG{reference->word3}, sent.count(), sent.data());
      if (result == kSuccess) *subscription = number;
      return result;
    });
  });
}

DLLEXPORT int KmiEventUnSubscribe(std::uint32_t session, std::int32_t subscription) {
  return with_object_session(session, true, [&](const SessionRecord& on) {
    return call_on(on, Procedure::EventUnsubscribe, LONG{subscription});
  });
}

DLLEXPORT int KmiEventAcknowledge(std::uint32_t session, std::int32_t subscription, std::int32_t event) {
  return with_object_session(session, true, [&](const SessionRecord& on) {
    return call_on(on, Procedure::EventAcknowledge, LONG{subscription}, LONG{event});
  });
}

DLLEXPORT int KmiGetEvent(std::uint32_t session, std::int32_t subscription, std::int32_t event,
                          KmiEventRecord* record) {
  return with_object_session(session, record != nullptr, [&](const SessionRecord& on) {
    return fill_event(on, subscription, event, *record);
  });
}

DLLEXPORT int KmiEventWait(std::uint32_t session, std::int32_t subscription, std::uint32_t wait,
                           KmiEventRecord* record) {
  return with_object_session(session, record != nullptr, [&](const SessionRecord& on) {
    LONG event = 0;
    const LONG waited = [&] {
      const WidenedCallBound widened(on.connection->binding, wait);
      return call_on(on, Procedure::EventWait, LONG{subscription}, static_cast<LONG>(wait), &event);
    }();
    if (waited != kSuccess && waited != kObjectEventPending) return waited;
    KmiEventRecord filled{};
    const LONG result = fill_event(on, subscription, event, filled);
    // Whatever was read, and the arrays with it, goes to the caller.
    *record = filled;
    return result != kSuccess ? result : waited;
  });
}

DLLEXPORT int KmiNotificationSubscribe(std::uint32_t session, std::int32_t kind) {
  return with_initialised_session(session, true, [&](const SessionRecord& on) {
    return call_on(on, Procedure::NotificationSubscribe, LONG{kind});
  });
}

DLLEXPORT int KmiNotificationUnSubscribe(std::uint32_t session, std::int32_t kind) {
  return with_initialised_session(session, true, [&](const SessionRecord& on) {
    return call_on(on, Procedure::NotificationUnsubscribe, LONG{kind});
  });
}

DLLEXPORT int KmiNotificationWait(std::uint32_t connection_number, std::int32_t wait, std::int32_t* first,
                                  std::int32_t* second, std::int32_t* third, std::int32_t* fourth) {
  if (!library().initialised()) return kNotInitialised;
  // A wait below -1 has no meaning: none is sent.
  if (!first || !second || !third || !fourth || wait < kEndlessWait) return kInvalidArgument;
  const auto connection = library().FindConnection(connection_number);
  if (!connection) return kNotInitialised;
  return wait_for_notification(*connection, wait, first, second, third, fourth);
}

DLLEXPORT int Kmi_TestClientReady(std::uint32_t session) {
  return with_session(session, true,
                      [&](const SessionRecord& on) { return call_on(on, Procedure::ClientReadyTest); });
}
