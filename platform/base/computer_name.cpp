#include <unistd.h>

#include "base/winplat.h"

namespace winplat {

std::u16string computer_name() {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0 || !host[0]) return u"UNKNOWN";
  std::u16string name;
  for (const char* p = host; *p && *p != '.' && name.size() < 15; ++p) name += fold_case(static_cast<char16_t>(*p));
  return name;
}

}  // namespace winplat
