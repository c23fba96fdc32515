// The web-service model table: its five printer types, each text the short model id of its catalogue model,
// and the exact lookup.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_catalogue.h"
#include "printer_types.h"
#include "web_service_models.h"

namespace {

using namespace product_data;

TEST(WebServiceModelsTest, FiveTypesEachTheShortIdOfItsCatalogueModel) {
  std::vector<std::int32_t> types;
  for (const WebServiceModel& row : WebServiceModels()) {
    SCOPED_TRACE(row.printerType);
    types.push_back(row.printerType);
    EXPECT_EQ(FindModelIdByShortId(ServicesModelCatalogue(), row.modelText), ModelIdOfPrinterType(row.printerType));
  }
  // Comparing the whole vector checks the row order and that the table has no other rows.
  EXPECT_EQ(types, (std::vector<std::int32_t>{16, 21, 23, 24, 25}));
}

TEST(WebServiceModelsTest, LookupIsExact) {
  for (const WebServiceModel& row : WebServiceModels()) {
    const std::u16string text = row.modelText;
    EXPECT_EQ(PrinterTypeOfWebServiceModel(text), row.printerType);
    std::u16string lower = text;
    // Lowers ASCII capitals only, by adding 32 (the distance from 'A' to 'a'); a text without
    // capitals would stay equal and match, so every row's text needs one.
    for (char16_t& c : lower) c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    EXPECT_EQ(PrinterTypeOfWebServiceModel(lower), 0);
    // A trailing space must not match, since whole texts are compared and not prefixes.
    EXPECT_EQ(PrinterTypeOfWebServiceModel(text + u" "), 0);
  }
  EXPECT_EQ(PrinterTypeOfWebServiceModel(u""), 0);
  // A text absent from the table answers 0 like the empty one.
  EXPECT_EQ(PrinterTypeOfWebServiceModel(u"TW2100"), 0);
}

}  // namespace
