// CreateProcessW with real child processes: command lines, folders, environment blocks, inherited pipes,
// standard handles, exit codes, the program search and failures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/process.h"
#include "process_test_support.h"

namespace fs = std::filesystem;
using namespace kernel_tests;

namespace {

class ProcessCreate : public winplat::testing::MachineRootTest {
 protected:
  // A pipe whose write end the child inherits; the read end stays with the test.
  void make_pipe() {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    ASSERT_TRUE(CreatePipe(&read_end_, &write_end_, &inheritable, 0));
    ASSERT_TRUE(SetHandleInformation(read_end_, HANDLE_FLAG_INHERIT, 0));
  }

  // Runs the peer's report into the pipe and answers it, with the exit code checked.
  std::map<std::string, std::string> report(const std::u16string& extra, StartOptions options = {}) {
    make_pipe();
    options.inherit_handles = TRUE;
    PROCESS_INFORMATION info = start_peer(u"report " + handle_text(write_end_) + extra, options);
    CloseHandle(write_end_);
    const std::string text = read_to_end(read_end_);
    CloseHandle(read_end_);
    EXPECT_EQ(finish(info), 0u);
    return parse_report(text);
  }

  HANDLE read_end_ = nullptr;
  HANDLE write_end_ = nullptr;
};

TEST_F(ProcessCreate, ChildSeesItsCommandLineAndArgumentsThroughAnInheritedPipe) {
  const auto seen = report(u" \"two words\" -P\"C:\\x y\\\" tail");
  EXPECT_EQ(seen.at("command"),
            "kernel_peer_child report " + std::to_string(reinterpret_cast<std::uintptr_t>(write_end_)) +
                " \"two words\" -P\"C:\\x y\\\" tail");
  EXPECT_EQ(seen.at("count"), "5");
  EXPECT_EQ(seen.at("arg"), std::to_string(reinterpret_cast<std::uintptr_t>(write_end_)));
  EXPECT_EQ(seen.at("arg#2"), "two words");
  EXPECT_EQ(seen.at("arg#3"), "-PC:\\x y\" tail");
  EXPECT_EQ(seen.at("root"), root().string());
}

TEST_F(ProcessCreate, CurrentFolderComesFromTheCallOrFromTheParent) {
  fs::create_directories(root() / "c/Work/Sub");
  EXPECT_TRUE(winplat::equal_ignoring_case(winplat::from_utf8(report(u"", {.folder = u"c:\\work\\SUB"}).at("folder")),
                                           u"C:\\Work\\Sub"));
  const std::u16string previous = winplat::current_folder();
  ASSERT_TRUE(winplat::set_current_folder(u"C:\\Work"));
  EXPECT_EQ(report(u"").at("folder"), "C:\\Work");
  winplat::set_current_folder(previous);

  PROCESS_INFORMATION info{};
  std::u16string line = u"kernel_peer_child return 0";
  EXPECT_FALSE(CreateProcessW(peer_path().c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              u"C:\\missing", nullptr, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

TEST_F(ProcessCreate, UnicodeEnvironmentBlockReplacesTheEnvironmentButKeepsTheMachineRoot) {
  const char16_t block[] = u"PEER_VALUE=h\u00e9llo w\u00f6rld\0OTHER=1\0=C:=C:\\\0";
  setenv("PEER_VALUE", "from the parent", 1);
  const auto seen = report(u"", {.flags = CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, .environment = block});
  EXPECT_EQ(seen.at("value"), "h\xC3\xA9llo w\xC3\xB6rld");
  EXPECT_EQ(seen.at("root"), root().string());
  EXPECT_EQ(report(u"").at("value"), "from the parent");
  unsetenv("PEER_VALUE");
}

TEST_F(ProcessCreate, AnsiEnvironmentBlockIsWindows1252) {
  const char block[] = "PEER_VALUE=caf\xE9 \x80\0\0";
  EXPECT_EQ(report(u"", {.environment = block}).at("value"), "caf\xC3\xA9 \xE2\x82\xAC");
}

TEST_F(ProcessCreate, StandardHandlesGoToThePipe) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, &inheritable, 0));
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write_end;
  startup.hStdError = write_end;
  PROCESS_INFORMATION info = start_peer(u"print hello", {.inherit_handles = TRUE, .startup = &startup});
  CloseHandle(write_end);
  EXPECT_EQ(read_to_end(read_end), "out:helloerr:hello");
  CloseHandle(read_end);
  EXPECT_EQ(finish(info), 0u);
}

TEST_F(ProcessCreate, ExitCodesAreStillActiveThenTheCodeTheChildGave) {
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, u"Local\\peer_go");
  PROCESS_INFORMATION info = start_peer(u"wait-event Local\\peer_go 7");
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForInputIdle(info.hProcess, 1000), 0u);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_TIMEOUT);
  SetEvent(go);
  EXPECT_EQ(finish(info), 7u);
  CloseHandle(go);

  struct Exit {
    const char16_t* arguments;
    DWORD code;
  } exits[] = {{u"exit 0x1201", 0x1201}, {u"exit 0x1200", 0x1200}, {u"return 2", 2}, {u"exit 0", 0}};
  for (const auto& e : exits) {
    PROCESS_INFORMATION child = start_peer(e.arguments);
    EXPECT_EQ(finish(child), e.code) << winplat::to_utf8(e.arguments);
  }
}

TEST_F(ProcessCreate, ThreadHandleAndIdsDescribeTheChild) {
  PROCESS_INFORMATION info = start_peer(u"exit 5", {.flags = CREATE_SUSPENDED});
  EXPECT_NE(info.dwProcessId, 0u);
  EXPECT_EQ(info.dwThreadId, info.dwProcessId);
  EXPECT_EQ(GetProcessId(info.hProcess), info.dwProcessId);
  EXPECT_EQ(ResumeThread(info.hThread), 1u);
  EXPECT_EQ(ResumeThread(info.hThread), 0u);
  EXPECT_EQ(WaitForSingleObject(info.hThread, kBound), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(info.hThread, &code));
  EXPECT_EQ(code, 5u);
  EXPECT_EQ(finish(info), 5u);
}

TEST_F(ProcessCreate, TerminateProcessEndsTheChildWithTheGivenCode) {
  HANDLE never = CreateEventW(nullptr, TRUE, FALSE, u"peer_never");
  PROCESS_INFORMATION info = start_peer(u"wait-event peer_never");
  HANDLE opened = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, info.dwProcessId);
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(TerminateProcess(opened, 42));
  EXPECT_EQ(WaitForSingleObject(opened, kBound), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(opened, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_FALSE(TerminateProcess(opened, 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(opened);
  EXPECT_EQ(finish(info), 42u);
  CloseHandle(never);
  EXPECT_EQ(OpenProcess(SYNCHRONIZE, FALSE, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ProcessCreate, WithoutApplicationNameTheProgramIsSearchedWithExeAdded) {
  winplat::machine_root();
  fs::create_symlink(winplat::testing::test_bin_dir() / "kernel_peer_child",
                     root() / "c/windows/system32/KernelPeer.EXE");
  std::u16string line = u"kernelpeer exit 3";
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  EXPECT_EQ(finish(info), 3u);

  line = u"\"C:\\Windows\\System32\\kernelpeer.exe\" exit 4";
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  EXPECT_EQ(finish(info), 4u);
}

TEST_F(ProcessCreate, MissingProgramsFailWithFileNotFound) {
  const char16_t* lines[] = {u"no_such_program", u"C:\\windows\\no_such.exe arg", u"\"\""};
  for (const char16_t* text : lines) {
    std::u16string line = text;
    PROCESS_INFORMATION info{};
    EXPECT_FALSE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << winplat::to_utf8(text);
  }
  std::u16string line = u"x";
  PROCESS_INFORMATION info{};
  EXPECT_FALSE(CreateProcessW(u"C:\\windows\\absent.exe", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              nullptr, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(CreateProcessW(u"C:\\absent\\absent.exe", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              nullptr, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(ProcessCreate, InheritedFileHandleSharesTheFilePosition) {
  winplat::machine_root();
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE file = CreateFileW(u"C:\\log.txt", GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "head\n", 5, &written, nullptr));
  PROCESS_INFORMATION info = start_peer(u"report " + handle_text(file), {.inherit_handles = TRUE});
  EXPECT_EQ(finish(info), 0u);
  ASSERT_TRUE(WriteFile(file, "tail\n", 5, &written, nullptr));
  CloseHandle(file);
  std::ifstream in(root() / "c/log.txt");
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(text.substr(0, 13), "head\ncommand=");
  EXPECT_EQ(text.substr(text.size() - 5), "tail\n");
}

TEST_F(ProcessCreate, HandlesNotMarkedInheritableStayBehind) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
  PROCESS_INFORMATION info = start_peer(u"report " + handle_text(write_end), {.inherit_handles = TRUE});
  CloseHandle(write_end);
  EXPECT_EQ(read_to_end(read_end), "");  // the child had no such handle, and held no copy of the pipe
  EXPECT_EQ(finish(info), 91u);
  CloseHandle(read_end);
}

}  // namespace
