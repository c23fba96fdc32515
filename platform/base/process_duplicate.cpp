// DuplicateHandle within the calling process: the new handle names the same object (a file keeps one file
// position, a kernel object one state). Pseudo-handles become real handles to the process or thread.

#include <atomic>

#include "base/handle_seams.h"
#include "base/handles.h"
#include "base/process.h"
#include "base/process_identity.h"
#include "base/process_object.h"
#include "base/thread_object.h"
#include "base/winerror.h"

namespace {

// The seam: no duplicate is made.
std::atomic<bool> duplicates_refused = false;

// Whether a process handle means the calling process.
bool is_this_process(HANDLE process) {
  if (process == GetCurrentProcess()) return true;
  const auto object = winplat::lookup_handle_as<winplat::kernel::KernelObject>(process);
  return object && object->kind() == winplat::kernel::Kind::process &&
         GetProcessId(process) == static_cast<DWORD>(winplat::identity::own_pid());
}

std::shared_ptr<winplat::HandleObject> source_object(HANDLE source) {
  if (source == GetCurrentProcess()) return winplat::kernel::open_process(winplat::identity::own_pid());
  if (source == GetCurrentThread()) return winplat::kernel::current_thread_object();
  auto object = winplat::lookup_handle(source);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

}  // namespace

WINBASEAPI BOOL WINAPI DuplicateHandle(HANDLE source_process, HANDLE source, HANDLE target_process,
                                       LPHANDLE target, DWORD, BOOL inherit, DWORD options) {
  if (!is_this_process(source_process) || (target && !is_this_process(target_process))) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  auto object = source_object(source);
  if (!object) return FALSE;
  if (target && duplicates_refused.load()) {
    if (options & DUPLICATE_CLOSE_SOURCE) winplat::remove_handle(source);
    SetLastError(ERROR_NO_SYSTEM_RESOURCES);
    return FALSE;
  }
  if (target) *target = winplat::insert_handle(std::move(object), inherit != FALSE);
  if (options & DUPLICATE_CLOSE_SOURCE) winplat::remove_handle(source);
  return TRUE;
}

void winplat::seams::refuse_handle_duplicates(bool refuse) { duplicates_refused.store(refuse); }
