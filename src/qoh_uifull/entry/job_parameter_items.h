#pragma once
// The items of the per-job parameter string that the graphics DLL reads on the first page: "<tag>value</tag>"
// with a one-character tag, "&" and "<" of a value written as "&amp;" and "&lt;" so that no value can end
// early or open a tag, and the whole string stored with every code unit raised by one.

#include <cstdint>
#include <string>
#include <string_view>

// One item; the value's "&" and "<" become entities (the graphics DLL decodes exactly these two).
std::u16string MakeTaggedItem(char16_t tag, std::u16string_view value);
std::u16string MakeTaggedIntItem(char16_t tag, std::int32_t value);
void AppendTaggedItem(std::u16string& text, char16_t tag, std::u16string_view value);
void AppendTaggedIntItem(std::u16string& text, char16_t tag, std::int32_t value);

// "&" as "&amp;" first, then "<" as "&lt;".
std::u16string EscapeParameterEntities(std::u16string_view value);

// A value placed inside a quoted ticket item: backslashes doubled, double quotes escaped, line breaks
// (carriage return, line feed) dropped, since a ticket item must stay on its line.
std::u16string QuoteForTicket(std::u16string_view value);

// The stored form: every code unit raised by one. U+FFFF would become 0 and end the string, so it is
// stored as U+FFFD raised by one.
std::u16string RaiseParameterString(std::u16string_view text);
// The text form of a stored string: every code unit lowered by one.
std::u16string LowerParameterString(std::u16string_view stored);
