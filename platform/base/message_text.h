#pragma once
// The system's text of an error number (FormatMessageW with FORMAT_MESSAGE_FROM_SYSTEM), as a program shows
// it to the user after a failed call. Only system texts are offered: messages of a module's message table or
// of a caller's format string are not used here.

#include <cstdarg>

#include "base/winerror.h"
#include "base/wintypes.h"

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_STRING 0x00000400u
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000u
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FFu

// The text of `message_id` ending in "\r\n", into `buffer` (room for `size` characters) or, with
// FORMAT_MESSAGE_ALLOCATE_BUFFER, into a LocalAlloc block of at least `size` characters whose address is
// stored at `buffer` (the caller frees it with LocalFree). Answers the characters written without the
// terminator; 0 with ERROR_MR_MID_NOT_FOUND for an unknown number, ERROR_RESOURCE_LANG_NOT_FOUND for a
// language other than neutral or English, ERROR_INSUFFICIENT_BUFFER when the text does not fit and
// ERROR_NOT_SUPPORTED for sources other than the system. A maximum width of 0xFF leaves the line end off;
// inserts are never expanded (the system texts here have none).
WINBASEAPI DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID source, DWORD message_id, DWORD language_id,
                                       LPWSTR buffer, DWORD size, va_list* arguments);
