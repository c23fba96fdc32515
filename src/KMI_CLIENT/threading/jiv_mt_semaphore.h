#pragma once
// The threading layer's locks: semaphores as objects, made with or without a name, the factory the library
// takes its locks from, and the plain lock routines on a semaphore handle.

#include <exception>
#include <string>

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

// How an object is created: the process's default security descriptor, handles that child processes do not
// inherit.
class SecurityAttributes {
 public:
  SecurityAttributes();
  SECURITY_ATTRIBUTES* get() { return &attributes_; }

 private:
  SECURITY_ATTRIBUTES attributes_;
};

// A synchronisation object, named or not: the system handle.
class NamedObject {
 public:
  NamedObject(const NamedObject&) = delete;
  NamedObject& operator=(const NamedObject&) = delete;
  virtual ~NamedObject();

  // The system's wait result when it is 0 to 63 or 128 to 191, 256 for a time-out, -1 for anything else.
  virtual LONG Wait(DWORD milliseconds);
  // Releases `count` units: 0 on success, -1 on failure. The base object has none and answers 0.
  virtual LONG Release(LONG count, LONG* previous_count);
  HANDLE handle() const { return handle_; }

 protected:
  NamedObject() = default;
  HANDLE handle_ = nullptr;
};

class NamedSemaphore : public NamedObject {
 public:
  // An empty name makes a semaphore no other process can open. Throws SynchroException when the semaphore
  // cannot be created.
  NamedSemaphore(LONG maximum_count, LONG initial_count, const std::string& name, SecurityAttributes& attributes);
  LONG Release(LONG count, LONG* previous_count) override;
};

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

}  // namespace jiv_mt
