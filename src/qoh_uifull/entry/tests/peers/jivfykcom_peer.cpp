// Test peer in the role of the driver's outside program "jivfykcom.exe" (copied into the driver folder): the
// job hand-off, which opens the hand-off block named by its -F option, and the backchannel's accounting
// question, whose -C option names the printer and whose answer goes to standard output. It records what it
// was given, then follows the script that the test left for it.
//
// Everything lives in <machine root>/jivfykcom_peer/:
//   record.txt  written at start: "command=<command line>", "pid=<process id>", "opened=<0|1>",
//               "inherited=<0|1>" (the block's "FileMappingHandle=" value is a handle of this process),
//               "arguments=<number of arguments>" and "host=<the -C option's value>"
//   block.bin   the block's 4096 bytes as the peer found them
//   script.txt  read by the peer, one command a line (UTF-8):
//                 prepend <text>   "<text>\n" goes in front of the block's text
//                 append <text>    "<text>\n" goes after the block's text
//                 hang             waits (at most a minute) without answering
//                 answer <text>    writes the text in UTF-16 to standard output
//                 flood <bytes>    writes that many bytes to standard output
//                 exit <code>      the exit code (0 without one)

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/handles.h"
#include "base/mapping.h"
#include "base/memory.h"
#include "base/process.h"
#include "base/winplat.h"

namespace {

constexpr std::size_t kBlockBytes = 4096;
constexpr std::size_t kBlockUnits = kBlockBytes / sizeof(char16_t);

std::filesystem::path PeerFolder() { return winplat::machine_root() / "jivfykcom_peer"; }

// The options as the Windows rules split them; the command line holds the options alone.
std::vector<std::u16string> Options() {
  const std::u16string line = std::u16string(u"jivfykcom ") + GetCommandLineW();
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(line.c_str(), &count);
  std::vector<std::u16string> options;
  for (int i = 1; arguments && i < count; ++i) options.emplace_back(arguments[i]);
  LocalFree(arguments);
  return options;
}

std::u16string OptionValue(const std::vector<std::u16string>& options, char16_t letter) {
  for (const std::u16string& option : options) {
    if (option.size() >= 2 && option[0] == u'-' && option[1] == letter) return option.substr(2);
  }
  return {};
}

std::u16string BlockText(const char16_t* block) {
  std::size_t length = 0;
  while (length < kBlockUnits && block[length] != u'\0') ++length;
  return std::u16string(block, length);
}

// Whether the block's "FileMappingHandle=" value names a handle that this process holds.
bool HandleInherited(const std::u16string& text) {
  const std::u16string key = u"FileMappingHandle=";
  const std::size_t at = text.find(key);
  if (at == std::u16string::npos) return false;
  std::uint64_t value = 0;
  for (std::size_t i = at + key.size(); i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + static_cast<std::uint64_t>(text[i] - u'0');
  }
  DWORD flags = 0;
  return GetHandleInformation(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value)), &flags) != FALSE;
}

void WriteBlock(char16_t* block, const std::u16string& text) {
  std::memset(block, 0, kBlockBytes);
  std::memcpy(block, text.data(), std::min(text.size(), kBlockUnits) * sizeof(char16_t));
}

void Hang() {
  for (int i = 0; i < 600; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

}  // namespace

int main() {
  std::filesystem::create_directories(PeerFolder());
  const std::vector<std::u16string> options = Options();
  const std::u16string name = OptionValue(options, u'F');
  const HANDLE mapping = name.empty() ? nullptr : OpenFileMappingW(FILE_MAP_WRITE, FALSE, name.c_str());
  auto* block = mapping ? static_cast<char16_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, kBlockBytes)) : nullptr;

  const std::u16string found = block ? BlockText(block) : std::u16string();
  {
    std::ofstream record(PeerFolder() / "record.txt", std::ios::binary);
    record << "command=" << winplat::to_utf8(GetCommandLineW()) << "\n";
    record << "pid=" << GetCurrentProcessId() << "\n";
    record << "opened=" << (block ? 1 : 0) << "\n";
    record << "inherited=" << (HandleInherited(found) ? 1 : 0) << "\n";
    record << "arguments=" << options.size() << "\n";
    record << "host=" << winplat::to_utf8(OptionValue(options, u'C')) << "\n";
    std::ofstream bytes(PeerFolder() / "block.bin", std::ios::binary);
    if (block) bytes.write(reinterpret_cast<const char*>(block), kBlockBytes);
  }

  int exitCode = 0;
  std::ifstream script(PeerFolder() / "script.txt", std::ios::binary);
  for (std::string line; std::getline(script, line);) {
    const std::size_t blank = line.find(' ');
    const std::string command = line.substr(0, blank);
    const std::u16string text = blank == std::string::npos ? u"" : winplat::from_utf8(line.substr(blank + 1));
    if (command == "prepend" && block) {
      WriteBlock(block, text + u"\n" + BlockText(block));
    } else if (command == "append" && block) {
      WriteBlock(block, BlockText(block) + text + u"\n");
    } else if (command == "hang") {
      Hang();
    } else if (command == "answer") {
      std::fwrite(text.data(), sizeof(char16_t), text.size(), stdout);
      std::fflush(stdout);
    } else if (command == "flood") {
      const std::vector<char> bytes(static_cast<std::size_t>(std::atoi(winplat::to_utf8(text).c_str())), 'x');
      std::fwrite(bytes.data(), 1, bytes.size(), stdout);
      std::fflush(stdout);
    } else if (command == "exit") {
      exitCode = std::atoi(winplat::to_utf8(text).c_str());
    }
  }
  if (block) UnmapViewOfFile(block);
  if (mapping) CloseHandle(mapping);
  return exitCode;
}
