#pragma once
// The names in a fold program file and the numbers its readers give the values of its settings.

#include <string_view>

namespace fold_program {

// Element and attribute names.
inline constexpr std::u16string_view kFoldPrograms = u"foldPrograms";
inline constexpr std::u16string_view kFoldProgram = u"foldProgram";
inline constexpr std::u16string_view kFoldProgramName = u"foldProgramName";
inline constexpr std::u16string_view kFoldProgramDirectives = u"foldProgramDirectives";
inline constexpr std::u16string_view kSetting = u"setting";
inline constexpr std::u16string_view kName = u"name";
inline constexpr std::u16string_view kValue = u"value";

// Setting names.
inline constexpr std::u16string_view kFoldOperation = u"FoldOperation";
inline constexpr std::u16string_view kFoldMethod = u"FoldMethod";
inline constexpr std::u16string_view kFoldPackageWidth = u"FoldPackageWidth";
inline constexpr std::u16string_view kFoldPackageHeight = u"FoldPackageHeight";
inline constexpr std::u16string_view kFoldOption = u"FoldOption";
inline constexpr std::u16string_view kFoldBindingStripWidth = u"FoldBindingStripWidth";

// Values, by their number.
inline constexpr std::u16string_view kFoldOperationValues[] = {u"FanFold", u"CrossFold"};
inline constexpr std::u16string_view kFoldMethodValues[] = {u"CompactFold", u"BackPanelCovered", u"WithBindingStrip"};
inline constexpr std::u16string_view kFoldOptionValues[] = {u"None", u"AddReinforcementStrip"};

inline constexpr int kUnsetValue = 9999;

// The number of a value text among a setting's values (exact comparison); 9999 for any other text.
template <std::size_t N>
constexpr int ValueNumber(const std::u16string_view (&values)[N], std::u16string_view text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (values[i] == text) return static_cast<int>(i);
  }
  return kUnsetValue;
}

}  // namespace fold_program
