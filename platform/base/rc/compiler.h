#pragma once
// From a parsed script to the resource blob: every resource through the writer of its kind.

#include <cstdint>
#include <vector>

#include "script.h"
#include "source_files.h"

namespace rc {

std::vector<std::uint8_t> compile(const Script& script, SourceFiles& files);

}  // namespace rc
