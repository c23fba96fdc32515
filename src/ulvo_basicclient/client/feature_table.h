#pragma once
// The controller features that exist only from some version of its service interface on, and the test of the
// version a controller reported at login against them.

#include <cstdint>
#include <string>

namespace ulvo::client {

// Rows of the table, by position.
enum UxFeature : std::int32_t {
  kFoldableOnly = 0,
  kFoldableAndTdTable = 1,
  kParkbox = 2,
  kStampSelection = 3,
  kFoldCapabilities = 4,
};

// Whether `server_version` lies in the row's range. Only the second number of each version counts ("2.0"
// counts as 1.0, "1.2" satisfies "1.2.5"); a row outside the table is never supported.
bool feature_supported(std::int32_t feature, const std::string& server_version);

}  // namespace ulvo::client
