// Modal dialogs on several threads: scripts bound to the dialog they are for, a long-lived dialog serving
// another thread's sends between its user's actions, and a dialog owned by another thread's window.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "demo_ids.h"
#include "ui/winuser.h"
#include "ui_test_support.h"

namespace {

using winplat::ui::DialogBinding;
using winplat::ui::DialogSession;

// The tests run modal dialogs through `run_modal`, whose procedure answers kRequest with its
// wparam times ten, counts kPosted posts, logs each WM_ENABLE with the thread it ran on, and ends
// on OK or Cancel. Scripts queued on the driver act on dialogs as they open, some of them on a
// second thread. Every global they touch is therefore atomic or guarded by `enables_lock`, and
// SetUp resets them all. The tests check which thread serves sends, that a covered owner takes no
// clicks, and which queued script or answer each dialog or message box takes.
constexpr UINT kRequest = WM_USER + 400;
constexpr UINT kPosted = WM_USER + 401;
// Each cross-thread send waits at most 20 seconds, so a wizard that stops pumping fails the send
// instead of hanging the test.
constexpr UINT kSendBoundMs = 20000;

std::atomic<int> requests_served{0};
std::atomic<int> posts_heard{0};
std::atomic<std::thread::id> requests_served_on;
std::mutex enables_lock;
std::vector<std::pair<BOOL, std::thread::id>> enables_heard;  // WM_ENABLE's flag, and where it ran

INT_PTR CALLBACK answering_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case kRequest:
      requests_served_on = std::this_thread::get_id();
      ++requests_served;
      // Returning TRUE after storing a value in DWLP_MSGRESULT makes that value the send's result.
      // For example, request 2 is answered with 20.
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, static_cast<LONG_PTR>(wparam) * 10);
      return TRUE;
    case kPosted:
      ++posts_heard;
      return TRUE;
    case WM_ENABLE: {
      std::lock_guard<std::mutex> guard(enables_lock);
      enables_heard.emplace_back(static_cast<BOOL>(wparam), std::this_thread::get_id());
      return TRUE;
    }
    case WM_COMMAND:
      // DialogBoxParamW returns the button's ID, IDOK or IDCANCEL, as the dialog's result.
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(dialog, LOWORD(wparam));
      return TRUE;
    default:
      return FALSE;
  }
}

// Blocks the calling thread, running the dialog's modal loop there, until the dialog ends.
INT_PTR run_modal(int template_id, HWND owner) {
  return DialogBoxParamW(nullptr, MAKEINTRESOURCEW(template_id), owner, answering_proc, 0);
}

class ModalThreadsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    requests_served = 0;
    posts_heard = 0;
    requests_served_on = std::thread::id();
    // The lock is held until SetUp returns.
    std::lock_guard<std::mutex> guard(enables_lock);
    enables_heard.clear();
  }
};

// The program's two threads as a setup runs them: a wizard window on a thread of its own, open across many
// requests of the session's thread, which meanwhile shows its own dialog over the wizard.
TEST_F(ModalThreadsTest, DialogsOnTwoThreadsAtOnceEachTakeTheirBoundScript) {
  // The wizard's script hands over its window, so this thread starts sending only once the wizard
  // exists.
  std::promise<HWND> wizard_opened;
  auto wizard_handle = wizard_opened.get_future();
  // These flags are set by the scripts and read only after the wizard thread has been joined.
  std::atomic<bool> refused_while_covered{false};
  std::atomic<bool> wizard_kept_focus{false};
  std::atomic<bool> owner_disabled_under_dialog{false};
  std::atomic<bool> session_kept_focus{false};

  // Queued first, though the wizard's dialog opens first: unbound, the wizard would take this script.
  driver().expect_dialog({.template_id = IDD_CONFIRM}, [&](DialogSession& session) {
    // While the session's dialog runs, the wizard that owns it must be disabled.
    owner_disabled_under_dialog = !IsWindowEnabled(GetParent(session.handle()));
    session.focus(IDCANCEL);
    // The session's dialog stays open until the wizard's script has tried to click its covered
    // window.
    session.wait_until([&] { return refused_while_covered.load(); }, "the wizard's user to try its covered window");
    session_kept_focus = GetFocus() == session.item(IDCANCEL);
    session.ok();
  });
  driver().expect_dialog({.template_id = IDD_DEMO}, [&](DialogSession& session) {
    wizard_opened.set_value(session.handle());
    session.type(IDC_NAME, u"wizard");
    // The wizard's dialog stays up until this thread's three sends and one post have all been
    // served.
    session.wait_until([] { return requests_served >= 3 && posts_heard == 1; }, "three requests and a post");
    // The wizard is disabled once the session's dialog opens over it.
    session.wait_until([&] { return !IsWindowEnabled(session.handle()); }, "the session's dialog over the wizard");
    try {
      // This click is expected to throw while the wizard is covered. The catch records that it
      // did.
      session.click(IDC_ENABLE);
    } catch (const std::runtime_error&) {
      refused_while_covered = true;
    }
    session.wait_until([&] { return IsWindowEnabled(session.handle()) != FALSE; }, "the wizard to take input again");
    wizard_kept_focus = GetFocus() == session.item(IDC_NAME);
    session.click(IDC_ENABLE);
    session.ok();
  });

  std::atomic<INT_PTR> wizard_result{0};
  // A jthread joins on destruction, so an early return from an ASSERT does not leave the thread
  // unjoined.
  std::jthread wizard([&] { wizard_result = run_modal(IDD_DEMO, nullptr); });
  const std::thread::id wizard_thread = wizard.get_id();
  // The wait fails after kBound instead of blocking forever if the wizard's dialog never opens.
  ASSERT_EQ(wizard_handle.wait_for(kBound), std::future_status::ready);
  const HWND window = wizard_handle.get();

  for (WPARAM request = 1; request <= 3; ++request) {
    DWORD_PTR answer = 0;
    // The wizard's modal loop serves each send on its own thread. Requests 1, 2 and 3 come back as
    // 10, 20 and 30.
    EXPECT_TRUE(SendMessageTimeoutW(window, kRequest, request, 0, SMTO_NORMAL, kSendBoundMs, &answer));
    EXPECT_EQ(answer, request * 10);
  }
  EXPECT_EQ(requests_served_on.load(), wizard_thread);
  EXPECT_TRUE(PostMessageW(window, kPosted, 0, 0));
  // A DialogSession made on this thread for the wizard's window must refuse to act on it.
  EXPECT_THROW(DialogSession(window).click(IDC_ENABLE), std::runtime_error) << "only the wizard's thread acts on it";

  const HWND focus_before = GetFocus();
  // The confirm dialog is owned by the wizard's window. It takes the script bound to IDD_CONFIRM,
  // which ends it with OK.
  EXPECT_EQ(run_modal(IDD_CONFIRM, window), IDOK);
  EXPECT_EQ(GetFocus(), focus_before) << "the focus of this thread is its own";
  wizard.join();

  EXPECT_EQ(wizard_result.load(), IDOK);
  EXPECT_TRUE(owner_disabled_under_dialog);
  EXPECT_TRUE(refused_while_covered) << "a window under another thread's modal dialog takes no clicks";
  EXPECT_TRUE(wizard_kept_focus) << "the other thread's dialog moved the wizard's focus";
  EXPECT_TRUE(session_kept_focus) << "the wizard's user moved the session dialog's focus";
  std::lock_guard<std::mutex> guard(enables_lock);
  // The owner hears exactly one disable and then one enable, both on the wizard's thread.
  const std::vector<std::pair<BOOL, std::thread::id>> disabled_then_enabled{{FALSE, wizard_thread},
                                                                            {TRUE, wizard_thread}};
  EXPECT_EQ(enables_heard, disabled_then_enabled) << "the owner changes on its own thread";
}

TEST_F(ModalThreadsTest, ADialogOwnedByAnotherThreadsWindowStandsFromItsOwnerAndKnowsIt) {
  std::promise<HWND> wizard_opened;
  auto wizard_handle = wizard_opened.get_future();
  std::atomic<bool> release{false};
  driver().expect_dialog({.template_id = IDD_DEMO}, [&](DialogSession& session) {
    wizard_opened.set_value(session.handle());
    // The wizard stays open as the owner until the confirm dialog has ended and `release` is set.
    session.wait_until([&] { return release.load(); }, "the owned dialog's end");
    session.cancel();
  });
  std::jthread wizard([&] { run_modal(IDD_DEMO, nullptr); });
  ASSERT_EQ(wizard_handle.wait_for(kBound), std::future_status::ready);
  const HWND window = wizard_handle.get();

  RECT owner_area{};
  RECT owned_area{};
  HWND owner_seen = nullptr;
  // This script is bound by caption. It records the owner and both rectangles while the dialog is
  // still open.
  driver().expect_dialog({.caption = u"Confirm"}, [&](DialogSession& session) {
    owner_seen = GetWindow(session.handle(), GW_OWNER);
    GetWindowRect(window, &owner_area);
    GetWindowRect(session.handle(), &owned_area);
    session.cancel();
  });
  EXPECT_EQ(run_modal(IDD_CONFIRM, window), IDCANCEL);
  // Setting `release` lets the wizard's script cancel, so the join can return.
  release = true;
  wizard.join();
  EXPECT_EQ(owner_seen, window);
  // The template stands at 0, 0: the dialog stands at its owner's origin.
  EXPECT_EQ(owned_area.left, owner_area.left);
  EXPECT_EQ(owned_area.top, owner_area.top);
}

// Which queued script a dialog takes. Each script notes its label and ends its dialog with OK.
struct BindingCase {
  // The name doubles as the test's name suffix and as what gtest prints for the case.
  const char* name;
  std::vector<std::pair<DialogBinding, std::string>> queued;
  std::vector<int> opened;         // templates opened in turn, on this thread
  std::vector<std::string> taken;  // labels of the scripts that answered them; "" for none
  std::size_t left;                // scripts left unused
};

// gtest prints only the case name, instead of dumping the whole struct.
void PrintTo(const BindingCase& row, std::ostream* out) { *out << row.name; }

class DialogBindingTest : public ModalThreadsTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(DialogBindingTest, ADialogTakesTheFirstScriptBoundToItElseTheFirstUnboundOne) {
  const BindingCase& row = GetParam();
  std::vector<std::string> taken;
  for (const auto& [binding, label] : row.queued) {
    // Each script keeps its own copy of its label. `taken` lives until the end of the test, and
    // run_modal blocks until its script has run.
    driver().expect_dialog(binding, [&taken, label = label](DialogSession& session) {
      taken.push_back(label);
      session.ok();
    });
  }
  for (int template_id : row.opened) {
    const std::size_t before = taken.size();
    const INT_PTR result = run_modal(template_id, nullptr);
    // A dialog that a script answered returns IDOK. One that no script took returns -1.
    EXPECT_EQ(result, taken.size() > before ? IDOK : -1) << template_id;
    // An empty label marks a dialog that no script answered, so `taken` lines up with `opened`.
    if (taken.size() == before) taken.emplace_back();
  }
  EXPECT_EQ(taken, row.taken);
  EXPECT_EQ(driver().scripts_left(), row.left);
  const bool unanswered = std::find(row.taken.begin(), row.taken.end(), "") != row.taken.end();
  // The driver is expected to report exactly one error when a case leaves any dialog unanswered,
  // and none otherwise.
  EXPECT_EQ(driver().errors().size(), unanswered ? 1u : 0u);
  driver().reset();
}

// A binding that names nothing is unbound and may take any dialog.
const DialogBinding kAny{};
const DialogBinding kConfirmTemplate{.template_id = IDD_CONFIRM};
const DialogBinding kConfirmCaption{.caption = u"Confirm"};
// Both fields must match. In EveryBoundFieldMustMatch, IDD_CONFIRM fails its template and goes to
// "any". IDD_DEMO fails its caption and goes unanswered, leaving this one script unused.
const DialogBinding kDemoTemplateConfirmCaption{.template_id = IDD_DEMO, .caption = u"Confirm"};

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogBindingTest,
    ::testing::Values(
        BindingCase{"UnboundInTurn",
                    {{kAny, "first"}, {kAny, "second"}},
                    {IDD_DEMO, IDD_CONFIRM},
                    {"first", "second"},
                    0},
        BindingCase{"BoundByTemplateGoesFirst",
                    {{kAny, "any"}, {kConfirmTemplate, "confirm"}},
                    {IDD_CONFIRM, IDD_DEMO},
                    {"confirm", "any"},
                    0},
        BindingCase{"BoundByCaption", {{kAny, "any"}, {kConfirmCaption, "confirm"}}, {IDD_CONFIRM}, {"confirm"}, 1},
        BindingCase{"BoundScriptsNeverTakeOtherDialogs",
                    {{kConfirmTemplate, "confirm"}, {kConfirmCaption, "confirm by caption"}},
                    {IDD_DEMO, IDD_CONFIRM, IDD_CONFIRM},
                    {"", "confirm", "confirm by caption"},
                    0},
        BindingCase{"EveryBoundFieldMustMatch",
                    {{kDemoTemplateConfirmCaption, "mixed"}, {kAny, "any"}},
                    {IDD_CONFIRM, IDD_DEMO},
                    {"any", ""},
                    1}),
    [](const ::testing::TestParamInfo<BindingCase>& info) { return std::string(info.param.name); });

TEST_F(ModalThreadsTest, AMessageBoxTakesTheAnswerBoundToItsCaptionElseTheFirstUnboundOne) {
  // Three answers are queued. The first Restart box takes IDYES rather than the unbound IDOK
  // queued ahead of it. The Setup box takes IDOK, the second Restart box takes IDNO, and the last
  // box finds nothing left, returns 0 and leaves one error.
  driver().expect_message_box(IDOK);
  driver().expect_message_box(u"Restart", IDYES);
  driver().expect_message_box(u"Restart", IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, u"Restart now?", u"Restart", MB_YESNO), IDYES);
  EXPECT_EQ(MessageBoxW(nullptr, u"Done.", u"Setup", MB_OK), IDOK);
  EXPECT_EQ(MessageBoxW(nullptr, u"Restart now?", u"Restart", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, u"Done.", u"Setup", MB_OK), 0) << "no answer is left for it";
  EXPECT_EQ(driver().errors().size(), 1u);
  driver().reset();
}

}  // namespace
