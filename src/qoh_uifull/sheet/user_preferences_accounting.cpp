/*
 * Handles one click on the Accounting button. It reads the configuration and the administrator's
 * lock, decides from the description whether to ask the accounting DLL about availability, and
 * stores the answer for the user. It then opens either the DLL's window or the driver's own
 * dialog. ClickModule holds the DLL for the whole click, and AccountingClick frees it before any
 * driver dialog opens. The lock and the flag telling whether a load error was already shown are
 * shared between Run and its helpers. The free functions decide the button's enabled state from
 * the description alone.
 */
#include "sheet/user_preferences_accounting.h"

#include <algorithm>

#include "base/modules.h"
#include "caldra_avail_info.h"
#include "entry/dialog_requests.h"
#include "entry/module_paths.h"
#include "error_dialog/error_message.h"
#include "settings/printer_configuration.h"
#include "settings/registry_operations.h"
#include "sheet/accounting_dialog.h"
#include "sheet/dialog_texts.h"
#include "sheet/user_preferences_tables.h"

namespace {

using PFN_GetCaldraAvailInfo = int(WINAPI*)(LPCWSTR host, int useSovanta, CaldraAvailInfo* info, int languageIndex,
                                            HANDLE printer);
using PFN_ShowCaldraDialog = int(WINAPI*)(LPCWSTR host, HANDLE printer, int languageIndex, LPCWSTR helpPath,
                                          int useSovanta, LPCWSTR userName, int reportErrors, HWND parent);

// The error shown when a query fails with advanced accounting switched on; the printer host text
// is its insert.
constexpr int kAccountingUnavailableError = 1010;
// On this model a failed query shows the page's own box and stores no availability state.
constexpr std::int32_t kModelWithOwnFailureBox = 12;
// Nine characters are kept; the ten-unit targets leave room for the terminator.
constexpr int kStoredTimeChars = 9;
constexpr int kUserNameChars = 300;
constexpr int kPerUser = 0;

// The accounting DLL for one click: loaded on demand, freed by the click before it opens a dialog of its own
// and at the latest when the click ends.
class ClickModule {
 public:
  ClickModule() = default;
  ClickModule(const ClickModule&) = delete;
  ClickModule& operator=(const ClickModule&) = delete;
  // Frees the DLL on every return path of the click, including the early returns in Run.
  ~ClickModule() { Release(); }

  // The module, loaded now when it is not yet; null when it cannot be. `path` is left as it was built, and
  // `error` holds the loader's code of a failed load (0 when the path could not be built).
  HMODULE Load(CString& path, DWORD& error) {
    error = 0;
    // A second load in the same click reuses the handle and reports no error.
    if (module_ != nullptr) return module_;
    // When the path cannot be built the error stays 0, so the caller shows no load error.
    if (!GetDriverModulePath(path, kAccountingModule)) return nullptr;
    module_ = LoadLibraryW(path);
    if (module_ == nullptr) error = GetLastError();
    return module_;
  }
  void Release() {
    if (module_ != nullptr) FreeLibrary(module_);
    // Resetting the handle lets a later Load reload the DLL and makes the destructor's call do
    // nothing.
    module_ = nullptr;
  }

 private:
  HMODULE module_ = nullptr;
};

class AccountingClick {
 public:
  AccountingClick(CWnd& page, PropertySheetContext& context)
      : page_(page), context_(context), d_(*context.description), store_(context.printer) {}

  void Run() {
    PrinterConfiguration configuration{};
    store_.ReadPrinterConfiguration(&configuration);  // a missing value leaves its field 0
    // The administrator's lock holds whatever else of the configuration is missing.
    std::int32_t autoUpdate = 0;
    std::int32_t lock = 0;
    // The lock counts only when the policy read succeeds (returns 0); otherwise the click treats
    // the printer as unlocked.
    lock_ = store_.ReadUpdatePolicy(&autoUpdate, &lock) == 0 ? lock : 0;
    const std::int32_t advanced = configuration.advancedAccountingEnabled;

    if (d_.JobInfInDM != 0) d_.AcqAccountingAvailable = 1;
    // This runs before the job-info branch, so a printer with JobInfInDM still ends up enabled
    // even when advanced accounting is off.
    if (advanced == 0) d_.AcqAccountingEnabled = 0;
    if (d_.JobInfInDM != 0) {
      d_.AcqAccountingEnabled = 1;
    } else if (lock_ == 0 && d_.AcqAccountingAvailable != 0) {
      CaldraAvailInfo info{};
      const bool answered = QueryAvailability(info);
      if (!answered && d_.DrVer == kModelWithOwnFailureBox) {
        page_.MessageBox(Text(kAdvancedAccountingFailedText), Text(kAccountingFailedCaptionText), MB_ICONERROR);
        return;
      }
      // A failed query with advanced accounting off falls through. It stores the state from info
      // as the query left it, then reaches the driver's dialog, because enabled was cleared above.
      if (!answered && advanced != 0) {
        d_.AcqAccountingEnabled = 0;
        if (!loadErrorShown_) ShowError(kAccountingUnavailableError, d_.AcqHostText);
        return;
      }
      if (d_.DrVer != kModelWithOwnFailureBox) StoreAccountingState(info);
    }
    OpenAccountingWindow();
  }

 private:
  CString Text(std::int32_t id) const { return SheetText(context_, *context_.devMode, id); }
  std::int32_t Language() const { return context_.devMode->LanguageIndex; }

  // Whether the accounting DLL answered; its answer is then in `info` and in `AcqAccountingEnabled`.
  bool QueryAvailability(CaldraAvailInfo& info) {
    CString path;
    DWORD error = 0;
    const HMODULE module = module_.Load(path, error);
    if (module == nullptr) {
      if (error != 0) {
        // The loader's code moves into the high 16 bits: code 2 becomes 131072.
        ShowError(static_cast<int>(error << 16), path.GetString());
        // Keeps Run from showing the unavailable error on top of this one.
        loadErrorShown_ = true;
      }
      return false;
    }
    const auto query = reinterpret_cast<PFN_GetCaldraAvailInfo>(GetProcAddress(module, "GetCaldraAvailInfo"));
    // A DLL without the export counts as no answer, and no error is shown.
    if (query == nullptr) return false;
    info.request = 1;
    info.reserved = 1;
    // Any nonzero return means no answer, and AcqAccountingEnabled keeps its earlier value.
    if (query(d_.AcqHostText, d_.SAccCon, &info, Language(), context_.printer) != 0) return false;
    d_.AcqAccountingEnabled = info.available;
    return true;
  }

  void StoreAccountingState(const CaldraAvailInfo& info) {
    AccountingBlock state{};
    state.accountingAvailable = 1;
    state.advancedAccounting = d_.AcqAccountingEnabled;
    // The time goes to accountingAnswer3 and the date to accountingAnswer2.
    CopyCut(info.time, state.accountingAnswer3);
    CopyCut(info.date, state.accountingAnswer2);
    store_.StoreAccountingInfo(&state, kPerUser);
  }

  // The first nine characters of a checked time or date, terminated.
  static void CopyCut(const char16_t (&from)[kCaldraTextUnits], char16_t (&to)[10]) {
    // Without a terminator in the first nine units the length is 9: a 12-unit text keeps 9 units,
    // and to[9] becomes the terminator.
    const auto length = std::find(from, from + kStoredTimeChars, u'\0') - from;
    std::copy_n(from, length, to);
    to[length] = u'\0';
  }

  void OpenAccountingWindow() {
    // Every value other than exactly 1 takes the driver's dialog, and the DLL is freed before it
    // opens.
    if (d_.AcqAccountingEnabled != 1) {
      module_.Release();
      RunOwnDialog();
      return;
    }
    CString path;
    DWORD error = 0;
    const HMODULE module = module_.Load(path, error);
    // A failed load here shows nothing and opens no dialog.
    if (module == nullptr) return;
    const auto show = reinterpret_cast<PFN_ShowCaldraDialog>(GetProcAddress(module, "ShowCaldraDialog"));
    // A DLL without the window counts as one that could not open it: the driver's dialog stands in.
    int fallBack = 1;
    if (show != nullptr) {
      WCHAR userName[kUserNameChars] = {};
      // If the name cannot be read, the buffer is zeroed so the DLL receives an empty name.
      if (!store_.GetUserName(userName)) std::fill(std::begin(userName), std::end(userName), u'\0');
      context_.devMode->AccountingChoiceCopy = 0;
      // Errors are always reported with SAccCon set; otherwise the administrator's lock decides.
      const int reportErrors = d_.SAccCon != 0 ? 1 : lock_;
      fallBack = show(d_.AcqHostText, context_.printer, Language(), context_.helpPath, d_.SAccCon, userName,
                      reportErrors, page_.m_hWnd);
    }
    module_.Release();
    // A printer with JobInfInDM never falls back, even when the window returned nonzero.
    if (fallBack != 0 && d_.JobInfInDM == 0) RunOwnDialog();
  }

  void RunOwnDialog() {
    CAccountingDialog dialog(&page_);
    dialog.m_context = &context_;
    dialog.DoModal();
  }

  void ShowError(int code, const char16_t* insert) {
    ErrorDialogRequest request;
    request.parent = page_.m_hWnd;
    request.errorCode = code;
    request.productKind = kProductKindDriver;
    request.languageIndex = Language();
    request.printer = context_.printer;
    request.resourceModule = context_.moduleInstance;
    request.firstInsert = insert;
    CurrentDialogs().ShowErrorMessage(request);
  }

  CWnd& page_;
  PropertySheetContext& context_;
  PrinterDescription& d_;
  CRegistryOperations store_;
  ClickModule module_;
  // Read once in Run; it gates the query and feeds reportErrors.
  std::int32_t lock_ = 0;
  bool loadErrorShown_ = false;
};

}  // namespace

bool AccountingButtonEnabledAtStart(const PrinterDescription& description) {
  // Basic accounting alone is enough to enable the button.
  if (description.BasicAccAv != 0) return true;
  // Advanced accounting enables the button only when AcqAccountingEnabled is exactly 1.
  return description.AdvAccAv != 0 && description.AcqAccountingAvailable != 0 &&
         description.AcqAccountingEnabled == 1;
}

std::optional<bool> AccountingButtonRefreshed(const PrinterDescription& description, const DriverDevMode& devMode,
                                              bool hostKnown) {
  if (description.TicDis == 0) return std::nullopt;
  std::optional<bool> enabled;
  // When neither flag holds, the result stays empty and the button keeps its state.
  if (description.BasicAccAv != 0 && description.AdvAccAv == 0) enabled = devMode.TicketAv != 0;
  // JobInfInDM overrides the ticket result: with BasicAccAv and JobInfInDM set, the host alone
  // decides.
  if (description.JobInfInDM != 0) enabled = hostKnown;
  return enabled;
}

// The temporary lives until the end of the statement, so its destructor frees the DLL once the
// click is done.
void RunAccountingClick(CWnd& page, PropertySheetContext& context) { AccountingClick(page, context).Run(); }
