#pragma once
// Each thread that has windows, or sends to them, has a message queue. A message sent to a window of
// another thread waits in that thread's queue until the thread asks for messages (GetMessageW, PeekMessageW,
// the modal driver's loop); the sender is blocked meanwhile and serves what others send to it. A thread's
// end closes its queue: waiting senders get 0 and its windows are forgotten.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "ui/winuser.h"

namespace winplat::ui {

class MessageQueue;

// This thread's queue, made on first use.
std::shared_ptr<MessageQueue> current_queue();
bool owned_by_current_thread(const MessageQueue& queue);

// Sends to a window whose queue belongs to another thread and waits for its answer, for at most
// `real_wait_ms` milliseconds when given. False (with the last error set) when the thread has ended
// or the wait ran out.
bool send_across_threads(MessageQueue& target, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                         std::optional<std::int64_t> real_wait_ms, LRESULT& result);

// Runs `work` on the queue's thread where that thread serves sent messages, as a send would, and waits for it;
// at once on the calling thread when the queue is its own. For changes to a window that only its own thread
// may make. False (work not run) when the thread has ended.
bool run_on_thread(MessageQueue& target, std::function<void()> work);

// Posts to a thread's queue; false when the thread has ended.
bool post_to_queue(MessageQueue& target, const MSG& message);

// Delivers what other threads sent to this thread; true when anything was delivered.
bool serve_sent_messages();

// Takes (or, without `remove`, looks at) the first posted message of this thread that passes the filter.
// `window` null: any; (HWND)-1: thread messages only. A quit request passes any filter once nothing
// else posted does.
bool next_posted_message(MSG& message, HWND window, UINT first, UINT last, bool remove);

// Waits until something is sent or posted to this thread, or `real_wait_ms` ran out; false on time-out.
bool wait_for_messages(std::int64_t real_wait_ms);

// PostQuitMessage: the queue answers WM_QUIT once nothing else is posted.
void post_quit(int exit_code);

}  // namespace winplat::ui
