// The program's own command line and CommandLineToArgvW. A program started by CreateProcessW gets the
// command line its parent gave; one started from a host shell gets its arguments quoted by the Windows rules.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/process.h"
#include "base/process_command_line.h"
#include "base/process_startup.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace {

std::u16string own_program() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::u16string() : winplat::to_windows_path(exe);
}

std::u16string host_command_line() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::u16string> arguments;
  for (std::size_t start = 0; start < raw.size();) {
    const std::size_t end = raw.find('\0', start);
    arguments.push_back(winplat::from_utf8(raw.substr(start, end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (!arguments.empty()) arguments.erase(arguments.begin());  // the program is named by its Windows path
  return winplat::command_line::join(own_program(), arguments);
}

const std::u16string& own_command_line() {
  static const std::u16string line = winplat::startup::command_line()
                                         ? winplat::from_utf8(winplat::startup::command_line())
                                         : host_command_line();
  return line;
}

}  // namespace

WINBASEAPI LPWSTR WINAPI GetCommandLineW(void) { return const_cast<LPWSTR>(own_command_line().c_str()); }

WINBASEAPI LPSTR WINAPI GetCommandLineA(void) {
  static std::string line = winplat::to_cp1252(own_command_line());
  return line.data();
}

WINBASEAPI LPWSTR* WINAPI CommandLineToArgvW(LPCWSTR command_line, int* count) {
  if (!count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<std::u16string> arguments;
  if (command_line && *command_line) {
    arguments = winplat::command_line::split(command_line);
  } else {
    arguments.push_back(own_program());  // an empty line names the program itself
  }
  std::size_t characters = 0;
  for (const auto& argument : arguments) characters += argument.size() + 1;
  const std::size_t table = (arguments.size() + 1) * sizeof(LPWSTR);
  auto* block = static_cast<unsigned char*>(LocalAlloc(LMEM_FIXED, table + characters * sizeof(WCHAR)));
  if (!block) return nullptr;
  auto* pointers = reinterpret_cast<LPWSTR*>(block);
  auto* text = reinterpret_cast<LPWSTR>(block + table);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    pointers[i] = text;
    std::memcpy(text, arguments[i].c_str(), (arguments[i].size() + 1) * sizeof(WCHAR));
    text += arguments[i].size() + 1;
  }
  pointers[arguments.size()] = nullptr;
  *count = static_cast<int>(arguments.size());
  return pointers;
}
