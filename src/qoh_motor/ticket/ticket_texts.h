#pragma once
// The pieces the job ticket is made of: the line list, one line from a key and a value with its single
// continuation, the escaping of every raw value that goes between double quotes, the number and length
// texts in millimetres or inches, the stamp value with its macros and the accounting value that the
// sibling modules deliver. All texts are UTF-16.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "device/pdev.h"

// A bounded view of a fixed text field of a record: up to its first NUL, never past the field.
template <std::size_t N>
std::u16string_view FieldText(const char16_t (&field)[N]) {
  std::size_t length = 0;
  while (length < N && field[length] != u'\0') ++length;
  return std::u16string_view(field, length);
}

// ---- Lines ---------------------------------------------------------------------------------------------

inline constexpr std::size_t kTicketLineSlots = 256;

// Each slot empty or owning one zero-terminated line; the list ends at the first empty slot.
struct TicketLineList {
  std::array<char16_t*, kTicketLineSlots> Lines{};
};

enum class TicketValueForm : int {
  Quoted = 0,  // a double quote, the value, a double quote and a line feed
  Raw = 2,     // the value exactly, no line feed, never continued
  Plain = -1,  // the value and a line feed
};

// The new line, also stored in the slot; null when it cannot be allocated (the slot stays empty).
// An empty value gives the key and a line feed whatever the form.
char16_t* AddTicketLine(char16_t** slot, std::u16string_view key, std::u16string_view value,
                        TicketValueForm form);
// As AddTicketLine, but never continued.
char16_t* AddTicketLineUnsplit(char16_t** slot, std::u16string_view key, std::u16string_view value,
                               TicketValueForm form);
// Appends a blank and the formed value to a line that holds the key; `continued` inserts the form's
// continuation marker once, at a place that splits no escape.
void BuildTicketLine(std::u16string& line, std::u16string_view value, TicketValueForm form, bool continued);
void FreeTicketLines(TicketLineList& list);

// ---- Escaping ------------------------------------------------------------------------------------------

// The longest escaped value a quoted ticket value holds.
inline constexpr std::size_t kTicketTextChars = 299;

// The one escaper of raw values: the text is taken up to 299 characters, backslashes are doubled, double
// quotes get a backslash, CR and LF are dropped; in a text with a backslash that holds "%20", each "%20"
// becomes a blank and every other "%" gets a backslash. A result longer than 299 characters is cut before
// the escape that would cross that length, so an escape is never split.
std::u16string EscapeTicketPath(std::u16string_view text);
// The largest position at or before `position` that does not fall inside a backslash escape of `text`.
std::size_t WholeEscapeBoundary(std::u16string_view text, std::size_t position);
// The document name as the ticket takes it: up to 299 characters; empty without a name.
std::u16string_view DocumentNameText(const char16_t* document_name);
// Texts that arrive already escaped from the sibling modules are not escaped again, but a line break that
// still comes along must not start a ticket line of its own:
// the text without any carriage return or line feed (a text between double quotes, such as the stamp's, or
// a plain value, such as the media name the printer's catalogue gave);
std::u16string WithoutLineBreaks(std::u16string_view text);
// the text with a line break ("\n" or "\r\n") kept only where a continuation line ("+ ") or the text's end
// follows it, every other carriage return and line feed dropped (a text in continuation lines of its own).
std::u16string WithContinuationBreaksOnly(std::u16string_view text);

// ---- Numbers and lengths -------------------------------------------------------------------------------

std::u16string DecimalText(std::int64_t value);
// " mm" or " inch".
std::u16string_view LengthUnitText(bool metric);
// Metric: the value in decimal; otherwise value / 10 and, when value mod 10 is positive, "." and that digit.
void FormatTenths(std::u16string& text, std::int32_t value, bool metric);
// BindingEdgeValue with " mm" or " inch".
void FormatLengthText(const PDEV& pdev, std::u16string& text);
// WPack, a blank and LPack, then " mm" or " inch".
void FormatPageSize(const PDEV& pdev, std::u16string& text);
// An ANSI text widened with the system ANSI code page.
std::u16string AnsiToWide(const char* text);
// The decimal number at the start of a text as the C runtime's wcstol reads it (blanks, a sign, digits;
// 0 without digits), taken as unsigned so that a negative number is larger than any bound.
std::uint32_t LeadingNumber(std::u16string_view text);

// ---- Stamp ---------------------------------------------------------------------------------------------

enum class StampMacro : int { User = 0, DocFile = 1, DocPath = 2 };

struct StampMacroMatch {
  std::size_t offset = 0;
  std::size_t length = 0;  // 0: no macro
  StampMacro kind = StampMacro::User;
};

// The escaped document name (up to 299 characters before escaping) and its part after the last path
// separator, escaped alike; both empty without a document name.
void SplitDocumentPath(const char16_t* document_name, std::u16string& file_name, std::u16string& full_path);
// The job's user name, escaped.
std::u16string GetJobUserName(const PDEV& pdev);
// The first of "%User", "%DocFile", "%DocPath" at a "%" of the text.
StampMacroMatch FindStampMacro(std::u16string_view text);
// The text without line breaks and with its macros replaced, cut into pieces of at most 200 characters
// joined by the quoted continuation marker (never inside an escape), and a closing double quote.
std::u16string ExpandStampMacros(std::u16string_view text, std::u16string_view file_name,
                                 std::u16string_view full_path, std::u16string_view user_name);
// The value of the ticket's "stamp " line, or none when any element of the stamp is missing.
std::optional<std::u16string> BuildStampValue(const PDEV& pdev);

// ---- Accounting ----------------------------------------------------------------------------------------

// The value of the ticket's "Custom" line, with line breaks only in its continuation markers, or none when
// the accounting DLL has no stored values.
std::optional<std::u16string> BuildAccountingValue(const PDEV& pdev);
