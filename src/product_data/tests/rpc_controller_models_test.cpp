// The model texts of RPC controllers: distinct, each naming its printer type's catalogue model, and the split
// of the ninth row findable.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model_catalogue.h"
#include "printer_types.h"
#include "rpc_controller_models.h"

namespace {

using namespace product_data;

// The printer type expected in each row, in row order, so a reordered table fails here as well as
// a changed code.
TEST(RpcControllerModelsTest, EachTextIsTheShortIdOfItsTypesModel) {
  const auto models = RpcControllerModels();
  ASSERT_EQ(models.size(), 20u);
  const std::int32_t codes[] = {13, 1, 2, 3, 4, 17, 22, 18, 5, 6, 7, 14, 19, 8, 9, 20, 16, 23, 25, 15};
  std::set<std::u16string> texts;
  for (std::size_t i = 0; i < models.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(models[i].printerType, codes[i]);
    // insert answers false for a text already in the set, so any duplicate fails at its second
    // row.
    EXPECT_TRUE(texts.insert(models[i].modelText).second) << "every text names one row";
    const std::int32_t modelId = ModelIdOfPrinterType(models[i].printerType);
    EXPECT_EQ(FindModelIdByShortId(ServicesModelCatalogue(), models[i].modelText), modelId);
  }
  EXPECT_EQ(models[kSplitVariantRow].printerType, 6);
  const std::u16string marker = std::u16string(models[kSplitMarkerRow].modelText).substr(0, kSplitMarkerLength);
  // substr stops at the end of the text, so a shorter marker means the marker row's text is
  // shorter than kSplitMarkerLength.
  EXPECT_EQ(marker.size(), kSplitMarkerLength);
  EXPECT_EQ(std::u16string(models[kSplitModelRow].modelText).find(marker), std::u16string::npos)
      << "the split's marker is not the ninth row's own model";
}

}  // namespace
