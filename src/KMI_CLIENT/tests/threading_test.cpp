// The threading layer on the machine's test clock, a thousand times faster: deadlines fire in their order on
// the worker's thread, items reach started workers only, and the library's locks.

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

#include "base/threads.h"
#include "base/winplat.h"
#include "context_lock.h"
#include "jiv_mt_semaphore.h"
#include "kmi_timer_worker.h"
#include "testing/machine_root_fixture.h"
#include "testing/peer_process.h"

namespace {

// Keeps what expired, when (virtual milliseconds) and on which thread, and takes each deadline off the list
// as the keep-alive owner moves it on.
class RecordingOwner : public KmiTimerOwner {
 public:
  struct Expiry {
    std::int32_t id;
    std::int64_t at_ms;
    DWORD thread;
  };

  void Expired(std::int32_t id) override {
    worker->Withdraw(id);
    const std::lock_guard lock(mutex_);
    expired_.push_back({id, winplat::clock::wall_ms(), GetCurrentThreadId()});
    changed_.notify_all();
  }
  // What expired once `count` have, or after a real bound.
  std::vector<Expiry> wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(20), [&] { return expired_.size() >= count; });
    return expired_;
  }

  KmiTimerWorker* worker = nullptr;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Expiry> expired_;
};

// The deadlines lie a real second past the arming, so that a test thread held up while it arms (a loaded
// machine) cannot see one fire before its later calls have armed or withdrawn the others.
constexpr std::int64_t kArmingMarginMs = 1'000'000;  // virtual milliseconds: one real second at the scale below

KmiTime seconds_ahead(std::int64_t start_ms, std::int64_t seconds) {
  const std::int64_t at = start_ms + seconds * 1000;
  return {at / 1000, static_cast<std::int32_t>(at % 1000) * 1000};
}

class Threading : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override { winplat::clock::set_scale(1000); }
};

TEST_F(Threading, DeadlinesFireInTheirOrderOnTheWorkersThread) {
  struct Case {
    const char* name;
    std::function<void(KmiTimerWorker&, std::int64_t start)> arm;
    std::vector<std::int32_t> expected_ids;
    std::vector<std::int64_t> expected_seconds;
  };
  const Case cases[] = {
      {"armed 30, 10 and 20 seconds ahead",
       [](KmiTimerWorker& worker, std::int64_t start) {
         worker.Arm(1, seconds_ahead(start, 30), 0);
         worker.Arm(2, seconds_ahead(start, 10), 0);
         worker.Arm(3, seconds_ahead(start, 20), 0);
       },
       {2, 3, 1},
       {10, 20, 30}},
      {"the first withdrawn, then another",
       [](KmiTimerWorker& worker, std::int64_t start) {
         worker.Arm(1, seconds_ahead(start, 10), 0);
         worker.Arm(2, seconds_ahead(start, 20), 0);
         worker.Arm(3, seconds_ahead(start, 30), 0);
         worker.Withdraw(1);
         worker.Withdraw(3);
         worker.Withdraw(99);
       },
       {2},
       {20}},
      {"a listed id armed again moves",
       [](KmiTimerWorker& worker, std::int64_t start) {
         worker.Arm(1, seconds_ahead(start, 10), 0);
         worker.Arm(2, seconds_ahead(start, 20), 0);
         worker.Arm(1, seconds_ahead(start, 30), 0);
       },
       {2, 1},
       {20, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingOwner owner;
    KmiTimerWorker worker(owner);
    owner.worker = &worker;
    const std::int64_t start = winplat::clock::wall_ms() + kArmingMarginMs;
    c.arm(worker, start);
    const auto expired = owner.wait_for(c.expected_ids.size());
    // Nothing more comes after the last deadline.
    winplat::clock::sleep_ms(40000);
    const auto settled = owner.wait_for(c.expected_ids.size());
    ASSERT_EQ(settled.size(), c.expected_ids.size());
    for (std::size_t i = 0; i < settled.size(); ++i) {
      EXPECT_EQ(settled[i].id, c.expected_ids[i]);
      EXPECT_GE(settled[i].at_ms, start + c.expected_seconds[i] * 1000);
      EXPECT_NE(settled[i].thread, GetCurrentThreadId());
      EXPECT_EQ(settled[i].thread, settled[0].thread) << "all on the worker's thread";
    }
  }
}

TEST_F(Threading, DestroyingATimerWorkerWithDeadlinesArmedEndsItsThread) {
  RecordingOwner owner;
  {
    KmiTimerWorker worker(owner);
    owner.worker = &worker;
    const std::int64_t start = winplat::clock::wall_ms();
    worker.Arm(1, seconds_ahead(start, 3600), 0);
    worker.Arm(2, seconds_ahead(start, 7200), 60000);
  }
  EXPECT_TRUE(owner.wait_for(0).empty());
}

class CountingWorker : public KmiWorkerThread {
 public:
  ~CountingWorker() override { Stop(); }
  std::vector<std::vector<std::uint8_t>> wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(20), [&] { return items_.size() >= count; });
    return items_;
  }

 protected:
  void HandleItem(const KmiWorkItem& item) override {
    const std::lock_guard lock(mutex_);
    items_.emplace_back(item.payload, item.payload + item.size);
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::vector<std::uint8_t>> items_;
};

TEST_F(Threading, ItemsReachStartedWorkersOnlyAndAreCut) {
  std::vector<std::uint8_t> data(5000);
  std::iota(data.begin(), data.end(), std::uint8_t{0});
  CountingWorker worker;
  EXPECT_EQ(worker.Post(1, 4, data.data()), 1) << "never started: dropped";
  worker.Start();
  EXPECT_EQ(worker.Post(1, 4, data.data()), 0);
  EXPECT_EQ(worker.Post(1, 5000, data.data()), 0);
  EXPECT_EQ(worker.Post(1, 0, nullptr), 0);
  const auto items = worker.wait_for(3);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], std::vector<std::uint8_t>(data.begin(), data.begin() + 4));
  EXPECT_EQ(items[1], std::vector<std::uint8_t>(data.begin(), data.begin() + 4112));
  EXPECT_TRUE(items[2].empty());
}

// Answers every first-round item with a second-round one posted to itself from HandleItem, and notes the
// thread each item is handled on.
class EchoingWorker : public KmiWorkerThread {
 public:
  struct Handled {
    std::int32_t kind;
    std::int32_t poster;
    std::int32_t sequence;
    DWORD thread;
  };
  static constexpr std::int32_t kFirstRound = 1;
  static constexpr std::int32_t kEcho = 2;

  ~EchoingWorker() override { Stop(); }
  std::vector<Handled> wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(20), [&] { return handled_.size() >= count; });
    return handled_;
  }

 protected:
  void HandleItem(const KmiWorkItem& item) override {
    std::int32_t ids[2];
    std::memcpy(ids, item.payload, sizeof ids);
    if (item.kind == kFirstRound) EXPECT_EQ(Post(kEcho, sizeof ids, ids), 0);
    const std::lock_guard lock(mutex_);
    handled_.push_back({item.kind, ids[0], ids[1], GetCurrentThreadId()});
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Handled> handled_;
};

TEST_F(Threading, ItemsFromManyPostersAreHandledInOrderOnTheWorkersThread) {
  constexpr std::int32_t kPosters = 4;
  constexpr std::int32_t kItemsEach = 200;
  EchoingWorker worker;
  worker.Start();
  ASSERT_NE(worker.thread_id(), 0u);
  std::vector<std::thread> posters;
  for (std::int32_t poster = 0; poster < kPosters; ++poster) {
    posters.emplace_back([&worker, poster] {
      for (std::int32_t sequence = 0; sequence < kItemsEach; ++sequence) {
        const std::int32_t ids[2] = {poster, sequence};
        EXPECT_EQ(worker.Post(EchoingWorker::kFirstRound, sizeof ids, ids), 0);
      }
    });
  }
  for (std::thread& poster : posters) poster.join();
  const auto handled = worker.wait_for(2 * kPosters * kItemsEach);
  ASSERT_EQ(handled.size(), static_cast<std::size_t>(2 * kPosters * kItemsEach)) << "a worker posting to itself";
  // Each poster's items, and the worker's own echoes of them, come in the order they were posted.
  std::vector<std::int32_t> next_first(kPosters, 0);
  std::vector<std::int32_t> next_echo(kPosters, 0);
  for (const auto& item : handled) {
    EXPECT_EQ(item.thread, worker.thread_id());
    auto& next = item.kind == EchoingWorker::kFirstRound ? next_first : next_echo;
    EXPECT_EQ(item.sequence, next[item.poster]++) << "poster " << item.poster << ", kind " << item.kind;
    if (item.kind == EchoingWorker::kEcho) EXPECT_LT(item.sequence, next_first[item.poster]) << "echo first";
  }
}

TEST_F(Threading, LocksBelongToTheirProcessAndTheirTryWaitsEndAtOnce) {
  std::unique_ptr<jiv_mt::NamedSemaphore> taken(jiv_mt::CreateLockSemaphore(0));
  std::unique_ptr<jiv_mt::NamedSemaphore> other(jiv_mt::CreateLockSemaphore(1));
  ASSERT_TRUE(taken && other);
  EXPECT_FALSE(jiv_mt::WaitLock(taken->handle(), true));
  // One lock held leaves another free.
  EXPECT_TRUE(jiv_mt::WaitLock(other->handle(), true));
  EXPECT_EQ(other->Wait(0), 256) << "timed out";
  EXPECT_TRUE(jiv_mt::ReleaseLock(other->handle()));
  EXPECT_EQ(other->Wait(0), 0);
  EXPECT_EQ(other->Release(1, nullptr), 0);
  // A release past the maximum still counts as done.
  for (int i = 0; i < 150; ++i) jiv_mt::ReleaseLock(other->handle());
  EXPECT_TRUE(jiv_mt::ReleaseLock(other->handle()));

  jiv_mt::SecurityAttributes attributes;
  EXPECT_THROW(jiv_mt::NamedSemaphore(1, 5, "", attributes), jiv_mt::SynchroException);
}

TEST_F(Threading, ASecondProcessDoesNotWaitOnThisOnesContextLock) {
  // Held here, the factory's lock leaves the second process's own free; a semaphore shared by name (which
  // blocks every process for good once its holder dies) is seen held there.
  struct Case {
    const char* how;
    int peer_exit;  // 0 the lock was free, 1 held
  };
  for (const Case& c : {Case{"factory", 0}, Case{"named", 1}}) {
    SCOPED_TRACE(c.how);
    const auto held = kmi_test::make_context_lock(c.how);
    ASSERT_TRUE(held);
    ASSERT_TRUE(jiv_mt::WaitLock(held->handle(), true));
    const pid_t peer = winplat::testing::start_program(winplat::testing::test_bin_dir() / "kmi_lock_peer", {c.how});
    ASSERT_GT(peer, 0);
    EXPECT_EQ(winplat::testing::finish_peer(peer), c.peer_exit);
  }
}

}  // namespace
