/*
 * Shows one error box whose texts are looked up by number in the printer's language.
 */
#include "frame/text_boxes.h"

#include <string>

#include "frame/language_texts.h"
#include "ui/winuser.h"

void ShowTextBox(UINT captionText, UINT messageText, HMODULE languageDll, int languageIndex, HANDLE printer) {
  // A number that no source holds yields an empty text, and the box still appears.
  const std::u16string message = LoadTextById(messageText, languageDll, languageIndex, printer);
  const std::u16string caption = LoadTextById(captionText, languageDll, languageIndex, printer);
  MessageBoxW(nullptr, message.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}
