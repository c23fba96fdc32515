// Test peer in the role of the plot-driver copier jivgdicp.exe: writes where it was started and with
// what, one "key=value" line each, into "gdicp_record.txt" beside itself. When "gdicp_hang" lies beside
// it, it first stays for a minute, as a copier would that waits for its user.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "base/files.h"
#include "base/modules.h"
#include "base/process.h"
#include "base/winplat.h"

int main(int argc, char**) {
  WCHAR self[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::u16string selfPath(self, length);
  const std::u16string folder = selfPath.substr(0, selfPath.rfind(u'\\'));
  const auto hostFolder = winplat::map_path(folder);
  if (!hostFolder) return 2;
  if (std::filesystem::exists(*hostFolder / "gdicp_hang")) std::this_thread::sleep_for(std::chrono::seconds(60));

  WCHAR directory[MAX_PATH] = {};
  const DWORD directoryLength = GetCurrentDirectoryW(MAX_PATH, directory);
  std::ofstream record(*hostFolder / "gdicp_record.txt");
  record << "directory=" << winplat::to_utf8({directory, directoryLength}) << '\n'
         << "commandline=" << winplat::to_utf8(GetCommandLineW()) << '\n'
         << "arguments=" << argc - 1 << '\n';
  return 0;
}
