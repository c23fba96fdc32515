#include "testing/peer_arguments.h"

#include "base/process.h"
#include "base/memory.h"

namespace winplat::testing {

std::vector<std::u16string> peer_arguments() {
  int count = 0;
  LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
  if (list == nullptr) return {};
  std::vector<std::u16string> out(list, list + count);
  LocalFree(list);
  return out;
}

}  // namespace winplat::testing
