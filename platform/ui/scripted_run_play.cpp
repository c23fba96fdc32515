// Playing a scripted run: each dialog block becomes a modal driver script that performs its steps as a user
// would, and the driver's errors are shown as they happen, since no test is there to read them afterwards.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/trace.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "ui/commctrl.h"
#include "ui/scripted_run.h"

namespace winplat::ui {

namespace {

constexpr const char* kScriptVariable = "WINPLAT_UI_SCRIPT";

// Shown at once on both channels: the trace sink for the machine root's record, standard error for whoever
// started the program.
void show_error(const std::string& error) {
  const std::string line = "scripted run: " + error;
  OutputDebugStringW(from_utf8(line).c_str());
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

HWND control_of(const DialogSession& session, int id) { return GetDlgItem(session.handle(), id); }

bool row_ticked(HWND list, int row) { return ListView_GetCheckState(list, row) == TRUE; }

bool ticked(const DialogSession& session, const ScriptStep& step) {
  const HWND control = control_of(session, step.control);
  if (!control) return false;
  return step.index ? row_ticked(control, *step.index) : session.checked(step.control);
}

// Whether the control shows what a wait step waits for; a control not there (yet) does not.
bool condition_holds(const DialogSession& session, const ScriptStep& step) {
  const HWND control = control_of(session, step.control);
  switch (step.action) {
    case ScriptAction::wait_visible:
      return control && IsWindowVisible(control);
    case ScriptAction::wait_hidden:
      return !control || !IsWindowVisible(control);
    case ScriptAction::wait_enabled:
      return control && IsWindowEnabled(control);
    case ScriptAction::wait_checked:
      return ticked(session, step);
    case ScriptAction::wait_text:
      return control && session.text(step.control) == step.text;
    case ScriptAction::wait_contains:
      return control && session.text(step.control).find(step.text) != std::u16string::npos;
    case ScriptAction::wait_ready:
      return !session.shows_wait_cursor();
    default:
      return false;
  }
}

const char* awaited_state(ScriptAction action) {
  switch (action) {
    case ScriptAction::wait_visible:
      return "visible";
    case ScriptAction::wait_hidden:
      return "hidden";
    case ScriptAction::wait_enabled:
      return "enabled";
    case ScriptAction::wait_checked:
      return "checked";
    case ScriptAction::wait_text:
      return "showing the text";
    default:
      return "holding the text";
  }
}

std::string describe_wait(const ScriptStep& step) {
  if (step.action == ScriptAction::wait_ready) return "the dialog ready for input (no wait cursor)";
  std::string what = "control " + std::to_string(step.control);
  if (step.index) what += " row " + std::to_string(*step.index);
  what += std::string(" ") + awaited_state(step.action);
  if (step.action == ScriptAction::wait_text || step.action == ScriptAction::wait_contains) {
    what += " \"" + to_utf8(step.text) + "\"";
  }
  return what;
}

void set_tick(DialogSession& session, const ScriptStep& step, bool wanted) {
  if (ticked(session, step) == wanted) return;
  if (step.index) {
    session.click_list_tick(step.control, *step.index);
  } else {
    session.click(step.control);
  }
  if (ticked(session, step) != wanted) throw std::runtime_error("the tick did not turn");
}

void perform(DialogSession& session, const ScriptStep& step) {
  switch (step.action) {
    case ScriptAction::wait_visible:
    case ScriptAction::wait_hidden:
    case ScriptAction::wait_enabled:
    case ScriptAction::wait_checked:
    case ScriptAction::wait_text:
    case ScriptAction::wait_contains:
    case ScriptAction::wait_ready:
      session.wait_until(
          [&] {
            if (session.ended()) throw std::runtime_error("the dialog ended while waiting");
            return condition_holds(session, step);
          },
          describe_wait(step));
      return;
    case ScriptAction::click:
      session.click(step.control);
      return;
    case ScriptAction::type:
      session.type(step.control, step.text);
      return;
    case ScriptAction::choose:
      session.choose(step.control, *step.index);
      return;
    case ScriptAction::choose_row:
      session.choose_list_item(step.control, *step.index);
      return;
    case ScriptAction::tick:
    case ScriptAction::untick:
      set_tick(session, step, step.action == ScriptAction::tick);
      return;
    case ScriptAction::key:
      session.press_key(step.key, step.shift);
      return;
    case ScriptAction::pause:
      session.pause(step.pause_ms);
      return;
  }
}

DialogScript script_of(const ScriptedDialog& block) {
  return [block](DialogSession& session) {
    for (const ScriptStep& step : block.steps) {
      try {
        perform(session, step);
      } catch (const std::exception& failure) {
        throw std::runtime_error("line " + std::to_string(step.line) + ": " + failure.what());
      }
    }
    // The user is done; the program ends the dialog, perhaps from another thread.
    session.wait_until_ended();
  };
}

struct Queue {
  ModalDriver& driver;
  void operator()(const ScriptedDialog& block) const { driver.expect_dialog(block.binding, script_of(block)); }
  void operator()(const ScriptedMessageBox& box) const { driver.expect_message_box(box.caption, box.answer); }
  void operator()(const ScriptedChoice& choice) const { driver.expect_choice(choice.path); }
};

}  // namespace

void queue_scripted_run(const ScriptedRun& run) {
  ModalDriver& driver = ModalDriver::instance();
  if (run.wait_limit_ms) driver.set_wait_limit_ms(*run.wait_limit_ms);
  for (const ScriptItem& item : run.items) std::visit(Queue{driver}, item);
}

std::optional<int> start_scripted_run_from_environment() {
  // Without a script too: a dialog that no one answers is worth a line where the program was started.
  ModalDriver::instance().set_error_listener(show_error);
  const char* path = std::getenv(kScriptVariable);
  if (!path || !*path) return std::nullopt;
  std::error_code ec;
  std::ifstream file(path, std::ios::binary);
  // A folder opens for reading here, and reads as nothing.
  if (!std::filesystem::is_regular_file(path, ec) || !file) {
    std::fprintf(stderr, "%s: the script cannot be read\n", path);
    return static_cast<int>(ERROR_FILE_NOT_FOUND);
  }
  std::ostringstream text;
  text << file.rdbuf();
  try {
    queue_scripted_run(parse_scripted_run(text.str()));
  } catch (const ScriptSyntaxError& error) {
    std::fprintf(stderr, "%s:%d: %s\n", path, error.line(), error.what());
    return static_cast<int>(ERROR_BAD_FORMAT);
  }
  return std::nullopt;
}

void report_unused_script_answers() {
  const std::size_t left = ModalDriver::instance().scripts_left();
  if (left) show_error(std::to_string(left) + " answer(s) of the script never used");
}

}  // namespace winplat::ui
