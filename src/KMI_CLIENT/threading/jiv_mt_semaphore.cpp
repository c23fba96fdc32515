/*
 * Wraps system semaphores as owning objects and builds the library's locks. Every factory function
 * goes through create_lock, which turns the constructor's SynchroException into a null result.
 * WaitLock and ReleaseLock act on bare handles, so a handle taken out with TakeHandle keeps
 * working after its object is gone. Wait maps the system's results to the values callers compare
 * against, and the base Release answers 0, so TryLock works on any object.
 */
#include "jiv_mt_semaphore.h"

#include "base/handles.h"
#include "base/process.h"
#include "base/sync.h"
#include "base/winplat.h"

namespace jiv_mt {
namespace {

// The cap every lock made here is created with; ReleaseLock counts a release beyond it as done.
constexpr LONG kLockMaximum = 150;

NamedSemaphore* create_lock(const std::string& name, LONG maximum_count, LONG initial_count) {
  // The process's default security descriptor; handles that child processes do not inherit.
  SecurityAttributes attributes(false);
  try {
    return new NamedSemaphore(maximum_count, initial_count, name, attributes);
  } catch (const SynchroException&) {
    return nullptr;
  }
}

}  // namespace

SecurityAttributes::SecurityAttributes(bool inherit, PSECURITY_DESCRIPTOR descriptor)
    : attributes_{sizeof(SECURITY_ATTRIBUTES), descriptor, inherit ? TRUE : FALSE} {}

NamedObject::~NamedObject() {
  if (handle_) CloseHandle(handle_);
  name_.clear();
}

LONG NamedObject::Wait(DWORD milliseconds) {
  const DWORD result = WaitForSingleObject(handle_, milliseconds);
  // 0 to 63 are WAIT_OBJECT_0 plus an index and 128 to 191 are WAIT_ABANDONED_0 plus one, passed
  // through as they are, so Wait(0) on a free semaphore gives 0.
  if (result <= 63 || (result >= 128 && result <= 191)) return static_cast<LONG>(result);
  return result == WAIT_TIMEOUT ? 256 : -1;
}

LONG NamedObject::Release(LONG, LONG*) { return 0; }

const char* NamedObject::Name() const { return name_.empty() ? nullptr : name_.c_str(); }

bool NamedObject::TryLock() {
  if (Wait(0) != 0) return false;
  Release(1, nullptr);
  return true;
}

void NamedObject::Duplicate(SecurityAttributes& attributes, bool close_source) {
  HANDLE duplicate = nullptr;
  const DWORD options = DUPLICATE_SAME_ACCESS | (close_source ? DUPLICATE_CLOSE_SOURCE : 0);
  // A source that was to stay open is left alone on failure too: another holder may still use it.
  if (!DuplicateHandle(GetCurrentProcess(), handle_, GetCurrentProcess(), &duplicate, 0,
                       attributes.inherit() ? TRUE : FALSE, options)) {
    duplicate = nullptr;
  }
  handle_ = duplicate;
}

HANDLE NamedObject::TakeHandle() {
  const HANDLE taken = handle_;
  // Cleared so that the destructor does not close the handle the caller now owns.
  handle_ = nullptr;
  return taken;
}

NamedSemaphore::NamedSemaphore(LONG maximum_count, LONG initial_count, const std::string& name,
                               SecurityAttributes& attributes, bool* existed)
    : NamedObject(name) {
  if (existed) *existed = false;
  const std::u16string wide = winplat::from_utf8(name);
  handle_ = CreateSemaphoreW(attributes.get(), initial_count, maximum_count, name.empty() ? nullptr : wide.c_str());
  // Read at once, before another call can overwrite it: for a name already in use the handle is
  // valid and this error says so.
  const DWORD error = GetLastError();
  if (!handle_) throw SynchroException(error);
  if (existed) *existed = error == ERROR_ALREADY_EXISTS;
}

LONG NamedSemaphore::Release(LONG count, LONG* previous_count) {
  return ReleaseSemaphore(handle_, count, previous_count) ? 0 : -1;
}

NamedSemaphore* CreateUnnamedSemaphore(LONG maximum_count, LONG initial_count) {
  return create_lock(std::string(), maximum_count, initial_count);
}

NamedSemaphore* CreateLockSemaphore(LONG initial_count) { return CreateUnnamedSemaphore(kLockMaximum, initial_count); }

NamedSemaphore* CreateNumberedSemaphore(int number, LONG initial_count) {
  return create_lock("SEM32/HURRY/" + std::to_string(number), kLockMaximum, initial_count);
}

bool WaitLock(HANDLE semaphore, bool try_only) {
  const DWORD result = WaitForSingleObject(semaphore, try_only ? 1 : INFINITE);
  // A 1 ms wait on a held lock ends in WAIT_TIMEOUT, so the try form answers false within about a
  // millisecond.
  return result != WAIT_TIMEOUT && result != WAIT_ABANDONED && result != WAIT_FAILED;
}

bool ReleaseLock(HANDLE semaphore) {
  if (ReleaseSemaphore(semaphore, 1, nullptr)) return true;
  const DWORD error = GetLastError();
  // ERROR_TOO_MANY_POSTS is what a release past the maximum count gives, so such a release still
  // counts as success.
  return error == ERROR_NOT_OWNER || error == ERROR_TOO_MANY_POSTS;
}

void CloseLock(HANDLE semaphore) { CloseHandle(semaphore); }

}  // namespace jiv_mt
