#pragma once
// Handles on the shared kernel-object table: every event, mutex, semaphore, waitable timer, file mapping,
// process and thread handle is a KernelObject naming a slot of its machine root's table. Each one counts as
// a hold of this process on the slot, so the object lives while any process keeps a handle to it.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "base/handles.h"
#include "base/named_object_region.h"

namespace winplat::kernel {

class KernelObject : public HandleObject {
 public:
  // Adopts a hold on the slot that the caller took under `lock` (Lock::allocate or Lock::hold).
  KernelObject(std::shared_ptr<Region> region, Lock& lock, std::uint32_t index);
  ~KernelObject() override;
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;

  Region& region() const { return *region_; }
  const std::shared_ptr<Region>& shared_region() const { return region_; }
  std::uint32_t index() const { return index_; }
  std::uint32_t serial() const { return serial_; }
  Kind kind() const { return kind_; }
  bool same_object(const HandleObject& other) const override;

 private:
  std::shared_ptr<Region> region_;
  std::uint32_t index_;
  std::uint32_t serial_;
  Kind kind_;
};

// The kernel object behind a handle if it is of one of `kinds`; else null with ERROR_INVALID_HANDLE.
std::shared_ptr<KernelObject> lookup(HANDLE handle, std::initializer_list<Kind> kinds);

// An object name given to a Create/Open call: empty for none. False (last error set) for an unusable name.
bool object_name(LPCWSTR name, std::u16string& out);
bool object_name(LPCSTR name, std::u16string& out);

bool inherit_flag(const SECURITY_ATTRIBUTES* attributes);

// Makes a KernelObject (or a subclass) adopting a hold taken under the lock.
using Factory = std::function<std::shared_ptr<KernelObject>(std::shared_ptr<Region>, Lock&, std::uint32_t)>;

// Create* for a kind: makes a new object (set up by `init` under the lock) and answers its handle with last
// error 0, or opens the existing object of that name with ERROR_ALREADY_EXISTS (`init` not called). A name
// held by another kind answers null with ERROR_INVALID_HANDLE. An `init` that fails sets the last error and
// answers false; the slot is given back.
using Init = std::function<bool(Lock&, Slot&)>;
HANDLE create_object(Kind kind, const std::u16string& name, const SECURITY_ATTRIBUTES* attributes,
                     const Init& init);
// The same, for callers that need the object itself (made by `factory`, else a plain KernelObject);
// `existed` tells which case it was.
std::shared_ptr<KernelObject> create_object(Kind kind, const std::u16string& name, const Init& init, bool& existed,
                                            const Factory& factory = nullptr);
// Open* for a kind: ERROR_FILE_NOT_FOUND for a missing name, ERROR_INVALID_HANDLE for another kind.
HANDLE open_object(Kind kind, LPCWSTR name, BOOL inherit);

// Runs `change` on the slot behind a handle of `kind` under the lock and answers its result; FALSE with
// ERROR_INVALID_HANDLE for any other handle.
BOOL change_object(HANDLE handle, Kind kind, const std::function<BOOL(Lock&, Slot&)>& change);

// Enters an object into the handle table.
HANDLE insert(std::shared_ptr<KernelObject> object, bool inheritable);

}  // namespace winplat::kernel
