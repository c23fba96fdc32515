// The text rules of the install window's user actions.

#include "install_window/user_action_texts.h"

#include <vector>

#include "ui/winuser.h"

namespace {

// Erases only the first occurrence: "a,b,c" with ',' becomes "ab,c" and returns true. Without the
// character the text is unchanged and the result is false.
bool RemoveFirst(std::u16string& text, char16_t character) {
  const auto at = text.find(character);
  if (at == std::u16string::npos) return false;
  text.erase(at, 1);
  return true;
}

bool RemoveFirstOfEach(std::u16string& text, std::u16string_view characters) {
  bool removed = false;
  // RemoveFirst stands left of `||`, so every character is tried even after an earlier one was
  // removed. "a\b!c" with "\!," becomes "abc".
  for (const char16_t character : characters) removed = RemoveFirst(text, character) || removed;
  return removed;
}

// Only these six ASCII blanks count; other Unicode spaces are kept.
bool IsBlank(char16_t character) {
  return character == u' ' || character == u'\t' || character == u'\r' || character == u'\n' ||
         character == u'\v' || character == u'\f';
}

}  // namespace

bool RemoveForbiddenPrinterNameCharacters(std::u16string& name) { return RemoveFirstOfEach(name, u"\\!,"); }

bool RemoveForbiddenShareNameCharacters(std::u16string& name) { return RemoveFirstOfEach(name, u"\\/,"); }

// The two loops meet on an empty or all-blank text, which gives "". "  ab \t" gives "ab".
std::u16string TrimmedText(std::u16string_view text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && IsBlank(text[first])) ++first;
  while (end > first && IsBlank(text[end - 1])) --end;
  return std::u16string(text.substr(first, end - first));
}

std::u16string ControlText(HWND dialog, int control, int limit) {
  // One extra slot for the terminator. GetDlgItemTextW returns the count copied without it, and
  // longer texts are cut at `limit`.
  std::vector<WCHAR> buffer(static_cast<std::size_t>(limit) + 1, u'\0');
  const UINT length = GetDlgItemTextW(dialog, control, buffer.data(), limit + 1);
  return std::u16string(buffer.data(), length);
}

// "C:\drv\oemsetup.inf" gives "C:\drv\" followed by the library's name.
std::u16string UserInterfaceLibraryPath(std::u16string_view infPath) {
  const auto at = infPath.find(u"oem");
  if (at == std::u16string_view::npos) return std::u16string(infPath);
  return std::u16string(infPath.substr(0, at)) + kUserInterfaceLibraryName;
}

std::u16string UserInterfaceLibraryFolder(std::u16string_view infPath) {
  const auto at = infPath.find(u"oemsetup.inf");
  return std::u16string(at == std::u16string_view::npos ? infPath : infPath.substr(0, at));
}
