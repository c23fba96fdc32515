#pragma once
// The lock the library's object-API context takes (number 10072), made as the tests and their second process
// both make it: "factory" through the library's lock factory, "named" as a semaphore shared between processes
// by the name "SEM32/HURRY/10072" (how a lock shared machine-wide would behave).

#include <memory>
#include <string_view>

#include "jiv_mt_semaphore.h"

namespace kmi_test {

// Free when made; null when it could not be made.
inline std::unique_ptr<jiv_mt::NamedSemaphore> make_context_lock(std::string_view how) {
  if (how == "factory") return std::unique_ptr<jiv_mt::NamedSemaphore>(jiv_mt::CreateLockSemaphore(1));
  jiv_mt::SecurityAttributes attributes;
  try {
    return std::make_unique<jiv_mt::NamedSemaphore>(150, 1, "SEM32/HURRY/10072", attributes);
  } catch (const jiv_mt::SynchroException&) {
    return nullptr;
  }
}

}  // namespace kmi_test
