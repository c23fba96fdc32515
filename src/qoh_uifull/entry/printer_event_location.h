#pragma once
// The tags that the installer writes into a printer's location text:
// "<JIVFYK_LANGUAGE>LANGUAGE=0x8</JIVFYK_LANGUAGE>" and "<JIVFYK_HOSTNAME>HOSTNAME=host</JIVFYK_HOSTNAME>".

#include <optional>
#include <string>
#include <string_view>

inline constexpr char16_t kLanguageTagKey[] = u"LANGUAGE";
inline constexpr char16_t kHostTagKey[] = u"HOSTNAME";
inline constexpr std::size_t kLocationTagValueChars = 299;

// The value of the last tag with the key: at each "<J" the tag name is skipped to its ">", the key runs
// to the next "=" and the value from there to the next "<" (or the end), cut to 299 characters. Nothing
// when no tag has the key; a tag without ">" or "=" ends the scan.
std::optional<std::u16string> FindLocationTagValue(std::u16string_view location, std::u16string_view key);
