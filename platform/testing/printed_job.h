#pragma once
// A job printed as an application prints it, for tests that follow settings to the printer's data.

#include <string>
#include <string_view>

#include "gdi/wingdi.h"

namespace winplat::testing {

// One job of one page holding a rectangle, printed on the printer with the DEVMODE under the document
// name; the job's data as it was printed (to the port's file, or on the print-to-file port to a file the
// document names), empty (with a test failure) when a step fails.
std::string print_rectangle_job(std::u16string_view printer, const DEVMODEW* devmode, std::u16string_view document);

}  // namespace winplat::testing
