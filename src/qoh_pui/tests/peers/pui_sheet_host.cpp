// Test peer: a host program that opens a printer's document settings with a prompt; its script paints the
// common sheet (so that the hidden page closes it) and the exit code tells whether the sheet's window was
// still visible then: 10 visible, 11 hidden, 12 the sheet did not end with OK.
// Argument: the printer name.

#include <string>

#include "base/winplat.h"
#include "spooler/winspool.h"
#include "ui/compstui.h"
#include "ui/modal_driver.h"
#include "ui/winuser.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::u16string printer = winplat::from_utf8(argv[1]);
  bool visible = false;
  auto& modal = winplat::ui::ModalDriver::instance();
  modal.expect_dialog([&](winplat::ui::DialogSession& sheet) {
    sheet.paint();
    visible = IsWindowVisible(sheet.handle());
  });
  alignas(8) BYTE output[4000] = {};
  const LONG answer = DocumentPropertiesW(nullptr, nullptr, printer.data(), reinterpret_cast<PDEVMODEW>(output),
                                          nullptr, DM_IN_PROMPT | DM_OUT_BUFFER);
  if (answer != IDOK || !modal.errors().empty()) return 12;
  return visible ? 10 : 11;
}
