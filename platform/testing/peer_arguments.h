#pragma once
// For the programs that tests start as second processes: their own command line, split as Windows splits it.

#include <string>
#include <vector>

namespace winplat::testing {

// The program's arguments, its own name first.
std::vector<std::u16string> peer_arguments();

}  // namespace winplat::testing
