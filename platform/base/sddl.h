#pragma once
// Security descriptors from their string form: ConvertStringSecurityDescriptorToSecurityDescriptorW for a
// discretionary ACL ("D:" with its flags and ACEs). The platform's files have one owner, so a descriptor
// keeps one fact: whether its protected DACL allows access to the owner ("OW") alone. CreateFileW gives a
// new file created under such a descriptor access for its owner only. The caller frees the descriptor with
// LocalFree.

#include "base/winapi.h"
#include "base/wintypes.h"

using PSECURITY_DESCRIPTOR = PVOID;
using PULONG = ULONG*;

inline constexpr DWORD SDDL_REVISION_1 = 1;

WINBASEAPI BOOL WINAPI ConvertStringSecurityDescriptorToSecurityDescriptorW(LPCWSTR StringSecurityDescriptor,
                                                                            DWORD StringSDRevision,
                                                                            PSECURITY_DESCRIPTOR* SecurityDescriptor,
                                                                            PULONG SecurityDescriptorSize);

namespace winplat {

// True for a descriptor of ConvertStringSecurityDescriptorToSecurityDescriptorW that allows the owner alone.
WINPLAT_VISIBLE bool grants_owner_only(const void* descriptor);

}  // namespace winplat
