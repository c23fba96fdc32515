// The Windows test page, printed by the system's own program.

#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "base/process.h"
#include "base/sync.h"
#include "printers/printer_services_class.h"

namespace {

// How long the test-page program may take to start and to finish; a program that takes longer is left to
// itself.
constexpr DWORD kTestPageWaitMs = 60000;

}  // namespace

void CPrinterServices::PrintTestPage(const WCHAR* name) {
  lastError_ = kPrinterNoError;
  if (!PrinterExists(name)) {
    lastError_ = kPrinterNotInstalled;
    return;
  }
  // A quote would end the name's argument early and pass the rest to the program as arguments of its own.
  if (std::u16string_view(name).find(u'"') != std::u16string_view::npos) {
    lastError_ = kPrinterTestPageNotStarted;
    return;
  }
  const UINT size = GetSystemWindowsDirectoryW(nullptr, 0);
  if (size == 0) {
    lastError_ = kPrinterSpoolerFailed;
    return;
  }
  std::u16string application;
  std::u16string commandLine;
  try {
    std::vector<WCHAR> folder(size + 1, u'\0');
    if (GetSystemWindowsDirectoryW(folder.data(), size + 1) == 0) {
      lastError_ = kPrinterSpoolerFailed;
      return;
    }
    application = folder.data();
    if (!application.ends_with(u'\\')) application += u'\\';
    application += u"SYSTEM32\\RUNDLL32.EXE";
    commandLine = u" printui.dll,PrintUIEntry /n \"" + std::u16string(name) + u"\" /k";
  } catch (const std::bad_alloc&) {
    lastError_ = kPrinterNoMemory;
    return;
  }
  SECURITY_ATTRIBUTES processAttributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
  STARTUPINFOW startup{};
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(application.c_str(), commandLine.data(), &processAttributes, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    lastError_ = kPrinterTestPageNotStarted;
    return;
  }
  WaitForInputIdle(process.hProcess, kTestPageWaitMs);
  WaitForSingleObject(process.hProcess, kTestPageWaitMs);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}
