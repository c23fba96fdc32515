#include "base/named_object.h"

#include <algorithm>

#include "base/winerror.h"
#include "base/winplat.h"

namespace winplat::kernel {
namespace {

std::shared_ptr<KernelObject> plain(std::shared_ptr<Region> region, Lock& lock, std::uint32_t index) {
  return std::make_shared<KernelObject>(std::move(region), lock, index);
}

}  // namespace

KernelObject::KernelObject(std::shared_ptr<Region> region, Lock& lock, std::uint32_t index)
    : region_(std::move(region)),
      index_(index),
      serial_(lock.slot(index).serial),
      kind_(static_cast<Kind>(lock.slot(index).kind)) {}

KernelObject::~KernelObject() {
  Lock lock(*region_);
  if (lock.slot(index_).serial == serial_) lock.release(index_);
}

bool KernelObject::same_object(const HandleObject& other) const {
  const auto* kernel = dynamic_cast<const KernelObject*>(&other);
  return kernel && kernel->region_ == region_ && kernel->index_ == index_ && kernel->serial_ == serial_;
}

std::shared_ptr<KernelObject> lookup(HANDLE handle, std::initializer_list<Kind> kinds) {
  auto object = lookup_handle_as<KernelObject>(handle);
  if (object && std::find(kinds.begin(), kinds.end(), object->kind()) != kinds.end()) return object;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

bool object_name(LPCWSTR name, std::u16string& out) {
  out = name ? std::u16string(name) : std::u16string();
  if (out.size() > kMaxNameLength) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  return true;
}

bool object_name(LPCSTR name, std::u16string& out) {
  if (!name) {
    out.clear();
    return true;
  }
  const std::u16string wide = from_cp1252(name);
  return object_name(wide.c_str(), out);
}

bool inherit_flag(const SECURITY_ATTRIBUTES* attributes) { return attributes && attributes->bInheritHandle; }

HANDLE insert(std::shared_ptr<KernelObject> object, bool inheritable) {
  return insert_handle(std::move(object), inheritable);
}

std::shared_ptr<KernelObject> create_object(Kind kind, const std::u16string& name, const Init& init, bool& existed,
                                            const Factory& factory) {
  const Factory& make = factory ? factory : Factory(plain);
  auto region = Region::current();
  if (!region) return nullptr;
  Lock lock(*region);
  if (!name.empty()) {
    lock.drop_dead_holders();
    if (const auto found = lock.find(name)) {
      if (lock.slot(*found).kind != static_cast<std::uint32_t>(kind)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
      }
      if (!lock.hold(*found)) {
        SetLastError(ERROR_NO_SYSTEM_RESOURCES);
        return nullptr;
      }
      existed = true;
      return make(region, lock, *found);
    }
  }
  const auto index = lock.allocate(kind, name);
  if (!index) {
    SetLastError(ERROR_NO_SYSTEM_RESOURCES);
    return nullptr;
  }
  if (!init(lock, lock.slot(*index))) {
    lock.release(*index);
    return nullptr;
  }
  lock.changed();
  existed = false;
  return make(region, lock, *index);
}

HANDLE create_object(Kind kind, const std::u16string& name, const SECURITY_ATTRIBUTES* attributes,
                     const Init& init) {
  bool existed = false;
  auto object = create_object(kind, name, init, existed);
  if (!object) return nullptr;
  HANDLE handle = insert(std::move(object), inherit_flag(attributes));
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

namespace {

std::shared_ptr<KernelObject> open_named(Kind kind, const std::u16string& name) {
  auto region = Region::current();
  if (!region) return nullptr;
  Lock lock(*region);
  lock.drop_dead_holders();
  const auto found = lock.find(name);
  if (!found) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (lock.slot(*found).kind != static_cast<std::uint32_t>(kind)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!lock.hold(*found)) {
    SetLastError(ERROR_NO_SYSTEM_RESOURCES);
    return nullptr;
  }
  return plain(region, lock, *found);
}

}  // namespace

HANDLE open_object(Kind kind, LPCWSTR name, BOOL inherit) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::u16string text;
  if (!object_name(name, text)) return nullptr;
  auto object = open_named(kind, text);
  return object ? insert(std::move(object), inherit != FALSE) : nullptr;
}

BOOL change_object(HANDLE handle, Kind kind, const std::function<BOOL(Lock&, Slot&)>& change) {
  const auto object = lookup(handle, {kind});
  if (!object) return FALSE;
  Lock lock(object->region());
  return change(lock, lock.slot(object->index()));
}

}  // namespace winplat::kernel
