#pragma once
// A printer whose driver's data file is a definition fixture, and that fixture's description parsed the
// way the driver parses it; for the DEVMODE rules' tests.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "settings/description_lists.h"
#include "settings/description_parse.h"
#include "settings/driver_devmode.h"
#include "settings/model_defaults.h"
#include "settings/tests/definition_fixture_support.h"

namespace devmode_test {

// A description reset to the family defaults and parsed from a fixture; its lists are released with it.
struct FixtureDescription {
  explicit FixtureDescription(const std::string& fixture) : record(std::make_unique<PrinterDescription>()) {
    std::memset(record.get(), 0, sizeof *record);
    ApplyGeneralModelDefaults(*record);
    ParsePrinterDescription(*record, definition_test::FixtureText(fixture), nullptr, TRUE);
  }
  ~FixtureDescription() { FreeDescriptionLists(*record); }
  FixtureDescription(const FixtureDescription&) = delete;
  FixtureDescription& operator=(const FixtureDescription&) = delete;
  PrinterDescription& operator*() { return *record; }
  PrinterDescription* operator->() { return record.get(); }
  PrinterDescription* get() { return record.get(); }
  std::unique_ptr<PrinterDescription> record;
};

inline std::unique_ptr<DriverDevMode> ZeroedDevMode() {
  auto devMode = std::make_unique<DriverDevMode>();
  std::memset(devMode.get(), 0, sizeof *devMode);
  return devMode;
}

// A fresh machine root with a printer whose data file is a fixture.
class FixturePrinterTest : public definition_test::DefinitionPrinterTest {
 protected:
  HANDLE PrinterFor(const std::string& fixture) {
    return PrinterWithDataFile(fixture, definition_test::FixtureBytes(fixture));
  }
};

}  // namespace devmode_test
