// The caller's rights, read from the process token, and the restart of the machine that needs them.

#include <new>
#include <vector>

#include "base/handles.h"
#include "base/process.h"
#include "registry/securitybaseapi.h"
#include "system_services.h"
#include "ui/winuser.h"

namespace {

// These are the version codes that ReadSystemParameters gives: 5xxx for major version 5 and 6xxx
// for 6. From 6000 up, the token's elevation is read as well.
constexpr std::int32_t kFirstVersionWithElevation = 6000;

// A token handle closed when it goes out of scope.
class TokenHandle {
 public:
  // When the token cannot be opened the handle stays null, and each user here checks get() before
  // using it.
  explicit TokenHandle(DWORD access) {
    if (!OpenProcessToken(GetCurrentProcess(), access, &token_)) token_ = nullptr;
  }
  ~TokenHandle() {
    if (token_) CloseHandle(token_);
  }
  TokenHandle(const TokenHandle&) = delete;
  TokenHandle& operator=(const TokenHandle&) = delete;

  HANDLE get() const { return token_; }

 private:
  HANDLE token_ = nullptr;
};

// The built-in Administrators group's SID, freed when it goes out of scope.
class AdministratorsSid {
 public:
  // The SID is built from two subauthorities, the built-in domain and its Administrators alias.
  // When that fails sid_ stays null.
  AdministratorsSid() {
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                  0, &sid_)) {
      sid_ = nullptr;
    }
  }
  ~AdministratorsSid() {
    if (sid_) FreeSid(sid_);
  }
  AdministratorsSid(const AdministratorsSid&) = delete;
  AdministratorsSid& operator=(const AdministratorsSid&) = delete;

  PSID get() const { return sid_; }

 private:
  PSID sid_ = nullptr;
};

}  // namespace

// Answers 0 on failure with the last error set, 1 for a caller outside Administrators, 2 for a
// member on a version without elevation, and 3 for a member whose token is elevated.
std::int32_t CSystemServices::GetOperatorCredentials() {
  lastError_ = kSystemNoError;
  const TokenHandle token(TOKEN_QUERY);
  if (!token.get()) {
    lastError_ = kSystemNoRights;
    return 0;
  }
  // This first call has no buffer and only learns the size of the group list, so failing with
  // ERROR_INSUFFICIENT_BUFFER is expected. The qualified ::GetLastError is the Windows call, not
  // this class's own GetLastError.
  DWORD size = 0;
  if (!GetTokenInformation(token.get(), TokenGroups, nullptr, 0, &size) &&
      ::GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    lastError_ = kSystemNoRights;
    return 0;
  }
  std::vector<BYTE> groupBytes;
  try {
    groupBytes.resize(size);
  } catch (const std::bad_alloc&) {
    lastError_ = kSystemNoMemory;
    return 0;
  }
  if (!GetTokenInformation(token.get(), TokenGroups, groupBytes.data(), size, &size)) {
    lastError_ = kSystemFailed;
    return 0;
  }
  const AdministratorsSid administrators;
  if (!administrators.get()) {
    lastError_ = kSystemFailed;
    return 0;
  }

  SystemParameters parameters;
  lastError_ = ReadSystemParameters(parameters);
  if (lastError_ != kSystemNoError) return 0;
  const bool hasElevation = parameters.osVersion >= kFirstVersionWithElevation;
  TOKEN_ELEVATION elevation{};
  if (hasElevation && !GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) &&
      ::GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    lastError_ = kSystemNoRights;
    return 0;
  }

  const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(groupBytes.data());
  // A member of Administrators on version 5010 answers 2. On 6010 the same member answers 3 with
  // an elevated token, while an unelevated token falls through to 1.
  for (DWORD i = 0; i < groups->GroupCount; ++i) {
    if (!EqualSid(groups->Groups[i].Sid, administrators.get())) continue;
    if (!hasElevation) return 2;
    if (elevation.TokenIsElevated) return 3;
  }
  return 1;
}

// A fresh object runs the query, so this object's last error is left as it was.
std::int32_t CSystemServices::CredentialsOfCaller() {
  CSystemServices other;
  return other.GetOperatorCredentials();
}

BOOL CSystemServices::Reboot() {
  lastError_ = kSystemNoError;
  // A failed query goes on too: the privilege decides.
  if (CredentialsOfCaller() != 1) {
    const TokenHandle token(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY);
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (token.get() && LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) {
      AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
      // AdjustTokenPrivileges succeeds also when the privilege was not granted; only the last error says so.
      if (::GetLastError() == ERROR_SUCCESS) return ExitWindowsEx(EWX_REBOOT, 0);
    }
  }
  // This is reached by a caller answering 1, or when the token, the privilege's lookup or its
  // grant fails. A failed ExitWindowsEx returns its FALSE directly instead, with the last error
  // still kSystemNoError.
  lastError_ = kSystemNoRights;
  return FALSE;
}
