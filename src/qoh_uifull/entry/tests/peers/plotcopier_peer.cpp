// Test peer in the role of the plot-driver copier jivgdicp.exe. Appends its whole command line as a line
// (UTF-8) to "plotcopier_calls.txt" beside itself, then copies the plot-driver files "jivgdi*.hdi" of its
// current folder into "<folder>\Drv", where <folder> follows "/p" and a double quote on the command line.

#include <string>

#include "base/files.h"
#include "base/modules.h"
#include "base/process.h"
#include "base/winplat.h"

namespace {

constexpr char16_t kFolderMark[] = u"/p\"";

std::u16string OwnFolder() {
  WCHAR path[MAX_PATH] = {};
  const std::u16string program(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  return program.substr(0, program.rfind(u'\\'));
}

void Record(const std::u16string& commandLine) {
  const std::u16string log = OwnFolder() + u"\\plotcopier_calls.txt";
  const HANDLE file =
      CreateFileW(log.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  SetFilePointer(file, 0, nullptr, FILE_END);
  const std::string line = winplat::to_utf8(commandLine) + "\n";
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

// Copies every plot-driver file of the current folder; answers how many failed.
int CopyPlotDrivers(const std::u16string& target) {
  WCHAR current[MAX_PATH] = {};
  const std::u16string source(current, GetCurrentDirectoryW(MAX_PATH, current));
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((source + u"\\jivgdi*.hdi").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 1;
  int failed = 0;
  do {
    const std::u16string name = found.cFileName;
    if (!CopyFileW((source + u"\\" + name).c_str(), (target + u"\\" + name).c_str(), FALSE)) ++failed;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return failed;
}

}  // namespace

int main() {
  const std::u16string commandLine = GetCommandLineW();
  Record(commandLine);
  const std::size_t mark = commandLine.find(kFolderMark);
  if (mark == std::u16string::npos) return 2;
  const std::u16string programFolder = commandLine.substr(mark + std::char_traits<char16_t>::length(kFolderMark));
  return CopyPlotDrivers(programFolder + u"\\Drv");
}
