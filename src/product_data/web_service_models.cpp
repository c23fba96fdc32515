#include "web_service_models.h"

#include <iterator>

namespace product_data {
namespace {

// Placeholders in the controllers' style: the real texts are not part of this source (see the README). Each
// is the short model id of the catalogue model of its printer type.
constexpr WebServiceModel kWebServiceModels[] = {
    {u"CW3600", 16}, {u"MF6200", 21}, {u"MF7200", 23}, {u"CW7600", 24}, {u"MF8200", 25},
};
static_assert(std::size(kWebServiceModels) == 5);

}  // namespace

std::span<const WebServiceModel> WebServiceModels() { return kWebServiceModels; }

std::int32_t PrinterTypeOfWebServiceModel(std::u16string_view modelText) {
  if (modelText.empty()) return 0;
  for (const WebServiceModel& row : kWebServiceModels) {
    if (modelText == row.modelText) return row.printerType;
  }
  return 0;
}

}  // namespace product_data
