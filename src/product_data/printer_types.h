#pragma once
// The printer type codes that controllers report and that the driver expects: from a definition's model code
// to the printer type, and from the printer type to the catalogue's model id.

#include <cstdint>
#include <span>

namespace product_data {

struct ModelPrinterType {
  std::int32_t modelCode;  // the definition file's model code
  std::int32_t printerType;
};

struct PrinterTypeModelId {
  std::int32_t printerType;
  std::int32_t modelId;  // the catalogue's model id
};

std::span<const ModelPrinterType> ModelPrinterTypes();
std::span<const PrinterTypeModelId> PrinterTypeModelIds();

// The printer type a query expects for a definition's model code; 0 for a model code without one.
std::int32_t PrinterTypeOfModelCode(std::int32_t modelCode);

// The catalogue model id of a printer type code; 0 for a code that names no catalogue model.
std::int32_t ModelIdOfPrinterType(std::int32_t printerType);

}  // namespace product_data
