// A program with resources of its own, for the module tests: prints what the module calls answer about
// the program itself, one "key=value" per line.

#include <cstdio>
#include <string>

#include "base/modules.h"
#include "base/resources.h"
#include "base/winplat.h"
#include "../fixtures/fixture_ids.h"

namespace {
void inside_the_program() {}
}  // namespace

int main() {
  WCHAR path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  WCHAR text[64];
  const int text_length = LoadStringW(nullptr, IDS_PROGRAM, text, 64);
  HMODULE from_address = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&inside_the_program), &from_address);
  std::printf("path=%s\n", winplat::to_utf8({path, length}).c_str());
  std::printf("string=%s\n", winplat::to_utf8({text, static_cast<std::size_t>(text_length)}).c_str());
  std::printf("self=%s\n", from_address == GetModuleHandleW(nullptr) ? "yes" : "no");
  return 0;
}
