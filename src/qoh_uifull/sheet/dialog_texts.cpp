/*
 * Looks up a dialog's title and control texts in the language of its settings and puts each on the
 * window. A text that comes back empty leaves the template's own text. Unit rows first turn into
 * the millimetre or tenth-inch label.
 */
#include "sheet/dialog_texts.h"

#include "entry/translated_string.h"

std::int32_t UnitTextId(std::int32_t unitsMm) { return unitsMm ? kMillimetreText : kTenthInchText; }

CString SheetText(PropertySheetContext& context, const DriverDevMode& settings, std::int32_t textId) {
  CString text;
  LoadTranslatedString(text, static_cast<UINT>(textId), settings.LanguageIndex, context.printer,
                       &context.languageModule);
  return text;
}

void SetDialogTexts(CWnd& dialog, PropertySheetContext& context, const DriverDevMode& settings,
                    std::int32_t titleId, std::span<const DialogTextRow> rows) {
  const CString title = SheetText(context, settings, titleId);
  if (!title.IsEmpty()) dialog.SetWindowText(title);
  for (const DialogTextRow& row : rows) {
    // A unit row is swapped for the settings' label before lookup; for example, UnitsMM 1 looks up
    // kMillimetreText and 0 looks up kTenthInchText.
    const std::int32_t textId = row.textId == kUnitText ? UnitTextId(settings.UnitsMM) : row.textId;
    const CString text = SheetText(context, settings, textId);
    if (!text.IsEmpty()) dialog.SetDlgItemText(row.controlId, text);
  }
}
