// Per-thread message queues: sent messages across threads, posted messages, the quit request.

#include "ui/message_queue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "base/winplat.h"
#include "ui/window_tree.h"

namespace winplat::ui {
namespace {

// A message sent to a window, or work to run on the receiving thread in its place.
struct SentMessage {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  std::shared_ptr<MessageQueue> sender;
  std::function<void()> work;
  LRESULT result = 0;
  bool done = false;
  bool answered = false;  // false when done because the receiving thread ended
};

// One lock for all queues, so a sender can wait for its answer and for messages sent to itself at once.
std::mutex& queues_lock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

class MessageQueue {
 public:
  explicit MessageQueue(std::thread::id owner) : owner_(owner) {}

  std::thread::id owner_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<SentMessage>> sent_;
  std::deque<MSG> posted_;
  std::optional<int> quit_;
  bool closed_ = false;
};

namespace {

// Ends a thread's queue: what waits for an answer gets 0, what was posted is dropped.
void close_queue(const std::shared_ptr<MessageQueue>& queue) {
  {
    std::lock_guard<std::mutex> guard(queues_lock());
    queue->closed_ = true;
    for (const auto& pending : queue->sent_) {
      pending->done = true;
      pending->sender->wake_.notify_all();
    }
    queue->sent_.clear();
    queue->posted_.clear();
  }
  forget_windows_of(*queue);
}

struct QueueHolder {
  std::shared_ptr<MessageQueue> queue;
  ~QueueHolder() {
    if (queue) close_queue(queue);
  }
};

thread_local QueueHolder this_thread_queue;

bool passes(const MSG& message, HWND window, UINT first, UINT last) {
  if (window == reinterpret_cast<HWND>(-1)) {
    if (message.hwnd) return false;
  } else if (window && message.hwnd != window) {
    return false;
  }
  return (first == 0 && last == 0) || (message.message >= first && message.message <= last);
}

}  // namespace

std::shared_ptr<MessageQueue> current_queue() {
  if (!this_thread_queue.queue) this_thread_queue.queue = std::make_shared<MessageQueue>(std::this_thread::get_id());
  return this_thread_queue.queue;
}

bool owned_by_current_thread(const MessageQueue& queue) { return queue.owner_ == std::this_thread::get_id(); }

bool serve_sent_messages() {
  const auto queue = current_queue();
  bool served = false;
  for (;;) {
    std::shared_ptr<SentMessage> next;
    {
      std::lock_guard<std::mutex> guard(queues_lock());
      if (queue->sent_.empty()) return served;
      next = std::move(queue->sent_.front());
      queue->sent_.pop_front();
    }
    LRESULT result = 0;
    if (next->work) {
      next->work();
    } else if (const auto window = find_window(next->window); window && window->proc) {
      result = window->proc(next->window, next->message, next->wparam, next->lparam);
    }
    {
      std::lock_guard<std::mutex> guard(queues_lock());
      next->result = result;
      next->answered = true;
      next->done = true;
      next->sender->wake_.notify_all();
    }
    served = true;
  }
}

namespace {

// Queues a sent message on the target thread and waits for its answer, serving meanwhile what others send here.
bool wait_for_answer(MessageQueue& target, const std::shared_ptr<SentMessage>& pending,
                     std::optional<std::int64_t> real_wait_ms, LRESULT& result) {
  const auto self = pending->sender;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(real_wait_ms.value_or(0));
  std::unique_lock<std::mutex> guard(queues_lock());
  if (target.closed_) {
    result = 0;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  target.sent_.push_back(pending);
  target.wake_.notify_all();
  for (;;) {
    if (pending->done) break;
    if (!self->sent_.empty()) {
      // A thread blocked in a send still answers what others send to it, so two threads may send to each other.
      guard.unlock();
      serve_sent_messages();
      guard.lock();
      continue;
    }
    if (!real_wait_ms) {
      self->wake_.wait(guard);
    } else if (self->wake_.wait_until(guard, deadline) == std::cv_status::timeout && !pending->done) {
      std::erase(target.sent_, pending);
      result = 0;
      SetLastError(ERROR_TIMEOUT);
      return false;
    }
  }
  result = pending->result;
  if (!pending->answered) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  return true;
}

}  // namespace

bool send_across_threads(MessageQueue& target, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                         std::optional<std::int64_t> real_wait_ms, LRESULT& result) {
  auto pending = std::make_shared<SentMessage>(SentMessage{window, message, wparam, lparam, current_queue(), {}});
  return wait_for_answer(target, pending, real_wait_ms, result);
}

bool run_on_thread(MessageQueue& target, std::function<void()> work) {
  if (owned_by_current_thread(target)) {
    work();
    return true;
  }
  auto pending = std::make_shared<SentMessage>(SentMessage{nullptr, 0, 0, 0, current_queue(), std::move(work)});
  LRESULT unused = 0;
  return wait_for_answer(target, pending, std::nullopt, unused);
}

bool post_to_queue(MessageQueue& target, const MSG& message) {
  std::lock_guard<std::mutex> guard(queues_lock());
  if (target.closed_) return false;
  target.posted_.push_back(message);
  target.wake_.notify_all();
  return true;
}

bool next_posted_message(MSG& message, HWND window, UINT first, UINT last, bool remove) {
  const auto queue = current_queue();
  std::lock_guard<std::mutex> guard(queues_lock());
  for (auto at = queue->posted_.begin(); at != queue->posted_.end(); ++at) {
    if (!passes(*at, window, first, last)) continue;
    message = *at;
    if (remove) queue->posted_.erase(at);
    return true;
  }
  if (!queue->quit_ || !queue->posted_.empty()) return false;
  message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(*queue->quit_), 0, 0, {}};
  if (remove) queue->quit_.reset();
  return true;
}

bool wait_for_messages(std::int64_t real_wait_ms) {
  const auto queue = current_queue();
  std::unique_lock<std::mutex> guard(queues_lock());
  return queue->wake_.wait_for(guard, std::chrono::milliseconds(real_wait_ms), [&] {
    return !queue->sent_.empty() || !queue->posted_.empty();
  });
}

void post_quit(int exit_code) {
  const auto queue = current_queue();
  std::lock_guard<std::mutex> guard(queues_lock());
  queue->quit_ = exit_code;
  queue->wake_.notify_all();
}

}  // namespace winplat::ui
