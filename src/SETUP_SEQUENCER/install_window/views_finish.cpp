// The finish pages' action buttons (printer options, regional settings, printing defaults), the test page
// button and the link to the printer's web application.

#include "install_window/install_window_ids.h"
#include "install_window/views.h"
#include "records/connected_printer.h"
#include "records/model.h"
#include "translator/text_format.h"

namespace {

// The bitmaps of a finish button by its kind: normal and selected (also focused), before and from its
// first click.
struct FinishBitmaps {
  UINT normal;
  UINT selected;
};

// Each kind has one bitmap pair before its first click and another after it; any other kind,
// kFinishNone included, gives zeros.
FinishBitmaps BitmapsOf(std::int32_t kind, bool clicked) {
  switch (kind) {
    case kFinishPrinterOptions:
      return clicked ? FinishBitmaps{IDB_OPTIONS_CLICKED, IDB_OPTIONS_CLICKED_SELECTED}
                     : FinishBitmaps{IDB_OPTIONS, IDB_OPTIONS_SELECTED};
    case kFinishRegionalSettings:
      return clicked ? FinishBitmaps{IDB_REGIONAL_CLICKED, IDB_REGIONAL_CLICKED_SELECTED}
                     : FinishBitmaps{IDB_REGIONAL, IDB_REGIONAL_SELECTED};
    case kFinishPrintingDefaults:
      return clicked ? FinishBitmaps{IDB_DEFAULTS_CLICKED, IDB_DEFAULTS_CLICKED_SELECTED}
                     : FinishBitmaps{IDB_DEFAULTS, IDB_DEFAULTS_SELECTED};
    default:
      // Zero ids make SetFinishBitmaps leave the button's bitmaps as they were.
      return {0, 0};
  }
}

// The models whose controllers carry the web application.
bool HasWebApplication(std::int32_t modelId) {
  return modelId == 3 || modelId == 4 || modelId == 19 || (modelId >= 22 && modelId <= 27);
}

}  // namespace

// The kind is read from m_finishKinds, so ShowFinishActions must have assigned it before this
// call.
void CViews::SetFinishBitmaps(int button, bool clicked) {
  CBitmapButtonEx& control = m_finishButtons[static_cast<std::size_t>(button)];
  const FinishBitmaps bitmaps = BitmapsOf(m_finishKinds[static_cast<std::size_t>(button)], clicked);
  if (!bitmaps.normal) return;
  control.LoadBitmaps(bitmaps.normal, bitmaps.selected, bitmaps.selected);
  // Invalidate repaints the button with the newly loaded bitmaps.
  control.Invalidate();
}

void CViews::ShowFinishActions() {
  const std::int32_t finish = m_content.m_nFinishKind;
  CWnd* testPage = GetDlgItem(IDC_WIZ_TEST_PAGE);
  CWnd* defaultPrinter = GetDlgItem(IDC_WIZ_CHECK);
  // Kind 0 covers every page without a finish: all finish controls hide and their kinds reset, so
  // a later click runs no action.
  if (finish == 0) {
    for (std::size_t i = 0; i < m_finishButtons.size(); ++i) {
      m_finishButtons[i].ShowWindow(SW_HIDE);
      m_finishKinds[i] = kFinishNone;
    }
    testPage->ShowWindow(SW_HIDE);
    m_webLink.ShowWindow(SW_HIDE);
    // On the sharing page the check box is the share option: it stays as the sharing texts left it.
    if (!m_content.m_bShareNameInUse) defaultPrinter->ShowWindow(SW_HIDE);
    return;
  }

  const std::u16string defaults = m_content.Translate(u"MSG_SETUP_FINISH_INSTALL_DEFAULTS");
  const std::u16string regional = m_content.Translate(u"MSG_SETUP_FINISH_INSTALL_REGIONAL");
  const std::u16string options = m_content.Translate(u"MSG_SETUP_FINISH_INSTALL_OPTIONS");
  const std::u16string testPageText = m_content.Translate(u"MSG_SETUP_FINISH_INSTALL_PRINT_TEST_PAGE");
  testPage->ShowWindow(SW_SHOW);
  testPage->SetWindowText(testPageText.c_str());

  const auto setButton = [this](int button, std::int32_t kind, const std::u16string& caption) {
    CBitmapButtonEx& control = m_finishButtons[static_cast<std::size_t>(button)];
    m_finishKinds[static_cast<std::size_t>(button)] = kind;
    control.SetCaption(kind == kFinishNone ? u"" : caption);
    control.ShowWindow(kind == kFinishNone ? SW_HIDE : SW_SHOW);
  };
  // On express completion the third button always hides; the first two show printer options and
  // printing defaults, or printing defaults alone in express-defaults mode.
  if (finish == 1) {
    // This line only ever sets the flag; a value set earlier stays in force even when there is no
    // connection.
    if (m_pContext && m_pContext->m_pPrinterConnection) m_bExpressDefaults = 1;
    if (m_bExpressDefaults) {
      setButton(0, kFinishPrintingDefaults, defaults);
      setButton(1, kFinishNone, u"");
    } else {
      setButton(0, kFinishPrinterOptions, options);
      setButton(1, kFinishPrintingDefaults, defaults);
    }
    setButton(2, kFinishNone, u"");
    m_finishButtons[0].SetFocus();
  } else {
    setButton(0, kFinishPrinterOptions, options);
    setButton(1, kFinishRegionalSettings, regional);
    setButton(2, kFinishPrintingDefaults, defaults);
    const CModel* model = m_pContext ? m_pContext->m_pSelectedModel : nullptr;
    const std::u16string modelName = model ? model->GetName() : u"";
    defaultPrinter->SetWindowText(
        FormatSetupText(m_content.Translate(u"MSG_SETUP_FINISH_INSTALL_DEFAULT_PRINTER"), {modelName}).c_str());
    defaultPrinter->ShowWindow(SW_SHOW);
  }

  const CConnectedPrinter* connection = m_pContext ? m_pContext->m_pPrinterConnection : nullptr;
  // The web link needs a connection with a non-empty address and a model id that HasWebApplication
  // accepts.
  const bool webLink = connection && !connection->m_strAddress.empty() && HasWebApplication(connection->m_nModelId);
  m_webLink.ShowWindow(webLink ? SW_SHOW : SW_HIDE);
  if (webLink) m_webLink.SetWindowText(m_content.Translate(u"MSG_SUCCESS_WEBTOOLS").c_str());

  // Every button's clicked state is cleared, so each starts with its unclicked bitmaps.
  m_finishHot = {};
  // Bitmaps load only when the first button has a kind; SetFinishBitmaps also skips any button
  // whose kind gives zero ids.
  if (m_finishKinds[0] != kFinishNone) {
    for (int button = 0; button < static_cast<int>(m_finishButtons.size()); ++button) SetFinishBitmaps(button, false);
  }
  Invalidate();
}
