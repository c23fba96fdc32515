/*
 * A process-wide table maps handle values to shared PrinterHandle objects under one mutex, and the
 * access rights of each open are worked out here. insert_printer_handle hands out the next free
 * value, find_printer_handle looks an entry up without removing it, and remove_printer_handle
 * takes the entry out. Because entries are shared_ptrs, a handle one thread has found stays alive
 * after another thread removes it. printer_of adds the spooler check to the lookup and turns
 * server handles away. grant_access maps generic rights and refuses administering rights to users
 * who are not administrators.
 */
#include "spooler/printer_handles.h"

#include <unordered_map>

#include "base/winerror.h"
#include "registry/user_rights.h"
#include "spooler/spooler_calls.h"

namespace winplat::spooler {
namespace {

// Handle values stay within 32 bits, apart from the kernel handles' small slot numbers.
constexpr std::uintptr_t kFirstHandle = 0x5A000000;
// Values go up in steps of 8 from kFirstHandle, and restart there when they wrap, so every value
// is kFirstHandle plus a multiple of 8.
constexpr std::uintptr_t kHandleStep = 8;

// next is the first value to try for a new handle, and handles holds the live ones by value. Both
// are read and written only under mutex.
struct HandleTable {
  std::mutex mutex;
  std::uintptr_t next = kFirstHandle;
  std::unordered_map<std::uintptr_t, std::shared_ptr<PrinterHandle>> handles;
};

HandleTable& table() {
  static auto* instance = new HandleTable;  // printer handles may be closed from static destructors
  return *instance;
}

constexpr ACCESS_MASK kGenericAll = 0x10000000u;
constexpr ACCESS_MASK kGenericExecute = 0x20000000u;
constexpr ACCESS_MASK kGenericWrite = 0x40000000u;
constexpr ACCESS_MASK kGenericRead = 0x80000000u;
constexpr ACCESS_MASK kMaximumAllowed = 0x02000000u;
constexpr ACCESS_MASK kAdministering = SERVER_ACCESS_ADMINISTER | PRINTER_ACCESS_ADMINISTER |
                                       PRINTER_ACCESS_MANAGE_LIMITED | DELETE | WRITE_DAC | WRITE_OWNER;

}  // namespace

LONG grant_access(bool server, ACCESS_MASK requested, ACCESS_MASK* granted) {
  const ACCESS_MASK all = server ? SERVER_ALL_ACCESS : PRINTER_ALL_ACCESS;
  // Generic bits and MAXIMUM_ALLOWED are stripped; the specific bits asked for are kept as they
  // are.
  ACCESS_MASK access = requested & ~(kGenericAll | kGenericExecute | kGenericWrite | kGenericRead | kMaximumAllowed);
  // Generic read, write and execute all map to the read rights alone; none of them grants write
  // access.
  if (requested & (kGenericRead | kGenericWrite | kGenericExecute)) {
    access |= server ? SERVER_READ : PRINTER_READ;
  }
  if (requested & kGenericAll) access |= all;
  const bool administrator = user_is_administrator();
  // The check runs after GENERIC_ALL is mapped, so GENERIC_ALL from a user who is not an
  // administrator is refused. It runs before MAXIMUM_ALLOWED is mapped, so that request is never
  // refused and gives such a user read rights.
  if ((access & kAdministering) && !administrator) return ERROR_ACCESS_DENIED;
  if (requested & kMaximumAllowed) access |= administrator ? all : (server ? SERVER_READ : PRINTER_READ);
  // An empty request, or one reduced to nothing, gets the right to print (PRINTER_ACCESS_USE) or,
  // for a server, to enumerate.
  if (access == 0) access = server ? SERVER_ACCESS_ENUMERATE : PRINTER_ACCESS_USE;
  *granted = access;
  return ERROR_SUCCESS;
}

bool may_administer(const PrinterHandle& handle) {
  // Limited management counts as well, so a handle holding only PRINTER_ACCESS_MANAGE_LIMITED may
  // change settings and data.
  return (handle.access & (PRINTER_ACCESS_ADMINISTER | PRINTER_ACCESS_MANAGE_LIMITED)) != 0;
}

HANDLE insert_printer_handle(std::shared_ptr<PrinterHandle> handle) {
  HandleTable& handles = table();
  std::lock_guard lock(handles.mutex);
  while (handles.handles.count(handles.next)) handles.next += kHandleStep;
  const std::uintptr_t value = handles.next;
  // When the next step would reach 0xFFFFFFF0, next restarts at kFirstHandle, keeping every value
  // below that bound.
  handles.next = handles.next + kHandleStep >= 0xFFFFFFF0u ? kFirstHandle : handles.next + kHandleStep;
  handles.handles.emplace(value, std::move(handle));
  // The table key itself, cast to a pointer, is the handle, so no kernel object stands behind it.
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<PrinterHandle> find_printer_handle(HANDLE handle) {
  HandleTable& handles = table();
  std::lock_guard lock(handles.mutex);
  const auto found = handles.handles.find(reinterpret_cast<std::uintptr_t>(handle));
  // The caller gets its own reference, so the object outlives a later removal for as long as the
  // caller holds it.
  return found == handles.handles.end() ? nullptr : found->second;
}

std::shared_ptr<PrinterHandle> remove_printer_handle(HANDLE handle) {
  HandleTable& handles = table();
  std::lock_guard lock(handles.mutex);
  const auto found = handles.handles.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == handles.handles.end()) return nullptr;
  // The table's reference moves to the caller before the entry is erased. The object then lives
  // while anyone still holds a reference.
  auto removed = std::move(found->second);
  handles.handles.erase(found);
  return removed;
}

std::shared_ptr<PrinterHandle> printer_of(HANDLE handle) {
  // When the spooler does not answer, null comes back without this function setting
  // ERROR_INVALID_HANDLE.
  if (!spooler_answers()) return nullptr;
  auto found = find_printer_handle(handle);
  // Server and configuration handles are rejected in the same way as unknown values.
  if (!found || found->is_server) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return found;
}

}  // namespace winplat::spooler
