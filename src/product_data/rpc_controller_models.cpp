#include "rpc_controller_models.h"

#include <iterator>

namespace product_data {
namespace {

// Placeholders in the controllers' style: the real texts are not part of this source (see the README). Each
// is the short model id of the catalogue model of its printer type.
constexpr RpcControllerModel kRpcControllerModels[] = {
    {u"CW2600", 13}, {u"TW2100", 1},  {u"TW2200", 2},  {u"TW3100", 3},  {u"TW3200", 4},
    {u"CW4600", 17}, {u"CW6600", 22}, {u"TW2400", 18}, {u"TW4100", 5},  {u"TW4200", 6},
    {u"TW5100", 7},  {u"CW2800", 14}, {u"MF5200", 19}, {u"PW1000", 8},  {u"PW1200", 9},
    {u"CW5600", 20}, {u"CW3600", 16}, {u"MF7200", 23}, {u"MF8200", 25}, {u"CW4800", 15},
};
static_assert(std::size(kRpcControllerModels) == 20);

}  // namespace

std::span<const RpcControllerModel> RpcControllerModels() { return kRpcControllerModels; }

}  // namespace product_data
