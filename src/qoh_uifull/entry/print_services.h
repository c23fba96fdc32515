#pragma once
// The services the graphics DLL calls while it writes a job's ticket: texts made safe for a quoted ticket
// value, the accounting block, the printer's stamp text in the form the controller fills in, and the values
// of the description that the backchannel set.

#include <string>
#include <string_view>

#include "base/wintypes.h"

inline constexpr std::size_t kKavoChars = 42;          // PrepareKavoString's output, terminator included
inline constexpr std::size_t kTicketBlockChars = 2048;  // the accounting block and the stamp text

// The text (or the text of an id of this DLL's string table passed in place of the pointer) with a
// backslash before every double quote and backslash. 0 when it fits 42 characters; otherwise 1 with out
// left empty, as a cut escape would break the ticket.
DLLEXPORT int PrepareKavoString(LPWSTR out, LPCWSTR text);

// The ticket's accounting block: "<info><ledvin>", the accounting items without the password item, the
// "<_USR>" item with the end user's name when withUser is set, "</ledvin></info>"; each on an item line.
DLLEXPORT void GetAccInfoReadyForTicket(HANDLE printer, int withUser, LPCWSTR accountingText, LPWSTR out);

// The printer's stamp text with each placeholder's closing "%" dropped and backslashes and double quotes
// escaped; answers its length, 0 (and the buffer zeroed) when the printer has no stamp text.
DLLEXPORT int GetStampPPText(HANDLE printer, LPWSTR out);

// The description's values that the backchannel set: the reported margin, the backchannel state (3 when
// the printer reported none) and the value that follows the folding support. Null outputs are skipped.
DLLEXPORT void GetAdditBackChannelDefinedValues(HANDLE printer, LONG* margin, LONG* state, LONG* flag);
// The margin into *margin; answers the state.
DLLEXPORT int GetBackChannelDefinedValues(HANDLE printer, LONG* margin);

// Inner steps, for the tests.
void DropPlaceholderPercent(std::u16string& text, std::u16string_view placeholder);
std::u16string StampTextForPrinter(std::u16string text);
std::u16string RemovePasswordItems(std::u16string_view accountingText);
// Text passed as a pointer or as a string id of this DLL's table (values up to 0xFFFF).
std::u16string TextOrOwnString(LPCWSTR text);
