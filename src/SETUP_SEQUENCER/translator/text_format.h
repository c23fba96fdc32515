#pragma once
// Filling the values into a translated text. A text table is data anyone may have edited, so a text is never
// used as a printf format: each "%s" takes the next value, and every other "%" (and a "%s" with no value
// left) stays as it stands.

#include <initializer_list>
#include <string>
#include <string_view>

std::u16string FormatSetupText(std::u16string_view text, std::initializer_list<std::u16string_view> values);
