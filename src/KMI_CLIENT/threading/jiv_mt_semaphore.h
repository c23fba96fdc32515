#pragma once
// The threading layer's locks: semaphores as objects with a name (which may be empty), the factory the
// library takes its locks from, and the plain lock routines on a semaphore handle.

#include <exception>
#include <string>

#include "base/sddl.h"
#include "base/winapi.h"
#include "base/wintypes.h"

namespace jiv_mt {

// A synchronisation object could not be created; carries the system's error code.
class SynchroException : public std::exception {
 public:
  explicit SynchroException(DWORD code) : code_(code) {}
  DWORD code() const { return code_; }
  const char* what() const noexcept override { return "a synchronisation object could not be created"; }

 private:
  DWORD code_;
};

// How an object is created: whether child processes inherit its handle, and the security descriptor it gets.
// Without a descriptor (the default) the object gets the process's default one; a descriptor given must
// outlive the attributes.
class SecurityAttributes {
 public:
  explicit SecurityAttributes(bool inherit = false, PSECURITY_DESCRIPTOR descriptor = nullptr);
  SECURITY_ATTRIBUTES* get() { return &attributes_; }
  bool inherit() const { return attributes_.bInheritHandle != FALSE; }

 private:
  SECURITY_ATTRIBUTES attributes_;
};

// A named synchronisation object: the system handle and its name.
class NamedObject {
 public:
  NamedObject(const NamedObject&) = delete;
  NamedObject& operator=(const NamedObject&) = delete;
  virtual ~NamedObject();

  // The system's wait result when it is 0 to 63 or 128 to 191, 256 for a time-out, -1 for anything else.
  virtual LONG Wait(DWORD milliseconds);
  // Releases `count` units: 0 on success, -1 on failure. The base object has none and answers 0.
  virtual LONG Release(LONG count, LONG* previous_count);
  // Null when the object has no name.
  virtual const char* Name() const;
  // Takes the object when it is free and gives it back at once; answers whether it was free.
  virtual bool TryLock();
  // Replaces the handle by a duplicate within the process, inheritable as `attributes` say. The old handle is
  // closed when `close_source` (by the system, also when the duplicate fails); else whoever kept its value
  // still holds it open. Null on failure.
  virtual void Duplicate(SecurityAttributes& attributes, bool close_source);
  HANDLE handle() const { return handle_; }
  // Hands the handle over to the caller, who closes it; the object keeps none from then on.
  HANDLE TakeHandle();

 protected:
  explicit NamedObject(std::string name) : name_(std::move(name)) {}
  std::string name_;
  HANDLE handle_ = nullptr;
};

class NamedSemaphore : public NamedObject {
 public:
  // An empty name makes a semaphore no other process can open. Throws SynchroException when the semaphore
  // cannot be created. `existed`, when given, tells whether a semaphore of that name was there already.
  NamedSemaphore(LONG maximum_count, LONG initial_count, const std::string& name, SecurityAttributes& attributes,
                 bool* existed = nullptr);
  LONG Release(LONG count, LONG* previous_count) override;
};

// A semaphore of the calling process alone (no name), made like the library's locks. Null when it cannot be
// created.
NamedSemaphore* CreateUnnamedSemaphore(LONG maximum_count, LONG initial_count);

// A lock of the library: a semaphore of the calling process alone (no name, so no other process can hold it),
// maximum count 150. Null when it cannot be created.
NamedSemaphore* CreateLockSemaphore(LONG initial_count);

// A lock two processes share: the semaphore named "SEM32/HURRY/" and the number, maximum count 150, made with
// the process's default security and a handle that child processes do not inherit. Null when it cannot be
// created.
NamedSemaphore* CreateNumberedSemaphore(int number, LONG initial_count);

// Waits for a lock: 1 ms when `try_only`, else until it is free. False when the wait timed out or found the
// lock abandoned.
bool WaitLock(HANDLE semaphore, bool try_only);
// Gives one unit back; true also when the lock was not held or is at its maximum.
bool ReleaseLock(HANDLE semaphore);
// Gives this handle of the lock back; the semaphore lives on while any other handle, of this process or
// another, holds it.
void CloseLock(HANDLE semaphore);

}  // namespace jiv_mt
