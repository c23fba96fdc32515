// A second process on the test's machine root:
//   set HIVE PATH NAME NUMBER [crash]   stores a REG_DWORD; "crash" dies by SIGKILL right after the call
//   get HIVE PATH NAME                  prints "<type> <hex bytes>"
//   fill HIVE PATH PREFIX COUNT         stores COUNT REG_DWORD values PREFIX0.. with their index, then flushes
//   try-create HIVE PATH                prints the result of creating the key for writing
// HIVE is HKCU or HKLM. Exit code 0 on success, 1 on a failed call (its result printed), 2 on bad arguments.

#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "registry/registry.h"

namespace {

int fail(const char* call, LONG result) {
  std::printf("%s failed: %ld\n", call, static_cast<long>(result));
  return 1;
}

bool hive_of(const std::string& name, HKEY* hive) {
  if (name == "HKCU") *hive = HKEY_CURRENT_USER;
  else if (name == "HKLM") *hive = HKEY_LOCAL_MACHINE;
  else return false;
  return true;
}

int set(HKEY hive, const std::u16string& path, const std::u16string& name, DWORD number, bool crash) {
  HKEY key = nullptr;
  LONG result = RegCreateKeyExW(hive, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) return fail("RegCreateKeyExW", result);
  result = RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  if (result != ERROR_SUCCESS) return fail("RegSetValueExW", result);
  if (crash) raise(SIGKILL);
  RegCloseKey(key);
  return 0;
}

int get(HKEY hive, const std::u16string& path, const std::u16string& name) {
  HKEY key = nullptr;
  LONG result = RegOpenKeyExW(hive, path.c_str(), 0, KEY_READ, &key);
  if (result != ERROR_SUCCESS) return fail("RegOpenKeyExW", result);
  DWORD type = 0;
  DWORD size = 0;
  result = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
  if (result != ERROR_SUCCESS) return fail("RegQueryValueExW", result);
  std::vector<BYTE> data(size);
  result = RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size);
  if (result != ERROR_SUCCESS) return fail("RegQueryValueExW", result);
  RegCloseKey(key);
  std::printf("%u ", type);
  for (DWORD i = 0; i < size; ++i) std::printf("%02x", data[i]);
  std::printf("\n");
  return 0;
}

int fill(HKEY hive, const std::u16string& path, const std::u16string& prefix, DWORD count) {
  HKEY key = nullptr;
  LONG result = RegCreateKeyExW(hive, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) return fail("RegCreateKeyExW", result);
  for (DWORD i = 0; i < count; ++i) {
    const std::u16string name = prefix + winplat::from_utf8(std::to_string(i));
    result = RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i);
    if (result != ERROR_SUCCESS) return fail("RegSetValueExW", result);
  }
  result = RegFlushKey(key);
  if (result != ERROR_SUCCESS) return fail("RegFlushKey", result);
  RegCloseKey(key);
  return 0;
}

int try_create(HKEY hive, const std::u16string& path) {
  HKEY key = nullptr;
  const LONG result = RegCreateKeyExW(hive, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  if (result == ERROR_SUCCESS) RegCloseKey(key);
  std::printf("%ld\n", static_cast<long>(result));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  HKEY hive = nullptr;
  if (args.size() < 3 || !hive_of(args[1], &hive)) return 2;
  const std::u16string path = winplat::from_utf8(args[2]);
  const std::string& command = args[0];
  if (command == "set" && (args.size() == 5 || (args.size() == 6 && args[5] == "crash"))) {
    return set(hive, path, winplat::from_utf8(args[3]), static_cast<DWORD>(std::stoul(args[4])), args.size() == 6);
  }
  if (command == "get" && args.size() == 4) return get(hive, path, winplat::from_utf8(args[3]));
  if (command == "fill" && args.size() == 5) {
    return fill(hive, path, winplat::from_utf8(args[3]), static_cast<DWORD>(std::stoul(args[4])));
  }
  if (command == "try-create" && args.size() == 3) return try_create(hive, path);
  return 2;
}
