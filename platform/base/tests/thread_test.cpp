// Threads: creation (suspended or not), ids, exit codes, priorities, handles to oneself, TLS.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/process.h"
#include "base/sync.h"
#include "base/threads.h"
#include "test_waits.h"
#include "testing/machine_root_fixture.h"

namespace {

using kernel_tests::kBound;

class Thread : public winplat::testing::MachineRootTest {};

struct Seen {
  std::atomic<DWORD> id{0};
  std::atomic<bool> ran{false};
  HANDLE go = nullptr;
};

DWORD WINAPI report_and_return(LPVOID parameter) {
  auto* seen = static_cast<Seen*>(parameter);
  seen->id = GetCurrentThreadId();
  seen->ran = true;
  if (seen->go && WaitForSingleObject(seen->go, kBound) != WAIT_OBJECT_0) return 1;
  return 77;
}

DWORD WINAPI exit_early(LPVOID) {
  ExitThread(0x1234);
}

TEST_F(Thread, SuspendedThreadRunsAfterResumeAndEndsWithItsCode) {
  Seen seen;
  seen.go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, report_and_return, &seen, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  EXPECT_FALSE(seen.ran.load()) << "a suspended thread must not run";
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);

  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(ResumeThread(thread), 0u);
  SetEvent(seen.go);
  ASSERT_EQ(WaitForSingleObject(thread, kBound), WAIT_OBJECT_0);
  EXPECT_EQ(seen.id.load(), id);
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 77u);
  CloseHandle(thread);
  CloseHandle(seen.go);
}

TEST_F(Thread, ExitThreadEndsWithTheGivenCode) {
  HANDLE thread = CreateThread(nullptr, 64 * 1024, exit_early, nullptr, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, kBound), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 0x1234u);
  CloseHandle(thread);
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(Thread, WaitingOnAThreadOrAnEventTellsWhichEnded) {
  Seen seen;
  seen.go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, report_and_return, &seen, 0, nullptr);
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE both[2] = {thread, stop};
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);
  SetEvent(seen.go);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, kBound), WAIT_OBJECT_0);
  for (HANDLE h : {thread, stop, seen.go}) CloseHandle(h);
}

TEST_F(Thread, PrioritiesAreRecordedPerThread) {
  Seen seen;
  seen.go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, report_and_return, &seen, 0, nullptr);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_ABOVE_NORMAL));
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ABOVE_NORMAL);
  EXPECT_FALSE(SetThreadPriority(thread, 7));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_LOWEST);
  EXPECT_EQ(GetThreadPriority(reinterpret_cast<HANDLE>(0x7ff0)), THREAD_PRIORITY_ERROR_RETURN);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetEvent(seen.go);
  WaitForSingleObject(thread, kBound);
  CloseHandle(thread);
  CloseHandle(seen.go);
  EXPECT_TRUE(SwitchToThread() == TRUE || SwitchToThread() == FALSE);
}

TEST_F(Thread, DuplicatedPseudoHandleNamesTheThreadUntilItEnds) {
  HANDLE self = nullptr;
  std::thread([&] {
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    EXPECT_EQ(WaitForSingleObject(self, 0), WAIT_TIMEOUT);
    DWORD code = 0;
    GetExitCodeThread(GetCurrentThread(), &code);
    EXPECT_EQ(code, STILL_ACTIVE);
  }).join();
  EXPECT_EQ(WaitForSingleObject(self, kBound), WAIT_OBJECT_0);
  CloseHandle(self);

  HANDLE process = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &process, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  EXPECT_EQ(GetProcessId(process), GetCurrentProcessId());
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_TIMEOUT);
  HANDLE moved = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), process, process, &moved, 0, TRUE, DUPLICATE_CLOSE_SOURCE));
  EXPECT_FALSE(CloseHandle(process)) << "the source was closed";
  EXPECT_TRUE(CloseHandle(moved));
}

TEST_F(Thread, TlsSlotsArePerThreadAndForgetFreedValues) {
  const DWORD index = TlsAlloc();
  ASSERT_NE(index, TLS_OUT_OF_INDEXES);
  SetLastError(99);
  EXPECT_EQ(TlsGetValue(index), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  int mine = 1;
  int theirs = 2;
  EXPECT_TRUE(TlsSetValue(index, &mine));
  std::thread([&] {
    EXPECT_EQ(TlsGetValue(index), nullptr);
    TlsSetValue(index, &theirs);
    EXPECT_EQ(TlsGetValue(index), &theirs);
  }).join();
  EXPECT_EQ(TlsGetValue(index), &mine);
  EXPECT_TRUE(TlsFree(index));
  EXPECT_FALSE(TlsSetValue(index, &mine));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(TlsFree(index));

  const DWORD reused = TlsAlloc();
  EXPECT_EQ(reused, index);
  EXPECT_EQ(TlsGetValue(reused), nullptr) << "a value stored under the freed index is gone";
  TlsFree(reused);
  EXPECT_EQ(TlsGetValue(5000), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
