#pragma once
// The languages the setup offers: index (1 to 20), the string resource holding the language's own name, and
// the two-letter code that log lines show, in the order the user sees them.

#include <array>
#include <cstdint>

struct SetupLanguage {
  std::int32_t index;
  std::uint32_t nameStringId;
  const char16_t* code;
};

class SetupLanguageTable {
 public:
  static constexpr std::size_t kCount = 20;
  static const std::array<SetupLanguage, kCount>& Entries();
  // The code of an index; "" for an index not in the table.
  static const char16_t* GetLanguageCode(std::int32_t index);
  // The string resource id of the language's name; 0 for an index not in the table.
  static std::uint32_t NameStringId(std::int32_t index);
};

// English (United States): the language when the stored or the system's one cannot be offered.
inline constexpr std::int32_t kLanguageEnglishUs = 18;

// The Asian languages need Asian fonts and are drawn without bold.
bool IsAsianSetupLanguage(std::int32_t index);
