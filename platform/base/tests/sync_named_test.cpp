// Names of kernel objects: create-or-open, kinds, namespaces, case, machine roots.

#include <gtest/gtest.h>

#include <vector>

#include "base/mapping.h"
#include "base/process.h"
#include "base/sync.h"
#include "base/winplat.h"
#include "testing/machine_root_fixture.h"

namespace {

class SyncNamed : public winplat::testing::MachineRootTest {};

DWORD last_error() { return GetLastError(); }

TEST_F(SyncNamed, CreatingAnExistingNameOpensItAndIgnoresTheInitialArguments) {
  HANDLE first = CreateMutexW(nullptr, FALSE, u"Global/FYK_single");
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_SUCCESS));
  SetLastError(1234);
  HANDLE second = CreateMutexW(nullptr, TRUE, u"Global/FYK_single");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(ReleaseMutex(second)) << "the second create must not have taken ownership";
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_NOT_OWNER));

  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, u"Local\\Action_Done");
  HANDLE again = CreateEventA(nullptr, FALSE, TRUE, "Local\\Action_Done");
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_TIMEOUT) << "initial state ignored";
  SetEvent(again);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0) << "still the manual-reset event";
  for (HANDLE h : {first, second, event, again}) CloseHandle(h);
}

TEST_F(SyncNamed, ANameOfAnotherKindAnswersInvalidHandle) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, u"shared-name");
  EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, u"shared-name"), nullptr);
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(CreateSemaphoreW(nullptr, 0, 1, u"shared-name"), nullptr);
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, u"shared-name"), nullptr);
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(OpenWaitableTimerW(TIMER_ALL_ACCESS, FALSE, u"shared-name"), nullptr);
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(SetEvent(mutex));
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(mutex);
}

TEST_F(SyncNamed, OpenOfAMissingNameAnswersFileNotFound) {
  EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, u"Local\\Fyk_Connection_interruption"), nullptr);
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, u"Mutexjivfy"), nullptr);
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(OpenSemaphoreW(SEMAPHORE_ALL_ACCESS, FALSE, u"SEM32/HURRY/7"), nullptr);
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_WRITE, FALSE, u"Local\\{guid}"), nullptr);
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, nullptr), nullptr);
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(SyncNamed, NamesAreCaseSensitiveAndNamespacesAreDistinct) {
  const char16_t* names[] = {u"Sarvel", u"sarvel", u"Local\\Sarvel", u"Global\\Sarvel"};
  std::vector<HANDLE> handles;
  for (const char16_t* name : names) {
    handles.push_back(CreateEventW(nullptr, TRUE, FALSE, name));
    EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_SUCCESS)) << winplat::to_utf8(name);
  }
  SetEvent(handles[0]);
  for (std::size_t i = 1; i < handles.size(); ++i) EXPECT_EQ(WaitForSingleObject(handles[i], 0), WAIT_TIMEOUT);
  for (HANDLE h : handles) CloseHandle(h);
}

TEST_F(SyncNamed, ANameLivesWhileAHandleIsOpen) {
  HANDLE first = CreateEventW(nullptr, TRUE, TRUE, u"lifetime");
  HANDLE opened = OpenEventW(SYNCHRONIZE, FALSE, u"lifetime");
  CloseHandle(first);
  EXPECT_EQ(WaitForSingleObject(opened, 0), WAIT_OBJECT_0);
  CloseHandle(opened);
  HANDLE fresh = CreateEventW(nullptr, TRUE, FALSE, u"lifetime");
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(WaitForSingleObject(fresh, 0), WAIT_TIMEOUT);
  CloseHandle(fresh);

  const std::u16string too_long(MAX_PATH + 1, u'x');
  EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, too_long.c_str()), nullptr);
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
}

TEST_F(SyncNamed, HandlesCompareEqualOnlyForTheSameObject) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, u"Local\\compared");
  HANDLE opened = OpenEventW(EVENT_ALL_ACCESS, FALSE, u"Local\\compared");
  HANDLE anonymous = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, u"Local\\block");
  HANDLE mapping_opened = OpenFileMappingW(FILE_MAP_READ, FALSE, u"Local\\block");
  HANDLE duplicate = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &duplicate, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  struct Case {
    HANDLE first;
    HANDLE second;
    BOOL same;
  } cases[] = {
      {event, event, TRUE},      {event, opened, TRUE},           {event, duplicate, TRUE},
      {event, anonymous, FALSE}, {mapping, mapping_opened, TRUE}, {event, mapping, FALSE},
      {event, nullptr, FALSE},   {nullptr, nullptr, FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareObjectHandles(c.first, c.second), c.same) << c.first << " " << c.second;

  // A closed handle value, even once given to another object, no longer names the block.
  CloseHandle(mapping);
  HANDLE reused = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_FALSE(CompareObjectHandles(mapping_opened, mapping));
  for (HANDLE h : {event, opened, anonymous, mapping_opened, duplicate, reused}) CloseHandle(h);
}

TEST_F(SyncNamed, TwoMachineRootsNeverShareNames) {
  HANDLE here = CreateMutexW(nullptr, FALSE, u"Mutexjivfy");
  ASSERT_NE(here, nullptr);
  {
    winplat::testing::FreshMachineRoot other;
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"Mutexjivfy"), nullptr);
    EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    HANDLE there = CreateMutexW(nullptr, TRUE, u"Mutexjivfy");
    EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE both[2] = {here, there};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_FAILED);  // two roots never meet in a wait
    EXPECT_TRUE(ReleaseMutex(there));
    CloseHandle(there);
  }
  HANDLE again = CreateMutexW(nullptr, FALSE, u"Mutexjivfy");
  EXPECT_EQ(last_error(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(again);
  CloseHandle(here);
}

}  // namespace
