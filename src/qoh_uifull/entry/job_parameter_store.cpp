#include "entry/job_parameter_store.h"

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "base/memory.h"
#include "base/sddl.h"
#include "base/winerror.h"
#include "entry/job_parameter_items.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"
#include "spooler/winspool.h"
#include "ui/afxwin.h"

namespace {

constexpr UINT kPathChars = 300;
constexpr DWORD kNameChars = 100;
constexpr std::u16string_view kRawDatatype = u"RAW";

// Only the owner may read or change the backup: it holds the user's and the account's ids.
constexpr char16_t kOwnerOnly[] = u"D:P(A;;FA;;;OW)";

class OwnerOnlyAttributes {
 public:
  OwnerOnlyAttributes() {
    attributes_.nLength = sizeof attributes_;
    attributes_.bInheritHandle = FALSE;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(kOwnerOnly, SDDL_REVISION_1, &descriptor_, nullptr);
    attributes_.lpSecurityDescriptor = descriptor_;
  }
  ~OwnerOnlyAttributes() { LocalFree(descriptor_); }
  OwnerOnlyAttributes(const OwnerOnlyAttributes&) = delete;
  OwnerOnlyAttributes& operator=(const OwnerOnlyAttributes&) = delete;

  bool valid() const { return descriptor_ != nullptr; }
  SECURITY_ATTRIBUTES* get() { return &attributes_; }

 private:
  SECURITY_ATTRIBUTES attributes_{};
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
};

// The job's JOB_INFO_2 in a block of its own; empty when the job cannot be read.
std::vector<BYTE> JobInfo2(HANDLE printer, DWORD jobId) {
  DWORD needed = 0;
  GetJobW(printer, jobId, 2, nullptr, 0, &needed);
  if (needed < sizeof(JOB_INFO_2W)) return {};
  std::vector<BYTE> block(needed);
  if (!GetJobW(printer, jobId, 2, block.data(), needed, &needed)) return {};
  return block;
}

}  // namespace

std::optional<std::u16string> JobBackupPath(HANDLE printer, DWORD jobId) {
  WCHAR windows[kPathChars] = {};
  const UINT length = GetSystemWindowsDirectoryW(windows, kPathChars);
  if (length == 0 || length >= kPathChars) return std::nullopt;
  WCHAR keyName[kNameChars] = {};
  CRegistryOperations store(printer);
  // The name comes from printer data; the store answers none that could leave the temporary folder.
  if (!store.GetAccountingKeyName(keyName)) return std::nullopt;
  std::u16string path(windows, length);
  path += path.back() == u'\\' ? u"TEMP\\" : u"\\TEMP\\";
  path += keyName;
  path += u'-';
  for (char digit : std::to_string(jobId)) path += static_cast<char16_t>(digit);
  return path;
}

int WriteJobBackupFile(HANDLE printer, DWORD jobId, std::u16string_view stored) {
  const auto path = JobBackupPath(printer, jobId);
  if (!path) return 0;
  OwnerOnlyAttributes security;
  if (!security.valid()) return 0;
  DeleteFileW(path->c_str());
  const HANDLE file = CreateFileW(path->c_str(), GENERIC_WRITE, FILE_SHARE_READ, security.get(), CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  const DWORD bytes = static_cast<DWORD>(stored.size() * sizeof(char16_t));
  DWORD written = 0;
  const BOOL ok = WriteFile(file, stored.data(), bytes, &written, nullptr) && written == bytes;
  FlushFileBuffers(file);
  CloseHandle(file);
  return ok ? 1 : 0;
}

void StoreJobParameters(std::u16string_view text, HANDLE printer, DWORD jobId) {
  if (text.empty()) return;
  std::u16string stored = RaiseParameterString(text);
  std::vector<BYTE> block = JobInfo2(printer, jobId);
  if (block.empty()) return;
  auto* info = reinterpret_cast<JOB_INFO_2W*>(block.data());
  info->pParameters = stored.data();
  info->Position = JOB_POSITION_UNSPECIFIED;
  if (SetJobW(printer, jobId, 2, block.data(), 0)) return;
  if (info->pDatatype && std::u16string_view(info->pDatatype) == kRawDatatype)
    WriteJobBackupFile(printer, jobId, stored);
}

DLLEXPORT BOOL ReadAndDestroyAccountingInformationByJobId(HANDLE printer, DWORD jobId, LPWSTR buffer, LPDWORD size) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("====> pInfo2->pParameters NULL. Attempting to retrieve backup file");
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto path = JobBackupPath(printer, jobId);
  const HANDLE file = path ? CreateFileW(path->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr)
                           : INVALID_HANDLE_VALUE;
  if (file == INVALID_HANDLE_VALUE) {
    DebugTrace("====> pInfo2->pParameters NULL. No backup file. Exiting");
    *size = 0;
    return FALSE;
  }
  LARGE_INTEGER length{};
  const bool sized = GetFileSizeEx(file, &length) && length.QuadPart >= 0 &&
                     length.QuadPart <= static_cast<LONGLONG>(std::numeric_limits<DWORD>::max() - kBackupSizeSlack);
  if (!sized) {
    CloseHandle(file);
    *size = 0;
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  const DWORD bytes = static_cast<DWORD>(length.QuadPart);
  if (!buffer) {
    CloseHandle(file);
    *size = bytes + kBackupSizeSlack;
    return TRUE;
  }
  // The data, then a whole terminating code unit.
  const DWORD units = (bytes + 1) / sizeof(char16_t);
  if (*size < (units + 1) * sizeof(char16_t)) {
    CloseHandle(file);
    *size = bytes + kBackupSizeSlack;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  if (bytes % sizeof(char16_t)) buffer[units - 1] = u'\0';  // an odd last byte reads as a whole unit
  DWORD read = 0;
  const BOOL ok = ReadFile(file, buffer, bytes, &read, nullptr) && read == bytes;
  buffer[units] = u'\0';
  CloseHandle(file);
  if (!ok) {
    *size = 0;
    return FALSE;
  }
  if (!DeleteFileW(path->c_str())) DebugTrace("====> pInfo2->pParameters NULL. Failed to destroy backup file");
  return TRUE;
}
