// Document events: the start, abort and post-start of a document go to jivfykmui.dll one process at a
// time, under a named mutex; the other events answer without it.

#include "base/strings.h"
#include "base/trace.h"
#include "entry/outside_program_timeout.h"
#include "pui_exports.h"
#include "sibling_modules.h"

namespace {

constexpr int kMutexNameChars = 20;
constexpr int kModuleNamePrefixChars = 5;
// The holder may itself wait for an outside program as long as the driver allows; beyond that and a
// margin it is taken for stuck.
constexpr DWORD kMutexWaitMarginMs = 60 * 1000;

// "Mutex" and the first five characters of this module's file name, lower-cased.
void BuildMutexName(WCHAR name[kMutexNameChars]) {
  lstrcpynW(name, u"Mutex", kMutexNameChars);
  WCHAR path[kModulePathChars];
  HMODULE own = GetModuleHandleW(u"jivfykpui.dll");
  if (!own || GetModuleFileNameW(own, path, kModulePathChars) == 0) return;
  const WCHAR* file = path;
  for (const WCHAR* at = path; *at; ++at) {
    if (*at == u'\\') file = at + 1;
  }
  const int length = lstrlenW(name);
  lstrcpynW(name + length, file, kModuleNamePrefixChars + 1);
  CharLowerW(name + length);
}

bool IsForwarded(int event) {
  return event == DOCUMENTEVENT_STARTDOC || event == DOCUMENTEVENT_ABORTDOC || event == DOCUMENTEVENT_STARTDOCPOST;
}

// The answer to an event that is not forwarded: success for the events of a document's life (up to 15),
// unsupported for 0, the escape (11) and anything newer.
int AnswerWithoutWork(int event) {
  constexpr int kLastKnownEvent = 15;
  const bool known = event >= DOCUMENTEVENT_CREATEDCPRE && event <= kLastKnownEvent;
  return known && event != DOCUMENTEVENT_ESCAPE ? DOCUMENTEVENT_SUCCESS : DOCUMENTEVENT_UNSUPPORTED;
}

// The named mutex, owned; null when it cannot be created or its holder keeps it too long.
HANDLE EnterDocumentMutex(const WCHAR* name) {
  SECURITY_ATTRIBUTES attributes{};
  attributes.nLength = sizeof attributes;
  HANDLE mutex = CreateMutexW(&attributes, FALSE, name);
  if (!mutex) return nullptr;
  const DWORD outside = OutsideProgramTimeoutMs();
  // A setting near the top of the range stays a bound rather than wrapping round or meaning INFINITE.
  const DWORD limit = outside < INFINITE - 1 - kMutexWaitMarginMs ? outside + kMutexWaitMarginMs : INFINITE - 1;
  // An abandoned mutex is ours as well.
  if (WaitForSingleObject(mutex, limit) == WAIT_TIMEOUT) {
    OutputDebugStringW(u"jivfykpui: DrvDocumentEvent gave up waiting for the document mutex; going on without it");
    CloseHandle(mutex);
    return nullptr;
  }
  return mutex;
}

}  // namespace

int DrvDocumentEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) {
  WCHAR mutex_name[kMutexNameChars];
  BuildMutexName(mutex_name);
  if (!IsForwarded(iEsc)) return AnswerWithoutWork(iEsc);
  int result = DOCUMENTEVENT_UNSUPPORTED;
  WithUiExport<PFN_DrvDocumentEvent>("DrvDocumentEvent", [&](PFN_DrvDocumentEvent function) {
    HANDLE mutex = EnterDocumentMutex(mutex_name);
    result = function(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut);
    if (mutex) {
      ReleaseMutex(mutex);
      CloseHandle(mutex);
    }
  });
  return result;
}
