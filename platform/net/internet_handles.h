#pragma once
// The process's internet handles: root handles, connections and requests, each under the handle it was opened
// from. Internet handles are a table of their own, apart from kernel handles, as on Windows.

#include <memory>
#include <mutex>
#include <vector>

#include "net/wininet.h"

namespace winplat::net {

class InternetObject {
 public:
  virtual ~InternetObject() = default;

  // Ends what the object is doing, at once and from any thread. The handles under it are closed first.
  virtual void close();
  // Keeps track of a handle opened under this one, so that closing this one closes it too.
  void adopt(HINTERNET child);

 private:
  std::mutex mutex_;
  std::vector<HINTERNET> children_;
};

// Enters an object; answers its new handle (values are never reused, so a stale handle stays invalid).
HINTERNET insert_internet_handle(std::shared_ptr<InternetObject> object);
// Removes the handle and closes its object; false when it names no open handle.
bool close_internet_handle(HINTERNET handle);

// The object behind a handle when it is a T; null with the thread's error set otherwise
// (ERROR_INVALID_HANDLE, or ERROR_INTERNET_INCORRECT_HANDLE_TYPE for another kind of handle).
std::shared_ptr<InternetObject> find_internet_object(HINTERNET handle);
template <class T>
std::shared_ptr<T> internet_object_as(HINTERNET handle) {
  const auto object = find_internet_object(handle);
  if (!object) return nullptr;
  auto typed = std::dynamic_pointer_cast<T>(object);
  if (!typed) SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  return typed;
}

}  // namespace winplat::net
