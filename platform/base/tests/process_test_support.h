#pragma once
// Starting the kernel peer (tests/peers/kernel_peer_child.cpp) and reading what it reports.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/files.h"
#include "base/process.h"
#include "base/sync.h"
#include "base/winplat.h"
#include "test_waits.h"
#include "testing/machine_root_fixture.h"

namespace kernel_tests {

inline std::u16string peer_path() {
  return winplat::to_windows_path(winplat::testing::test_bin_dir() / "kernel_peer_child");
}

struct StartOptions {
  BOOL inherit_handles = FALSE;
  DWORD flags = 0;
  const void* environment = nullptr;
  const char16_t* folder = nullptr;
  STARTUPINFOW* startup = nullptr;
};

// Starts the peer with "kernel_peer_child <arguments>" as its command line.
inline PROCESS_INFORMATION start_peer(const std::u16string& arguments, const StartOptions& options = {}) {
  std::u16string line = u"kernel_peer_child " + arguments;
  const std::u16string program = peer_path();
  PROCESS_INFORMATION info{};
  const BOOL ok = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, options.inherit_handles,
                                 options.flags, const_cast<void*>(options.environment), options.folder,
                                 options.startup, &info);
  EXPECT_TRUE(ok) << "CreateProcessW failed with " << GetLastError();
  return info;
}

// Waits for the peer's end and answers its exit code; closes its handles.
inline DWORD finish(PROCESS_INFORMATION& info) {
  EXPECT_EQ(WaitForSingleObject(info.hProcess, kBound), WAIT_OBJECT_0);
  DWORD code = 0xDEADBEEF;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  info = {};
  return code;
}

// Reads a pipe until every writer has gone.
inline std::string read_to_end(HANDLE pipe) {
  std::string out;
  char buffer[300];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr)) out.append(buffer, got);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
  return out;
}

// The "key=value" lines of a report; repeated keys are numbered key#2, key#3 ...
inline std::map<std::string, std::string> parse_report(const std::string& text) {
  std::map<std::string, std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const auto equals = line.find('=');
    std::string key = line.substr(0, equals);
    for (int n = 2; out.count(key); ++n) key = line.substr(0, equals) + "#" + std::to_string(n);
    out[key] = equals == std::string::npos ? "" : line.substr(equals + 1);
    start = end + 1;
  }
  return out;
}

inline std::u16string handle_text(HANDLE handle) {
  return winplat::from_utf8(std::to_string(reinterpret_cast<std::uintptr_t>(handle)));
}

}  // namespace kernel_tests
