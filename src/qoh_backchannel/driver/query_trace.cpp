/*
 * Builds each debugger line from the prefix, the text and an ending (a line feed, or nothing for
 * the unended form) as one string, written with a single OutputDebugStringW call.
 */
#include "driver/query_trace.h"

#include <string>

#include "base/trace.h"

namespace {

void Trace(std::u16string_view prefix, std::u16string_view text, std::u16string_view ending) {
  std::u16string line(prefix);
  line += text;
  line += ending;
  OutputDebugStringW(line.c_str());
}

}  // namespace

void TraceStep(std::u16string_view prefix, std::u16string_view text) { Trace(prefix, text, u"\n"); }

void TraceStepUnended(std::u16string_view prefix, std::u16string_view text) { Trace(prefix, text, u""); }
