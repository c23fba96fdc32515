#pragma once
// The custom port dialog between its two threads, as a setup runs it: a small owner window on a thread of its
// own stands for the install window (it says 29, runs the dialog modally and passes on 400 and 500 when the
// session tells it to), the test's own thread plays the session (it waits on "Local\Action_Done" and reads
// the result and the answers), and a script bound to template 260 plays the user.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <ostream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "base/sync.h"
#include "context/setup_context.h"
#include "custom_port/custom_port_ids.h"
#include "custom_port/custom_print_port.h"
#include "ui/recording_dc.h"
#include "records/connected_printer.h"
#include "records/model.h"
#include "records/port_record.h"
#include "spooler/spooler.h"
#include "testing/setup_machine.h"
#include "ui/modal_driver.h"
#include "ui/winuser.h"
#include "wizard/wizard_link.h"

namespace custom_port_test {

using winplat::ui::DialogSession;

inline constexpr DWORD kBoundMs = 20000;
inline constexpr UINT kRelay = WM_APP + 40;  // wParam: the message the owner sends the open dialog
inline constexpr char16_t kOwnerClass[] = u"CustomPortTestOwner";
inline constexpr char16_t kPrinterHost[] = u"plotter-hall";

// The install window's part: on a thread of its own, a plain window that runs the dialog with itself as parent.
class DialogOwner {
 public:
  DialogOwner(CSetupContext* context, CWizardLink& link) : link_(link) {
    thread_ = std::thread([this, context] { Run(context); });
    if (opened_.get_future().wait_for(std::chrono::milliseconds(kBoundMs)) != std::future_status::ready) {
      ADD_FAILURE() << "the owner window never came up";
    }
  }
  ~DialogOwner() { Join(); }
  DialogOwner(const DialogOwner&) = delete;
  DialogOwner& operator=(const DialogOwner&) = delete;

  // What the install window does on the session's next page request: tells the open dialog 400 or 500.
  void Tell(UINT message) {
    DWORD_PTR ignored = 0;
    EXPECT_NE(SendMessageTimeoutW(owner_, kRelay, message, 0, SMTO_NORMAL, kBoundMs, &ignored), 0)
        << "the owner did not pass on " << message;
  }
  // How many messages the owner passed on; the user's script waits on it.
  int Relayed() const { return relayed_; }
  // How the dialog ended; waits for the owner's thread.
  INT_PTR Join() {
    if (thread_.joinable()) thread_.join();
    return ended_;
  }
  HWND WindowSlot() const { return slot_; }
  HWND Owner() const { return owner_; }

 private:
  static LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kRelay) {
      auto* self = reinterpret_cast<DialogOwner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (self->slot_ != nullptr) SendMessageW(self->slot_, static_cast<UINT>(wparam), 0, 0);
      ++self->relayed_;
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  void Run(CSetupContext* context) {
    WNDCLASSW owner{};
    owner.lpfnWndProc = &OwnerProc;
    owner.lpszClassName = kOwnerClass;
    RegisterClassW(&owner);  // already there from an earlier test: fine
    owner_ = CreateWindowExW(0, kOwnerClass, u"Install window", WS_POPUP, 0, 0, 500, 428, nullptr, nullptr, nullptr,
                             nullptr);
    SetWindowLongPtrW(owner_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    opened_.set_value();
    // The "More" link: 29 and the signal first, then the dialog.
    link_.m_nResult = kCustomPortOpened;
    SetEvent(link_.m_hEvent);
    CCustomPrintPort dialog(CWnd::FromHandle(owner_), 4, GetModuleHandleW(nullptr), context, &link_.m_nResult,
                            &link_.m_answers, &slot_);
    ended_ = dialog.DoModal();
    DestroyWindow(owner_);
  }

  CWizardLink& link_;
  std::thread thread_;
  std::promise<void> opened_;
  HWND owner_ = nullptr;
  HWND slot_ = nullptr;
  std::atomic<int> relayed_{0};
  INT_PTR ended_ = 0;
};

// What the session reads after a signal: the state code and the custom port's answers.
struct Answer {
  std::int32_t result = -1;
  std::u16string name;
  std::u16string address;
  std::int32_t type = 0;
  bool operator==(const Answer&) const = default;
};
inline void PrintTo(const Answer& answer, std::ostream* out) {
  *out << "{" << answer.result << ", \"" << winplat::to_utf8(answer.name) << "\", \""
       << winplat::to_utf8(answer.address) << "\", type " << answer.type << "}";
}

// A flag one thread raises and another waits for, within the bound.
class Checkpoint {
 public:
  Checkpoint() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Checkpoint() { CloseHandle(event_); }
  Checkpoint(const Checkpoint&) = delete;
  Checkpoint& operator=(const Checkpoint&) = delete;
  void Reach() { SetEvent(event_); }
  bool Reached() const { return WaitForSingleObject(event_, kBoundMs) == WAIT_OBJECT_0; }

 private:
  HANDLE event_;
};

class CustomPortTest : public velnor_test::SetupMachineTest {
 protected:
  void SetUp() override {
    driver().reset();
    winplat::ui::clear_drawn_calls();
    link_.m_hEvent = CreateEventW(nullptr, FALSE, FALSE, u"Local\\Action_Done");
    context_ = std::make_unique<CSetupContext>(velnor_test::kSetupFolder, nullptr, nullptr, 1);
    context_->m_nLanguage = 4;
    link_.m_pContext = context_.get();
  }
  void TearDown() override {
    for (const std::string& error : driver().errors()) ADD_FAILURE() << error;
    EXPECT_EQ(driver().scripts_left(), 0u) << "scripts queued but never used";
    driver().reset();
    context_.reset();
    CloseHandle(link_.m_hEvent);
  }
  static winplat::ui::ModalDriver& driver() { return winplat::ui::ModalDriver::instance(); }

  // The machine's port monitors as the port step acquires them, with those named left out as not installed.
  void AcquireMonitors(const std::vector<std::u16string_view>& missing = {}) {
    for (std::u16string_view monitor : missing) winplat::spooler::testing::set_monitor_installed(monitor, false);
    ASSERT_TRUE(context_->AcquireMonitors());
    ASSERT_TRUE(context_->AcquirePrintPorts());
  }
  // What the port step leaves in the context: the model of the printer and the port recommended for it.
  void ChooseModelAndPort() {
    context_->m_pSelectedModel = &model_;
    context_->m_pRecommendedPort = new CPortRecord;
    context_->m_pRecommendedPort->m_ePortType = kPortTypeTcpIp;
    context_->m_pChosenPort = context_->m_pRecommendedPort;
  }
  void ConnectPrinter(std::u16string address) {
    auto* printer = new CConnectedPrinter;
    printer->m_strAddress = std::move(address);
    printer->m_nModelId = velnor_test::kTw2100;
    printer->m_bOwned = 1;
    context_->m_pPrinterConnection = printer;
  }

  // The session's wait for the next answer, and what it reads then; the user's script may go on once it has
  // read (AwaitSession). Result -1: no answer within the bound.
  Answer TakeAnswer() {
    const Answer answer = ReadAnswer();
    ++taken_;
    return answer;
  }
  // A type change: once read, the install window hands the dialog back on the session's next page request,
  // before the user's script goes on.
  Answer TakeTypeChange(DialogOwner& owner) {
    const Answer answer = ReadAnswer();
    owner.Tell(WM_CUSTOM_PORT_READY);
    ++taken_;
    return answer;
  }
  Answer ReadAnswer() {
    Answer answer;
    if (WaitForSingleObject(link_.m_hEvent, kBoundMs) == WAIT_OBJECT_0) {
      answer = Answer{link_.m_nResult, Text(link_.m_answers.m_pszCustomPortName),
                      Text(link_.m_answers.m_pszCustomPortAddress), link_.m_answers.m_eCustomPortType};
    }
    return answer;
  }
  // The user's side: waits until the session has taken `count` answers.
  void AwaitSession(DialogSession& s, int count) {
    s.wait_until([this, count] { return taken_ >= count; }, "the session's answer " + std::to_string(count));
  }
  bool AnswerPending() const { return WaitForSingleObject(link_.m_hEvent, 0) == WAIT_OBJECT_0; }
  static std::u16string Text(const WCHAR* text) { return text != nullptr ? std::u16string(text) : u"<none>"; }

  CModel model_{velnor_test::kTw2100Name, velnor_test::kTw2100};
  std::atomic<int> taken_{0};
  std::unique_ptr<CSetupContext> context_;
  CWizardLink link_;
};

// The drop-down's entries as the user sees them.
inline std::vector<std::u16string> PortTypeEntries(DialogSession& s) {
  const HWND types = s.item(IDC_CUSTOM_PORT_TYPE);
  std::vector<std::u16string> entries;
  const int count = static_cast<int>(SendMessageW(types, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::u16string entry(static_cast<std::size_t>(SendMessageW(types, CB_GETLBTEXTLEN, i, 0)), u'\0');
    SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
    entries.push_back(entry);
  }
  return entries;
}

inline bool ShowsWaitCursor(DialogSession& s, int control) {
  s.hover(control);
  return GetCursor() == LoadCursorW(nullptr, IDC_WAIT);
}

}  // namespace custom_port_test
