#include "parser/failure_trace.h"

#include <string>

#include "entry/trace_text.h"
#include "parser/dom_reading.h"
#include "settings/debug_trace.h"

namespace {

// The line with its first `marker` replaced by `value`.
std::string Filled(const char* line, std::string_view marker, const std::string& value) {
  std::string filled = line;
  if (const std::size_t at = filled.find(marker); at != std::string::npos) filled.replace(at, marker.size(), value);
  return filled;
}

}  // namespace

void TraceCurrentFailure(const FailureLines& lines) noexcept {
  // The last error is taken first: describing the failure may change it.
  const DWORD lastError = GetLastError();
  try {
    try {
      throw;
    } catch (const _com_error& error) {
      DebugTrace("%s", Filled(lines.comError, "%s", TraceText(dom_reading::TextOf(error.Description()))).c_str());
    } catch (...) {
      DebugTrace("%s", Filled(lines.other, "%d", std::to_string(lastError)).c_str());
    }
  } catch (...) {
    // Nothing can be told when even the line cannot be made.
  }
}
