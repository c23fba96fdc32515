// The welcome dialog's texts in the chosen language: the welcome or removal text with the web link after it,
// the buttons, and the language change that rewrites them all.
#include <string>

#include "base/modules.h"
#include "front_end_ids.h"
#include "front_end_view.h"
#include "kit/font_charset.h"
#include "kit/text_drawing.h"
#include "products.h"
#include "translator/text_format.h"

namespace {

// The languages whose welcome text leaves the web link where the template put it.
bool KeepsLinkPlacement(std::int32_t language) {
  return language == 1 || language == 8 || language == 14 || language == 15 || language == 16 || language == 17;
}

// The text's width in the control's font.
int TextWidthIn(const CWnd& control, const std::u16string& text) {
  const HDC dc = GetDC(control.GetSafeHwnd());
  const CFont* font = control.GetFont();
  const HGDIOBJ previous = font ? SelectObject(dc, font->GetSafeHandle()) : nullptr;
  const SIZE size = MeasureText(text, dc);
  if (previous) SelectObject(dc, previous);
  ReleaseDC(control.GetSafeHwnd(), dc);
  return size.cx;
}

}  // namespace

std::u16string CFrontEndView::Translated(std::u16string_view key) const { return m_panel.m_translator.GetText(key); }

void CFrontEndView::SetWelcomeTexts() {
  if (!Installing()) {
    std::u16string text = Translated(u"MSG_SETUP_WELCOME_WIZARD_UNINSTALL");
    // A "%s" that opens the text is shown as it stands.
    if (text.find(u"%s", 1) != std::u16string::npos) {
      text = FormatSetupText(text, {m_nProduct == 1 || m_nProduct == 3 ? u"Jiv FYK" : u""});
    }
    m_removalText.SetWindowText(text.c_str());
    return;
  }
  const std::u16string text = FormatSetupText(Translated(u"MSG_SETUP_WELCOME_WIZARD_INSTALL"), {m_strProductText}) +
                              u"\n" + Translated(u"MSG_SETUP_WELCOME_VISIT");
  m_welcomeText.SetWindowText(text.c_str());
  m_welcomeText.SetCharset(FontCharsetForLanguage(m_nLanguage));
  const CSize visitLine = m_welcomeText.GetTextExtent(text);

  WINDOWPLACEMENT placement = m_linkPlacement;
  if (!KeepsLinkPlacement(m_nLanguage)) {
    RECT& link = placement.rcNormalPosition;
    const int width = link.right - link.left;
    const int height = link.bottom - link.top;
    link.left = m_rcWelcome.left + visitLine.cx + 1;
    link.top = m_panel.m_rcDrag.bottom - m_panel.m_rcDrag.top + visitLine.cy + 6;
    link.right = link.left + width;
    link.bottom = link.top + height;
  }
  m_webLink.SetWindowPlacement(&placement);
}

void CFrontEndView::SetButtonTexts() {
  m_panel.m_translator.SelectLanguage(m_nLanguage, GetModuleHandleW(nullptr));
  SetDlgItemText(IDCANCEL, Translated(u"CANCEL_BTN").c_str());

  CWnd* install = GetDlgItem(IDC_FRONT_END_START);
  install->SetWindowPlacement(&m_installPlacement);
  const std::u16string start = Translated(Installing() ? u"MSG_SETUP_WELCOME_INSTALL" : u"MSG_SETUP_WELCOME_UNINSTALL");
  const RECT& button = m_installPlacement.rcNormalPosition;
  const int overflow = TextWidthIn(*install, start) - (button.right - button.left);
  if (overflow > 0) {
    // The right edge stays; the button grows to the left.
    WINDOWPLACEMENT wider = m_installPlacement;
    wider.rcNormalPosition.left -= overflow - 2;
    install->SetWindowPlacement(&wider);
  }
  install->SetWindowText(start.c_str());

  SetDlgItemText(IDC_FRONT_END_DRIVER_ONLY, Translated(u"MSG_SETUP_WELCOME_UNPACK").c_str());
  m_strTooltip = Translated(u"HELP_UNPACK_FILE");
}

void CFrontEndView::OnLanguageChange() {
  const int selected = m_languageChoice.GetCurSel();
  const LanguageEntry* entry = selected >= 0 ? m_languages.At(static_cast<std::size_t>(selected)) : nullptr;
  if (entry == nullptr) return;
  m_nLanguage = entry->index;
  ApplyLanguageToPanel();
  SetButtonTexts();
  SetWelcomeTexts();
  m_languageLabel.SetWindowText(Translated(u"MSG_LANGUAGE").c_str());
  Invalidate(TRUE);
}
