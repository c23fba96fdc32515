// Kernel objects shared with a second process: a mapping and a mutex used in turn, a mutex abandoned by a
// process that dies holding it, events and semaphores set from one process and waited for in another.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "base/mapping.h"
#include "process_test_support.h"

namespace fs = std::filesystem;
using namespace kernel_tests;

namespace {

class SyncCrossProcess : public winplat::testing::MachineRootTest {};

// The last holds go a moment after the waits they release return (the parent's collector drops its own).
bool becomes_empty(const fs::path& folder) {
  for (DWORD waited = 0; waited < kBound; waited += 10) {
    if (fs::is_empty(folder)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(SyncCrossProcess, MappingAndMutexAreSharedInOwnershipOrder) {
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, u"Local\\share-map");
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE mutex = CreateMutexW(nullptr, TRUE, u"share-mutex");
  HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, u"share-ready");
  auto* bytes = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 4096));
  ASSERT_NE(bytes, nullptr);
  std::strcpy(bytes, "from the parent");

  PROCESS_INFORMATION child = start_peer(u"share Local\\share-map share-mutex share-ready");
  // The child has checked the bytes and now waits for the mutex the parent holds.
  ASSERT_EQ(WaitForSingleObject(ready, kBound), WAIT_OBJECT_0);
  std::strcpy(bytes + 100, "released");
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(finish(child), 0u);

  ASSERT_EQ(WaitForSingleObject(mutex, kBound), WAIT_OBJECT_0);  // the child let go properly
  EXPECT_STREQ(bytes + 200, "from the child");
  ReleaseMutex(mutex);
  UnmapViewOfFile(bytes);
  for (HANDLE h : {mapping, mutex, ready}) CloseHandle(h);
}

TEST_F(SyncCrossProcess, MutexOfADeadProcessIsAbandonedAndItsHoldsReclaimed) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, u"doomed-mutex");
  HANDLE held = CreateEventW(nullptr, FALSE, FALSE, u"doomed-held");
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, u"doomed-map");
  PROCESS_INFORMATION child = start_peer(u"die-holding doomed-mutex doomed-held doomed-map");
  ASSERT_EQ(WaitForSingleObject(held, kBound), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(mutex, kBound), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(finish(child), 1u);  // killed by a signal

  // Once the parent closes its handles nothing of the dead child's holds keeps the objects.
  for (HANDLE h : {mutex, held, mapping}) CloseHandle(h);
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, u"doomed-map"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"doomed-mutex"), nullptr);
}

TEST_F(SyncCrossProcess, AutoResetEventReleasesOneProcessPerSet) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, u"Local\\one-at-a-time");
  PROCESS_INFORMATION first = start_peer(u"wait-event Local\\one-at-a-time");
  PROCESS_INFORMATION second = start_peer(u"wait-event Local\\one-at-a-time");
  HANDLE children[2] = {first.hProcess, second.hProcess};
  SetEvent(event);
  const DWORD ended = WaitForMultipleObjects(2, children, FALSE, kBound);
  ASSERT_LT(ended, WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << "the set was taken by one waiter";
  DWORD code = 0;
  GetExitCodeProcess(children[1 - ended], &code);
  EXPECT_EQ(code, STILL_ACTIVE);
  SetEvent(event);
  EXPECT_EQ(finish(first), 0u);
  EXPECT_EQ(finish(second), 0u);
  CloseHandle(event);
}

TEST_F(SyncCrossProcess, ManualResetEventReleasesEveryProcessAndStaysSet) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, u"Local\\everyone");
  PROCESS_INFORMATION first = start_peer(u"wait-event Local\\everyone");
  PROCESS_INFORMATION second = start_peer(u"wait-event Local\\everyone");
  SetEvent(event);
  EXPECT_EQ(finish(first), 0u);
  EXPECT_EQ(finish(second), 0u);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  CloseHandle(event);
}

TEST_F(SyncCrossProcess, WaitForAProcessOrAnEventTellsWhichCameFirst) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, u"never-set");
  PROCESS_INFORMATION child = start_peer(u"return 0");
  HANDLE both[2] = {event, child.hProcess};
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, kBound), WAIT_OBJECT_0 + 1);
  SetEvent(event);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, kBound), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, kBound), WAIT_OBJECT_0);
  EXPECT_EQ(finish(child), 0u);
  CloseHandle(event);
}

// A process that nobody here started is taken to have ended only when the system says so: while this process
// can open no file, and so cannot read what the system says of it, it still runs for its waiters, and it is
// not killed either, since what has its id then cannot be told.
TEST_F(SyncCrossProcess, AProcessThatCannotBeLookedAtForWantOfFileHandlesStillRuns) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, u"Local\\waiter-go");
  PROCESS_INFORMATION starter = start_peer(u"start-orphan 0 wait-event Local\\waiter-go");
  const DWORD waiter_id = finish(starter);
  HANDLE waiter = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, waiter_id);
  ASSERT_NE(waiter, nullptr) << "process " << waiter_id << ": " << GetLastError();
  // The same calls once before, so that nothing of theirs but the look at the process needs a file then.
  ASSERT_EQ(WaitForSingleObject(waiter, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(waiter, &code));

  rlimit limits{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limits), 0);
  rlimit exhausted = limits;
  exhausted.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &exhausted), 0);
  const DWORD waited = WaitForSingleObject(waiter, 0);
  const BOOL read = GetExitCodeProcess(waiter, &code);
  const BOOL terminated = TerminateProcess(waiter, 5);
  const DWORD terminate_error = GetLastError();
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limits), 0);
  EXPECT_EQ(waited, static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(read);
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_FALSE(terminated);
  EXPECT_EQ(terminate_error, static_cast<DWORD>(ERROR_TOO_MANY_OPEN_FILES));
  EXPECT_EQ(WaitForSingleObject(waiter, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "nor did it end on the failed look";

  SetEvent(event);
  EXPECT_EQ(WaitForSingleObject(waiter, kBound), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeProcess(waiter, &code));
  EXPECT_EQ(code, 0u) << "its own end, not the refused termination's";
  CloseHandle(waiter);
  CloseHandle(event);
}

// A process runs while any of its threads does: one whose first thread has ended (ExitThread) while a second
// runs on has not ended for those who wait for it. The mutex its first thread owned is abandoned at that
// thread's end; the one its second thread owns is not, until the process is terminated.
TEST_F(SyncCrossProcess, AProcessRunsWhileAnyOfItsThreadsDoes) {
  HANDLE first_mutex = CreateMutexW(nullptr, FALSE, u"Local\\first-thread-mutex");
  HANDLE second_mutex = CreateMutexW(nullptr, FALSE, u"Local\\second-thread-mutex");
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, u"Local\\outliving-ready");
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, u"Local\\outliving-go");
  PROCESS_INFORMATION starter = start_peer(
      u"start-orphan 0 first-thread-ends Local\\first-thread-mutex Local\\second-thread-mutex "
      u"Local\\outliving-ready Local\\outliving-go");
  const DWORD id = finish(starter);
  ASSERT_EQ(WaitForSingleObject(ready, kBound), WAIT_OBJECT_0);
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, id);
  ASSERT_NE(process, nullptr) << "process " << id << ": " << GetLastError();

  EXPECT_EQ(WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(first_mutex, 0), static_cast<DWORD>(WAIT_ABANDONED));
  ReleaseMutex(first_mutex);
  EXPECT_EQ(WaitForSingleObject(second_mutex, 0), static_cast<DWORD>(WAIT_TIMEOUT));

  EXPECT_TRUE(TerminateProcess(process, 9)) << GetLastError();
  EXPECT_EQ(WaitForSingleObject(process, kBound), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  EXPECT_EQ(code, 9u);
  EXPECT_EQ(WaitForSingleObject(second_mutex, kBound), static_cast<DWORD>(WAIT_ABANDONED));
  ReleaseMutex(second_mutex);
  SetEvent(go);  // ends it should it have outlived the termination
  for (HANDLE h : {process, first_mutex, second_mutex, ready, go}) CloseHandle(h);
}

TEST_F(SyncCrossProcess, SemaphoreCountIsSharedAndBoundedAcrossProcesses) {
  HANDLE semaphore = CreateSemaphoreW(nullptr, 0, 2, u"SEM32/HURRY/1");
  PROCESS_INFORMATION child = start_peer(u"release-semaphore SEM32/HURRY/1 2");
  EXPECT_EQ(finish(child), 0u);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  child = start_peer(u"release-semaphore SEM32/HURRY/1 2");
  EXPECT_EQ(finish(child), 93u) << "one count left: two more are too many";
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
  CloseHandle(semaphore);
}

TEST_F(SyncCrossProcess, NoObjectFilesAreLeftOnceEveryHandleIsClosed) {
  const fs::path objects = winplat::state_folder("objects");
  {
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8192, u"Local\\left");
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, u"Local\\left-event");
    PROCESS_INFORMATION child = start_peer(u"wait-event Local\\left-event");
    EXPECT_FALSE(fs::is_empty(objects));
    SetEvent(event);
    EXPECT_EQ(finish(child), 0u);
    CloseHandle(event);
    CloseHandle(mapping);
  }
  EXPECT_TRUE(becomes_empty(objects));
}

}  // namespace
