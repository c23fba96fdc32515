// The content of the install wizard's pages and the answers of its Next and Cancel buttons.

#include "install_window/views_content_manager.h"

#include <algorithm>

#include "base/sync.h"
#include "context/setup_context.h"
#include "error_dialog/error_message_dlg.h"
#include "panel/wizard_panel.h"
#include "records/connected_printer.h"
#include "records/printer_record.h"
#include "translator/text_format.h"
#include "wizard/state_codes.h"

namespace {

// Steps list entries a page marks.
constexpr std::int32_t kMarkStart = 0;
// FillPage hands one of these to the panel as m_nStepMark; a page whose case sets no step keeps
// kMarkStart, as the licence and mode pages do.
constexpr std::int32_t kMarkConnect = 1;
constexpr std::int32_t kMarkSetup = 2;
constexpr std::int32_t kMarkInstall = 3;
constexpr std::int32_t kMarkFinish = 4;

// AskRestart gives this code to the error dialog together with the restart form and the product
// value below.
constexpr std::int32_t kRestartErrorCode = 1000;
constexpr char16_t kRebootProduct[] = u"Jiv FYK";

// These are the values of m_nFinishKind, from which the view picks its finish buttons; 0, set by
// ResetPage, means a page without finish buttons.
constexpr std::int32_t kFinishExpress = 1;
constexpr std::int32_t kFinishCustom = 2;

// These are client rectangles given as left, top, right and bottom; the agreement control takes
// the licence size, or one of the two printer-box sizes on the mode and upgrade-completed pages.
constexpr RECT kLicenceBox{125, 110, 488, 372};
constexpr RECT kModePrintersBox{140, 240, 440, 360};
constexpr RECT kUpgradePrintersBox{130, 180, 470, 350};
constexpr RECT kAddressEdit{158, 167, 400, 190};
constexpr RECT kPrinterNameEdit{135, 167, 392, 190};
// FillPage puts one of these limits in m_nEditTextLimit: 128 characters on the address page and 80
// on the printer-name pages.
constexpr std::int32_t kAddressLimit = 128;
constexpr std::int32_t kPrinterNameLimit = 80;
// These panel band positions are used only on the two completed pages and the port-choice page;
// ResetPage first puts -1 on every page.
constexpr std::int32_t kFinishBand = 180;
constexpr std::int32_t kPortChoiceBand = 140;

// These are text ids, not captions; SetButtonTexts passes them through Translate for the run's
// language.
constexpr std::u16string_view kBack = u"BACK_BTN";
constexpr std::u16string_view kNext = u"NEXT_BTN";
constexpr std::u16string_view kCancel = u"CANCEL_BTN";
constexpr std::u16string_view kClose = u"CLOSE_TXT";
constexpr std::u16string_view kInstallAnother = u"MSG_SETUP_FINISH_INSTALL_INSTALL_ANOTHER";
constexpr std::u16string_view kStopDrivers = u"MSG_SETUP_RTI_STOP_DRIVERS";

// These are indexes into m_radios and m_bRadioCheckedAtNext; on the mode page the installation
// type is the index plus one.
constexpr int kRadio1 = 0;
constexpr int kRadio2 = 1;
constexpr int kRadio3 = 2;

}  // namespace

CViewsContentManager::CViewsContentManager() {
  // If the event cannot be opened, the handle stays null; DecideNext and CancelOrClose then do not
  // signal, and the destructor does not close it.
  m_hEvent = OpenEventW(EVENT_ALL_ACCESS, FALSE, u"Local\\Action_Done");
  // The panel and answers pointers are still null here, so only this object's own fields are
  // cleared.
  ResetPage();
}

CViewsContentManager::~CViewsContentManager() {
  if (m_hEvent) CloseHandle(m_hEvent);
}

std::u16string CViewsContentManager::Translate(std::u16string_view id) const {
  // Without a panel there is no translator, so every caption, title and link text comes out empty.
  return m_pPanel ? m_pPanel->m_translator.GetText(id) : std::u16string();
}

void CViewsContentManager::ResetPage() {
  m_bText1025Shown = 0;
  m_nAgreementBoxShow = SW_HIDE;
  m_bBackShown = m_bNextShown = m_bCancelShown = 0;
  for (CRadioContent& radio : m_radios) radio = CRadioContent{};
  m_bYesNoShown = 0;
  m_bEditShown = 0;
  m_strAddress.clear();
  m_strBoxText.clear();
  m_strBackCaption.clear();
  m_strNextCaption.clear();
  m_strCancelCaption.clear();
  m_bProgressShown = 0;
  m_bBackDisabled = m_bNextDisabled = m_bCancelDisabled = 0;
  // This is cleared so that a check state recorded on the last page cannot reach this page's Next.
  m_bRadioCheckedAtNext = {};
  m_bDiscoveredListShown = 0;
  m_bModelListShown = 0;
  m_bSharingTextsShown = 0;
  m_bLinkShown = 0;
  m_strLinkText.clear();
  m_nFinishKind = 0;
  m_bRefreshShown = 0;
  m_nEditTextLimit = 0;
  m_bPortChoiceShown = 0;
  m_bShareNameInUse = 0;
  // The band position and body lines belong to the page; FillPage overwrites the -1 only on the
  // pages that want a band.
  if (m_pPanel) {
    m_pPanel->m_nBandPosition = -1;
    m_pPanel->ClearBodyLines();
  }
  // Answers from a page that was left without Next are dropped before the next page fills.
  if (m_pAnswers) ClearPageAnswers(*m_pAnswers);
}

std::int32_t CViewsContentManager::SetPage(std::int32_t pageId) {
  // A repeated page is not refilled; e.g. a result of kStateSearchAgain gives 1, while any other
  // result, or no result pointer, gives 0.
  if (pageId == m_nPageId) return m_pnResult && *m_pnResult == kStateSearchAgain ? 1 : 0;
  m_nPageId = pageId;
  // ResetPage runs after m_nPageId is updated, so its answer clearing and panel reset apply to the
  // new page.
  ResetPage();
  if (m_pPanel) {
    m_pPanel->m_nPageId = pageId;
    // Every page starts with a band height of 30, and FillPage does not change it.
    m_pPanel->m_nBandHeight = 30;
  }
  // Only ids from the licence page to the progress page get content; any other id keeps the reset
  // members and loses the previous title.
  if (pageId >= kPageLicence && pageId <= kPageInstallationProgress) {
    FillPage();
  } else if (m_pPanel) {
    // No page of this window: nothing of the last page stays.
    m_pPanel->m_strTitle.clear();
  }
  // This runs for every page, so line feeds in a title that FillPage wrote are also flattened;
  // without a panel, no title is set.
  if (m_pPanel) SetPanelTitle(m_pPanel->m_strTitle);
  return 0;
}

void CViewsContentManager::FillPage() {
  std::int32_t step = kMarkStart;
  std::u16string title;
  switch (m_nPageId) {
    case kPageLicence:
      SetButtonTexts(kBack, u"MSG_SETUP_LICENSE_AGREE", kCancel);
      m_nAgreementBoxShow = SW_SHOWNORMAL;
      m_rcAgreementBox = kLicenceBox;
      title = Translate(u"MSG_SETUP_LICENSE_READ");
      break;
    case kPageInstallationMode: {
      // Without a context the type counts as 1; type 3 asks ModeDescription for the upgrade-only
      // text, and every other type asks for the full description.
      const std::int32_t type = m_pContext ? m_pContext->m_eInstallationType : 1;
      title = ModeDescription(type == 3 ? 1 : 0);
      SetButtonTexts(kBack, kNext, kCancel);
      // The mode page shows the second radio, while the manual-address page passes 0 and hides it.
      SetChoiceTexts(1);
      // This runs after SetChoiceTexts, so it can hide the third radio that SetChoiceTexts has
      // just shown.
      FillInstalledPrintersBox(kModePrintersBox);
      break;
    }
    case kPageUpgradeCompleted:
      step = kMarkFinish;
      title = Translate(u"MSG_SETUP_FINISH_UPGRADE_SUCCESS");
      SetButtonTexts(u"", u"", kClose);
      FillInstalledPrintersBox(kUpgradePrintersBox);
      break;
    case kPageExpressCompleted:
    case kPageCustomCompleted:
      step = kMarkFinish;
      title = FinishTitle();
      // There is no Back button; Next carries the install-another caption, and DecideNext turns it
      // into kStateInstallAnother.
      SetButtonTexts(u"", kInstallAnother, kClose);
      if (m_pPanel) m_pPanel->m_nBandPosition = kFinishBand;
      m_nFinishKind = m_nPageId == kPageExpressCompleted ? kFinishExpress : kFinishCustom;
      break;
    case kPageInstallationFailed:
      step = kMarkFinish;
      title = Translate(u"MSG_SETUP_FINISH_FAILED_WIZARD");
      SetButtonTexts(u"", u"", kClose);
      break;
    case kPageInstallationCancelled:
      // The forward button resumes the installation, so it carries the Back caption.
      step = kMarkFinish;
      title = Translate(u"MSG_SETUP_FINISH_CANCEL_WIZARD");
      SetButtonTexts(u"", kBack, kClose);
      break;
    case kPageDiscoveredPrinters:
      step = kMarkConnect;
      title = Translate(u"MSG_SETUP_DISCOVERY_DETECTED");
      SetButtonTexts(kBack, kNext, kCancel);
      m_bDiscoveredListShown = 1;
      m_bLinkShown = 1;
      m_bRefreshShown = 1;
      m_strLinkText = Translate(u"MSG_SETUP_DISCOVERY_NOTINTHELIST");
      break;
    case kPageManualAddress: {
      step = kMarkConnect;
      title = Translate(u"MSG_SETUP_MANUAL_CONNECT_TITLE");
      SetButtonTexts(kBack, kNext, kCancel);
      m_bEditShown = 1;
      m_nEditTextLimit = kAddressLimit;
      m_rcEdit = kAddressEdit;
      if (m_pContext) {
        const CConnectedPrinterList* discovered = m_pContext->m_pDiscoveredPrinters;
        // The 1025 text shows when the context has no discovered list or the list is empty; with
        // no context it stays hidden.
        m_bText1025Shown = !discovered || discovered->IsEmpty() ? 1 : 0;
      }
      SetChoiceTexts(0);
      if (m_pContext && m_pContext->m_pPrinterConnection) m_strAddress = m_pContext->m_pPrinterConnection->m_strAddress;
      // Next stays disabled until an address is known; e.g. a stored connection with an empty
      // address disables Next.
      if (m_strAddress.empty()) m_bNextDisabled = 1;
      m_bLinkShown = 1;
      m_strLinkText = Translate(u"MSG_SETUP_MANUAL_CONNECT_DETECTION_RETRY");
      break;
    }
    case kPagePortRecommendation:
      step = kMarkConnect;
      title = Translate(u"MSG_SETUP_TVR_EXPRESS_AUTOMATIC");
      SetButtonTexts(kBack, kNext, kCancel);
      m_bModelListShown = 1;
      break;
    case kPageModelPortRecommendation:
      step = kMarkConnect;
      title = Translate(u"MSG_SETUP_TVR_HELP");
      SetButtonTexts(kBack, kNext, kCancel);
      if (m_pPanel) m_pPanel->m_nBandPosition = kPortChoiceBand;
      m_bPortChoiceShown = 1;
      break;
    case kPageReadyToInstall:
    case kPageSharing:
      step = kMarkSetup;
      // Both pages share this content; only m_bShareNameInUse, and DecideNext's check of
      // m_nPageId, tell the sharing page apart.
      title = Translate(kStopDrivers);
      SetButtonTexts(kBack, u"MSG_SETUP_WELCOME_INSTALL", kCancel);
      m_bEditShown = 1;
      m_nEditTextLimit = kPrinterNameLimit;
      m_rcEdit = kPrinterNameEdit;
      m_bSharingTextsShown = 1;
      m_bShareNameInUse = m_nPageId == kPageSharing ? 1 : 0;
      break;
    case kPageInstallationProgress:
      step = kMarkInstall;
      title = Translate(u"MSG_SETUP_PROGRESS_NO_INTERRUPT");
      SetButtonTexts(u"", kInstallAnother, kClose);
      m_bProgressShown = 1;
      // All three buttons are disabled while the progress shows, although Next and Close still
      // have captions.
      m_bBackDisabled = m_bNextDisabled = m_bCancelDisabled = 1;
      break;
    default:
      // An id without a case returns before the panel is touched.
      return;
  }
  if (!m_pPanel) return;
  m_pPanel->m_nStepMark = step;
  m_pPanel->m_strTitle = std::move(title);
  // Only the licence page draws its body without the box.
  m_pPanel->m_bBoxed = m_nPageId == kPageLicence ? 0 : 1;
  m_pPanel->SetBodyLines(0);
  m_pPanel->RenderBodyBox();
}

void CViewsContentManager::SetPanelTitle(std::u16string title) {
  // The title box shows one paragraph; only a leading line feed is kept.
  std::replace(title.begin() + (title.empty() ? 0 : 1), title.end(), u'\n', u' ');
  // m_pPanel must not be null here; both callers check it first.
  m_pPanel->m_strTitle = std::move(title);
}

void CViewsContentManager::SetButtonTexts(std::u16string_view backId, std::u16string_view nextId,
                                          std::u16string_view cancelId) {
  // All three buttons are hidden first, so a button with an empty id stays hidden and keeps
  // whatever caption it had.
  m_bBackShown = m_bNextShown = m_bCancelShown = 0;
  const auto set = [this](std::u16string_view id, std::u16string& caption, std::int32_t& shown) {
    if (id.empty()) return;
    caption = Translate(id);
    shown = 1;
  };
  set(backId, m_strBackCaption, m_bBackShown);
  set(nextId, m_strNextCaption, m_bNextShown);
  set(cancelId, m_strCancelCaption, m_bCancelShown);
}

bool CViewsContentManager::UpgradeInPlay() const {
  // This is true when either architecture's upgrade scenario is 2, and false when there is no
  // context.
  return m_pContext && (m_pContext->m_eUpgradeScenariox86 == 2 || m_pContext->m_eUpgradeScenariox64 == 2);
}

void CViewsContentManager::SetChoiceTexts(std::int32_t secondRadio) {
  m_radios[kRadio1].m_bShown = 1;
  m_radios[kRadio2].m_bShown = secondRadio;
  m_radios[kRadio3].m_bShown = 1;
  // Check states are cleared on every call; only the matching context value checks a radio below.
  for (CRadioContent& radio : m_radios) radio.m_bChecked = 0;
  if (m_nPageId == kPageInstallationMode) {
    m_radios[kRadio1].m_strCaption = Translate(u"MSG_SETUP_MODE_EXPRESS");
    m_radios[kRadio2].m_strCaption = Translate(u"MSG_SETUP_MODE_CUSTOM");
    m_radios[kRadio3].m_strCaption =
        Translate(u"MSG_SETUP_MODE_UPGRADE_ONLY") + u" " + Translate(u"MSG_SETUP_MODE_PRINTERS_INSTALLED");
    if (UpgradeInPlay()) {
      const std::u16string suffix = u" " + Translate(u"MSG_SETUP_MODE_INSTALL_UPGRADE");
      m_radios[kRadio1].m_strCaption += suffix;
      m_radios[kRadio2].m_strCaption += suffix;
    }
    const std::int32_t type = m_pContext ? m_pContext->m_eInstallationType : 0;
    // A type from 1 to 3 checks the radio at index type minus one; e.g. type 2 checks the second
    // radio, while 0 or any other value checks none.
    if (type >= 1 && type <= kRadioCount) m_radios[type - 1].m_bChecked = 1;
  } else if (m_nPageId == kPageManualAddress) {
    m_radios[kRadio1].m_strCaption = Translate(u"MSG_SETUP_MANUAL_CONNECT_IP");
    m_radios[kRadio3].m_strCaption =
        Translate(u"MSG_SETUP_MANUAL_CONNECT_NO_PRINTER_YET") + u"\n" + Translate(u"MSG_SETUP_MANUAL_CONNECT_SELECT_MODEL");
    const std::int32_t source = m_pContext ? m_pContext->m_eAddressSource : 0;
    // Source 2 checks the first radio and source 3 the third; the hidden second radio is never
    // checked.
    if (source == 2) m_radios[kRadio1].m_bChecked = 1;
    if (source == 3) m_radios[kRadio3].m_bChecked = 1;
  }
}

std::u16string CViewsContentManager::ModeDescription(std::int32_t upgradeOnly) const {
  // A missing context, any reboot strategy other than 1, or the upgrade-only choice each give the
  // same text as the ready-to-install title.
  if (!m_pContext || m_pContext->m_ePreventRebootStrategy != 1 || upgradeOnly) return Translate(kStopDrivers);
  std::u16string text = Translate(u"MSG_SETUP_MODE_USE_EXPRESS");
  const std::u16string custom = Translate(u"MSG_SETUP_MODE_USE_CUSTOM");
  // An empty custom text adds no line feed, so the title stays a single paragraph.
  if (!custom.empty()) text += u"\n" + custom;
  return text;
}

void CViewsContentManager::FillInstalledPrintersBox(const RECT& box) {
  // The agreement control shows the printer names; the non-empty m_strBoxText takes the place of
  // the licence text.
  m_nAgreementBoxShow = SW_SHOWNORMAL;
  m_rcAgreementBox = box;
  const bool onModePage = m_nPageId == kPageInstallationMode;
  // On the mode page without an upgrade, the third radio and the box hide together; the
  // upgrade-completed page keeps its box.
  if (onModePage && !UpgradeInPlay()) {
    m_radios[kRadio3].m_bShown = 0;
    m_nAgreementBoxShow = SW_HIDE;
  }
  CPrinterRecordList* printers = m_pContext ? m_pContext->m_pInstalledPrinters : nullptr;
  if (printers) {
    // Names are appended to the m_strBoxText that ResetPage emptied, each ending with CR LF; e.g.
    // printers A and B give A, CR LF, B, CR LF.
    for (const CPrinterRecord& printer : *printers) m_strBoxText += printer.m_strPrinterName + u"\r\n";
  }
  // Even during an upgrade, a missing or empty printer list hides the box on the mode page, while
  // the third radio stays shown.
  if (onModePage && (!printers || printers->IsEmpty())) m_nAgreementBoxShow = SW_HIDE;
}

std::u16string CViewsContentManager::FinishTitle() const {
  std::u16string title =
      Translate(UpgradeInPlay() ? u"MSG_SETUP_FINISH_INSTALL_UPGRADE_SUCCESS" : u"MSG_SETUP_FINISH_INSTALL_SUCCESS");
  const CPrinterRecord* printer = m_pContext ? m_pContext->m_pPrinterToInstall : nullptr;
  const std::u16string name = printer ? printer->m_strPrinterName : std::u16string();
  // The available text is formatted with the printer name, which is empty when there is no printer
  // to install.
  return title + u"\n" + FormatSetupText(Translate(u"MSG_SETUP_FINISH_INSTALL_AVAILABLE"), {name});
}

void CViewsContentManager::SetResult(std::int32_t stateCode) {
  // Without the thread's result pointer the state code is dropped, but the callers still signal
  // the event.
  if (m_pnResult) *m_pnResult = stateCode;
}

void CViewsContentManager::DecideNext() {
  // kStateNext is the default; the cases below may overwrite it before the event is set, so the
  // thread sees only the last value.
  SetResult(kStateNext);
  switch (m_nPageId) {
    case kPageInstallationMode:
      for (int radio = 0; radio < kRadioCount; ++radio) {
        // Each radio recorded as checked writes its type, so if several were recorded, the highest
        // index wins.
        if (m_bRadioCheckedAtNext[radio] && m_pAnswers) m_pAnswers->m_eInstallationType = radio + 1;
      }
      break;
    case kPageExpressCompleted:
    case kPageCustomCompleted:
      SetResult(kStateInstallAnother);
      break;
    case kPageInstallationCancelled:
      SetResult(kStateBack);
      break;
    case kPageManualAddress:
      if (m_bRadioCheckedAtNext[kRadio1]) {
        SetResult(kStateValidateTypedAddress);
        // Only the typed-address radio hands over the address, as a pointer into m_strAddress, so
        // the answer reads whatever that string holds when it is read.
        if (m_pAnswers) m_pAnswers->m_pszAddress = m_strAddress.c_str();
      }
      break;
    case kPageReadyToInstall:
    case kPageSharing: {
      // Sharing is answered only on the sharing page, and only when the answers already hold a
      // share flag of 1.
      const bool shared = m_nPageId == kPageSharing && m_pAnswers && m_pAnswers->m_bShare == 1;
      SetResult(shared ? kStatePrinterAndShareNamesEntered : kStatePrinterNameEntered);
      if (m_pAnswers) {
        // On these pages m_strAddress holds the printer name, so that buffer is what gets passed.
        m_pAnswers->m_pszPrinterName = m_strAddress.c_str();
        if (shared) m_pAnswers->m_pszShareName = m_strShareName.c_str();
      }
      break;
    }
    default:
      break;
  }
  // The event is set only after all answers are written, so a thread waiting on it finds them in
  // place.
  if (m_hEvent) SetEvent(m_hEvent);
}

void CViewsContentManager::AskRestart(CWnd* owner) {
  CErrorMessageDlg dialog(owner);
  // Without a panel the dialog gets language 4.
  dialog.SetLanguage(m_pPanel ? m_pPanel->m_nLanguage : 4);
  dialog.SetErrorCode(kRestartErrorCode);
  dialog.SetRestartForm(true);
  dialog.SetValue(ErrorValue::RebootProduct, kRebootProduct);
  dialog.DoModal();
  // The dialog's result is stored for the thread, which reads it after CancelOrClose signals.
  if (m_pAnswers) m_pAnswers->m_nRestartChoice = dialog.Result();
}

void CViewsContentManager::CancelOrClose(CWnd* owner) {
  SetResult(kStateFinishNow);
  // Only the pages from upgrade-completed to custom-completed count as finished work and may ask
  // the restart question.
  const bool finishedWork = m_nPageId >= kPageUpgradeCompleted && m_nPageId <= kPageCustomCompleted;
  if (finishedWork && m_pContext && m_pContext->m_bRebootNeeded) AskRestart(owner);
  // The wider range, which runs through the cancelled page, replaces kStateFinishNow with
  // kStateStop after any question; every other page keeps kStateFinishNow.
  if (m_nPageId >= kPageUpgradeCompleted && m_nPageId <= kPageInstallationCancelled) SetResult(kStateStop);
  if (m_hEvent) SetEvent(m_hEvent);
}
