// The device against the package's own graphics DLL: the quality factors for every print-quality code and
// host level, on a model that numbers its qualities and on one that leaves them to the host, and the host's
// version texts in the job comment of every document.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "device/gdi_plotter_device_jiv.h"
#include "device/tests/real_driver_printer.h"

namespace {

using jiv_gdi::QualityFactors;

// What the graphics DLL answers, read the way the device reads it. A model with numbered qualities gives
// the factors of the job's quality group; otherwise each host level has its escape.
QualityFactors ExpectedFactors(bool numbered, int quality_code, int raster_level, int ole_level) {
  if (numbered) {
    switch (quality_code) {
      case 0: case 3: case 7: case 8: return {4, 5, 2};
      case 1: case 4: case 9: case 10: return {2, 3, 1};
      default: return {2, 2, 1};
    }
  }
  constexpr std::int32_t kRaster[6][2] = {{5, 5}, {4, 5}, {3, 4}, {2, 3}, {2, 2}, {1, 1}};
  constexpr std::int32_t kOle[6] = {6, 5, 4, 3, 2, 1};
  QualityFactors factors;
  if (raster_level >= 1 && raster_level <= 6)
    factors = {kRaster[raster_level - 1][0], kRaster[raster_level - 1][1], 0};
  if (ole_level >= 1 && ole_level <= 6) factors.ole = kOle[ole_level - 1];
  return factors;
}

class DriverQualityTest : public jiv_gdi::testing::RealDriverTest, public ::testing::WithParamInterface<bool> {
 protected:
  DriverQualityTest() {
    changes_.max_quality_number = GetParam() ? 3 : 0;
    changes_.quality_codes = 13;
  }

  // A device plotting on the printer with the DEVMODE's quality code.
  static HT_Ptr<HT_GDI_Plotter_Definition> Definition(GDI_Plotter_Device& device, int quality_code) {
    HT_Ptr<HT_GDI_Plotter_Definition> definition = device.create_plotter_definition();
    definition->meta_capabilities()->device_name = kPrinter;
    definition->meta_capabilities()->driver_name = kDriver;
    auto devmode = DefaultDevMode();
    devmode->Quality = quality_code;
    EXPECT_TRUE(definition->DevmodeConfigure(&devmode->dmPublic, false));
    return definition;
  }
};

TEST_P(DriverQualityTest, FactorsFollowTheQualityCodeOrTheHostLevels) {
  const bool numbered = GetParam();
  for (int code = 0; code <= 12; ++code) {
    GDI_Plotter_Device_Jiv device;
    ASSERT_TRUE(device.set_plotter_definition(Definition(device, code))) << code;
    for (int level = 0; level <= 6; ++level) {
      const int ole_level = (level + 3) % 7;  // every OLE level too, against another raster level
      device.device_configuration().raster_quality = static_cast<std::uint8_t>(level);
      device.device_configuration().ole_quality = static_cast<std::uint8_t>(ole_level);
      device.QueryDriverQuality();
      EXPECT_EQ(device.quality_factors(), ExpectedFactors(numbered, code, level, ole_level))
          << "quality code " << code << ", host levels " << level << " and " << ole_level;
    }
  }
}

TEST_P(DriverQualityTest, EveryDocumentCarriesTheHostsVersionInTheJobComment) {
  std::filesystem::create_directories(root() / "c" / "plots");
  GDI_Plotter_Device_Jiv device;
  ASSERT_TRUE(device.set_plotter_definition(Definition(device, 0)));
  for (const char* name : {"first", "second"}) {
    const std::u16string file = u"C:\\plots\\" + winplat::from_utf8(name) + u".plt";
    ASSERT_TRUE(device.start_document({u"drawing", file})) << name;
    device.draw_polyline({{100, 100}, {400, 300}}, nullptr);
    ASSERT_TRUE(device.end_document()) << name;
    std::ifstream in(root() / "c" / "plots" / (std::string(name) + ".plt"), std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(data.find("CO\"Jiv Fyk - Jiv Plot Model - version 1.22 build 12.06.14.1 with ACAD - version 9.1.51.0 "
                        "build 8.08.28.1\""),
              std::string::npos)
        << name << ": " << data.substr(0, 400);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, DriverQualityTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "NumberedQualities" : "HostLevels";
                         });

}  // namespace
