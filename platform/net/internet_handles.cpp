/*
 * Keeps the process's internet handles in one table guarded by a mutex, mapping handle values to
 * shared objects. insert_internet_handle hands out a new value; find_internet_object hands back a
 * shared owner, so an object lives as long as a call uses it. close_internet_handle removes the
 * entry and then closes the object, whose close closes each child it adopted through the same
 * call.
 */
#include "net/internet_handles.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace winplat::net {
namespace {

struct HandleTable {
  std::mutex mutex;
  std::uintptr_t next = 0xCC0004;  // where Windows' own internet handles start, in steps of 4
  std::unordered_map<std::uintptr_t, std::shared_ptr<InternetObject>> objects;
};

HandleTable& table() {
  static HandleTable instance;
  return instance;
}

std::uintptr_t key(HINTERNET handle) { return reinterpret_cast<std::uintptr_t>(handle); }

// Used by adopt to drop children that were closed on their own.
bool is_open(HINTERNET handle) {
  HandleTable& t = table();
  std::lock_guard lock(t.mutex);
  return t.objects.contains(key(handle));
}

}  // namespace

// The list is taken under the lock and closed outside it; a child already closed elsewhere is not
// in the table, so its close_internet_handle returns false and does nothing.
void InternetObject::close() {
  std::vector<HINTERNET> children;
  {
    std::lock_guard lock(mutex_);
    children.swap(children_);
  }
  for (const HINTERNET child : children) close_internet_handle(child);
}

void InternetObject::adopt(HINTERNET child) {
  std::lock_guard lock(mutex_);
  // Takes the object's lock, then the table's; close_internet_handle lets go of the table's lock
  // before an object's is taken, so this file never holds them in the opposite order.
  std::erase_if(children_, [](HINTERNET handle) { return !is_open(handle); });
  children_.push_back(child);
}

HINTERNET insert_internet_handle(std::shared_ptr<InternetObject> object) {
  HandleTable& t = table();
  std::lock_guard lock(t.mutex);
  const std::uintptr_t value = t.next;
  // Advances by 4 on each insert, so every handle gets a value no earlier handle had.
  t.next += 4;
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HINTERNET>(value);
}

bool close_internet_handle(HINTERNET handle) {
  std::shared_ptr<InternetObject> object;
  {
    HandleTable& t = table();
    std::lock_guard lock(t.mutex);
    const auto found = t.objects.find(key(handle));
    if (found == t.objects.end()) return false;
    object = std::move(found->second);
    t.objects.erase(found);
  }
  // Outside the table's lock: closing reaches the handles under this one. A call still running on the object
  // keeps it alive until it has returned.
  object->close();
  return true;
}

std::shared_ptr<InternetObject> find_internet_object(HINTERNET handle) {
  HandleTable& t = table();
  std::lock_guard lock(t.mutex);
  const auto found = t.objects.find(key(handle));
  if (found == t.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return found->second;
}

}  // namespace winplat::net
