#pragma once
// The model texts that controllers answering over the web service report for their printer, with the printer
// type code each one stands for.

#include <cstdint>
#include <span>
#include <string_view>

namespace product_data {

struct WebServiceModel {
  const char16_t* modelText;  // compared exactly, case-sensitive
  std::int32_t printerType;
};

// The five rows in the order they are searched.
std::span<const WebServiceModel> WebServiceModels();

// The printer type of the first row whose text equals `modelText` exactly; 0 for an empty text or no match.
std::int32_t PrinterTypeOfWebServiceModel(std::u16string_view modelText);

}  // namespace product_data
