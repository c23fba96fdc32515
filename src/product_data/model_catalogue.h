#pragma once
// The printer models of the package: the catalogue that turns the driver model names of drivers and INF files,
// and the model texts that controllers report, into the model ids the whole setup works with.

#include <cstddef>
#include <cstdint>
#include <span>

namespace product_data {

inline constexpr std::size_t kCatalogueTextChars = 100;  // 99 characters and the terminating NUL

// One catalogue row in the byte form every setup module carries (808 bytes, little-endian).
struct ModelCatalogueRecord {
  std::int32_t modelId;
  char16_t driverModelName[kCatalogueTextChars];
  char16_t postScriptModelName[kCatalogueTextChars];  // empty for the oldest models
  char16_t shortModelId[kCatalogueTextChars];         // the model text a controller reports; empty when none does
  char16_t spareText[kCatalogueTextChars];
  std::int32_t makerFlag;  // 1: a model of the printer maker; 0: a model another vendor sells under its own name
};
static_assert(offsetof(ModelCatalogueRecord, modelId) == 0);
static_assert(offsetof(ModelCatalogueRecord, driverModelName) == 4);
static_assert(offsetof(ModelCatalogueRecord, postScriptModelName) == 204);
static_assert(offsetof(ModelCatalogueRecord, shortModelId) == 404);
static_assert(offsetof(ModelCatalogueRecord, spareText) == 604);
static_assert(offsetof(ModelCatalogueRecord, makerFlag) == 804);
static_assert(sizeof(ModelCatalogueRecord) == 808);

// The catalogue of the setup services, in row order.
std::span<const ModelCatalogueRecord> ServicesModelCatalogue();

// The first row whose driver model name equals `name` ignoring case; null when none does or `name` is null.
const ModelCatalogueRecord* FindRowByDriverName(std::span<const ModelCatalogueRecord> catalogue, const char16_t* name);

// The model id of the first row whose driver model name equals `name` ignoring case; 0 when none does or
// `name` is null.
std::int32_t FindModelIdByDriverName(std::span<const ModelCatalogueRecord> catalogue, const char16_t* name);

// Whether `row`, a row of `catalogue`, names its model in the maker's second generation: the row that repeats
// an earlier row's model id (under that row's name, " - " and the generation's word).
bool IsSecondGenerationRow(std::span<const ModelCatalogueRecord> catalogue, const ModelCatalogueRecord& row);

// The model id of the first row whose short model id equals `shortId` exactly; 0 when none does or
// `shortId` is null. An empty text matches no row: an empty short id means that no controller reports it.
std::int32_t FindModelIdByShortId(std::span<const ModelCatalogueRecord> catalogue, const char16_t* shortId);

}  // namespace product_data
