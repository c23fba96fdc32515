#include "base/message_text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "base/memory.h"

namespace {

struct SystemText {
  DWORD id;
  std::u16string_view text;
};

// The system texts of the errors the platform's calls report (Windows' own wording).
constexpr SystemText kSystemTexts[] = {
    {ERROR_SUCCESS, u"The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, u"Incorrect function."},
    {ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, u"The system cannot open the file."},
    {ERROR_ACCESS_DENIED, u"Access is denied."},
    {ERROR_INVALID_HANDLE, u"The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, u"Not enough memory resources are available to process this command."},
    {ERROR_INVALID_DATA, u"The data is invalid."},
    {ERROR_OUTOFMEMORY, u"Not enough memory resources are available to complete this operation."},
    {ERROR_GEN_FAILURE, u"A device attached to the system is not functioning."},
    {ERROR_NOT_SUPPORTED, u"The request is not supported."},
    {ERROR_INVALID_PARAMETER, u"The parameter is incorrect."},
    {ERROR_CALL_NOT_IMPLEMENTED, u"This function is not supported on this system."},
    {ERROR_INSUFFICIENT_BUFFER, u"The data area passed to a system call is too small."},
    {ERROR_INVALID_FLAGS, u"Invalid flags."},
    {ERROR_CANCELLED, u"The operation was canceled by the user."},
    {ERROR_INVALID_WINDOW_HANDLE, u"Invalid window handle."},
    {ERROR_TIMEOUT, u"This operation returned because the timeout period expired."},
    {ERROR_UNKNOWN_PRINTER_DRIVER, u"The printer driver is unknown."},
    {ERROR_INVALID_PRINTER_NAME, u"The printer name is invalid."},
};

// The system texts are English: a neutral language or any English one finds them.
bool system_language(DWORD language_id) {
  const DWORD primary = language_id & 0x3FFu;
  return language_id <= 0xFFFFu && (primary == 0x00 || primary == 0x09);
}

DWORD fail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

WINBASEAPI DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID, DWORD message_id, DWORD language_id, LPWSTR buffer,
                                       DWORD size, va_list*) {
  if ((flags & (FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE)) != 0 ||
      (flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0)
    return fail(ERROR_NOT_SUPPORTED);
  if (buffer == nullptr) return fail(ERROR_INVALID_PARAMETER);
  if (!system_language(language_id)) return fail(ERROR_RESOURCE_LANG_NOT_FOUND);
  const auto* entry = std::find_if(std::begin(kSystemTexts), std::end(kSystemTexts),
                                   [&](const SystemText& t) { return t.id == message_id; });
  if (entry == std::end(kSystemTexts)) return fail(ERROR_MR_MID_NOT_FOUND);
  std::u16string text(entry->text);
  // A maximum width of 0xFF asks for the text without its line end.
  if ((flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) != FORMAT_MESSAGE_MAX_WIDTH_MASK) text += u"\r\n";
  const std::size_t needed = text.size() + 1;
  WCHAR* target = buffer;
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    const std::size_t characters = std::max<std::size_t>(needed, size);
    target = static_cast<WCHAR*>(LocalAlloc(LMEM_FIXED, characters * sizeof(WCHAR)));
    if (target == nullptr) return fail(ERROR_NOT_ENOUGH_MEMORY);
    *reinterpret_cast<WCHAR**>(buffer) = target;
  } else if (size < needed) {
    return fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(target, text.c_str(), needed * sizeof(WCHAR));
  return static_cast<DWORD>(text.size());
}
