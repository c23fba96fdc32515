#include "kmi_network_values.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "kmi_exports.h"
#include "kmi_results.h"

namespace kmi {
namespace {

// Where a single id is found: a setting group and the attribute read from it.
struct NetworkValue {
  std::int32_t group;
  std::int32_t attribute;
};

// An inclusive range of single ids; `value` unset for the ids that have no equivalent.
struct SingleIds {
  std::int32_t first, last;
  std::optional<NetworkValue> value;
};

constexpr std::int32_t kSameId = -1;  // the attribute is the single id itself

constexpr SingleIds kNetworkValues[] = {
    {2567, 2568, NetworkValue{2507, kSameId}},   {12563, 12564, NetworkValue{2507, kSameId}},
    {22561, 22562, NetworkValue{2507, kSameId}}, {22565, 22565, NetworkValue{2507, kSameId}},
    {9052, 9052, NetworkValue{2507, 12520}},     {9054, 9054, NetworkValue{2507, 12520}},
    {9055, 9055, NetworkValue{2507, 12521}},     {9056, 9056, NetworkValue{2507, 12522}},
    {9059, 9059, NetworkValue{2503, 12520}},     {9062, 9062, NetworkValue{2502, 12520}},
    {9067, 9067, NetworkValue{2506, 12520}},     {9075, 9075, NetworkValue{2505, 12520}},
    {9076, 9076, NetworkValue{2505, 2600}},      {9057, 9057, std::nullopt},
    {9060, 9061, std::nullopt},                  {9063, 9065, std::nullopt},
    {9068, 9074, std::nullopt},                  {9077, 9078, std::nullopt},
    {12575, 12576, std::nullopt},                {22552, 22554, std::nullopt},
    {22560, 22560, std::nullopt},                {22585, 22589, std::nullopt},
    {22595, 22595, std::nullopt},                {29053, 29053, std::nullopt},
    {29058, 29058, std::nullopt},                {29066, 29066, std::nullopt},
};

// The groups' values are read from their first instance.
constexpr std::int32_t kFirstInstance = 0;

}  // namespace

int network_single_value(std::uint32_t session, std::int32_t id, void* value) {
  const auto* found = std::find_if(std::begin(kNetworkValues), std::end(kNetworkValues),
                                   [id](const SingleIds& ids) { return ids.first <= id && id <= ids.last; });
  if (found == std::end(kNetworkValues)) return kUnknownSingleValue;
  if (!found->value) return kNotSupported;
  const std::int32_t attribute = found->value->attribute == kSameId ? id : found->value->attribute;
  std::int32_t status = kStatusNotProcessed;
  void* const values[] = {value};
  const int result = KmiGetNetworkSetting(session, found->value->group, kFirstInstance, 1, &attribute, values, &status);
  return result != kSuccess ? result : status;
}

}  // namespace kmi
