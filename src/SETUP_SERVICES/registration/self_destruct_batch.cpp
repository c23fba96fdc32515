/*
 * Writes a batch file beside a program and starts it hidden. The batch deletes the program again
 * and again until it is gone, then removes the program's whole folder and the batch itself. The
 * batch text is built as UTF-16 and converted to the ANSI code page before it is written.
 */
#include "self_destruct_batch.h"

#include <vector>

#include "base/files.h"
#include "base/strings.h"
#include "system/services_library.h"
#include "ui/commdlg.h"
#include "ui/winuser.h"

namespace {

std::u16string Quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

// Asks for the byte length first, then converts into a string of that size; text that cannot be
// converted gives an empty string.
std::string InAnsiCodePage(const std::u16string& text) {
  const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
  std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr, nullptr);
  }
  return bytes;
}

}  // namespace

void StartSelfDestructBatch(const std::u16string& programPath) {
  const std::u16string folder = FolderOf(programPath);
  const std::u16string batch = folder + u"\\_SelfDestruct.bat";
  // The loop at :Repeat waits out the running program, whose file cannot be deleted while it runs;
  // rmdir /s/q then removes the folder without asking.
  const std::u16string lines = u":Repeat\r\n"
                               u"del " + Quoted(programPath) + u"\r\n"
                               u"if exist " + Quoted(programPath) + u" goto Repeat\r\n"
                               u"rmdir /s/q " + Quoted(folder) + u"\r\n"
                               u"del " + Quoted(batch);
  const HANDLE file = CreateFileW(batch.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string bytes = InAnsiCodePage(lines);
  DWORD written = 0;
  const bool complete = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size();
  CloseHandle(file);
  // A cut batch could stop before its last line; it is removed rather than started.
  if (!complete) {
    DeleteFileW(batch.c_str());
    return;
  }
  ShellExecuteW(nullptr, u"open", batch.c_str(), nullptr, nullptr, SW_HIDE);
}
