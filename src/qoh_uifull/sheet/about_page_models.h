#pragma once
// The About page's printer models: each model code's display name and the word that names the model in the
// address of its support page, and the support addresses themselves.

#include <cstdint>
#include <string>
#include <string_view>

struct AboutModelRow {
  std::u16string_view displayName;  // the maker's name, a blank and the model's name
  std::u16string_view webWord;      // the model's name in lower case without blanks, or its series number
};

// The model code whose row the About page leaves alone: its printers have no support page of their own.
inline constexpr std::int32_t kModelWithoutSupportPage = 21;

// The row of the model code; codes without a row of their own take the row of code 18.
const AboutModelRow& AboutModelRowOf(std::int32_t modelCode);

// The product word of the driver's support page.
inline constexpr std::u16string_view kDriverSupportWord = u"drelm-drivers";

// The support page of a product word, with a leading blank that parts it from the browser's program path.
std::u16string SupportAddress(std::u16string_view productWord);
