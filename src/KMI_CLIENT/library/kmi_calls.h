#pragma once
// Procedure calls under the exception guard, the mapping of raised statuses to results and the two busy
// rules: the session API repeats a busy login at once, the object API pauses between its attempts.

#include <algorithm>
#include <vector>

#include "kmi_results.h"
#include "kmi_rpc_interface.h"

namespace kmi {

// What one call came to: the procedure's answer, or the status the runtime raised.
struct CallOutcome {
  bool raised = false;
  RPC_STATUS status = RPC_S_OK;
  LONG answer = 0;

  bool busy() const { return raised && status == RPC_S_SERVER_TOO_BUSY; }
};

template <typename... Arguments>
CallOutcome invoke(Procedure procedure, handle_t binding, Arguments... arguments) {
  RpcTryExcept {
    return {false, RPC_S_OK, call(procedure, binding, arguments...)};
  }
  RpcExcept(1) {
    return {true, RpcExceptionCode(), 0};
  }
  RpcEndExcept
}

// A raised status as a result: 11 when the controller could not be reached, else 2.
LONG unreachable_or_failure(RPC_STATUS status);
// The answer, or the raised status mapped as above.
inline LONG result_of(const CallOutcome& outcome) {
  return outcome.raised ? unreachable_or_failure(outcome.status) : outcome.answer;
}

// An array as a procedure sends it: its count, and an address to name even when it is empty.
template <typename Element>
class SentArray {
 public:
  explicit SentArray(std::vector<Element> elements)
      : count_(static_cast<LONG>(elements.size())), elements_(std::move(elements)) {
    elements_.push_back(Element{});
  }
  LONG count() const { return count_; }
  Element* data() { return elements_.data(); }

 private:
  LONG count_;
  std::vector<Element> elements_;
};

// Room for an out array of `count` elements; never empty, so that it has an address to name.
template <typename Element>
std::vector<Element> out_array(std::size_t count) {
  return std::vector<Element>(std::max<std::size_t>(count, 1));
}

// Pause between busy attempts, and the number of attempts before a call counts as busy.
inline constexpr DWORD kBusyPauseMs = 200;
inline constexpr int kBusyAttempts = 6;
void busy_pause();

// The session API's rule: up to six attempts at once; after the sixth busy answer a pause and 25.
template <typename Attempt>
LONG with_session_busy_rule(Attempt attempt) {
  for (int i = 0; i < kBusyAttempts; ++i) {
    const CallOutcome outcome = attempt();
    if (!outcome.busy()) return result_of(outcome);
  }
  busy_pause();
  return kBusy;
}

// The object API's rule: a pause before each repetition, six attempts, then 25.
template <typename Attempt>
LONG with_object_busy_rule(Attempt attempt) {
  for (int i = 0; i < kBusyAttempts; ++i) {
    if (i > 0) busy_pause();
    const CallOutcome outcome = attempt();
    if (!outcome.busy()) return result_of(outcome);
  }
  return kBusy;
}

}  // namespace kmi
