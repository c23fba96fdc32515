#pragma once
// The process's kernel handle table. Every kernel object (file, event, mutex, process, mapping ...)
// derives from HandleObject; a HANDLE is a slot number in the table, as on Windows a small multiple of 4.

#include <memory>
#include <utility>
#include <vector>

#include "base/wintypes.h"

namespace winplat {

class WINPLAT_VISIBLE HandleObject {
 public:
  virtual ~HandleObject();
  // The host file descriptor behind the object, for handles a child process inherits; -1 when none.
  virtual int inheritable_fd() const { return -1; }
  // Whether both are the one underlying object (two handles of one kernel object are two HandleObjects).
  virtual bool same_object(const HandleObject& other) const { return this == &other; }
};

// Enters an object into the table; the handle keeps it alive until CloseHandle.
WINPLAT_VISIBLE HANDLE insert_handle(std::shared_ptr<HandleObject> object, bool inheritable = false);
// Enters an object under a given handle value (an inherited handle keeps its parent's value);
// false when the value is taken or is no handle value.
WINPLAT_VISIBLE bool insert_handle_at(HANDLE handle, std::shared_ptr<HandleObject> object, bool inheritable);
// The handles marked inheritable, with their objects (what a child process receives).
WINPLAT_VISIBLE std::vector<std::pair<HANDLE, std::shared_ptr<HandleObject>>> inheritable_handles();
// The object behind a handle, or null (ERROR_INVALID_HANDLE is the caller's to set).
WINPLAT_VISIBLE std::shared_ptr<HandleObject> lookup_handle(HANDLE handle);
WINPLAT_VISIBLE bool handle_inheritable(HANDLE handle);
WINPLAT_VISIBLE bool set_handle_inheritable(HANDLE handle, bool inheritable);
// Removes the handle; the object dies with its last handle or reference.
WINPLAT_VISIBLE bool remove_handle(HANDLE handle);

template <class T>
std::shared_ptr<T> lookup_handle_as(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(lookup_handle(handle));
}

}  // namespace winplat

#define HANDLE_FLAG_INHERIT 0x00000001u
#define HANDLE_FLAG_PROTECT_FROM_CLOSE 0x00000002u

WINBASEAPI BOOL WINAPI CloseHandle(HANDLE handle);
// TRUE when both handles of this process refer to the same underlying object.
WINBASEAPI BOOL WINAPI CompareObjectHandles(HANDLE first, HANDLE second);
WINBASEAPI BOOL WINAPI GetHandleInformation(HANDLE handle, LPDWORD flags);
WINBASEAPI BOOL WINAPI SetHandleInformation(HANDLE handle, DWORD mask, DWORD flags);
