// CreateProcessW with real child processes: command lines, folders, environment blocks, inherited pipes,
// standard handles, exit codes, the program search and failures.

#include <gtest/gtest.h>

#include <poll.h>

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

  // The child's standard output and error on the handle; its input handed over as none.
  static STARTUPINFOW standard_handles(HANDLE output) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    return startup;
  }

  // Whether every writer of the pipe has gone, so that a read would end at once; it does not wait.
  static bool writers_gone(HANDLE read_end) {
    const auto pipe = winplat::lookup_handle(read_end);
    pollfd state{pipe ? pipe->inheritable_fd() : -1, POLLIN, 0};
    return poll(&state, 1, 0) == 1 && (state.revents & POLLHUP) != 0;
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

// Handed-over standard handles are the child's streams, console or none, when it inherits them; a stream not
// handed over reaches no one, not even the starter's own.
TEST_F(ProcessCreate, HandedOverStandardHandlesAreTheChildsStreamsWhenItInheritsThem) {
  struct Case {
    const char* what;
    DWORD flags;
    BOOL inherit_handles;
    bool inheritable;  // the write end's own mark
    const char* output;
  } cases[] = {
      {"a console child", 0, TRUE, true, "out:helloerr:hello"},
      {"no window", CREATE_NO_WINDOW, TRUE, true, "out:helloerr:hello"},
      {"detached", DETACHED_PROCESS, TRUE, true, "out:helloerr:hello"},
      {"a console child without inheritance", 0, FALSE, true, ""},
      {"no window without inheritance", CREATE_NO_WINDOW, FALSE, true, ""},
      {"a handle not marked inheritable", 0, TRUE, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_pipe();
    if (!c.inheritable) ASSERT_TRUE(SetHandleInformation(write_end_, HANDLE_FLAG_INHERIT, 0));
    STARTUPINFOW startup = standard_handles(write_end_);
    PROCESS_INFORMATION info =
        start_peer(u"print hello", {.inherit_handles = c.inherit_handles, .flags = c.flags, .startup = &startup});
    CloseHandle(write_end_);
    EXPECT_EQ(read_to_end(read_end_), c.output);
    CloseHandle(read_end_);
    EXPECT_EQ(finish(info), 0u);
  }
}

// A child without a console has the null device for its standard streams, never a closed descriptor that
// the next file it opens would take.
TEST_F(ProcessCreate, AChildWithoutAConsoleHasTheNullDeviceForItsStandardStreams) {
  for (const DWORD flags : {CREATE_NO_WINDOW, DETACHED_PROCESS}) {
    EXPECT_EQ(report(u"", {.flags = flags}).at("streams"), "/dev/null /dev/null /dev/null") << flags;
  }
}

// A starter whose standard output and error are a pipe starts a child without inheritance and ends; the pipe
// then reaches its end unless the child holds it. Only a console child started plainly shares its starter's
// streams (as a script running a program that leaves a program behind waits for that one too); a child
// without a console, or with one of its own, holds none of them, nor any handle its starter inherited.
TEST_F(ProcessCreate, OnlyAConsoleChildStartedPlainlyHoldsItsStartersStandardStreams) {
  struct Case {
    const char* what;
    bool pipe_is_starters_output;  // else the starter merely inherits a handle of it
    DWORD flags;
    bool child_holds_pipe;
  } cases[] = {
      {"a console child started plainly", true, 0, true},
      {"no window", true, CREATE_NO_WINDOW, false},
      {"detached", true, DETACHED_PROCESS, false},
      {"a console of its own", true, CREATE_NEW_CONSOLE, false},
      {"an inherited handle of the starter", false, 0, false},
  };
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, u"Local\\child-go");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_pipe();
    STARTUPINFOW startup = standard_handles(write_end_);
    PROCESS_INFORMATION starter =
        start_peer(u"start-orphan " + winplat::from_utf8(std::to_string(c.flags)) + u" wait-event Local\\child-go",
                   {.inherit_handles = TRUE, .startup = c.pipe_is_starters_output ? &startup : nullptr});
    CloseHandle(write_end_);
    const HANDLE child = OpenProcess(SYNCHRONIZE, FALSE, finish(starter));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(writers_gone(read_end_), !c.child_holds_pipe);
    EXPECT_EQ(WaitForSingleObject(child, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the child still runs";
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(child, kBound), WAIT_OBJECT_0);
    ResetEvent(go);
    EXPECT_TRUE(writers_gone(read_end_)) << "nothing else held it";
    CloseHandle(child);
    CloseHandle(read_end_);
  }
  CloseHandle(go);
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
