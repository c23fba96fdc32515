/*
 * Picks the colours, text position and masked pictures that owner-drawn option combos use for an
 * item. SelectedPicture scopes each loaded bitmap and its memory DC to a single draw.
 */
#include "sheet/combo_drawing.h"

#include <string>

#include "base/resources.h"

ComboItemColors OwnComboItemColors(UINT itemState, BOOL ticketDependent) {
  // Selection wins over the disabled state for both the text and the background.
  const bool selected = (itemState & ODS_SELECTED) != 0;
  const bool disabled = (itemState & ODS_DISABLED) != 0;
  ComboItemColors colors{COLOR_WINDOWTEXT, COLOR_WINDOW};
  if (selected) {
    colors.text = COLOR_HIGHLIGHTTEXT;
  } else if (disabled) {
    colors.text = COLOR_GRAYTEXT;
  }
  if (selected) {
    colors.background = COLOR_HIGHLIGHT;
  } else if (ticketDependent && disabled) {
    colors.background = COLOR_3DLIGHT;
  }
  return colors;
}

ComboItemColors MediaComboItemColors(UINT itemState, BOOL ticketDependent, BOOL ticketAvailable) {
  // For ticket-dependent media combos, a missing ticket greys the text even of the selected item.
  // Other media combos ignore the disabled state.
  if (ticketDependent) {
    ComboItemColors colors = OwnComboItemColors(itemState, TRUE);
    if (!ticketAvailable) colors.text = COLOR_GRAYTEXT;
    return colors;
  }
  const bool selected = (itemState & ODS_SELECTED) != 0;
  if (selected) return ComboItemColors{COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT};
  return ComboItemColors{COLOR_WINDOWTEXT, COLOR_WINDOW};
}

int ComboTextHeight(HDC dc) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  return metrics.tmHeight;
}

int ComboTextLeft(HDC dc) {
  // The marker gets a square as wide as the text is high, plus twice a quarter of the dialog base
  // width. Example: a height of 16 and a base unit of 8 give 16 + 2 x 2 = 20.
  return ComboTextHeight(dc) + 2 * (LOWORD(GetDialogBaseUnits()) / 4);
}

void DrawComboItemText(const DRAWITEMSTRUCT& draw, int x, const WCHAR* text, ComboItemColors colors) {
  const RECT& item = draw.rcItem;
  const COLORREF previousText = SetTextColor(draw.hDC, GetSysColor(colors.text));
  SetBkColor(draw.hDC, GetSysColor(colors.background));
  const int y = (item.top + item.bottom - ComboTextHeight(draw.hDC)) / 2;
  const UINT length = static_cast<UINT>(std::char_traits<char16_t>::length(text));
  // ETO_OPAQUE fills the whole item rectangle with the background colour, so earlier drawing in it
  // is covered.
  ExtTextOutW(draw.hDC, x, y, ETO_OPAQUE | ETO_CLIPPED, &item, text, length, nullptr);
  SetTextColor(draw.hDC, previousText);
}

namespace {

// One bitmap resource selected into a memory DC compatible with the target; both go with it.
class SelectedPicture {
 public:
  SelectedPicture(HDC target, HINSTANCE resources, UINT id) {
    // An id of 0 or a bitmap that fails to load leaves dc_ null, and the blits that need it are
    // skipped.
    if (id == 0) return;
    bitmap_ = LoadBitmapW(resources, MAKEINTRESOURCEW(id));
    if (!bitmap_) return;
    dc_ = CreateCompatibleDC(target);
    if (dc_) previous_ = SelectObject(dc_, bitmap_);
  }
  ~SelectedPicture() {
    if (dc_) {
      // The previous object is selected back before the DC is deleted. The bitmap is deleted only
      // after that, because GDI does not delete a bitmap that is still selected into a DC.
      SelectObject(dc_, previous_);
      DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
  }
  SelectedPicture(const SelectedPicture&) = delete;
  SelectedPicture& operator=(const SelectedPicture&) = delete;

  HDC dc() const { return dc_; }

 private:
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace

void DrawMaskedPicture(HDC dc, HINSTANCE resources, UINT imageId, UINT maskId, int x, int y, int width, int height) {
  const SelectedPicture image(dc, resources, imageId);
  const SelectedPicture mask(dc, resources, maskId);
  if (image.dc()) BitBlt(dc, x, y, width, height, image.dc(), 0, 0, SRCINVERT);
  if (mask.dc()) BitBlt(dc, x, y, width, height, mask.dc(), 0, 0, SRCAND);
  if (image.dc()) BitBlt(dc, x, y, width, height, image.dc(), 0, 0, SRCINVERT);
}
