/*
 * Keeps the setup services' model catalogue as a constant array of fixed-layout records and
 * answers look-ups over any span of such records. Every look-up scans from the first row and takes
 * the first match, so row order decides which of several matching rows wins. Driver model names
 * compare ignoring case, and short model ids compare exactly. A second-generation row is found by
 * its position: it repeats a model id that an earlier row already has.
 */
#include "model_catalogue.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "base/strings.h"

namespace product_data {
namespace {

// The makerFlag values a row carries.
constexpr std::int32_t kMaker = 1;
constexpr std::int32_t kOtherVendor = 0;

// Ids 1 to 27, one row each; the two second-generation models repeat their id under the first row's name
// followed by " - Vanta". Ids 12, 13, 14 and 17 are the oldest models, which no controller names.
constexpr ModelCatalogueRecord kServicesCatalogue[] = {
    {1, u"Jiv TW 2100", u"Jiv TW 2100 PS", u"TW2100", u"", kMaker},
    {2, u"Jiv TW 2200", u"Jiv TW 2200 PS", u"TW2200", u"", kMaker},
    {3, u"Jiv CW 3600", u"Jiv CW 3600 PS", u"CW3600", u"", kMaker},
    {4, u"Jiv TW 2400", u"Jiv TW 2400 PS", u"TW2400", u"", kMaker},
    {5, u"Jiv TW 3100", u"Jiv TW 3100 PS", u"TW3100", u"", kMaker},
    {6, u"Jiv TW 3200", u"Jiv TW 3200 PS", u"TW3200", u"", kMaker},
    {7, u"Jiv TW 4100", u"Jiv TW 4100 PS", u"TW4100", u"", kMaker},
    {8, u"Jiv TW 4200", u"Jiv TW 4200 PS", u"TW4200", u"", kMaker},
    {9, u"Jiv TW 5100", u"Jiv TW 5100 PS", u"TW5100", u"", kMaker},
    {10, u"Jiv PW 1000", u"Jiv PW 1000 PS", u"PW1000", u"", kMaker},
    {11, u"Jiv PW 1200", u"Jiv PW 1200 PS", u"PW1200", u"", kMaker},
    {12, u"Jiv PW 600", u"", u"", u"", kMaker},
    {13, u"Jiv PW 700", u"", u"", u"", kMaker},
    {14, u"Jiv PW 800", u"", u"", u"", kMaker},
    {15, u"Jiv CW 2600", u"Jiv CW 2600 PS", u"CW2600", u"", kMaker},
    {16, u"Jiv CW 2800", u"Jiv CW 2800 PS", u"CW2800", u"", kMaker},
    {17, u"Jiv PW 900", u"", u"", u"", kMaker},
    {18, u"Lorvik LX 940", u"Lorvik LX 940 PS", u"", u"", kOtherVendor},
    {19, u"Jiv CW 4600", u"Jiv CW 4600 PS", u"CW4600", u"", kMaker},
    {20, u"Jiv CW 4800", u"Jiv CW 4800 PS", u"CW4800", u"", kMaker},
    {21, u"Jiv MF 5200", u"Jiv MF 5200 PS", u"MF5200", u"", kMaker},
    {22, u"Jiv CW 5600", u"Jiv CW 5600 PS", u"CW5600", u"", kMaker},
    {23, u"Jiv MF 6200", u"Jiv MF 6200 PS", u"MF6200", u"", kMaker},
    {24, u"Jiv CW 6600", u"Jiv CW 6600 PS", u"CW6600", u"", kMaker},
    {25, u"Jiv MF 7200", u"Jiv MF 7200 PS", u"MF7200", u"", kMaker},
    {25, u"Jiv MF 7200 - Vanta", u"Jiv MF 7200 PS", u"MF7200", u"", kMaker},
    {26, u"Jiv CW 7600", u"Jiv CW 7600 PS", u"CW7600", u"", kMaker},
    {26, u"Jiv CW 7600 - Vanta", u"Jiv CW 7600 PS", u"CW7600", u"", kMaker},
    {27, u"Jiv MF 8200", u"Jiv MF 8200 PS", u"MF8200", u"", kMaker},
};
// 29 rows: ids 1 to 27 plus the two repeated second-generation rows. Adding a row means changing
// this count.
static_assert(std::size(kServicesCatalogue) == 29);

// A linear find_if. It returns the address of the row inside the span's own storage, or null when
// nothing matches or the span is empty.
template <typename Matches>
const ModelCatalogueRecord* FirstMatchingRow(std::span<const ModelCatalogueRecord> catalogue, Matches matches) {
  const auto row = std::find_if(catalogue.begin(), catalogue.end(), matches);
  return row != catalogue.end() ? &*row : nullptr;
}

template <typename Matches>
std::int32_t FirstMatchingId(std::span<const ModelCatalogueRecord> catalogue, Matches matches) {
  const ModelCatalogueRecord* row = FirstMatchingRow(catalogue, matches);
  // 0 is used for no match; the services catalogue only has ids 1 to 27.
  return row ? row->modelId : 0;
}

}  // namespace

// A span over the static array, valid for the whole run.
std::span<const ModelCatalogueRecord> ServicesModelCatalogue() { return kServicesCatalogue; }

const ModelCatalogueRecord* FindRowByDriverName(std::span<const ModelCatalogueRecord> catalogue, const char16_t* name) {
  // Returns before a null name reaches _wcsicmp. An empty name matches no services row, since each
  // has a driver model name.
  if (!name) return nullptr;
  return FirstMatchingRow(catalogue,
                          [name](const ModelCatalogueRecord& row) { return _wcsicmp(row.driverModelName, name) == 0; });
}

std::int32_t FindModelIdByDriverName(std::span<const ModelCatalogueRecord> catalogue, const char16_t* name) {
  const ModelCatalogueRecord* row = FindRowByDriverName(catalogue, name);
  return row ? row->modelId : 0;
}

// Works out the row's index from its address, so `row` must be an element of `catalogue` itself,
// not a copy. Only earlier rows are scanned, so the first row of an id gives false. Example: "Jiv
// MF 7200 - Vanta" is at index 25; index 24 has id 25, so the answer is true.
bool IsSecondGenerationRow(std::span<const ModelCatalogueRecord> catalogue, const ModelCatalogueRecord& row) {
  const auto earlier = catalogue.begin() + (&row - catalogue.data());
  return std::any_of(catalogue.begin(), earlier,
                     [&row](const ModelCatalogueRecord& other) { return other.modelId == row.modelId; });
}

std::int32_t FindModelIdByShortId(std::span<const ModelCatalogueRecord> catalogue, const char16_t* shortId) {
  // An empty text must return here: otherwise it would equal the empty short id of model 12 and
  // answer 12.
  if (!shortId || !*shortId) return 0;
  const std::u16string_view wanted(shortId);
  return FirstMatchingId(catalogue, [wanted](const ModelCatalogueRecord& row) {
    // Exact and case-sensitive: "cw3600" and "CW3600 " both find nothing.
    return std::u16string_view(row.shortModelId) == wanted;
  });
}

}  // namespace product_data
