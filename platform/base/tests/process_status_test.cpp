// EnumProcesses and the programs of processes: which processes a machine root lists, by which names, across
// processes and roots, and how ended ones drop out.

#include "base/psapi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "base/modules.h"
#include "base/process.h"
#include "base/sync.h"
#include "base/winplat.h"
#include "process_test_support.h"
#include "testing/machine_root_fixture.h"

namespace fs = std::filesystem;
using kernel_tests::finish;
using kernel_tests::handle_text;

namespace {

class ProcessStatus : public winplat::testing::MachineRootTest {
 protected:
  // The survey peer is a program of this root under three names, in C:\Tools; idle peers of this root wait
  // for one event.
  ProcessStatus() {
    winplat::machine_root();
    fs::create_directories(root() / "c/tools");
    for (const char* name : {"Explorer.exe", "jivfykcom.exe", "survey.exe"}) {
      fs::create_symlink(winplat::testing::test_bin_dir() / "process_peer_survey", root() / "c/tools" / name);
    }
    idle_event_ = CreateEventW(nullptr, TRUE, FALSE, u"process_status_idle");
    elsewhere_ = u"WINPLAT_ROOT=" + winplat::from_utf8((root() / "elsewhere").string());
    elsewhere_.push_back(u'\0');
  }
  ~ProcessStatus() override { CloseHandle(idle_event_); }

  // Starts C:\Tools\<program> with "<program> <arguments>", on this machine root or on the one an
  // environment block names.
  static PROCESS_INFORMATION start(const std::u16string& program, const std::u16string& arguments,
                                   const std::u16string* environment = nullptr, BOOL inherit = FALSE) {
    const std::u16string path = u"C:\\Tools\\" + program;
    std::u16string line = program + u" " + arguments;
    PROCESS_INFORMATION info{};
    EXPECT_TRUE(CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, inherit,
                               environment ? CREATE_UNICODE_ENVIRONMENT : 0,
                               environment ? const_cast<char16_t*>(environment->data()) : nullptr, nullptr, nullptr,
                               &info))
        << "CreateProcessW failed with " << GetLastError();
    return info;
  }
  PROCESS_INFORMATION start_idle(const std::u16string& program, const std::u16string* environment = nullptr) {
    return start(program, u"idle process_status_idle", environment);
  }

  // What a survey peer started on a root lists: process id -> program name. `self` gets the peer's own id.
  static std::map<std::string, std::string> survey(const std::u16string* environment, std::string& self) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    EXPECT_TRUE(CreatePipe(&read_end, &write_end, &inheritable, 0));
    EXPECT_TRUE(SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0));
    PROCESS_INFORMATION info = start(u"survey.exe", u"list " + handle_text(write_end), environment, TRUE);
    CloseHandle(write_end);
    const std::string text = kernel_tests::read_to_end(read_end);
    CloseHandle(read_end);
    self = id_text(info);
    EXPECT_EQ(finish(info), 0u);
    return kernel_tests::parse_report(text);
  }

  static std::set<DWORD> listed() {
    DWORD ids[1024];
    DWORD bytes = 0;
    EXPECT_TRUE(EnumProcesses(ids, sizeof ids, &bytes));
    EXPECT_EQ(bytes % sizeof(DWORD), 0u);
    return {ids, ids + bytes / sizeof(DWORD)};
  }

  // The program name and Windows path of a process, asked the way programs ask: open it, take its first
  // module, name that.
  static std::pair<std::u16string, std::u16string> program_of(DWORD id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    if (!process) return {u"(cannot open)", u""};
    HMODULE first = nullptr;
    DWORD needed = 0;
    WCHAR name[MAX_PATH] = {};
    WCHAR path[MAX_PATH] = {};
    const bool listed = EnumProcessModules(process, &first, sizeof first, &needed);
    EXPECT_EQ(needed, sizeof(HMODULE));
    const bool named = listed && GetModuleBaseNameW(process, first, name, MAX_PATH) &&
                       GetModuleFileNameExW(process, first, path, MAX_PATH);
    CloseHandle(process);
    return named ? std::pair{std::u16string(name), std::u16string(path)} : std::pair{u"(no name)", u""};
  }

  static std::string id_text(const PROCESS_INFORMATION& info) { return std::to_string(info.dwProcessId); }

  HANDLE idle_event_ = nullptr;
  std::u16string elsewhere_;  // an environment block naming another machine root
};

TEST_F(ProcessStatus, EachRootListsItsOwnProcessesByTheNamesItKnowsTheirProgramsBy) {
  PROCESS_INFORMATION explorer = start_idle(u"EXPLORER.EXE");
  PROCESS_INFORMATION helper = start_idle(u"jivfykcom.exe");
  PROCESS_INFORMATION elsewhere = start_idle(u"Explorer.exe", &elsewhere_);

  const auto ids = listed();
  EXPECT_TRUE(ids.count(explorer.dwProcessId));
  EXPECT_TRUE(ids.count(helper.dwProcessId));
  EXPECT_TRUE(ids.count(GetCurrentProcessId()));
  EXPECT_FALSE(ids.count(elsewhere.dwProcessId)) << "a process of another machine root";
  EXPECT_FALSE(ids.count(0));
  // The name as the root's folder has it, however the program was started.
  EXPECT_EQ(program_of(explorer.dwProcessId), std::pair(std::u16string(u"Explorer.exe"),
                                                        std::u16string(u"C:\\tools\\Explorer.exe")));
  EXPECT_EQ(program_of(helper.dwProcessId).first, u"jivfykcom.exe");

  // Another process of each root sees that root's processes, itself among them, and only those.
  std::string self;
  const auto here = survey(nullptr, self);
  EXPECT_EQ(here.count(id_text(explorer)) ? here.at(id_text(explorer)) : "(missing)", "Explorer.exe");
  EXPECT_EQ(here.count(id_text(helper)) ? here.at(id_text(helper)) : "(missing)", "jivfykcom.exe");
  EXPECT_EQ(here.count(self) ? here.at(self) : "(missing)", "survey.exe");
  EXPECT_FALSE(here.count(id_text(elsewhere)));
  const auto there = survey(&elsewhere_, self);
  EXPECT_EQ(there.count(id_text(elsewhere)) ? there.at(id_text(elsewhere)) : "(missing)", "Explorer.exe");
  EXPECT_EQ(there.count(self) ? there.at(self) : "(missing)", "survey.exe");
  EXPECT_FALSE(there.count(id_text(explorer)));
  EXPECT_FALSE(there.count(id_text(helper)));

  ASSERT_TRUE(SetEvent(idle_event_));
  EXPECT_EQ(finish(explorer), 0u);
  EXPECT_EQ(finish(helper), 0u);
  EXPECT_TRUE(TerminateProcess(elsewhere.hProcess, 7));
  EXPECT_EQ(finish(elsewhere), 7u);
}

TEST_F(ProcessStatus, AProcessOfTheRootStopsItsNamesakesThereAndTheyDropFromTheList) {
  PROCESS_INFORMATION first = start_idle(u"Explorer.exe");
  PROCESS_INFORMATION second = start_idle(u"explorer.exe");
  PROCESS_INFORMATION helper = start_idle(u"jivfykcom.exe");
  PROCESS_INFORMATION elsewhere = start_idle(u"Explorer.exe", &elsewhere_);

  PROCESS_INFORMATION stopper = start(u"survey.exe", u"stop EXPLORER.exe");
  EXPECT_EQ(finish(stopper), 2u) << "the two of this root";
  EXPECT_EQ(finish(first), 0u) << "the exit code the stopper gave";
  EXPECT_EQ(finish(second), 0u);
  const auto ids = listed();
  EXPECT_FALSE(ids.count(first.dwProcessId));
  EXPECT_FALSE(ids.count(second.dwProcessId));
  EXPECT_TRUE(ids.count(helper.dwProcessId));
  EXPECT_EQ(WaitForSingleObject(helper.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(WaitForSingleObject(elsewhere.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));

  ASSERT_TRUE(SetEvent(idle_event_));
  EXPECT_EQ(finish(helper), 0u);
  EXPECT_TRUE(TerminateProcess(elsewhere.hProcess, 7));
  EXPECT_EQ(finish(elsewhere), 7u);
}

TEST_F(ProcessStatus, AProcessThatEndsDropsFromTheListAndItsProgramCanNoLongerBeRead) {
  PROCESS_INFORMATION peer = start_idle(u"jivfykcom.exe");
  HANDLE opened = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, peer.dwProcessId);
  ASSERT_NE(opened, nullptr);
  ASSERT_TRUE(SetEvent(idle_event_));
  const DWORD id = peer.dwProcessId;
  EXPECT_EQ(finish(peer), 0u);

  EXPECT_FALSE(listed().count(id));
  HMODULE first = nullptr;
  DWORD needed = 0;
  EXPECT_FALSE(EnumProcessModules(opened, &first, sizeof first, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PARTIAL_COPY));
  WCHAR name[MAX_PATH];
  EXPECT_EQ(GetModuleBaseNameW(opened, nullptr, name, MAX_PATH), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PARTIAL_COPY));
  CloseHandle(opened);
}

TEST_F(ProcessStatus, TheCallingProcessAndTheSizeRules) {
  // What the process says of its own modules, and their file names.
  const auto file_name = [](const std::u16string& path) { return path.substr(path.find_last_of(u'\\') + 1); };
  WCHAR own_path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, own_path, MAX_PATH), 0u);
  const std::u16string own_name = file_name(own_path);
  HMODULE platform = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(&EnumProcesses), &platform));
  WCHAR platform_path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(platform, platform_path, MAX_PATH), 0u);
  const std::u16string platform_name = file_name(platform_path);
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);

  struct Case {
    const char* what;
    HANDLE process;
    HMODULE module;
    DWORD size;
    DWORD answer;          // 0: fails with `error`
    std::u16string name;   // what the buffer then holds
    DWORD error;
  };
  const HANDLE self = GetCurrentProcess();
  const DWORD full = static_cast<DWORD>(own_name.size());
  const Case cases[] = {
      {"the program", self, nullptr, MAX_PATH, full, own_name, 0},
      {"the program by its handle", self, GetModuleHandleW(nullptr), MAX_PATH, full, own_name, 0},
      {"a library of the process", self, platform, MAX_PATH, static_cast<DWORD>(platform_name.size()), platform_name,
       0},
      {"cut to fit", self, nullptr, 5, 4, own_name.substr(0, 4), 0},
      {"exactly fitting", self, nullptr, full + 1, full, own_name, 0},
      {"no room", self, nullptr, 0, 0, u"", ERROR_INVALID_PARAMETER},
      {"no process handle", event, nullptr, MAX_PATH, 0, u"", ERROR_INVALID_HANDLE},
      {"no module of the process", self, reinterpret_cast<HMODULE>(0x1000), MAX_PATH, 0, u"", ERROR_INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WCHAR buffer[MAX_PATH] = {};
    const DWORD answer = GetModuleBaseNameW(c.process, c.module, buffer, c.size);
    EXPECT_EQ(answer, c.answer);
    if (c.answer) EXPECT_EQ(std::u16string(buffer), c.name);
    else EXPECT_EQ(GetLastError(), c.error);
  }
  WCHAR path[MAX_PATH];
  EXPECT_GT(GetModuleFileNameExW(self, nullptr, path, MAX_PATH), 0u);
  EXPECT_EQ(std::u16string(path), std::u16string(own_path)) << "the program's path as the process itself has it";

  HMODULE modules[2] = {};
  DWORD needed = 0;
  ASSERT_TRUE(EnumProcessModules(self, modules, sizeof modules, &needed));
  EXPECT_EQ(needed, sizeof(HMODULE));
  EXPECT_EQ(modules[0], GetModuleHandleW(nullptr));
  EXPECT_FALSE(EnumProcessModules(event, modules, sizeof modules, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  DWORD one = 0;
  DWORD bytes = 0;
  ASSERT_TRUE(EnumProcesses(&one, sizeof one, &bytes));
  EXPECT_EQ(bytes, sizeof one) << "a full array: there may be more";
  ASSERT_TRUE(EnumProcesses(nullptr, 0, &bytes));
  EXPECT_EQ(bytes, 0u);
  EXPECT_FALSE(EnumProcesses(&one, sizeof one, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOACCESS));
  CloseHandle(event);
}

}  // namespace
