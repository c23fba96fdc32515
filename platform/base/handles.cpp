#include "base/handles.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/winerror.h"

namespace winplat {
namespace {

struct Slot {
  std::shared_ptr<HandleObject> object;
  bool inheritable = false;
};

struct Table {
  std::mutex mutex;
  std::vector<Slot> slots;      // slot i is handle value (i + 1) * 4
  std::vector<std::size_t> free;
};

Table& table() {
  static Table* instance = new Table;  // outlives static destructors of other objects
  return *instance;
}

std::size_t slot_of(HANDLE handle) { return reinterpret_cast<std::uintptr_t>(handle) / 4 - 1; }

bool valid_value(HANDLE handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  return value != 0 && handle != INVALID_HANDLE_VALUE && value % 4 == 0;
}

}  // namespace

HandleObject::~HandleObject() = default;

HANDLE insert_handle(std::shared_ptr<HandleObject> object, bool inheritable) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  std::size_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = t.slots.size();
    t.slots.emplace_back();
  }
  t.slots[index] = Slot{std::move(object), inheritable};
  return reinterpret_cast<HANDLE>((index + 1) * 4);
}

bool insert_handle_at(HANDLE handle, std::shared_ptr<HandleObject> object, bool inheritable) {
  if (!valid_value(handle) || !object) return false;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const std::size_t index = slot_of(handle);
  while (t.slots.size() <= index) {
    t.free.push_back(t.slots.size());
    t.slots.emplace_back();
  }
  if (t.slots[index].object) return false;
  t.free.erase(std::find(t.free.begin(), t.free.end(), index));
  t.slots[index] = Slot{std::move(object), inheritable};
  return true;
}

std::vector<std::pair<HANDLE, std::shared_ptr<HandleObject>>> inheritable_handles() {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  std::vector<std::pair<HANDLE, std::shared_ptr<HandleObject>>> out;
  for (std::size_t i = 0; i < t.slots.size(); ++i) {
    if (t.slots[i].object && t.slots[i].inheritable) {
      out.emplace_back(reinterpret_cast<HANDLE>((i + 1) * 4), t.slots[i].object);
    }
  }
  return out;
}

std::shared_ptr<HandleObject> lookup_handle(HANDLE handle) {
  if (!valid_value(handle)) return nullptr;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const std::size_t index = slot_of(handle);
  return index < t.slots.size() ? t.slots[index].object : nullptr;
}

bool handle_inheritable(HANDLE handle) {
  if (!valid_value(handle)) return false;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const std::size_t index = slot_of(handle);
  return index < t.slots.size() && t.slots[index].object && t.slots[index].inheritable;
}

bool set_handle_inheritable(HANDLE handle, bool inheritable) {
  if (!valid_value(handle)) return false;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const std::size_t index = slot_of(handle);
  if (index >= t.slots.size() || !t.slots[index].object) return false;
  t.slots[index].inheritable = inheritable;
  return true;
}

bool remove_handle(HANDLE handle) {
  std::shared_ptr<HandleObject> doomed;  // released outside the lock: destructors may take handles
  {
    if (!valid_value(handle)) return false;
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const std::size_t index = slot_of(handle);
    if (index >= t.slots.size() || !t.slots[index].object) return false;
    doomed = std::move(t.slots[index].object);
    t.slots[index] = Slot{};
    t.free.push_back(index);
  }
  return true;
}

}  // namespace winplat

WINBASEAPI BOOL WINAPI CloseHandle(HANDLE handle) {
  // The pseudo-handles of the current process (-1) and thread (-2) close as a no-op, as on Windows.
  const auto value = reinterpret_cast<LONG_PTR>(handle);
  if (value == -1 || value == -2) return TRUE;
  if (!winplat::remove_handle(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

WINBASEAPI BOOL WINAPI CompareObjectHandles(HANDLE first, HANDLE second) {
  const auto one = winplat::lookup_handle(first);
  const auto other = winplat::lookup_handle(second);
  return one && other && one->same_object(*other);
}

WINBASEAPI BOOL WINAPI GetHandleInformation(HANDLE handle, LPDWORD flags) {
  if (!flags || !winplat::lookup_handle(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *flags = winplat::handle_inheritable(handle) ? HANDLE_FLAG_INHERIT : 0;
  return TRUE;
}

WINBASEAPI BOOL WINAPI SetHandleInformation(HANDLE handle, DWORD mask, DWORD flags) {
  if (!winplat::lookup_handle(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (mask & HANDLE_FLAG_INHERIT) winplat::set_handle_inheritable(handle, (flags & HANDLE_FLAG_INHERIT) != 0);
  return TRUE;
}
