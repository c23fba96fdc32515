// The plot driver's device on a printer whose driver answers the private escapes as a test sets them.

#include "device/gdi_plotter_device_jiv.h"

#include <gtest/gtest.h>

#include <cfenv>

#include "definition/ht_gdi_plotter_definition_jiv.h"
#include "device/tests/escape_driver_printer.h"

namespace {

using jiv_gdi::QualityFactors;
using jiv_gdi::testing::EscapeAnswer;

// Each test sets the escapes' answers with Answer before it makes a device. Definition points a
// device's fresh definition at the fixture's printer and driver, configures it from the driver,
// and then imposes the two quality levels the test asks for.
class PlotterDeviceTest : public jiv_gdi::testing::EscapeDriverTest {
 protected:
  // The device's default definition for the printer, with the given image quality levels.
  static HT_Ptr<HT_GDI_Plotter_Definition> Definition(GDI_Plotter_Device& device, std::uint8_t raster,
                                                      std::uint8_t ole) {
    HT_Ptr<HT_GDI_Plotter_Definition> definition = device.create_plotter_definition();
    EXPECT_TRUE(definition);
    // The names are set before DevmodeConfigure, so the configuration is read for the fixture's
    // printer and driver.
    definition->meta_capabilities()->device_name = kPrinter;
    definition->meta_capabilities()->driver_name = kDriver;
    EXPECT_TRUE(definition->DevmodeConfigure(nullptr, false));
    // The levels are written after DevmodeConfigure, so they replace whatever the configuration
    // chose, and the device sees exactly the case's levels.
    definition->plotter_configuration()->res_color_mem->raster_quality = raster;
    definition->plotter_configuration()->res_color_mem->ole_quality = ole;
    return definition;
  }
};

// No escape answers are set here. The checks cover only the definition's concrete type, its empty
// paper list and DEVMODE, and its error handler.
TEST_F(PlotterDeviceTest, TheDefaultDefinitionIsTheDriversWithEmptyCapabilitiesAndConfiguration) {
  GDI_Plotter_Device_Jiv device;
  HT_Ptr<HT_GDI_Plotter_Definition> definition = device.create_plotter_definition();
  ASSERT_NE(dynamic_cast<HT_GDI_Plotter_Definition_Jiv*>(definition.get()), nullptr);
  EXPECT_TRUE(definition->meta_capabilities());
  ASSERT_TRUE(definition->plotter_capabilities());
  EXPECT_TRUE(definition->plotter_capabilities()->paper_ids.empty());
  ASSERT_TRUE(definition->plotter_configuration());
  EXPECT_TRUE(definition->plotter_configuration()->devmode.empty());
  // The raw pointers are compared, so the definition must hold the device's own handler object,
  // not a copy.
  EXPECT_EQ(definition->error_handler().get(), device.error_handler().get());
}

TEST_F(PlotterDeviceTest, EachDefinitionAsksTheFactorsForItsConfiguredLevels) {
  struct Case {
    std::uint8_t raster, ole;
    QualityFactors expected;
  } cases[] = {
      {1, 1, {11, 12, 31}},
      {3, 6, {13, 14, 36}},
      {0, 2, {0, 0, 32}},  // raster images not drawn
  };
  // Escape 6005 answering 1 lets the host choose. For level n, escape 6006 + n answers the raster
  // pair 10 + n, 11 + n, and escape 6012 + n answers the OLE factor 30 + n. Levels 3 and 6 thus
  // read 6009's {13, 14} and 6018's {36}.
  std::vector<EscapeAnswer> answers{{6005, 1, {1}}};
  for (ULONG level = 1; level <= 6; ++level) {
    answers.push_back({6006 + level, 1, {static_cast<std::int32_t>(10 + level), static_cast<std::int32_t>(11 + level)}});
    answers.push_back({6012 + level, 1, {static_cast<std::int32_t>(30 + level)}});
  }
  Answer(answers);
  GDI_Plotter_Device_Jiv device;
  // One device takes every definition in turn, so set_plotter_definition must recompute the
  // factors for each new one.
  for (const Case& c : cases) {
    EXPECT_TRUE(device.set_plotter_definition(Definition(device, c.raster, c.ole)));
    EXPECT_EQ(device.quality_factors(), c.expected) << int{c.raster} << ", " << int{c.ole};
  }
}

// Escape 6005 answering 0 leaves the quality to the driver, so escape 6004's {4, 5, 2} is expected
// even though the levels are 1 and 1.
TEST_F(PlotterDeviceTest, ADriverChangingTheFloatingPointEnvironmentLeavesTheHostsAlone) {
  Answer({{6005, 1, {0}}, {6004, 1, {4, 5, 2}}});
  // From here on, the escape calls alter the floating-point environment.
  ChangeFpuInEscapes();
  GDI_Plotter_Device_Jiv device;
  HT_Ptr<HT_GDI_Plotter_Definition> definition = Definition(device, 1, 1);
  // Flags are cleared and the rounding mode recorded first, so any change seen afterwards came
  // from set_plotter_definition.
  std::feclearexcept(FE_ALL_EXCEPT);
  const int rounding = std::fegetround();
  EXPECT_TRUE(device.set_plotter_definition(definition));
  EXPECT_EQ(std::fegetround(), rounding);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  EXPECT_EQ(device.quality_factors(), (QualityFactors{4, 5, 2}));
}

TEST_F(PlotterDeviceTest, EveryDocumentTellsTheDriverTheHostsVersionTexts) {
  GDI_Plotter_Device_Jiv device;
  ASSERT_TRUE(device.set_plotter_definition(Definition(device, 4, 6)));
  // Two documents are run, so the version texts must reach escapes 6002 and 6003 for the second
  // document as well as the first.
  for (int document = 0; document < 2; ++document) {
    Answer({});
    ASSERT_TRUE(device.start_document({u"drawing", u""}));
    EXPECT_EQ(Input(6002), "9.1.51.0");
    EXPECT_EQ(Input(6003), "8.08.28.1");
    EXPECT_TRUE(device.end_document());
  }
}

}  // namespace
