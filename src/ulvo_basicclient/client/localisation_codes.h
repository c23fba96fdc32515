#pragma once
// The codes every query names its localisation and unit with, indexed by the indices of the login (which
// accepts exactly these ranges). The two lists are independent: language 2 is German while country 2 is Great
// Britain, and only the languages have Norwegian.

#include <array>

namespace ulvo::client {

inline constexpr std::array<const char*, 18> kLanguageCodes{"en", "fr", "de", "nl", "it", "pt", "da", "sv", "es",
                                                            "no", "fi", "pl", "cs", "hu", "zh", "ja", "ko", "ru"};
inline constexpr std::array<const char*, 18> kCountryCodes{"US", "FR", "GB", "DE", "NL", "IT", "PT", "DK", "SE",
                                                           "ES", "FI", "PL", "CZ", "HU", "CN", "JP", "KR", "RU"};
inline constexpr std::array<const char*, 2> kUnitCodes{"SI", "US"};

}  // namespace ulvo::client
