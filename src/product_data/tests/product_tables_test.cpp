// The port table and the printer type codes, and how they agree with the catalogue and the demo models.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "model_catalogue.h"
#include "port_table.h"
#include "printer_types.h"

namespace {

using namespace product_data;

// Ids of catalogue rows with a non-empty short id. The set absorbs the Vanta rows' repeated ids.
std::set<std::int32_t> CatalogueIdsWithShortIds() {
  std::set<std::int32_t> ids;
  for (const auto& row : ServicesModelCatalogue()) {
    if (row.shortModelId[0] != u'\0') ids.insert(row.modelId);
  }
  return ids;
}

TEST(PortTableTest, OneRowPerCatalogueModel) {
  const auto table = PortTable();
  // 27 rows, one for each catalogue id from the catalogue test.
  ASSERT_EQ(table.size(), 27u);
  std::set<std::int32_t> ids;
  for (const auto& row : table) {
    EXPECT_TRUE(ids.insert(row.modelId).second) << row.modelId;
    const auto queue = std::u16string_view(row.lprQueueName);
    // At most 23 characters, so the name and its NUL fit the 24-character field.
    EXPECT_TRUE(!queue.empty() && queue.size() <= 23) << row.modelId;
    EXPECT_EQ(row.lprMonitorAllowed, 1) << row.modelId;
    EXPECT_LE(row.lprByteCounting, 1) << row.modelId;
    EXPECT_LE(row.localPortsAllowed, 1) << row.modelId;
    EXPECT_LE(row.invertsByteCountingAfterRelease7, 1) << row.modelId;
    EXPECT_EQ(row.reserved0, 0) << row.modelId;
    EXPECT_TRUE(std::all_of(std::begin(row.reserved1), std::end(row.reserved1), [](auto b) { return b == 0; }));
  }
  std::set<std::int32_t> catalogueIds;
  for (const auto& row : ServicesModelCatalogue()) catalogueIds.insert(row.modelId);
  // The port table and the catalogue must know exactly the same model ids.
  EXPECT_EQ(ids, catalogueIds);
}

TEST(PortTableTest, FindsTheModelsRowOrNone) {
  ASSERT_NE(FindPortTableRow(3), nullptr);
  EXPECT_EQ(FindPortTableRow(3)->modelId, 3);
  EXPECT_EQ(std::u16string_view(FindPortTableRow(25)->lprQueueName), u"jivfold");
  // Ids 0, 28 and -1 have no row.
  EXPECT_EQ(FindPortTableRow(0), nullptr);
  EXPECT_EQ(FindPortTableRow(28), nullptr);
  EXPECT_EQ(FindPortTableRow(-1), nullptr);
}

TEST(PrinterTypesTest, PrinterTypeToModelIdForEveryCodeAndUnknownCodes) {
  const struct {
    std::int32_t type;
    std::int32_t id;
  } cases[] = {
      {1, 1},   {2, 2},   {16, 3},  {23, 25}, {18, 4},  {3, 5},   {4, 6},   {5, 7},   {6, 8},   {7, 9},
      {8, 10},  {9, 11},  {13, 15}, {14, 16}, {19, 21}, {17, 19}, {22, 24}, {20, 22}, {15, 20}, {21, 23},
      {24, 26}, {25, 27}, {0, 0},   {10, 0},  {11, 0},  {12, 0},  {26, 0},  {-1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ModelIdOfPrinterType(c.type), c.id) << c.type;
}

TEST(PrinterTypesTest, ModelCodeToPrinterTypeForEveryCodeAndUnknownCodes) {
  const struct {
    std::int32_t code;
    std::int32_t type;
  } cases[] = {{1, 1},   {2, 5},   {3, 3},   {4, 7},   {5, 8},   {6, 9},   {8, 2},   {13, 14}, {15, 13},
               {16, 6},  {9, 0},   {11, 0},  {10, 0},  {17, 4},  {21, 15}, {18, 16}, {22, 17}, {23, 18},
               {24, 19}, {25, 20}, {26, 21}, {27, 22}, {28, 23}, {30, 25}, {29, 24}, {14, 0},  {7, 0},
               {31, 0},  {0, 0},   {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(PrinterTypeOfModelCode(c.code), c.type) << c.code;
}

// A model that a controller names has a printer type, and the other way round.
TEST(PrinterTypesTest, PrinterTypesNameExactlyTheModelsWithShortIds) {
  std::set<std::int32_t> typedIds;
  for (const auto& row : PrinterTypeModelIds()) EXPECT_TRUE(typedIds.insert(row.modelId).second) << row.modelId;
  // Equal sets mean models 12, 13, 14, 17 and 18, which have no short id, have no printer type
  // either.
  EXPECT_EQ(typedIds, CatalogueIdsWithShortIds());
}

// Every printer type a definition's model code expects belongs to a catalogue model.
TEST(PrinterTypesTest, EveryExpectedPrinterTypeNamesACatalogueModel) {
  for (const auto& row : ModelPrinterTypes()) {
    // Type 0 means the code has none, so it is skipped.
    if (row.printerType != 0) {
      EXPECT_NE(ModelIdOfPrinterType(row.printerType), 0) << row.modelCode;
    }
  }
}

std::int32_t DefinitionModelCode(const std::filesystem::path& file) {
  // A missing file or missing <DrVer> tag leaves no match, and the answer is 0.
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string content = text.str();
  std::smatch match;
  // Takes the first <DrVer> number in the file; the optional minus sign admits negative codes.
  if (!std::regex_search(content, match, std::regex("<DrVer>(-?[0-9]+)</DrVer>"))) return 0;
  return std::stoi(match[1]);
}

// The demo models: the model code of each definition, its printer type and the catalogue id agree, and the
// catalogue and port table know the model.
TEST(DemoModelsTest, DefinitionModelCodePrinterTypeAndCatalogueIdAgree) {
  const struct {
    const char* definition;
    std::int32_t modelCode;
    std::int32_t printerType;
    std::int32_t modelId;
    const char16_t* driverModelName;
    const char16_t* shortModelId;
  } cases[] = {
      {"colour_model.def.txt", 18, 16, 3, u"Jiv CW 3600", u"CW3600"},
      {"mono_folder_model.def.txt", 28, 23, 25, u"Jiv MF 7200", u"MF7200"},
      {"older_model.def.txt", 5, 8, 10, u"Jiv PW 1000", u"PW1000"},
  };
  std::set<std::string> seen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.definition);
    seen.insert(c.definition);
    EXPECT_EQ(DefinitionModelCode(std::filesystem::path(DEMO_DEFINITIONS_DIR) / c.definition), c.modelCode);
    EXPECT_EQ(PrinterTypeOfModelCode(c.modelCode), c.printerType);
    EXPECT_EQ(ModelIdOfPrinterType(c.printerType), c.modelId);
    EXPECT_EQ(FindModelIdByDriverName(ServicesModelCatalogue(), c.driverModelName), c.modelId);
    EXPECT_EQ(FindModelIdByShortId(ServicesModelCatalogue(), c.shortModelId), c.modelId);
    // The model also needs a port table row.
    EXPECT_NE(FindPortTableRow(c.modelId), nullptr);
  }
  // Every definition fixture is a demo model of the table above.
  for (const auto& entry : std::filesystem::directory_iterator(DEMO_DEFINITIONS_DIR)) {
    // Any definition file missing from the cases above fails the test.
    EXPECT_TRUE(seen.count(entry.path().filename().string())) << entry.path();
  }
}

}  // namespace
