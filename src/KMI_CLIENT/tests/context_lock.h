#pragma once
// The lock the library's object-API context takes (number 10072), made as the tests and their second process
// both make it: "factory" through the library's lock factory, "named" as a semaphore shared between processes
// by the name "SEM32/HURRY/10072" (how a lock shared machine-wide would behave). A second process told to hold
// the named lock says so through one named event and gives it back when the test sets another.

#include <memory>
#include <string_view>

#include "jiv_mt_semaphore.h"

namespace kmi_test {

inline constexpr char kContextLockName[] = "SEM32/HURRY/10072";
// Manual-reset events: set by the second process once it holds the lock, and by the test to have it given back.
inline constexpr char16_t kPeerHoldsEvent[] = u"Local\\kmi_lock_peer_holds";
inline constexpr char16_t kPeerReleaseEvent[] = u"Local\\kmi_lock_peer_release";
// How long the second process waits for the test's word before it gives the lock back anyway.
inline constexpr DWORD kPeerHoldBoundMs = 20000;

// Free when made; null when it could not be made.
inline std::unique_ptr<jiv_mt::NamedSemaphore> make_context_lock(std::string_view how) {
  if (how == "factory") return std::unique_ptr<jiv_mt::NamedSemaphore>(jiv_mt::CreateLockSemaphore(1));
  jiv_mt::SecurityAttributes attributes;
  try {
    return std::make_unique<jiv_mt::NamedSemaphore>(150, 1, kContextLockName, attributes);
  } catch (const jiv_mt::SynchroException&) {
    return nullptr;
  }
}

}  // namespace kmi_test
