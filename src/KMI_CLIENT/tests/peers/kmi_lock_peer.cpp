// Second process for the lock tests. Usage: kmi_lock_peer factory|named|hold
// factory, named: makes the object-API context's lock as HOW says (context_lock.h) and tries it once, for 1 ms;
// exits with 0 when the lock was free, 1 when it was held, 2 when it could not be made.
// hold: takes the named lock, sets the "holds" event, waits for the "release" event (within a bound), gives the
// lock back and exits with 0; 1 when the lock was not free, 2 when something could not be made, 3 when the word
// to give it back never came.

#include "../context_lock.h"
#include "base/handles.h"
#include "base/sync.h"

namespace {

int hold_until_told() {
  const auto lock = kmi_test::make_context_lock("named");
  const HANDLE holds = OpenEventW(EVENT_ALL_ACCESS, FALSE, kmi_test::kPeerHoldsEvent);
  const HANDLE release = OpenEventW(EVENT_ALL_ACCESS, FALSE, kmi_test::kPeerReleaseEvent);
  int exit_code = 2;
  if (lock && holds && release) {
    exit_code = 1;
    if (jiv_mt::WaitLock(lock->handle(), true)) {
      SetEvent(holds);
      exit_code = WaitForSingleObject(release, kmi_test::kPeerHoldBoundMs) == WAIT_OBJECT_0 ? 0 : 3;
      jiv_mt::ReleaseLock(lock->handle());
    }
  }
  if (holds) CloseHandle(holds);
  if (release) CloseHandle(release);
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string_view how = argv[1];
  if (how == "hold") return hold_until_told();
  const auto lock = kmi_test::make_context_lock(how);
  if (!lock) return 2;
  return jiv_mt::WaitLock(lock->handle(), true) ? 0 : 1;
}
