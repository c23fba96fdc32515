#pragma once
// The caller's access token, security identifiers and privileges. The token tells what the machine root's
// identity seams say of the user (registry/user_rights.h): the groups (Everyone, Users, Interactive,
// Authenticated Users, and Administrators for an administrator, for denying only while not elevated), the
// elevation, and the privileges such a user holds. Privileges enabled through AdjustTokenPrivileges stay
// enabled for the process on its machine root.

#include <cstddef>

#include "base/handles.h"
#include "base/winerror.h"
#include "base/wintypes.h"

#define TOKEN_ASSIGN_PRIMARY 0x0001u
#define TOKEN_DUPLICATE 0x0002u
#define TOKEN_IMPERSONATE 0x0004u
#define TOKEN_QUERY 0x0008u
#define TOKEN_QUERY_SOURCE 0x0010u
#define TOKEN_ADJUST_PRIVILEGES 0x0020u
#define TOKEN_ADJUST_GROUPS 0x0040u
#define TOKEN_ADJUST_DEFAULT 0x0080u
#define TOKEN_ADJUST_SESSIONID 0x0100u
#define TOKEN_ALL_ACCESS 0x000F01FFu

#define SE_PRIVILEGE_ENABLED_BY_DEFAULT 0x00000001u
#define SE_PRIVILEGE_ENABLED 0x00000002u
#define SE_PRIVILEGE_REMOVED 0x00000004u

#define SE_GROUP_MANDATORY 0x00000001u
#define SE_GROUP_ENABLED_BY_DEFAULT 0x00000002u
#define SE_GROUP_ENABLED 0x00000004u
#define SE_GROUP_OWNER 0x00000008u
#define SE_GROUP_USE_FOR_DENY_ONLY 0x00000010u

#define SE_SHUTDOWN_NAME u"SeShutdownPrivilege"
#define SE_DEBUG_NAME u"SeDebugPrivilege"
#define SE_BACKUP_NAME u"SeBackupPrivilege"
#define SE_RESTORE_NAME u"SeRestorePrivilege"
#define SE_CHANGE_NOTIFY_NAME u"SeChangeNotifyPrivilege"

#define SECURITY_NULL_SID_AUTHORITY {0, 0, 0, 0, 0, 0}
#define SECURITY_WORLD_SID_AUTHORITY {0, 0, 0, 0, 0, 1}
#define SECURITY_NT_AUTHORITY {0, 0, 0, 0, 0, 5}
#define SECURITY_WORLD_RID 0x00000000u
#define SECURITY_INTERACTIVE_RID 0x00000004u
#define SECURITY_AUTHENTICATED_USER_RID 0x0000000Bu
#define SECURITY_BUILTIN_DOMAIN_RID 0x00000020u
#define DOMAIN_ALIAS_RID_ADMINS 0x00000220u
#define DOMAIN_ALIAS_RID_USERS 0x00000221u
#define DOMAIN_ALIAS_RID_GUESTS 0x00000222u
#define DOMAIN_ALIAS_RID_POWER_USERS 0x00000223u

#define SID_REVISION 1
#define SID_MAX_SUB_AUTHORITIES 15

struct SID_IDENTIFIER_AUTHORITY {
  BYTE Value[6];
};
static_assert(sizeof(SID_IDENTIFIER_AUTHORITY) == 6);
using PSID_IDENTIFIER_AUTHORITY = SID_IDENTIFIER_AUTHORITY*;

// A security identifier: its size is 8 bytes plus 4 per sub-authority.
struct SID {
  BYTE Revision;
  BYTE SubAuthorityCount;
  SID_IDENTIFIER_AUTHORITY IdentifierAuthority;
  DWORD SubAuthority[1];
};
static_assert(offsetof(SID, Revision) == 0 && offsetof(SID, SubAuthorityCount) == 1);
static_assert(offsetof(SID, IdentifierAuthority) == 2 && offsetof(SID, SubAuthority) == 8);
static_assert(sizeof(SID) == 12);
using PSID = void*;

struct LUID {
  DWORD LowPart;
  LONG HighPart;
};
static_assert(offsetof(LUID, LowPart) == 0 && offsetof(LUID, HighPart) == 4 && sizeof(LUID) == 8);
using PLUID = LUID*;

struct LUID_AND_ATTRIBUTES {
  LUID Luid;
  DWORD Attributes;
};
static_assert(offsetof(LUID_AND_ATTRIBUTES, Luid) == 0 && offsetof(LUID_AND_ATTRIBUTES, Attributes) == 8);
static_assert(sizeof(LUID_AND_ATTRIBUTES) == 12);

struct TOKEN_PRIVILEGES {
  DWORD PrivilegeCount;
  LUID_AND_ATTRIBUTES Privileges[1];
};
static_assert(offsetof(TOKEN_PRIVILEGES, PrivilegeCount) == 0 && offsetof(TOKEN_PRIVILEGES, Privileges) == 4);
static_assert(sizeof(TOKEN_PRIVILEGES) == 16);
using PTOKEN_PRIVILEGES = TOKEN_PRIVILEGES*;

struct SID_AND_ATTRIBUTES {
  PSID Sid;
  DWORD Attributes;
};
static_assert(offsetof(SID_AND_ATTRIBUTES, Sid) == 0 && offsetof(SID_AND_ATTRIBUTES, Attributes) == 8);
static_assert(sizeof(SID_AND_ATTRIBUTES) == 16);

struct TOKEN_GROUPS {
  DWORD GroupCount;
  SID_AND_ATTRIBUTES Groups[1];
};
static_assert(offsetof(TOKEN_GROUPS, GroupCount) == 0 && offsetof(TOKEN_GROUPS, Groups) == 8);
static_assert(sizeof(TOKEN_GROUPS) == 24);
using PTOKEN_GROUPS = TOKEN_GROUPS*;

struct TOKEN_ELEVATION {
  DWORD TokenIsElevated;
};
static_assert(sizeof(TOKEN_ELEVATION) == 4);

enum TOKEN_INFORMATION_CLASS {
  TokenUser = 1,
  TokenGroups = 2,
  TokenPrivileges = 3,
  TokenElevation = 20,
};

// Only the calling process's token can be opened (GetCurrentProcess() or a handle of the caller itself);
// another process's gives ERROR_ACCESS_DENIED.
WINBASEAPI BOOL WINAPI OpenProcessToken(HANDLE process, DWORD desired_access, PHANDLE token);
// TokenGroups (the SIDs follow the array in the buffer), TokenPrivileges (the privileges the user holds,
// with their state) and TokenElevation (from Windows 6.0 on; earlier ERROR_INVALID_PARAMETER). Needs
// TOKEN_QUERY. A short buffer: ERROR_INSUFFICIENT_BUFFER for the lists, ERROR_BAD_LENGTH for the fixed-size
// TokenElevation; *return_length tells the size needed.
WINBASEAPI BOOL WINAPI GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS information_class, LPVOID information,
                                           DWORD information_length, PDWORD return_length);
// Needs TOKEN_ADJUST_PRIVILEGES (and TOKEN_QUERY for the previous state). Succeeds with the last error 0,
// or with ERROR_NOT_ALL_ASSIGNED when the user does not hold one of the privileges (the others change).
WINBASEAPI BOOL WINAPI AdjustTokenPrivileges(HANDLE token, BOOL disable_all, PTOKEN_PRIVILEGES new_state,
                                             DWORD buffer_length, PTOKEN_PRIVILEGES previous_state,
                                             PDWORD return_length);
// Privilege names of this machine only (a null or empty system name); ERROR_NO_SUCH_PRIVILEGE for others.
WINBASEAPI BOOL WINAPI LookupPrivilegeValueW(LPCWSTR system_name, LPCWSTR name, PLUID luid);

// A SID of up to eight sub-authorities, freed with FreeSid.
WINBASEAPI BOOL WINAPI AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE sub_authority_count,
                                                DWORD sub_authority0, DWORD sub_authority1, DWORD sub_authority2,
                                                DWORD sub_authority3, DWORD sub_authority4, DWORD sub_authority5,
                                                DWORD sub_authority6, DWORD sub_authority7, PSID* sid);
WINBASEAPI BOOL WINAPI EqualSid(PSID first, PSID second);
// Null on success.
WINBASEAPI PVOID WINAPI FreeSid(PSID sid);
