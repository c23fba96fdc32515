#include "base/named_object.h"
#include "base/sync.h"
#include "base/winerror.h"

namespace kernel = winplat::kernel;

namespace {

HANDLE create_event(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, BOOL initial_state,
                    const std::u16string& name) {
  return kernel::create_object(kernel::Kind::event, name, attributes, [&](kernel::Lock&, kernel::Slot& slot) {
    slot.flags = (manual_reset ? kernel::kManualReset : 0u) | (initial_state ? kernel::kSignaled : 0u);
    return true;
  });
}

}  // namespace

WINBASEAPI HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, BOOL initial_state,
                                      LPCWSTR name) {
  std::u16string text;
  return kernel::object_name(name, text) ? create_event(attributes, manual_reset, initial_state, text) : nullptr;
}

WINBASEAPI HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, BOOL initial_state,
                                      LPCSTR name) {
  std::u16string text;
  return kernel::object_name(name, text) ? create_event(attributes, manual_reset, initial_state, text) : nullptr;
}

WINBASEAPI HANDLE WINAPI OpenEventW(DWORD, BOOL inherit, LPCWSTR name) {
  return kernel::open_object(kernel::Kind::event, name, inherit);
}

WINBASEAPI BOOL WINAPI SetEvent(HANDLE event) {
  return kernel::change_object(event, kernel::Kind::event, [](kernel::Lock& lock, kernel::Slot& slot) {
    slot.flags |= kernel::kSignaled;
    lock.changed();
    return TRUE;
  });
}

WINBASEAPI BOOL WINAPI ResetEvent(HANDLE event) {
  return kernel::change_object(event, kernel::Kind::event, [](kernel::Lock&, kernel::Slot& slot) {
    slot.flags &= ~kernel::kSignaled;
    return TRUE;
  });
}

// Releases the threads waiting at this moment (all of them, or one for an auto-reset event) and leaves the
// event reset.
WINBASEAPI BOOL WINAPI PulseEvent(HANDLE event) {
  return kernel::change_object(event, kernel::Kind::event, [](kernel::Lock& lock, kernel::Slot& slot) {
    slot.flags &= ~kernel::kSignaled;
    if (slot.waiters > 0) {
      ++slot.pulse_serial;
      slot.pulse_tokens = (slot.flags & kernel::kManualReset) ? slot.waiters : 1;
      lock.changed();
    }
    return TRUE;
  });
}
