// Help requests: the help control has no window to show, so each request is recorded for the script.

#include <string>

#include "ui/htmlhelp.h"
#include "ui/modal_driver.h"

namespace winplat::ui {

void record_help_request(HWND, std::u16string_view file, UINT command, DWORD_PTR data) {
  ShellCall call;
  call.call = "HtmlHelpW";
  call.file = file;
  const std::string number = std::to_string(command);
  call.operation = std::u16string(number.begin(), number.end());
  // A topic travels in the file name ("file.chm::/topic.htm>window"), a context number in dwData.
  call.data = data;
  ModalDriver::instance().answer_shell_call(call, false);
}

}  // namespace winplat::ui
