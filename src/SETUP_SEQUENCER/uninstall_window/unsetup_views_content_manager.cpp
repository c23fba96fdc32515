// The content of the uninstall wizard's pages.

#include "uninstall_window/unsetup_views_content_manager.h"

#include <algorithm>

namespace {

// Entries of the removal steps list a page marks.
constexpr std::int32_t kMarkStart = 0;
// The two list pages mark this entry, the confirmation page kMarkStart, the progress page
// kMarkUninstall and the three finish pages kMarkFinish.
constexpr std::int32_t kMarkSetup = 1;
constexpr std::int32_t kMarkUninstall = 2;
constexpr std::int32_t kMarkFinish = 3;

// The separator band of the list pages, below the list.
constexpr std::int32_t kListBandPosition = 259;
// Only the list pages set the band's position and height; Reset puts the position back to -1 on
// every page change.
constexpr std::int32_t kListBandHeight = 22;

// An empty id gives SetButtons an empty caption, which hides that button.
constexpr std::u16string_view kNone = u"";
constexpr std::u16string_view kBack = u"BACK_BTN";
constexpr std::u16string_view kNext = u"NEXT_BTN";
constexpr std::u16string_view kCancel = u"CANCEL_BTN";
// Passed in the Cancel slot, so the Cancel button of the finish pages carries this caption.
constexpr std::u16string_view kClose = u"CLOSE_TXT";

}  // namespace

// Puts every visibility, disable and caption field back to hidden, enabled and empty before
// SetPage fills in one page. The page id is stored first, so a later SetPage with the same id
// returns early. The page answers are cleared even when there is no panel.
void CUnsetupViewsContentManager::Reset(std::int32_t pageId) {
  m_nPageId = pageId;
  m_bShowConfirmationList = m_bShowBack = m_bShowNext = m_bShowCancel = m_bShowProgressList = 0;
  m_bDisableBack = m_bDisableNext = m_bDisableCancel = 0;
  m_strBackText.clear();
  m_strNextText.clear();
  m_strCancelText.clear();
  m_nListMode = kListNone;
  if (m_pAnswers) ClearPageAnswers(*m_pAnswers);
  if (!m_pPanel) return;
  m_pPanel->m_nBandPosition = -1;
  m_pPanel->ClearBodyLines();
  m_pPanel->m_nPageId = pageId;
}

// Translates each id through the panel's translator; an empty id, or no panel, gives an empty
// caption. Each show flag is true exactly when its caption is non-empty, so SetButtons(kNone,
// kNone, kClose) shows only the Cancel button, captioned with the CLOSE_TXT text.
void CUnsetupViewsContentManager::SetButtons(std::u16string_view backId, std::u16string_view nextId,
                                             std::u16string_view cancelId) {
  const auto translate = [this](std::u16string_view id) {
    return id.empty() || !m_pPanel ? std::u16string() : m_pPanel->m_translator.GetText(id);
  };
  m_strBackText = translate(backId);
  m_strNextText = translate(nextId);
  m_strCancelText = translate(cancelId);
  m_bShowBack = !m_strBackText.empty();
  m_bShowNext = !m_strNextText.empty();
  m_bShowCancel = !m_strCancelText.empty();
}

void CUnsetupViewsContentManager::SetPanel(std::int32_t stepMark, std::u16string_view titleId) {
  // Without a panel nothing is set. Otherwise the step is marked and the panel is boxed with no
  // body lines, and that box is rendered before the title is set.
  if (!m_pPanel) return;
  m_pPanel->m_nStepMark = stepMark;
  m_pPanel->m_bBoxed = 1;
  m_pPanel->SetBodyLines(0);
  m_pPanel->RenderBodyBox();
  // The title box wraps the title itself.
  std::u16string title = m_pPanel->m_translator.GetText(titleId);
  // A translated title "A\nB" is stored as "A B".
  std::replace(title.begin(), title.end(), u'\n', u' ');
  m_pPanel->m_strTitle = std::move(title);
}

void CUnsetupViewsContentManager::SetPage(std::int32_t pageId) {
  // A repeat call keeps every flag that was changed since the page was built.
  if (pageId == m_nPageId) return;
  Reset(pageId);
  switch (pageId) {
    case kPagePrintersToRemove:
    case kPageDriversToRemove:
      SetButtons(kBack, kNext, kCancel);
      m_nListMode = pageId == kPagePrintersToRemove ? kListPrinters : kListDrivers;
      if (m_pPanel) {
        m_pPanel->m_nBandPosition = kListBandPosition;
        m_pPanel->m_nBandHeight = kListBandHeight;
      }
      SetPanel(kMarkSetup, pageId == kPagePrintersToRemove ? u"MSG_SETUP_UNINSTALL_INSTALLED_PRINTERS"
                                                           : u"MSG_SETUP_UNINSTALL_DRIVER_PRINTER_ASSOCIATION");
      break;
    case kPageRemovalConfirmation:
      SetButtons(kBack, u"MSG_SETUP_UNINSTALL_REMOVE", kCancel);
      m_bShowConfirmationList = 1;
      SetPanel(kMarkStart, u"MSG_SETUP_RTI_STOP_DRIVERS");
      break;
    case kPageRemovalProgress:
      // The only button reads Next and waits for the removal's end.
      SetButtons(kNone, kNone, kNext);
      // Set after Reset has cleared it, so on this page alone the lone button starts disabled.
      m_bDisableCancel = 1;
      m_bShowProgressList = 1;
      SetPanel(kMarkUninstall, u"MSG_SETUP_PROGRESS_REMOVE_COMPONENTS");
      break;
    case kPageUninstallCancelled:
      // Back stands where Next does.
      SetButtons(kNone, kBack, kClose);
      SetPanel(kMarkFinish, u"MSG_SETUP_WIZARD_CANCELLED");
      break;
    case kPageUninstallCompleted:
      SetButtons(kNone, kNone, kClose);
      SetPanel(kMarkFinish, u"MSG_SETUP_FINISH_WIZARD_SUCCESS");
      break;
    case kPageUninstallIncomplete:
      SetButtons(kNone, kNone, kClose);
      SetPanel(kMarkFinish, u"MSG_SETUP_WIZARD_UNINSTALL_NOTCOMPLETE");
      break;
    // Unknown ids keep the reset state: no button or list is shown, and the panel's title stays as
    // it was.
    default:
      break;
  }
}
