#pragma once
// The drawn face of the setup's dialogs: frame, banner, title band, side bar with the steps, title box and body
// box, plus the dialog's translator, caption measuring, text wrapping and the window's one balloon.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/wintypes.h"
#include "gdi/wingdi.h"
#include "kit/window_border.h"
#include "translator/translator.h"

class CSetupContext;
class CToolTip;
class CWnd;

// One line of the body box: a text id, translated when drawn, or a text built (and translated) when set.
struct CBodySlot {
  std::u16string id;
  std::u16string text;
};

class CWizardPanel : public CWindowBorder {
 public:
  static constexpr int kBodySlotCount = 10;  // slot 0 is the heading

  CWizardPanel();
  ~CWizardPanel() override;
  CWizardPanel(const CWizardPanel&) = delete;
  CWizardPanel& operator=(const CWizardPanel&) = delete;

  // Prepares the panel for `window`, once from the window's initialisation: steps, texts, bitmaps, images.
  void SetSteps(CWnd* window);
  // The wizard title by the context's setup mode, and the title band image.
  void SetWizardTitle();
  // Fills the body slots for the panel's page id and the progress `action`.
  void SetBodyLines(std::int32_t action);
  void ClearBodyLines();
  // Slot 2 of the failed page: the hint of the context's error code.
  void SetFailureDetail();
  void RenderTitleBox();
  void RenderBodyBox();

  // Paint pieces, in the order a wizard window paints them. `windowRect` is the window rectangle the window
  // stored at its initialisation, `clientCorner` its bottom-right corner in client coordinates.
  void PaintFrame(HDC dc, const RECT& windowRect, POINT clientCorner);
  void PaintBanner(HDC dc);
  void PaintTitleBand(HDC dc);
  void PaintSteps(HDC dc);
  void PaintTitleBox(HDC dc);  // the box, its title and its icon
  void PaintBodyBox(HDC dc);
  void PaintBodyLines(HDC dc);
  void PaintRule(HDC dc);
  // Every piece above, in that order: the whole face of a wizard window.
  void PaintWizardWindow(HDC dc, const RECT& windowRect, POINT clientCorner);

  // The balloon over `rectangle` (client coordinates of `parent`); one at a time.
  void ShowTooltip(const std::u16string& text, const RECT& rectangle, CWnd* parent);
  void HideTooltip();

  // The extent of `text` in the caption font (Tahoma 13, the language's character set); also stores the font's
  // metrics. 0 x 0 when the context's mapping mode cannot be set.
  SIZE MeasureCaption(const std::u16string& text, HDC dc);

  RECT m_rcDrag{};  // a left click inside moves the window
  CTranslator m_translator;
  std::int32_t m_nStepMark = 0;  // current entry of the steps list, 0 to 4
  std::int32_t m_nTranslationCount = 0;
  std::u16string m_strTitle;  // of the title box
  CSetupContext* m_pContext = nullptr;
  std::int32_t m_nPageId = 0;
  std::int32_t m_nLanguage = 4;  // 1 to 20
  std::array<CBodySlot, kBodySlotCount> m_bodySlots;

  HBITMAP m_hBanner = nullptr;         // 131
  HBITMAP m_hSideBar = nullptr;        // 194
  HBITMAP m_hStepDone = nullptr;       // 196, steps before the marked one
  HBITMAP m_hStepToCome = nullptr;     // 197, steps after it
  HBITMAP m_hStepMarked = nullptr;     // 198
  HBITMAP m_hTitleBoxIcon = nullptr;   // 195
  HBITMAP m_hTitleBandIcon = nullptr;  // 280

  CBitmapEx m_banner;
  CBitmapEx m_bodyBox;  // 379 x 286
  CBitmapEx m_titleBoxIcon;
  CBitmapEx m_titleBand;  // 492 x 21
  CBitmapEx m_sideBar;
  CBitmapEx m_titleBox;  // 379 x 44
  CBitmapEx m_rule;      // banner width x 1
  // The step markers and the title-band icon, made once from their bitmaps so that painting only blits.
  CBitmapEx m_stepDone;
  CBitmapEx m_stepToCome;
  CBitmapEx m_stepMarked;
  CBitmapEx m_titleBandIcon;

  HFONT m_hCaptionFont = nullptr;
  std::int32_t m_nTitleOffset = 0;
  std::vector<std::u16string> m_steps;  // text ids: 5 installation or 4 removal steps
  std::int32_t m_nBodyLineCount = 0;
  std::int32_t m_nLeftOrigin = 4;
  std::int32_t m_nTopOrigin = 0;
  std::int32_t m_nStepsLeft = 0;
  std::int32_t m_nStepsCount = 0;
  std::int32_t m_bTooltip = 0;
  std::unique_ptr<CToolTip> m_pToolTip;
  CWnd* m_pParent = nullptr;
  std::int32_t m_nBandPosition = -1;  // first row of the separator band in the body box; -1 none
  std::int32_t m_nBandHeight = 30;
  std::u16string m_strWizardTitle;
  TEXTMETRICW m_textMetrics{};
  std::int32_t m_bBold = 1;     // 0 for the languages 10, 11, 19 and 20
  std::int32_t m_bBoxed = 0;    // 1 the body box has its frame and bands
  HMODULE m_hModule = nullptr;  // whose bitmaps the panel loads

 private:
  // The translation of a text id; the translator's report goes to the translation count.
  std::u16string Translate(std::u16string_view id);
  // DrawTextBox in the character set of the panel's language.
  SIZE DrawPanelText(HDC dc, std::u16string_view text, int x, int y, COLORREF colour, int fontHeight, int boxWidth,
                     int boxHeight, bool bold);
  void LoadBitmaps();
  void ReleaseBitmaps();
  // Where the side bar, the title box and the body box stand (client coordinates).
  POINT SideBarOrigin() const;
  POINT TitleBoxOrigin() const;
  POINT BodyBoxOrigin() const;
  // "Jiv FYK " for product 1 (or without a context), with the local package's version when asked for.
  std::u16string ProductText(bool withVersion) const;
  void SetSlotId(int slot, std::u16string_view id);
  void SetSlotText(int slot, std::u16string text);
  void SetRemovalCompletedLines();
  void SetRemovalIncompleteLines();
  void SetProgressLines(std::int32_t action);
};

// The Asian setup languages (10, 11, 19, 20): the panel draws their texts without bold (bold flag 0) and
// wraps their body lines at half the characters.
bool IsAsianLanguage(std::int32_t language);


// `text` with at most two blanks turned into line feeds so that no line of it passes `n` characters.
std::u16string WrapWords(std::u16string_view text, int n);

// `text` broken with CR LF to the width of the `box` window in the box's own font (`firstGuess` characters per
// line to start with); tabs become blanks; Japanese (language 10) keeps its own line breaks.
std::u16string WrapAgreementText(std::u16string_view text, std::int32_t language, HWND box, HDC dc, int firstGuess);

// The agreement text of the panel's language, wrapped for `agreementBox`.
std::u16string AgreementTextForBox(CWizardPanel& panel, HDC dc, HWND agreementBox);
