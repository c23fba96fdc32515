// The body box's texts for each wizard page: the heading, the further lines and how many of them are drawn.
// Text ids are translated when drawn; texts built here are translated and filled in at once.
#include <string_view>

#include "context/setup_context.h"
#include "error_dialog/error_table.h"
#include "panel/dotted_version.h"
#include "panel/wizard_panel.h"
#include "records/model.h"
#include "records/package.h"
#include "records/printer_record.h"
#include "records/record_list.h"
#include "translator/text_format.h"

namespace {

// Pages whose lines are fixed ids: the heading, up to three further slots, and the count.
struct FixedPageLines {
  // Matched against m_nPageId; page ids in the table are each listed once, so the first match is
  // the only one.
  std::int32_t page;
  const char16_t* heading;
  // A null entry leaves that further slot as it was; only non-null ids are written.
  const char16_t* slots[3];
  // Copied to m_nBodyLineCount; the painter considers further slots 1 up to this number, capped by
  // the slot count.
  std::int32_t count;
};

// Heading of several result pages: 2, 5, 6, 20, 21 and 22 when the printer queue is busy.
constexpr const char16_t* kProgressDetail = u"MSG_SETUP_FINISH_UPGRADE_PROGRESS_DETAIL";
// The second line of the progress pages 13 and 19 while they run.
constexpr const char16_t* kPleaseWait = u"MSG_INFO_FREE_DRIVER";

// SetBodyLines looks here first, so a page listed here never reaches its switch.
constexpr FixedPageLines kFixedPages[] = {
    {1, u"MSG_SETUP_MODE_SELECTION", {}, 1},
    {3, u"MSG_SETUP_FINISH_INSTALL_VERIFY", {}, 1},
    {4, u"MSG_SETUP_FINISH_INSTALL_VERIFY", {}, 1},
    {6,
     kProgressDetail,
     {u"MSG_SETUP_FINISH_CANCEL_INSTALLATION", u"MSG_SETUP_FINISH_CANCEL_BACK", u"MSG_SETUP_FINISH_CANCEL_CLOSE"},
     4},
    {7, u"MSG_SETUP_DISCOVERY_CHOOSE", {}, 1},
    {8, u"MSG_SETUP_MANUAL_CONNECT_NETWORK", {}, 1},
    {9, u"MSG_SETUP_CHOOSE_MODEL", {}, 1},
    {11, u"MSG_SETUP_RTI_READY", {}, 1},
    {12, u"MSG_SETUP_RTI_READY", {}, 1},
    {16, u"MSG_SETUP_UNINSTALL_SELECT_PRINTERS", {}, 1},
    {17, u"MSG_SETUP_UNINSTALL_SELECT_MODEL", {}, 1},
    {18, u"MSG_SETUP_READY_UNINSTALL_COMPONENT", {}, 1},
    {20,
     kProgressDetail,
     {u"MSG_SETUP_WIZARD_UNINSTALL_NOTCOMPLETE", u"MSG_SETUP_WIZARD_BACK_TORESUME", u"MSG_SETUP_FINISH_CANCEL_CLOSE"},
     4},
};

// The third line of the installation progress page by the current action; an action not listed leaves it.
struct ProgressAction {
  // Compared with the action SetBodyLines receives for page 13.
  std::int32_t action;
  const char16_t* line;  // u"": the line is emptied
};
// For example action 5 sets slot 2 to the installing id and the count to 3; action 12 empties slot
// 2 and keeps the count at 2; actions 4 or 6 leave slot 2 holding its earlier id.
constexpr ProgressAction kProgressActions[] = {
    {1, u"MSG_SETUP_PROGRESS_COPYING"},    {2, u"MSG_SETUP_PROGRESS_UPGRADING"},  {3, u"MSG_SETUP_PROGRESS_COPYING"},
    {5, u"MSG_SETUP_PROGRESS_INSTALLING"}, {7, u"MSG_SETUP_PROGRESS_INSTALLING"}, {12, u""},
};
// The progress refresh that ends the progress page.
constexpr std::int32_t kProgressEnded = 12;

// Compared with the context's installation type to pick the upgrade heading on the progress page.
constexpr std::int32_t kUpgradeOnly = 3;
// The error code whose hint gets the installed printers' names filled in.
constexpr std::int32_t kDowngradeRefused = 15;
// The first removal errors that page 22 answers with texts of its own.
constexpr std::int32_t kPrinterQueueBusy = 21;
constexpr std::int32_t kDriverInUse = 22;
// The failure text names at most this many printers.
constexpr std::size_t kNamedPrinters = 30;

// The names of the installed printers, in list order, joined by ", ": the first 30, with "..." behind the
// thirtieth when there are more.
std::u16string InstalledPrinterNames(const CSetupContext* context) {
  // Stays empty without a context or without an installed printer list.
  std::u16string names;
  if (!context || !context->m_pInstalledPrinters) return names;
  std::size_t named = 0;
  for (const CPrinterRecord& printer : *context->m_pInstalledPrinters) {
    // Reached only when a 31st printer exists, so a list of exactly 30 names ends without "...".
    if (named == kNamedPrinters) {
      names += u"...";
      break;
    }
    if (named > 0) names += u", ";
    names += printer.m_strPrinterName;
    ++named;
  }
  return names;
}

}  // namespace

// A slot holds either an id, translated when painted, or a ready text; setting one clears the
// other, and an empty id here makes an empty slot that the painter skips.
void CWizardPanel::SetSlotId(int slot, std::u16string_view id) {
  m_bodySlots[slot].id = id;
  m_bodySlots[slot].text.clear();
}

// Ready texts are drawn as they stand, so callers translate and fill them before storing.
void CWizardPanel::SetSlotText(int slot, std::u16string text) {
  m_bodySlots[slot].id.clear();
  m_bodySlots[slot].text = std::move(text);
}

// The line count is left as it was.
void CWizardPanel::ClearBodyLines() {
  for (CBodySlot& slot : m_bodySlots) slot = CBodySlot{};
}

// Product 1, or no context at all, starts with the fixed product name including its trailing
// blank; other products start empty. With a version and a local package the short version follows,
// such as "6.1".
std::u16string CWizardPanel::ProductText(bool withVersion) const {
  std::u16string text;
  if (!m_pContext || m_pContext->m_eProduct == 1) text = u"Jiv FYK ";
  if (withVersion && m_pContext && m_pContext->m_pLocalPackage) {
    text += DottedVersionText(m_pContext->m_pLocalPackage->m_DriverVersion);
  }
  return text;
}

// Fills the slots for the current page; `action` matters only to pages 13 and 19.
void CWizardPanel::SetBodyLines(std::int32_t action) {
  for (const FixedPageLines& page : kFixedPages) {
    if (page.page != m_nPageId) continue;
    SetSlotId(0, page.heading);
    for (int slot = 1; slot <= 3; ++slot) {
      if (page.slots[slot - 1]) SetSlotId(slot, page.slots[slot - 1]);
    }
    m_nBodyLineCount = page.count;
    return;
  }
  switch (m_nPageId) {
    case 2:
      SetSlotId(0, kProgressDetail);
      // The translated text's "%s" receives the product name with its version.
      SetSlotText(1, FormatSetupText(Translate(u"MSG_SETUP_FINISH_UPGRADE_PRINTERS_UPGRADED"), {ProductText(true)}));
      m_nBodyLineCount = 2;
      return;
    case 5:
      SetSlotId(0, kProgressDetail);
      SetSlotId(1, u"MSG_SETUP_FINISH_FAILED_INSTALLATION");
      // Writes slot 2 and clears slot 3's id; the count of 3 then brings slot 3 into the painter's
      // range.
      SetFailureDetail();
      m_nBodyLineCount = 3;
      return;
    case 10: {
      SetSlotId(0, u"MSG_SETUP_TVR_PRINTER_MODEL");
      m_nBodyLineCount = 1;
      // The model's name is stored as a ready text, so it is not translated; an unnamed or missing
      // model leaves slot 1 untouched and the count at 1.
      const CModel* model = m_pContext ? m_pContext->m_pSelectedModel : nullptr;
      if (model && !model->GetName().empty()) {
        SetSlotText(1, model->GetName());
        m_nBodyLineCount = 2;
      }
      return;
    }
    case 13:
      SetProgressLines(action);
      return;
    case 19:
      SetSlotId(0, u"MSG_SETUP_PROGRESS_UNINSTALLATION");
      // When the progress has ended, slot 1 is emptied and the count drops to 1.
      if (action == kProgressEnded) {
        SetSlotId(1, u"");
        m_nBodyLineCount = 1;
      } else {
        SetSlotId(1, kPleaseWait);
        m_nBodyLineCount = 2;
      }
      return;
    case 21:
      SetRemovalCompletedLines();
      return;
    case 22:
      SetRemovalIncompleteLines();
      return;
    default:
      // With a count of 0 the painter draws at most the heading, which keeps whatever slot 0 held.
      m_nBodyLineCount = 0;
      return;
  }
}

void CWizardPanel::SetProgressLines(std::int32_t action) {
  // Action 0 changes nothing, not even the count, so the page keeps its previous lines.
  if (action == 0) return;
  const bool upgradeOnly = m_pContext && m_pContext->m_eInstallationType == kUpgradeOnly;
  SetSlotId(0, upgradeOnly ? u"MSG_SETUP_PROGRESS_UPGRADE" : u"MSG_SETUP_PROGRESS_INSTALLATION");
  SetSlotId(1, kPleaseWait);
  m_nBodyLineCount = 2;
  for (const ProgressAction& entry : kProgressActions) {
    if (entry.action != action) continue;
    SetSlotId(2, entry.line);
    // Action 12 empties slot 2 and keeps the count at 2, so only the heading and the please-wait
    // line remain.
    if (action != kProgressEnded) m_nBodyLineCount = 3;
  }
}

void CWizardPanel::SetRemovalCompletedLines() {
  SetSlotId(0, kProgressDetail);
  // No context counts as result 0. For results 0 and 2, several sentences joined by line feeds
  // share slot 1, so the count stays at 2.
  const std::int32_t result = m_pContext ? m_pContext->m_eRemovalResult : 0;
  switch (result) {
    case 0:
      SetSlotText(1, FormatSetupText(Translate(u"MSG_SETUP_FINISH_PRINTER_DETECTION"), {ProductText(false)}) + u"\n" +
                         Translate(u"MSG_SETUP_FINISH_WIZARD_REMOVING"));
      m_nBodyLineCount = 2;
      return;
    case 1:
      SetSlotId(1, u"MSG_SETUP_FINISH_SUCCESS_DELETION");
      m_nBodyLineCount = 2;
      return;
    case 2:
      SetSlotText(1, Translate(u"MSG_SETUP_FINISH_SUCCESS_DELETION") + u"\n" +
                         FormatSetupText(Translate(u"MSG_SETUP_FINISH_NOPRINTER_ANYMORE"), {ProductText(false)}) +
                         u"\n" + Translate(u"MSG_SETUP_FINISH_WIZARD_REMOVING"));
      m_nBodyLineCount = 2;
      return;
    default:
      // Any other result sets the count to 1 and leaves slot 1 as it was.
      m_nBodyLineCount = 1;
      return;
  }
}

void CWizardPanel::SetRemovalIncompleteLines() {
  // A busy queue keeps the progress heading; every other error gets an empty heading id.
  const std::int32_t error = m_pContext ? m_pContext->m_nFirstRemovalError : 0;
  m_nBodyLineCount = 2;
  if (error == kPrinterQueueBusy) {
    SetSlotId(0, kProgressDetail);
    SetSlotText(1, Translate(u"MSG_SETUP_ERR_PRINTER_QUEUE_COMPLETED") + u" " +
                       Translate(u"MSG_SETUP_ERR_PRINTER_UNINSTALL_AGAIN"));
    return;
  }
  SetSlotId(0, u"");
  if (error == kDriverInUse) {
    SetSlotText(1, Translate(u"MSG_ERROR_DRV_IN_USE") + u" " + Translate(u"MSG_FINISH_REBOOT_AND_REUSE_UNSETUP"));
  } else {
    // The error table maps the code to the hint's id, which is translated when painted.
    SetSlotId(1, GetErrorHintId(error));
  }
}

// For the refused downgrade, the hint is translated now and stored as a ready text so that its
// "%s" can hold the installed printers' names; a hint without "%s" is stored translated but
// unchanged.
void CWizardPanel::SetFailureDetail() {
  const std::int32_t error = m_pContext ? m_pContext->m_nErrorCode : 0;
  SetSlotId(2, GetErrorHintId(error));
  if (error == kDowngradeRefused) {
    std::u16string hint = Translate(m_bodySlots[2].id);
    if (hint.find(u"%s") != std::u16string::npos) {
      hint = FormatSetupText(hint, {InstalledPrinterNames(m_pContext)});
    }
    SetSlotText(2, std::move(hint));
  }
  m_bodySlots[3].id.clear();
}
