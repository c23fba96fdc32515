// Messages between threads: a send waits until the window's own thread takes it (in a modal dialog's loop
// or in GetMessageW/PeekMessageW), bounded sends time out, and a thread's end releases its senders.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "demo_ids.h"
#include "ui/winuser.h"
#include "ui_test_support.h"

namespace {

// Private messages above WM_USER. kCommand asks for an answer made from wParam. kEnd ends the
// dialog with wParam. kQuit posts a quit with wParam. kAskBack makes the receiver send kCommand
// back to the window passed in lParam.
constexpr UINT kCommand = WM_USER + 300;
constexpr UINT kEnd = WM_USER + 301;
constexpr UINT kQuit = WM_USER + 302;
constexpr UINT kAskBack = WM_USER + 303;

// Written on whichever thread handles the message and read on the test thread, so both are atomic.
// SetUp resets them before each test.
std::atomic<std::thread::id> handled_on;
std::atomic<int> posted_seen{0};

// The dialog a worker thread runs modally, as the installer's wizard thread does.
INT_PTR CALLBACK wizard_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case kCommand:
      // The result goes through DWLP_MSGRESULT, not the return value: sending 21 answers 42, and
      // sending 5 answers 10.
      handled_on = std::this_thread::get_id();
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, static_cast<LONG_PTR>(wparam) * 2);
      return TRUE;
    case WM_USER + 1:
      ++posted_seen;
      return TRUE;
    case kEnd:
      // DialogBoxParamW returns this wParam; the first test sends 7 and expects 7 back.
      EndDialog(dialog, static_cast<INT_PTR>(wparam));
      return TRUE;
    default:
      return FALSE;
  }
}

// A window of a program's own class, answering on whatever thread made it.
LRESULT CALLBACK probe_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kCommand:
      handled_on = std::this_thread::get_id();
      // Sending 1 answers 2. In the send-back test, 4 answers 5, and the kAskBack handler adds 100
      // to that, giving 105.
      return static_cast<LRESULT>(wparam) + 1;
    case WM_USER + 1:
      ++posted_seen;
      return 0;
    case kQuit:
      // This makes the pumping thread's GetMessageW return FALSE, with message.wParam set to this
      // code (9 in the GetMessageW test).
      PostQuitMessage(static_cast<int>(wparam));
      return 0;
    case kAskBack:
      // Sends back to the window of the thread that is blocked sending here.
      return SendMessageW(reinterpret_cast<HWND>(lparam), kCommand, wparam, 0) + 100;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

// The probe class is registered before each test and unregistered after it, so the next SetUp can
// register it again.
class CrossThreadTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    WNDCLASSW probe{};
    probe.lpfnWndProc = probe_proc;
    probe.lpszClassName = u"CrossThreadProbe";
    ASSERT_NE(RegisterClassW(&probe), 0);
    handled_on = std::thread::id();
    posted_seen = 0;
  }
  void TearDown() override {
    UnregisterClassW(u"CrossThreadProbe", nullptr);
    UiTest::TearDown();
  }
  // The popup has no parent and belongs to the thread that calls this. That thread must pump its
  // messages, or sends to it wait.
  static HWND make_probe() {
    return CreateWindowExW(0, u"CrossThreadProbe", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
};

// The driver's callback publishes the dialog's handle and then blocks until the dialog ends.
// Meanwhile the test thread drives the dialog only through messages, which the wizard thread's
// modal loop serves.
TEST_F(CrossThreadTest, SendToAModalDialogOfAnotherThreadRunsThereWhileTheSenderWaits) {
  std::promise<HWND> opened;
  auto dialog_handle = opened.get_future();
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    opened.set_value(session.handle());
    session.wait_until_ended();
  });
  INT_PTR ended_with = 0;
  std::thread wizard([&] {
    ended_with = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_CONFIRM), nullptr, wizard_proc, 0);
  });
  // The wait is limited, so a dialog that never opens fails the test instead of hanging it.
  ASSERT_EQ(dialog_handle.wait_for(kBound), std::future_status::ready);
  const HWND dialog = dialog_handle.get();

  // The answer a dialog procedure leaves in DWLP_MSGRESULT is the send's result.
  EXPECT_EQ(SendMessageW(dialog, kCommand, 21, 0), 42);
  EXPECT_EQ(handled_on.load(), wizard.get_id());
  // The post is counted at the end (posted_seen 1), which shows that the modal loop also
  // dispatches posted messages, not only sends.
  EXPECT_TRUE(PostMessageW(dialog, WM_USER + 1, 0, 0));
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutW(dialog, kCommand, 5, 0, SMTO_NORMAL, 20000, &answer));
  EXPECT_EQ(answer, 10u);
  // Ending the dialog returns the wizard thread from DialogBoxParamW, so the join that follows
  // does not block.
  SendMessageW(dialog, kEnd, 7, 0);
  wizard.join();
  EXPECT_EQ(ended_with, 7);
  EXPECT_EQ(posted_seen.load(), 1);
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(CrossThreadTest, GetMessageLoopServesSendsAndEndsOnQuit) {
  std::promise<HWND> made;
  auto probe_handle = made.get_future();
  // -2 is neither FALSE nor -1, so a loop that never called GetMessageW cannot pass for a quit.
  BOOL last_get = -2;
  WPARAM quit_code = 0;
  std::thread worker([&] {
    made.set_value(make_probe());
    MSG message{};
    while ((last_get = GetMessageW(&message, nullptr, 0, 0)) > 0) DispatchMessageW(&message);
    quit_code = message.wParam;
  });
  ASSERT_EQ(probe_handle.wait_for(kBound), std::future_status::ready);
  const HWND probe = probe_handle.get();
  // The send is served inside the worker's GetMessageW, and handled_on shows it ran there. Only
  // the two posts come back to the loop for DispatchMessageW.
  EXPECT_EQ(SendMessageW(probe, kCommand, 1, 0), 2);
  EXPECT_EQ(handled_on.load(), worker.get_id());
  EXPECT_TRUE(PostMessageW(probe, WM_USER + 1, 0, 0));
  EXPECT_TRUE(PostMessageW(probe, kQuit, 9, 0));
  worker.join();
  EXPECT_EQ(last_get, FALSE);
  EXPECT_EQ(quit_code, 9u);
  EXPECT_EQ(posted_seen.load(), 1);
}

// Runs on one thread: one message is posted to the probe and one is posted to the thread itself
// (hwnd null).
TEST_F(CrossThreadTest, PeekMessageFiltersAndLeavesMessagesWhenAskedTo) {
  const HWND probe = make_probe();
  ASSERT_NE(probe, nullptr);
  EXPECT_TRUE(PostMessageW(probe, WM_USER + 1, 0, 0));
  EXPECT_TRUE(PostMessageW(nullptr, WM_USER + 2, 0, 0));
  MSG message{};
  // A filter naming a window excludes thread messages even when the range matches.
  EXPECT_FALSE(PeekMessageW(&message, probe, WM_USER + 2, WM_USER + 2, PM_REMOVE)) << "thread messages have no window";
  // An hWnd of -1 asks for thread messages only. PM_NOREMOVE leaves the message queued for the
  // later peeks.
  EXPECT_TRUE(PeekMessageW(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_USER + 2);
  // With no filter, messages come out in posting order: the window's message first, then the
  // thread's.
  EXPECT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER + 1u);
  EXPECT_EQ(message.hwnd, probe);
  EXPECT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER + 2);
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  DestroyWindow(probe);
}

TEST_F(CrossThreadTest, BoundedSendToAThreadThatDoesNotListenTimesOut) {
  std::promise<HWND> made;
  auto probe_handle = made.get_future();
  std::promise<void> release;
  auto released = release.get_future();
  std::thread worker([&] {
    made.set_value(make_probe());
    // The worker does not pump while it waits here, so the send below cannot be served and has to
    // time out.
    released.wait_for(kBound);
    // Listening at last: the abandoned message is gone, so nothing arrives.
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
  });
  ASSERT_EQ(probe_handle.wait_for(kBound), std::future_status::ready);
  DWORD_PTR answer = 123;
  SetLastError(0);
  // After the 50 ms limit the call fails with ERROR_TIMEOUT and sets the answer to 0, overwriting
  // 123.
  EXPECT_FALSE(SendMessageTimeoutW(probe_handle.get(), kCommand, 1, 0, SMTO_ABORTIFHUNG, 50, &answer));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  EXPECT_EQ(answer, 0u);
  release.set_value();
  worker.join();
  // handled_on is unchanged, so the send that timed out was never handed to the window, even once
  // the worker peeked.
  EXPECT_EQ(handled_on.load(), std::thread::id());
}

// The worker ends right after creating the probe, which takes its window with it. Every later send
// and post fails at once, without waiting.
TEST_F(CrossThreadTest, SendToAWindowWhoseThreadEndedAnswersZeroAtOnce) {
  HWND probe = nullptr;
  std::thread worker([&] { probe = make_probe(); });
  worker.join();
  ASSERT_NE(probe, nullptr);
  EXPECT_FALSE(IsWindow(probe)) << "a thread's windows end with it";
  EXPECT_EQ(SendMessageW(probe, kCommand, 1, 0), 0);
  DWORD_PTR answer = 5;
  EXPECT_FALSE(SendMessageTimeoutW(probe, kCommand, 1, 0, SMTO_ERRORONEXIT, 20000, &answer));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(PostMessageW(probe, WM_USER + 1, 0, 0));
}

TEST_F(CrossThreadTest, ASenderStillAnswersWhatTheOtherThreadSendsBack) {
  const HWND mine = make_probe();
  std::promise<HWND> made;
  auto probe_handle = made.get_future();
  std::thread worker([&] {
    made.set_value(make_probe());
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  });
  ASSERT_EQ(probe_handle.wait_for(kBound), std::future_status::ready);
  const HWND theirs = probe_handle.get();
  // The worker's handler sends kCommand back to this thread's window while this thread waits in the send.
  EXPECT_EQ(SendMessageW(theirs, kAskBack, 4, reinterpret_cast<LPARAM>(mine)), 105);
  EXPECT_EQ(handled_on.load(), std::this_thread::get_id());
  // The quit ends the worker's GetMessageW loop so that the join can return.
  PostMessageW(theirs, kQuit, 0, 0);
  worker.join();
  DestroyWindow(mine);
}

// The callback waits for an end that nobody causes. With the limit at 50 ms, the driver gives up:
// DialogBoxParamW returns -1 and exactly one error names the wait.
TEST_F(CrossThreadTest, ADialogWaitingForAnotherThreadInVainEndsWithAnError) {
  driver().set_wait_limit_ms(50);
  driver().expect_dialog([](winplat::ui::DialogSession& session) { session.wait_until_ended(); });
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_CONFIRM), nullptr, wizard_proc, 0), -1);
  const auto errors = driver().errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("waited 50 ms for the dialog's end"), std::string::npos) << errors[0];
  driver().reset();
}

}  // namespace
