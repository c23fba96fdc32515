#pragma once
// Showing the setup error dialog under the modal driver and reading back what a user saw: the caption, the
// buttons, and the painting of the window as its recording device context logged it.

#include <functional>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/resources.h"
#include "error_dialog/error_dialog_ids.h"
#include "error_dialog/error_message_dlg.h"
#include "gdi/wingdi.h"
#include "testing/window_placement.h"
#include "translator/translator.h"
#include "ui_test_support.h"

namespace error_dialog_test {

using winplat::ui::DialogSession;
using winplat::ui::DrawCall;

inline constexpr COLORREF kBlack = RGB(0, 0, 0);

struct ShownButton {
  bool visible = false;
  std::u16string text;
  RECT rect{};  // client coordinates of the dialog
};

struct ShownDialog {
  HWND window = nullptr;
  std::u16string caption;
  RECT client{};
  ShownButton ok;
  ShownButton restartNow;
  ShownButton restartLater;
  std::vector<DrawCall> painted;  // the calls of one WM_PAINT, in order
  // Where the template puts the window's corner and the buttons, in pixels.
  POINT templateCorner{};
  RECT templateOk{};
  RECT templateRestartNow{};
  RECT templateRestartLater{};
  int result = -1;
  INT_PTR modalResult = 0;

  // The black texts of the body (message, hint, extra: those shown), in painting order.
  std::vector<DrawCall> BodyTexts() const {
    std::vector<DrawCall> texts;
    for (const DrawCall& call : painted) {
      if (call.operation == "DrawText" && call.color == kBlack) texts.push_back(call);
    }
    return texts;
  }
  std::vector<std::u16string> BodyTextStrings() const {
    std::vector<std::u16string> texts;
    for (const DrawCall& call : BodyTexts()) texts.push_back(call.text);
    return texts;
  }
  // Whether a bitmap of that size was blitted with its top-left corner there (the signs differ in size).
  bool BlittedAt(POINT corner, SIZE size) const {
    for (const DrawCall& call : painted) {
      if (call.operation.ends_with("Blt") && call.rect.left == corner.x && call.rect.top == corner.y &&
          call.rect.right - call.rect.left == size.cx && call.rect.bottom - call.rect.top == size.cy) {
        return true;
      }
    }
    return false;
  }
  bool BlittedAt(POINT corner) const {
    for (const DrawCall& call : painted) {
      if (call.operation.ends_with("Blt") && call.rect.left == corner.x && call.rect.top == corner.y) return true;
    }
    return false;
  }
};

// A template's rectangle in pixels as a dialog is built from it: its origin and its size each mapped.
inline RECT TemplateRect(HWND dialog, int left, int top, int width, int height) {
  RECT origin{left, top, 0, 0};
  RECT size{0, 0, width, height};
  MapDialogRect(dialog, &origin);
  MapDialogRect(dialog, &size);
  return RECT{origin.left, origin.top, origin.left + size.right, origin.top + size.bottom};
}

inline ShownButton ReadButton(DialogSession& session, int id) {
  return ShownButton{session.visible(id), session.text(id), ClientRectOf(session.item(id))};
}

// Configures a dialog, shows it, and lets `act` end it after everything shown was read and painted.
inline ShownDialog ShowErrorDialog(const std::function<void(CErrorMessageDlg&)>& configure,
                                   const std::function<void(DialogSession&)>& act) {
  ShownDialog shown;
  winplat::ui::ModalDriver::instance().expect_dialog([&](DialogSession& session) {
    shown.window = session.handle();
    shown.caption = session.caption();
    GetClientRect(shown.window, &shown.client);
    shown.ok = ReadButton(session, IDOK);
    shown.restartNow = ReadButton(session, IDC_SETUP_RESTART_NOW);
    shown.restartLater = ReadButton(session, IDC_SETUP_RESTART_LATER);
    const RECT corner = TemplateRect(shown.window, 0, 0, 364, 161);
    shown.templateCorner = POINT{corner.right, corner.bottom};
    shown.templateOk = TemplateRect(shown.window, 304, 140, 50, 14);
    shown.templateRestartNow = TemplateRect(shown.window, 224, 140, 61, 14);
    shown.templateRestartLater = TemplateRect(shown.window, 293, 140, 61, 14);
    winplat::ui::clear_drawn_calls();
    session.paint();
    for (const DrawCall& call : winplat::ui::drawn_calls()) {
      if (call.window == shown.window) shown.painted.push_back(call);
    }
    act(session);
  });
  CErrorMessageDlg dialog;
  configure(dialog);
  shown.modalResult = dialog.DoModal();
  shown.result = dialog.Result();
  return shown;
}

// The English text of a key, read as the dialog reads it: the program carries the sequencer's resources.
inline std::u16string EnglishText(std::u16string_view key) {
  CTranslator translator;
  translator.SelectLanguage(4, GetModuleHandleW(nullptr));
  return translator.GetText(key);
}

inline SIZE BitmapResourceSize(int id) {
  const HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  DeleteObject(bitmap);
  return SIZE{info.bmWidth, info.bmHeight};
}

inline std::string Utf8(std::u16string_view text) { return winplat::to_utf8(text); }

}  // namespace error_dialog_test
