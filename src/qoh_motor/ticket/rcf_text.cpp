// The value and record texts of the older job header.

#include <cstdio>

#include "ticket/rcf_text.h"

std::string RcfValueText(std::string_view raw) {
  std::string value;
  value.reserve(raw.size());
  for (char c : raw) {
    switch (c) {
      case '"': value += "\"\""; break;
      case ';': case ',': case '=': case '\r': case '\n': value += ' '; break;
      default: value += c; break;
    }
  }
  return value;
}

std::string RcfLengthText(std::int32_t value, bool metric) {
  const std::int64_t wide = value;
  const std::uint64_t magnitude = static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
  std::string text = value < 0 ? "-" : "";
  if (metric) return text + std::to_string(magnitude);
  text += std::to_string(magnitude / 10);
  if (magnitude % 10 != 0) text += "." + std::to_string(magnitude % 10);
  return text;
}

std::string RcfScaleText(std::uint32_t percent) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", static_cast<double>(percent) / 100.0);
  std::string scale = text;
  if (scale.find_first_of(".e") == std::string::npos) scale += '.';
  return scale;
}

std::string RcfRecord(int number, std::string_view pairs) {
  char head[24];
  std::snprintf(head, sizeof head, "APPLDATA %03d \"", number);
  std::string record = head;
  record += pairs;
  record += "\";\n";
  return record;
}
