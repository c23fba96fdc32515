#pragma once
// Which printer models are this setup's product's own: the catalogue serves the maker's families, and the
// second generation repeats two models of the first under names of its own.

#include <cstdint>

// The product kind of the second generation; its number is also that family's.
inline constexpr std::int32_t kSecondGenerationProduct = 3;

// Whether `driverModelName` names a model of the product of kind `product`: a row of the catalogue, of the
// second generation for that product and of no other generation for the others. False for null.
bool IsProductModel(std::int32_t product, const char16_t* driverModelName);
