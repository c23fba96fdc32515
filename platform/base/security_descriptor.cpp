// Security descriptors from SDDL text, reduced to what the platform's files can carry.

#include <cstring>
#include <string_view>
#include <vector>

#include "base/memory.h"
#include "base/sddl.h"
#include "base/winerror.h"

namespace {

constexpr char kMark[4] = {'S', 'D', 'S', 'C'};

struct Descriptor {
  char mark[4];
  std::uint32_t owner_only;
};

struct Ace {
  std::u16string_view type;
  std::u16string_view trustee;
};

// The ACEs of "(type;flags;rights;object;inherited object;trustee)" entries; false when one is malformed.
bool parse_aces(std::u16string_view text, std::vector<Ace>* aces) {
  while (!text.empty()) {
    if (text.front() != u'(') return false;
    const std::size_t close = text.find(u')');
    if (close == std::u16string_view::npos) return false;
    std::u16string_view body = text.substr(1, close - 1);
    std::u16string_view fields[6];
    for (int i = 0; i < 6; ++i) {
      const std::size_t semicolon = body.find(u';');
      if ((semicolon == std::u16string_view::npos) != (i == 5)) return false;
      fields[i] = body.substr(0, semicolon);
      body = i == 5 ? std::u16string_view() : body.substr(semicolon + 1);
    }
    if (fields[0].empty() || fields[5].empty()) return false;
    aces->push_back({fields[0], fields[5]});
    text.remove_prefix(close + 1);
  }
  return true;
}

// The owner-only fact of a "D:" string; false in `valid` when the text is no DACL of that form.
bool owner_only_dacl(std::u16string_view text, bool* valid) {
  *valid = false;
  if (text.substr(0, 2) != u"D:") return false;
  text.remove_prefix(2);
  const std::size_t first_ace = std::min(text.find(u'('), text.size());
  const std::u16string_view flags = text.substr(0, first_ace);
  for (const char16_t c : flags)
    if (c != u'P' && c != u'A' && c != u'I' && c != u'R') return false;
  std::vector<Ace> aces;
  if (!parse_aces(text.substr(first_ace), &aces)) return false;
  *valid = true;
  if (flags.find(u'P') == std::u16string_view::npos || aces.empty()) return false;
  for (const Ace& ace : aces)
    if (ace.type != u"A" || ace.trustee != u"OW") return false;
  return true;
}

}  // namespace

WINBASEAPI BOOL WINAPI ConvertStringSecurityDescriptorToSecurityDescriptorW(LPCWSTR StringSecurityDescriptor,
                                                                            DWORD StringSDRevision,
                                                                            PSECURITY_DESCRIPTOR* SecurityDescriptor,
                                                                            PULONG SecurityDescriptorSize) {
  if (!StringSecurityDescriptor || !SecurityDescriptor) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *SecurityDescriptor = nullptr;
  if (StringSDRevision != SDDL_REVISION_1) {
    SetLastError(ERROR_UNKNOWN_REVISION);
    return FALSE;
  }
  bool valid = false;
  const bool owner_only = owner_only_dacl(StringSecurityDescriptor, &valid);
  if (!valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto* descriptor = static_cast<Descriptor*>(LocalAlloc(LMEM_FIXED, sizeof(Descriptor)));
  if (!descriptor) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  std::memcpy(descriptor->mark, kMark, sizeof kMark);
  descriptor->owner_only = owner_only ? 1 : 0;
  *SecurityDescriptor = descriptor;
  if (SecurityDescriptorSize) *SecurityDescriptorSize = sizeof(Descriptor);
  return TRUE;
}

namespace winplat {

bool grants_owner_only(const void* descriptor) {
  if (!descriptor) return false;
  Descriptor record;
  std::memcpy(&record, descriptor, sizeof record);
  return std::memcmp(record.mark, kMark, sizeof kMark) == 0 && record.owner_only == 1;
}

}  // namespace winplat
