// The threading layer's semaphore objects over the platform's kernel objects: the try-lock against a second
// process that shares the name, handle duplication and its failure, the name kept, whether a name existed
// already, what the security attributes give an object, and a closed handle beside others that keep the name.

#include <gtest/gtest.h>

#include <memory>

#include "base/handle_seams.h"
#include "base/handles.h"
#include "base/memory.h"
#include "base/sddl.h"
#include "base/sync.h"
#include "base/winplat.h"
#include "context_lock.h"
#include "jiv_mt_semaphore.h"
#include "testing/machine_root_fixture.h"
#include "testing/peer_process.h"

namespace {

class SemaphoreObjects : public winplat::testing::MachineRootTest {};

// The semaphore's count, read by taking every unit without waiting and giving them all back.
LONG semaphore_count(jiv_mt::NamedObject& semaphore) {
  LONG count = 0;
  while (semaphore.Wait(0) == 0) ++count;
  if (count > 0) semaphore.Release(count, nullptr);
  return count;
}

// Whether a handle of some process holds a semaphore of this name.
bool name_taken(const char* name) {
  jiv_mt::SecurityAttributes attributes;
  bool existed = false;
  const jiv_mt::NamedSemaphore probe(150, 1, name, attributes, &existed);
  return existed;
}

bool inheritable(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) && (flags & HANDLE_FLAG_INHERIT) != 0;
}

// The lock peer holding the context's named lock until told to give it back.
class HoldingPeer {
 public:
  HoldingPeer()
      : holds_(CreateEventW(nullptr, TRUE, FALSE, kmi_test::kPeerHoldsEvent)),
        release_(CreateEventW(nullptr, TRUE, FALSE, kmi_test::kPeerReleaseEvent)),
        pid_(winplat::testing::start_program(winplat::testing::test_bin_dir() / "kmi_lock_peer", {"hold"})) {}
  ~HoldingPeer() {
    if (pid_ > 0) Finish();
    CloseHandle(holds_);
    CloseHandle(release_);
  }
  HoldingPeer(const HoldingPeer&) = delete;
  HoldingPeer& operator=(const HoldingPeer&) = delete;

  // Whether the peer said it holds the lock, within a real bound.
  bool Holds() const { return pid_ > 0 && WaitForSingleObject(holds_, kmi_test::kPeerHoldBoundMs) == WAIT_OBJECT_0; }
  // Tells the peer to give the lock back and answers its exit code (0 when it held and gave back).
  int Finish() {
    SetEvent(release_);
    const int code = winplat::testing::finish_peer(pid_);
    pid_ = -1;
    return code;
  }

 private:
  HANDLE holds_;
  HANDLE release_;
  pid_t pid_;
};

TEST_F(SemaphoreObjects, TryLockAnswersWhetherTheSemaphoreWasFreeAndLeavesItsCount) {
  struct Case {
    const char* name;
    bool held_by_second_process;
    bool free;
    LONG count_after;
  };
  const Case cases[] = {
      {"free", false, true, 1},
      {"held by a second process sharing the name", true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lock = kmi_test::make_context_lock("named");
    ASSERT_TRUE(lock);
    std::unique_ptr<HoldingPeer> peer;
    if (c.held_by_second_process) {
      peer = std::make_unique<HoldingPeer>();
      ASSERT_TRUE(peer->Holds()) << "the peer ended with " << peer->Finish();
    }
    EXPECT_EQ(lock->TryLock(), c.free);
    EXPECT_EQ(semaphore_count(*lock), c.count_after);
    if (peer) {
      EXPECT_EQ(peer->Finish(), 0);
      EXPECT_TRUE(lock->TryLock()) << "given back by the peer";
      EXPECT_EQ(semaphore_count(*lock), 1);
    }
  }
}

TEST_F(SemaphoreObjects, ClosingOneHandleLeavesASharedNameAliveWhileAnotherHoldsIt) {
  jiv_mt::SecurityAttributes attributes;
  const auto lock = kmi_test::make_context_lock("named");
  ASSERT_TRUE(lock);
  {
    HoldingPeer peer;
    ASSERT_TRUE(peer.Holds()) << "the peer ended with " << peer.Finish();
    jiv_mt::CloseLock(lock->TakeHandle());
    EXPECT_EQ(lock->handle(), nullptr);
    // The peer's handle keeps the semaphore, with the unit it holds, under its name.
    bool existed = false;
    jiv_mt::NamedSemaphore again(150, 1, kmi_test::kContextLockName, attributes, &existed);
    EXPECT_TRUE(existed);
    EXPECT_EQ(semaphore_count(again), 0);
    EXPECT_EQ(peer.Finish(), 0);
    EXPECT_EQ(semaphore_count(again), 1);
  }
  // Once the others let go, the closed handle held it no more.
  EXPECT_FALSE(name_taken(kmi_test::kContextLockName));

  // Within one process likewise: a second handle keeps the name when the first is closed.
  {
    auto first = std::make_unique<jiv_mt::NamedSemaphore>(150, 1, "SEM32/HURRY/10042", attributes);
    jiv_mt::NamedSemaphore second(150, 1, "SEM32/HURRY/10042", attributes);
    ASSERT_EQ(second.Wait(0), 0);
    jiv_mt::CloseLock(first->TakeHandle());
    first.reset();
    bool existed = false;
    jiv_mt::NamedSemaphore third(150, 1, "SEM32/HURRY/10042", attributes, &existed);
    EXPECT_TRUE(existed);
    EXPECT_EQ(semaphore_count(third), 0) << "the unit the second handle took";
  }
  EXPECT_FALSE(name_taken("SEM32/HURRY/10042"));
}

TEST_F(SemaphoreObjects, DuplicateKeepsANewHandleInheritableAsAskedAndClosesTheSourceWhenAsked) {
  struct Case {
    const char* name;
    bool inherit;
    bool close_source;
  };
  const Case cases[] = {
      {"not inheritable, source kept", false, false},
      {"inheritable, source kept", true, false},
      {"not inheritable, source closed", false, true},
      {"inheritable, source closed", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<jiv_mt::NamedSemaphore> lock(jiv_mt::CreateLockSemaphore(1));
    ASSERT_TRUE(lock);
    const HANDLE source = lock->handle();
    jiv_mt::SecurityAttributes attributes(c.inherit);
    lock->Duplicate(attributes, c.close_source);
    const HANDLE duplicate = lock->handle();
    ASSERT_NE(duplicate, nullptr);
    EXPECT_NE(duplicate, source);
    EXPECT_EQ(inheritable(duplicate), c.inherit);
    DWORD flags = 0;
    EXPECT_EQ(GetHandleInformation(source, &flags) != FALSE, !c.close_source) << "the source is open";
    if (!c.close_source) {
      EXPECT_TRUE(CompareObjectHandles(source, duplicate));
      CloseHandle(source);
    }
    // The new handle is the one semaphore, its unit free.
    EXPECT_EQ(lock->Wait(0), 0);
    EXPECT_EQ(lock->Wait(0), 256);
    EXPECT_FALSE(lock->TryLock());
    EXPECT_EQ(lock->Release(1, nullptr), 0);
    EXPECT_TRUE(lock->TryLock());
  }
}

TEST_F(SemaphoreObjects, AFailedDuplicateKeepsNoHandleAndLeavesASourceToStayOpenAlone) {
  enum class Source { none, closed_behind_its_back, open_but_not_duplicated };
  struct Case {
    const char* name;
    Source source;
    bool close_source;
  };
  const Case cases[] = {
      {"no handle", Source::none, false},
      {"a handle closed behind its back", Source::closed_behind_its_back, false},
      {"an open handle the system makes no duplicate of", Source::open_but_not_duplicated, false},
      {"the same, to be closed: the system closes it all the same", Source::open_but_not_duplicated, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<jiv_mt::NamedSemaphore> lock(jiv_mt::CreateLockSemaphore(1));
    ASSERT_TRUE(lock);
    const HANDLE source = lock->handle();
    if (c.source == Source::none) jiv_mt::CloseLock(lock->TakeHandle());
    if (c.source == Source::closed_behind_its_back) CloseHandle(source);
    jiv_mt::SecurityAttributes attributes;
    winplat::seams::refuse_handle_duplicates(c.source == Source::open_but_not_duplicated);
    lock->Duplicate(attributes, c.close_source);
    winplat::seams::refuse_handle_duplicates(false);
    EXPECT_EQ(lock->handle(), nullptr);
    EXPECT_EQ(lock->Wait(0), -1);
    if (c.source == Source::open_but_not_duplicated) {
      // Whoever else holds a source that was to stay open still has the semaphore, its unit free.
      EXPECT_EQ(WaitForSingleObject(source, 0), c.close_source ? WAIT_FAILED : WAIT_OBJECT_0) << "the source";
      if (!c.close_source) CloseHandle(source);
    }
  }
}

TEST_F(SemaphoreObjects, ANameIsKeptAndAlreadyExistedTellsTheFirstCreationFromLaterOnes) {
  struct Case {
    const char* name;
    const char* expected_name;  // null: no name
    bool existed_second;
  };
  const Case cases[] = {
      {"SEM32/HURRY/10078", "SEM32/HURRY/10078", true},
      {"", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    jiv_mt::SecurityAttributes attributes;
    bool existed = true;
    jiv_mt::NamedSemaphore first(150, 1, c.name, attributes, &existed);
    EXPECT_FALSE(existed);
    jiv_mt::NamedSemaphore second(150, 1, c.name, attributes, &existed);
    EXPECT_EQ(existed, c.existed_second);
    EXPECT_STREQ(first.Name(), c.expected_name);
    // A name shared is one semaphore; unnamed ones are each their own.
    ASSERT_EQ(first.Wait(0), 0);
    EXPECT_EQ(semaphore_count(second), c.existed_second ? 0 : 1);
  }
  std::unique_ptr<jiv_mt::NamedSemaphore> numbered(jiv_mt::CreateNumberedSemaphore(10072, 1));
  std::unique_ptr<jiv_mt::NamedSemaphore> own(jiv_mt::CreateLockSemaphore(1));
  ASSERT_TRUE(numbered && own);
  EXPECT_STREQ(numbered->Name(), "SEM32/HURRY/10072");
  EXPECT_EQ(own->Name(), nullptr);
}

TEST_F(SemaphoreObjects, SecurityAttributesGiveTheInheritFlagAndTheDescriptorHeld) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(
      ConvertStringSecurityDescriptorToSecurityDescriptorW(u"D:P(A;;GA;;;OW)", SDDL_REVISION_1, &descriptor, nullptr));
  struct Case {
    const char* name;
    bool inherit;
    PSECURITY_DESCRIPTOR descriptor;
  };
  const Case cases[] = {
      {"the library's: default descriptor, not inherited", false, nullptr},
      {"inherited", true, nullptr},
      {"with a descriptor", false, descriptor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    jiv_mt::SecurityAttributes attributes(c.inherit, c.descriptor);
    const SECURITY_ATTRIBUTES* made = attributes.get();
    EXPECT_EQ(made->nLength, sizeof(SECURITY_ATTRIBUTES));
    EXPECT_EQ(made->lpSecurityDescriptor, c.descriptor);
    EXPECT_EQ(made->bInheritHandle != FALSE, c.inherit);
    EXPECT_EQ(attributes.inherit(), c.inherit);
    jiv_mt::NamedSemaphore semaphore(150, 1, "", attributes);
    EXPECT_EQ(inheritable(semaphore.handle()), c.inherit);
  }
  LocalFree(descriptor);

  // The factory's locks are never inherited by child processes.
  std::unique_ptr<jiv_mt::NamedSemaphore> numbered(jiv_mt::CreateNumberedSemaphore(10078, 1));
  std::unique_ptr<jiv_mt::NamedSemaphore> own(jiv_mt::CreateLockSemaphore(1));
  ASSERT_TRUE(numbered && own);
  EXPECT_FALSE(inheritable(numbered->handle()));
  EXPECT_FALSE(inheritable(own->handle()));
}

}  // namespace
