// Critical sections: the Windows record carrying a recursive mutex of this library, so that one module can
// enter a section and another leave it.

#include <pthread.h>

#include "base/process_identity.h"
#include "base/sync.h"

namespace {

pthread_mutex_t& mutex_of(LPCRITICAL_SECTION section) { return *static_cast<pthread_mutex_t*>(section->DebugInfo); }

HANDLE own_thread() { return reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(winplat::identity::own_tid())); }

void note_entered(LPCRITICAL_SECTION section) {
  section->OwningThread = own_thread();
  ++section->RecursionCount;
  ++section->LockCount;
}

}  // namespace

WINBASEAPI void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section) {
  InitializeCriticalSectionAndSpinCount(section, 0);
}

WINBASEAPI BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spin_count) {
  auto* mutex = new pthread_mutex_t;
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
  *section = RTL_CRITICAL_SECTION{mutex, -1, 0, nullptr, nullptr, spin_count};
  return TRUE;
}

WINBASEAPI void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section) {
  pthread_mutex_lock(&mutex_of(section));
  note_entered(section);
}

WINBASEAPI BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  if (pthread_mutex_trylock(&mutex_of(section)) != 0) return FALSE;
  note_entered(section);
  return TRUE;
}

WINBASEAPI void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) {
  if (section->OwningThread != own_thread()) return;  // not entered by this thread: nothing to leave
  --section->LockCount;
  if (--section->RecursionCount == 0) section->OwningThread = nullptr;
  pthread_mutex_unlock(&mutex_of(section));
}

WINBASEAPI void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) {
  if (!section->DebugInfo) return;
  pthread_mutex_destroy(&mutex_of(section));
  delete &mutex_of(section);
  *section = RTL_CRITICAL_SECTION{};
}
