// Security identifiers: made, compared and freed.

#include <cstdlib>
#include <cstring>

#include "registry/securitybaseapi.h"

namespace {

std::size_t sid_size(BYTE sub_authorities) { return offsetof(SID, SubAuthority) + sub_authorities * sizeof(DWORD); }

bool valid(const SID* sid) {
  return sid && sid->Revision == SID_REVISION && sid->SubAuthorityCount <= SID_MAX_SUB_AUTHORITIES;
}

}  // namespace

WINBASEAPI BOOL WINAPI AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE sub_authority_count,
                                                DWORD sub_authority0, DWORD sub_authority1, DWORD sub_authority2,
                                                DWORD sub_authority3, DWORD sub_authority4, DWORD sub_authority5,
                                                DWORD sub_authority6, DWORD sub_authority7, PSID* sid) {
  if (!authority || !sid || sub_authority_count > 8) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto* made = static_cast<SID*>(std::calloc(1, sid_size(sub_authority_count)));
  if (!made) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  const DWORD given[] = {sub_authority0, sub_authority1, sub_authority2, sub_authority3,
                         sub_authority4, sub_authority5, sub_authority6, sub_authority7};
  made->Revision = SID_REVISION;
  made->SubAuthorityCount = sub_authority_count;
  made->IdentifierAuthority = *authority;
  std::memcpy(reinterpret_cast<BYTE*>(made) + offsetof(SID, SubAuthority), given,
              sub_authority_count * sizeof(DWORD));
  *sid = made;
  return TRUE;
}

WINBASEAPI BOOL WINAPI EqualSid(PSID first, PSID second) {
  const auto* a = static_cast<const SID*>(first);
  const auto* b = static_cast<const SID*>(second);
  if (!valid(a) || !valid(b)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return a->SubAuthorityCount == b->SubAuthorityCount && std::memcmp(a, b, sid_size(a->SubAuthorityCount)) == 0;
}

WINBASEAPI PVOID WINAPI FreeSid(PSID sid) {
  std::free(sid);
  return nullptr;
}
