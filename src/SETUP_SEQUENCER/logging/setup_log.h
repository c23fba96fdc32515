#pragma once
// Writing setup log lines through a binding. A line has a threshold and is written only when the binding has
// the writer and its level is at least the threshold. Formats are the callers' own constant texts: "%s" takes
// a text (std::u16string or const char16_t*, null written as empty) and "%d" a number; values are never
// used as formats, and a format whose conversions do not match its values is written as it stands.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "logging/log_binding.h"

inline constexpr std::int32_t kLogAlways = 0;    // written at every level
inline constexpr std::int32_t kLogAdvanced = 1;  // written from level 1 on

// Whether a line of the threshold would be written.
bool WillLog(const CLogBinding* log, std::int32_t threshold);

// Writes `text` as it stands.
void SetupLog(const CLogBinding* log, std::int32_t threshold, const char16_t* text);

namespace setup_log_detail {
// Whether the format's conversions are, in order, those of `kinds` ('s' a text, 'd' a number).
bool ConversionsMatch(const char16_t* format, std::u16string_view kinds);
std::u16string FormatLine(const char16_t* format, ...);
template <typename Value>
constexpr char16_t KindOf() {
  return std::is_integral_v<Value> ? u'd' : u's';
}
inline const char16_t* Value(const std::u16string& text) { return text.c_str(); }
inline const char16_t* Value(const char16_t* text) { return text ? text : u""; }
template <typename Number>
  requires std::is_integral_v<Number>
int Value(Number number) {
  return static_cast<int>(number);
}
}  // namespace setup_log_detail

// Fills the format's conversions with the values, then writes the line.
template <typename... Values>
  requires(sizeof...(Values) > 0)
void SetupLog(const CLogBinding* log, std::int32_t threshold, const char16_t* format, const Values&... values) {
  if (!WillLog(log, threshold) || !format) return;
  constexpr char16_t kinds[] = {setup_log_detail::KindOf<Values>()...};
  if (!setup_log_detail::ConversionsMatch(format, std::u16string_view(kinds, sizeof...(Values)))) {
    SetupLog(log, threshold, format);
    return;
  }
  SetupLog(log, threshold, setup_log_detail::FormatLine(format, setup_log_detail::Value(values)...).c_str());
}

// A detail line (the description of an installed driver, printer or port): written only when the level is
// exactly 1.
template <typename... Values>
void SetupLogDetail(const CLogBinding* log, const char16_t* format, const Values&... values) {
  if (!log || log->m_nLogLevel != kLogAdvanced) return;
  SetupLog(log, kLogAdvanced, format, values...);
}
