// Events, mutexes, semaphores and the waits on them within one process.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/named_object_region.h"
#include "base/process.h"
#include "base/sync.h"
#include "base/threads.h"
#include "test_waits.h"
#include "testing/machine_root_fixture.h"

namespace {

using kernel_tests::kBound;

class SyncObjects : public winplat::testing::MachineRootTest {};

// Waits in a thread of its own, which ends at once.
DWORD wait_in_thread(HANDLE handle, DWORD milliseconds) {
  DWORD result = WAIT_FAILED;
  std::thread([&] { result = WaitForSingleObject(handle, milliseconds); }).join();
  return result;
}

TEST_F(SyncObjects, AutoResetEventReleasesOneWaitAndManualResetStaysSet) {
  HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(SetEvent(manual));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ResetEvent(manual));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

  // A waiter asleep in another thread wakes when the event is set.
  std::atomic<DWORD> result{WAIT_FAILED};
  std::thread waiter([&] { result = WaitForSingleObject(automatic, kBound); });
  SetEvent(automatic);
  waiter.join();
  EXPECT_EQ(result.load(), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
  CloseHandle(automatic);
  CloseHandle(manual);
}

TEST_F(SyncObjects, PulseEventReleasesOnlyThoseWaiting) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, u"pulse");
  EXPECT_TRUE(PulseEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // nobody waited: nothing stays behind

  std::atomic<DWORD> result{WAIT_FAILED};
  std::thread waiter([&] { result = WaitForSingleObject(event, kBound); });
  // Pulse once the waiter is inside its wait.
  auto region = winplat::kernel::Region::current();
  for (int i = 0; i < 3000; ++i) {
    bool waiting = false;
    {
      winplat::kernel::Lock lock(*region);
      const auto index = lock.find(u"pulse");
      waiting = index && lock.slot(*index).waiters == 1;
    }
    if (waiting) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(PulseEvent(event));
  waiter.join();
  EXPECT_EQ(result.load(), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST_F(SyncObjects, MutexIsRecursiveAndOwnedByOneThread) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // the owner takes it again
  EXPECT_EQ(wait_in_thread(mutex, 0), WAIT_TIMEOUT);

  BOOL released_elsewhere = TRUE;
  DWORD error = 0;
  std::thread([&] {
    released_elsewhere = ReleaseMutex(mutex);
    error = GetLastError();
  }).join();
  EXPECT_FALSE(released_elsewhere);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_NOT_OWNER));

  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(wait_in_thread(mutex, 0), WAIT_TIMEOUT) << "still taken once";
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  EXPECT_EQ(wait_in_thread(mutex, 0), WAIT_OBJECT_0);
  CloseHandle(mutex);
}

TEST_F(SyncObjects, MutexOfAnEndedThreadIsAbandonedToTheNextWaiter) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  std::thread([&] { EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); }).join();
  EXPECT_EQ(WaitForSingleObject(mutex, kBound), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // abandonment is told once
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

TEST_F(SyncObjects, SemaphoreCountsAndRefusesTooManyPosts) {
  HANDLE semaphore = CreateSemaphoreW(nullptr, 1, 3, nullptr);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 1), WAIT_TIMEOUT);
  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 2, &previous));
  EXPECT_EQ(previous, 0);
  previous = -1;
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 2, &previous));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
  EXPECT_EQ(previous, -1);
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
  EXPECT_EQ(previous, 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 0, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  CloseHandle(semaphore);

  struct Bad {
    LONG initial;
    LONG maximum;
  } bad[] = {{0, 0}, {-1, 2}, {3, 2}};
  for (const auto& b : bad) {
    EXPECT_EQ(CreateSemaphoreW(nullptr, b.initial, b.maximum, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST_F(SyncObjects, WaitForMultipleObjectsAnswersTheLowestReadyIndex) {
  HANDLE events[3] = {CreateEventW(nullptr, TRUE, FALSE, nullptr), CreateEventW(nullptr, TRUE, FALSE, nullptr),
                      CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
  SetEvent(events[2]);
  SetEvent(events[1]);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
  ResetEvent(events[1]);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);  // the auto-reset one was taken

  // A waiter of "any" wakes on the object set later.
  DWORD result = WAIT_FAILED;
  std::thread waiter([&] { result = WaitForMultipleObjects(3, events, FALSE, kBound); });
  SetEvent(events[2]);
  waiter.join();
  EXPECT_EQ(result, WAIT_OBJECT_0 + 2);
  for (HANDLE e : events) CloseHandle(e);
}

TEST_F(SyncObjects, WaitAllTakesEverythingAtOnceOrNothing) {
  HANDLE semaphore = CreateSemaphoreW(nullptr, 1, 1, nullptr);
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  HANDLE all[3] = {semaphore, event, mutex};
  EXPECT_EQ(WaitForMultipleObjects(3, all, TRUE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0) << "a failed wait-all takes nothing";
  ReleaseSemaphore(semaphore, 1, nullptr);

  DWORD result = WAIT_FAILED;
  std::thread waiter([&] { result = WaitForMultipleObjects(3, all, TRUE, kBound); ReleaseMutex(mutex); });
  SetEvent(event);
  waiter.join();
  EXPECT_EQ(result, WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);

  // An abandoned mutex in a wait-all is reported at its index.
  std::thread([&] { WaitForSingleObject(mutex, 0); }).join();
  SetEvent(event);
  ReleaseSemaphore(semaphore, 1, nullptr);
  EXPECT_EQ(WaitForMultipleObjects(3, all, TRUE, kBound), WAIT_ABANDONED_0 + 2);
  ReleaseMutex(mutex);
  for (HANDLE h : all) CloseHandle(h);
}

TEST_F(SyncObjects, WaitsRefuseBadArguments) {
  HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  HANDLE copy = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS));
  HANDLE same[2] = {event, copy};
  EXPECT_EQ(WaitForMultipleObjects(2, same, FALSE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForMultipleObjects(2, same, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  HANDLE many[MAXIMUM_WAIT_OBJECTS + 1];
  for (auto& h : many) h = event;
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, many, FALSE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, many, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WaitForMultipleObjects(0, many, FALSE, 0), WAIT_FAILED);

  HANDLE bogus[2] = {event, reinterpret_cast<HANDLE>(0x7ff0)};
  EXPECT_EQ(WaitForMultipleObjects(2, bogus, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(GetCurrentProcess(), 0), WAIT_TIMEOUT);

  CloseHandle(copy);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);  // the object outlives the duplicate
  CloseHandle(event);
  EXPECT_FALSE(SetEvent(event));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
