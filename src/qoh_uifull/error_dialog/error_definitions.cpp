#include "error_dialog/error_definitions.h"

#include <algorithm>
#include <iterator>

#include "error_dialog/error_message_ids.h"

namespace {

constexpr int kErrorIcon = IDI_ERROR_SIGN;
constexpr int kWarningIcon = IDI_WARNING_SIGN;
constexpr int kDisableUpdates = 10205;

constexpr ErrorDefinition kDefinitions[kErrorDefinitionCount] = {
    {1000, 6505, 6532, 6527, kErrorIcon, 0, kDisableUpdates},
    {1001, 6505, 6508, 6509, kErrorIcon, 6510, 0},
    {1002, 6505, 6511, 6512, kErrorIcon, 0, 0},
    {1003, 6505, 6513, 6514, kErrorIcon, 0, 0},
    {1004, 6505, 6515, 6519, kErrorIcon, 6517, kDisableUpdates},
    {1005, 6505, 6518, 6519, kErrorIcon, 0, kDisableUpdates},
    {1006, 6520, 6521, 6522, kErrorIcon, 6523, 0},
    {1007, 6520, 6511, 6512, kErrorIcon, 6523, 0},
    {1008, 6505, 6524, 6509, kErrorIcon, 6525, kDisableUpdates},
    {1009, 6505, 6526, 6527, kErrorIcon, 0, 0},
    {1010, 6505, 6540, 6528, kErrorIcon, 0, 0},
    {1011, 6505, 6528, 6509, kErrorIcon, 6530, kDisableUpdates},
    {1012, 6540, 6541, 6542, kErrorIcon, 6543, 0},
    {1013, 6540, 6544, 6545, kErrorIcon, 0, 0},
    {1014, 11000, 6546, 6547, kWarningIcon, 0, 0},
    {1015, 3141, 6531, 6512, kErrorIcon, 0, kDisableUpdates},
    {1016, 6505, 6532, 6533, kErrorIcon, 0, 0},
    {1017, 6534, 6535, 6512, kErrorIcon, 6511, 0},
    {1018, 6534, 6535, 6536, kErrorIcon, 0, 0},
    {1019, 6534, 6535, 6537, kErrorIcon, 0, 0},
    {1020, 6534, 6535, 6538, kErrorIcon, 6539, 0},
    {1021, 6548, 6549, 0, kErrorIcon, 0, 0},
    {1022, 6548, 6550, 0, kErrorIcon, 0, 0},
    {1023, 6548, 6551, 6552, kErrorIcon, 0, 0},
};

struct WindowsErrorRow {
  int windowsError;
  int code;
};

// Searched in this order; the first match wins.
constexpr WindowsErrorRow kWindowsErrors[] = {
    {4, 1017},   {8, 1017},    {5, 1018},  {19, 1018}, {29, 1018}, {65, 1018}, {82, 1018}, {108, 1019},
    {39, 1020},  {112, 1020},  {1, 1006},  {6, 1006},  {2, 1006},  {3, 1006},  {15, 1006}, {126, 1006},
};

constexpr int kLargestOwnCode = 0xFFFF;

}  // namespace

int FindErrorDefinition(int code, ErrorDefinition* row, int withCheckBox) {
  if (code > kLargestOwnCode) {
    const auto* pair = std::find_if(std::begin(kWindowsErrors), std::end(kWindowsErrors),
                                    [code](const WindowsErrorRow& r) { return (r.windowsError << 16) == code; });
    if (pair == std::end(kWindowsErrors)) return 0;
    code = pair->code;
  }
  const auto* found = std::find_if(std::begin(kDefinitions), std::end(kDefinitions),
                                   [code](const ErrorDefinition& r) { return r.code == code; });
  if (found == std::end(kDefinitions)) return 0;
  *row = *found;
  if (withCheckBox == 0) row->checkBoxId = 0;
  return 1;
}

std::span<const ErrorDefinition> ErrorDefinitions() { return kDefinitions; }
