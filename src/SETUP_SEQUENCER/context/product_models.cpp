/*
 * Looks a driver model name up in the services' catalogue and keeps it only when its row's
 * generation matches the product kind.
 */
#include "context/product_models.h"

#include "model_catalogue.h"

bool IsProductModel(std::int32_t product, const char16_t* driverModelName) {
  const auto catalogue = product_data::ServicesModelCatalogue();
  const product_data::ModelCatalogueRecord* row = product_data::FindRowByDriverName(catalogue, driverModelName);
  if (!row) return false;
  return product_data::IsSecondGenerationRow(catalogue, *row) == (product == kSecondGenerationProduct);
}
