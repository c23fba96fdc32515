// The plot driver's definition, factory and validator against a driver whose private escapes a test sets.

#include "definition/ht_gdi_plotter_definition_jiv.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/tests/escape_driver_printer.h"
#include "papers/gdi_caps_loader_jiv.h"

namespace {

using jiv_gdi::testing::EscapeAnswer;

class DefinitionTest : public jiv_gdi::testing::EscapeDriverTest {
 protected:
  // The names put in the meta capabilities are what PrinterInformation opens, so each definition
  // reaches the test driver as the named printer. An unknown name yields no DC.
  static HT_Ptr<HT_GDI_Plotter_Definition> Definition(const char16_t* printer) {
    HT_Ptr<HT_GDI_Plotter_Definition> definition = new HT_GDI_Plotter_Definition_Jiv(new HT_Error_Handler);
    EXPECT_TRUE(definition->initialize());
    definition->meta_capabilities()->device_name = printer;
    definition->meta_capabilities()->driver_name = kDriver;
    return definition;
  }
};

struct LevelCase {
  const char* name;
  std::vector<EscapeAnswer> answers;
  int raster;
  int ole;
};

// Each case lists the driver's answers to its private escapes and the levels expected from them.
// The same table serves configuring and the validators, which must agree.
const LevelCase kLevelCases[] = {
    {"host levels with the driver's defaults", {{6005, 1, {1}}, {6006, 1, {3, 5}}}, 3, 5},
    {"driver-defined quality", {{6005, 1, {0}}, {6006, 1, {3, 5}}}, 0, 0},
    {"older driver with a quality table", {{6001, 1, {1}}}, 0, 0},
    {"older driver without a quality table", {{6001, 1, {0}}}, 4, 6},
    {"no private escapes", {}, 4, 6},
};

// Configuring with set_defaults takes the driver's levels. The memory pairs' second entries are 5
// and 6 in every case, whatever the driver answers, since the kit sets them.
TEST_F(DefinitionTest, ConfiguringWithDefaultsTakesTheDriversLevels) {
  for (const LevelCase& c : kLevelCases) {
    Answer(c.answers);
    // A fresh definition for each case, so levels from one case cannot carry over to the next.
    HT_Ptr<HT_GDI_Plotter_Definition> definition = Definition(kPrinter);
    EXPECT_TRUE(definition->DevmodeConfigure(nullptr, true)) << c.name;
    const HT_ResColorMem_Configuration& settings = *definition->plotter_configuration()->res_color_mem;
    EXPECT_EQ(settings.raster_quality, c.raster) << c.name;
    EXPECT_EQ(settings.ole_quality, c.ole) << c.name;
    EXPECT_EQ(settings.raster_memory_pair[1], 5) << c.name;
    EXPECT_EQ(settings.ole_memory_pair[1], 6) << c.name;
  }
}

TEST_F(DefinitionTest, TheValidatorsAskTheDriverAndGiveSixWithoutAPrinter) {
  for (const LevelCase& c : kLevelCases) {
    Answer(c.answers);
    HT_Ptr<HT_GDI_Plotter_Definition> definition = Definition(kPrinter);
    HT_Ptr<HT_GDI_ResColorMem_Validator> validator =
        definition->class_factory()->HD_Create_ResColorMem_Validator(definition.get());
    HT_ResColorMem_Configuration settings;
    validator->set_ISM_max_mem_to_default(settings);
    validator->set_OLE_max_mem_to_default(settings);
    EXPECT_EQ(settings.raster_quality, c.raster) << c.name;
    EXPECT_EQ(settings.ole_quality, c.ole) << c.name;
  }
  // An unknown printer opens no DC, so both levels are 6, while the kit's memory pairs are still
  // set.
  HT_Ptr<HT_GDI_Plotter_Definition> nowhere = Definition(u"No Such Printer");
  HT_Ptr<HT_GDI_ResColorMem_Validator> validator =
      nowhere->class_factory()->HD_Create_ResColorMem_Validator(nowhere.get());
  HT_ResColorMem_Configuration settings;
  validator->set_ISM_max_mem_to_default(settings);
  validator->set_OLE_max_mem_to_default(settings);
  EXPECT_EQ(settings.raster_quality, 6);
  EXPECT_EQ(settings.ole_quality, 6);
  EXPECT_EQ(settings.raster_memory_pair[0], 1);
  EXPECT_EQ(settings.raster_memory_pair[1], 5);
  EXPECT_EQ(settings.ole_memory_pair[1], 6);
}

// Configured once with the driver's defaults, then again without. The hand-set raster level 2 is
// in range and stays, while the OLE level 9 is validated back to 5.
TEST_F(DefinitionTest, HostLevelsKeepTheUsersLevelsWithoutDefaults) {
  Answer({{6005, 1, {1}}, {6006, 1, {3, 5}}});
  HT_Ptr<HT_GDI_Plotter_Definition> definition = Definition(kPrinter);
  ASSERT_TRUE(definition->DevmodeConfigure(nullptr, true));
  definition->plotter_configuration()->res_color_mem->raster_quality = 2;
  definition->plotter_configuration()->res_color_mem->ole_quality = 9;  // out of range: validated
  EXPECT_TRUE(definition->DevmodeConfigure(nullptr, false));
  EXPECT_EQ(definition->plotter_configuration()->res_color_mem->raster_quality, 2);
  EXPECT_EQ(definition->plotter_configuration()->res_color_mem->ole_quality, 5);
}

// With no printer DC the configuring is the kit's alone: the answer stays true and the raster
// level stays 0.
TEST_F(DefinitionTest, APrinterThatCannotBeOpenedLeavesTheKitsAnswer) {
  HT_Ptr<HT_GDI_Plotter_Definition> definition = Definition(u"No Such Printer");
  EXPECT_TRUE(definition->DevmodeConfigure(nullptr, false));
  EXPECT_EQ(definition->plotter_configuration()->res_color_mem->raster_quality, 0);
}

// dynamic_cast checks that the factory, loader and validator are the driver's own types. The
// configuration comes from the kit's factory, and the description is a string resource of this
// module.
TEST_F(DefinitionTest, TheFactoryMakesTheDriversOwnObjectsAndTheDescriptionIsString601) {
  HT_Ptr<HT_GDI_Plotter_Definition> definition = Definition(kPrinter);
  HT_Ptr<HT_GDI_Plotter_Class_Factory> factory = definition->class_factory();
  ASSERT_TRUE(factory);
  EXPECT_NE(dynamic_cast<HT_GDI_Plotter_Class_Factory_Jiv*>(factory.get()), nullptr);
  HT_Ptr<GDI_Caps_Loader> loader = factory->HD_Create_Caps_Loader(nullptr);
  EXPECT_NE(dynamic_cast<GDI_Caps_Loader_Jiv*>(loader.get()), nullptr);
  HT_Ptr<HT_GDI_ResColorMem_Validator> validator = factory->HD_Create_ResColorMem_Validator(definition.get());
  EXPECT_NE(dynamic_cast<HT_GDI_ResColorMem_Validator_Jiv*>(validator.get()), nullptr);
  HT_Ptr<HT_ResColorMem_Configuration> settings = factory->HD_Create_ResColorMem_Configuration();
  EXPECT_TRUE(settings);
  EXPECT_EQ(definition->getDriverDescription(), u"Optimized driver - by Jiv.");
}

}  // namespace
