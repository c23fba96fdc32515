#include "jiv_mt_semaphore.h"

#include "base/handles.h"
#include "base/sync.h"
#include "base/winplat.h"

namespace jiv_mt {
namespace {

constexpr LONG kLockMaximum = 150;

}  // namespace

SecurityAttributes::SecurityAttributes() : attributes_{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE} {}

NamedObject::~NamedObject() {
  if (handle_) CloseHandle(handle_);
}

LONG NamedObject::Wait(DWORD milliseconds) {
  const DWORD result = WaitForSingleObject(handle_, milliseconds);
  if (result <= 63 || (result >= 128 && result <= 191)) return static_cast<LONG>(result);
  return result == WAIT_TIMEOUT ? 256 : -1;
}

LONG NamedObject::Release(LONG, LONG*) { return 0; }

NamedSemaphore::NamedSemaphore(LONG maximum_count, LONG initial_count, const std::string& name,
                               SecurityAttributes& attributes) {
  const std::u16string wide = winplat::from_utf8(name);
  handle_ = CreateSemaphoreW(attributes.get(), initial_count, maximum_count, name.empty() ? nullptr : wide.c_str());
  if (!handle_) throw SynchroException(GetLastError());
}

LONG NamedSemaphore::Release(LONG count, LONG* previous_count) {
  return ReleaseSemaphore(handle_, count, previous_count) ? 0 : -1;
}

NamedSemaphore* CreateLockSemaphore(LONG initial_count) {
  SecurityAttributes attributes;
  try {
    return new NamedSemaphore(kLockMaximum, initial_count, std::string(), attributes);
  } catch (const SynchroException&) {
    return nullptr;
  }
}

NamedSemaphore* CreateNumberedSemaphore(int number, LONG initial_count) {
  SecurityAttributes attributes;
  try {
    return new NamedSemaphore(kLockMaximum, initial_count, "SEM32/HURRY/" + std::to_string(number), attributes);
  } catch (const SynchroException&) {
    return nullptr;
  }
}

bool WaitLock(HANDLE semaphore, bool try_only) {
  const DWORD result = WaitForSingleObject(semaphore, try_only ? 1 : INFINITE);
  return result != WAIT_TIMEOUT && result != WAIT_ABANDONED && result != WAIT_FAILED;
}

bool ReleaseLock(HANDLE semaphore) {
  if (ReleaseSemaphore(semaphore, 1, nullptr)) return true;
  const DWORD error = GetLastError();
  return error == ERROR_NOT_OWNER || error == ERROR_TOO_MANY_POSTS;
}

}  // namespace jiv_mt
