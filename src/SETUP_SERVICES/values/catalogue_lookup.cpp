/*
 * Forwards both model-id lookups to the product-data searches over the services' model catalogue.
 */
#include "catalogue_lookup.h"

#include "model_catalogue.h"

std::int32_t ModelIdOfDriverName(const WCHAR* name) {
  return product_data::FindModelIdByDriverName(product_data::ServicesModelCatalogue(), name);
}

std::int32_t ModelIdOfShortId(const WCHAR* shortId) {
  return product_data::FindModelIdByShortId(product_data::ServicesModelCatalogue(), shortId);
}
