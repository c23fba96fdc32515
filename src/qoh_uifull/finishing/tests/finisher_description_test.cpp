// The description of a printer's stored configuration, as GetFinisherDescr writes it for the device
// settings page: a table of stored configurations and model values against the texts of the module's own
// table, and the buffer's bounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "finishing/configuration_texts.h"
#include "finishing/finisher_description.h"
#include "finishing/finisher_fields.h"
#include "finishing/tests/configuration_test_support.h"

namespace {

using configuration_test::InitialConfiguration;
using configuration_test::Key;
using configuration_test::Languages;

class FinisherDescriptionTest : public configuration_test::ConfigurationPrinterTest {
 protected:
  // The buffer starts filled with '#' so a missing terminator would show: the check only passes if
  // GetFinisherDescr wrote a NUL somewhere within kDescriptionChars, and the returned string stops
  // at the first NUL.
  std::u16string Describe(HANDLE printer, int feeds, int finishers, unsigned language = 0) {
    std::vector<WCHAR> buffer(kDescriptionChars, u'#');
    GetFinisherDescr(printer, feeds, finishers, buffer.data(), language);
    EXPECT_NE(std::find(buffer.begin(), buffer.end(), u'\0'), buffer.end()) << "terminated";
    return buffer.data();
  }
};

std::string Model(int modelCode, int jobInfoInDevMode = 0, int alwaysPresent = 0) {
  // The joined keys become the model's values when AddModelPrinter is given this text, so each
  // case picks its model code and the two other switches here.
  return Key("DrVer", modelCode) + Key("JobInfInDM", jobInfoInDevMode) + Key("FinisherAlwaysPresent", alwaysPresent);
}

// A configuration with accounting unavailable and every finisher absent, changed by `change`.
PrinterConfiguration With(const std::function<void(PrinterConfiguration&)>& change) {
  PrinterConfiguration configuration = InitialConfiguration();
  // A baseline of one roll; cases that want a feed text set feedConfig themselves, and it shows
  // only when feeds is nonzero.
  configuration.feedConfig.rolls = 1;
  configuration.finisherOptions.F[kFolderCapabilities] = 0;
  // The change runs last, so it can override the baseline set above.
  change(configuration);
  return configuration;
}

// The same with the given finisher fields set.
PrinterConfiguration WithFinishers(std::initializer_list<std::pair<int, std::int32_t>> fields) {
  // The list is captured by value, and With calls the change before it returns, so the fields are
  // applied while the list is still alive.
  return With([fields](PrinterConfiguration& c) {
    for (const auto& [field, value] : fields) c.finisherOptions.F[field] = value;
  });
}

// Each expected finishers section starts with this header; its two leading newlines appear even
// when no section comes before it, as in "no finisher fitted".
constexpr char16_t kFinishers[] = u"\n\n  External finishers:\n";

TEST_F(FinisherDescriptionTest, TextsOfStoredConfigurationsAndModels) {
  struct Case {
    const char* name;
    std::string model;
    PrinterConfiguration configuration;
    int feeds;
    int finishers;
    std::u16string expected;
  };
  // Worked example: accounting available and enabled 1 gives "On"; feedConfig {2, 1, ...} gives "2
  // roll(s) - 1 tray(s)"; feeds 3 and finishers 1 ask for both sections, and the fitted units
  // follow the header one per line.
  const Case cases[] = {
      {"worked example", Model(14),
       With([](PrinterConfiguration& c) {
         c.advancedAccountingAvailable = 1;
         c.advancedAccountingEnabled = 1;
         // The first two values are the roll and tray counts read back as "2 roll(s) - 1 tray(s)";
         // the last two stay zero.
         c.feedConfig = {2, 1, 0, 0};
         c.finisherOptions.F[kCopyDeliveryTray] = 1;
         c.finisherOptions.F[kFolder] = 1;
         // Two belts print as "Number of belts: 2" after the folder line.
         c.finisherOptions.F[kNumberOfBelts] = 2;
       }),
       3, 1,
       u"\n  Advanced Accounting:\n\tOn\n  \n  Feed definition:\n\t2 roll(s) - 1 tray(s)" + std::u16string(kFinishers) +
           u"\tCopy Delivery Tray\n\tFolder\n\tNumber of belts: 2\n"},
      {"nothing asked for", Model(14), With([](PrinterConfiguration&) {}), 0, 0, u""},
      {"accounting off", Model(14),
       With([](PrinterConfiguration& c) {
         c.advancedAccountingAvailable = 1;
         // Enabled 2 reads "Off" where enabled 1 reads "On"; feeds 0 and finishers 0 leave only
         // the accounting block.
         c.advancedAccountingEnabled = 2;
       }),
       0, 0, u"\n  Advanced Accounting:\n\tOff\n  "},
      {"accounting of a model with job information in the DEVMODE", Model(14, 1),
       With([](PrinterConfiguration& c) { c.advancedAccountingAvailable = 1; }), 0, 0, u""},
      {"rolls without trays", Model(14), With([](PrinterConfiguration& c) { c.feedConfig.rolls = 3; }), 1, 0,
       u"\n  Feed definition:\n\t3 roll(s)"},
      {"no finisher fitted", Model(14), With([](PrinterConfiguration&) {}), 0, 1,
       std::u16string(kFinishers) + u"\tNone\n"},
      {"trays in their order", Model(14),
       WithFinishers(
           {{kIntegratedReceivingTray, 1}, {kLowerOutputTray, 1}, {kTwoTrayStacker, 1}, {kTopDeliveryTray, 1}}),
       0, 1,
       std::u16string(kFinishers) +
           u"\tIntegrated Receiving Tray\n\tTwo-tray stacker\n\tLower Output Tray\n\tTop Delivery Tray\n"},
      {"Vorn folder of another model: no detail, no belts", Model(14),
       WithFinishers({{kFolder, 1},
                      {kFolderKind, kVornFolderKind},
                      {kNumberOfBelts, 2},
                      {kPunchingUnit, 1},
                      {kReinforcementUnit, 1},
                      {kFolderCapabilities, 7}}),
       0, 1, std::u16string(kFinishers) + u"\tVorn folder\n\tReinforcement unit\n"},
      {"model 28: full fold with its additions", Model(28),
       WithFinishers(
           {{kFolder, 1}, {kFolderKind, kVornFolderKind}, {kReinforcementUnit, 1}, {kFolderCapabilities, 47}}),
       0, 1,
       std::u16string(kFinishers) +
           u"\tVorn folder (Full fold capable)\n\t\t + Reinforcement unit\n\t\t + Switchable crossfold length\n"},
      {"model 30: first fold with the narrow option", Model(30),
       WithFinishers({{kFolder, 1}, {kFolderKind, kVornFolderKind}, {kFolderCapabilities, 19}}),
       0, 1,
       std::u16string(kFinishers) + u"\tVorn folder (First fold only)\n\t\t + Narrow folding option (min 100 mm)\n"},
      {"model 30: first fold alone", Model(30),
       WithFinishers({{kFolder, 1}, {kFolderKind, kVornFolderKind}, {kFolderCapabilities, 3}}),
       0, 1, std::u16string(kFinishers) + u"\tVorn folder (First fold only)\n"},
      {"model 28: not integrated", Model(28),
       WithFinishers({{kFolder, 1}, {kFolderKind, kVornFolderKind}, {kFolderCapabilities, 0}}),
       0, 1, std::u16string(kFinishers) + u"\tVorn folder (Non-integrated)\n"},
      {"Jiv fold with belts and punching unit", Model(18),
       WithFinishers({{kFolder, 1}, {kFolderKind, kJivFoldKind}, {kNumberOfBelts, 3}, {kPunchingUnit, 1}}),
       0, 1, std::u16string(kFinishers) + u"\tJiv fold\n\tNumber of belts: 3\n\tPunching unit\n"},
      {"punching unit without belts is not listed", Model(18),
       WithFinishers({{kFolder, 1}, {kNumberOfBelts, -1}, {kPunchingUnit, 1}}),
       0, 1, std::u16string(kFinishers) + u"\tFolder\n"},
      {"a fixed copy delivery tray (bit 4) ends with None", Model(14, 0, 4),
       WithFinishers({{kCopyDeliveryTray, 1}}), 0, 1,
       std::u16string(kFinishers) + u"\tCopy Delivery Tray\n\tNone\n"},
      {"a fixed copy delivery tray (bit 32) ends with None", Model(14, 0, 32),
       WithFinishers({{kCopyDeliveryTray, 1}}), 0, 1,
       std::u16string(kFinishers) + u"\tCopy Delivery Tray\n\tNone\n"},
      {"model 23's copy delivery tray", Model(23),
       WithFinishers({{kCopyDeliveryTray, 1}}), 0, 1,
       std::u16string(kFinishers) + u"\tlower receiving tray\n"},
  };
  // Each case gets a fresh printer with its own model values, so a stored configuration never
  // leaks into the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HANDLE printer = AddModelPrinter(c.model);
    // An ASSERT here ends the whole test, so no later case runs against a missing printer.
    ASSERT_NE(printer, nullptr);
    Store(printer, c.configuration);
    // Both sides are compared as UTF-8 so a failure prints readable text.
    EXPECT_EQ(utf8(Describe(printer, c.feeds, c.finishers)), utf8(c.expected));
  }
}

// Nothing stored: the initial values, with the feeds of a model without a stored description (one roll).
TEST_F(FinisherDescriptionTest, AMissingConfigurationIsDescribedFromTheInitialValues) {
  HANDLE printer = AddModelPrinter(Model(14));
  ASSERT_NE(printer, nullptr);
  // Two feeds are asked for but only the single initial roll is described, and finishers 1 with
  // nothing fitted reads "None".
  EXPECT_EQ(utf8(Describe(printer, 2, 1)), utf8(u"\n  Feed definition:\n\t1 roll(s)" + std::u16string(kFinishers) +
                                                 u"\tNone\n"));
}

TEST_F(FinisherDescriptionTest, ANullPrinterWritesNothing) {
  std::vector<WCHAR> buffer(kDescriptionChars, u'#');
  // Describe is not used because it expects a terminator; with a null printer not even the NUL is
  // written, so every '#' must remain.
  GetFinisherDescr(nullptr, 2, 1, buffer.data(), 0);
  EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](WCHAR c) { return c == u'#'; }));
}

// Every text of the language DLL is long: the description is cut to 499 characters and its terminator, and
// the characters after the caller's 500 stay as they were.
TEST_F(FinisherDescriptionTest, ALongTextIsCutWithinTheBuffer) {
  HANDLE printer = AddModelPrinter(Model(14), Languages::LongTexts);
  ASSERT_NE(printer, nullptr);
  Store(printer, With([](PrinterConfiguration& c) {
          c.advancedAccountingAvailable = 1;
          c.finisherOptions.F[kIntegratedReceivingTray] = 1;
          c.finisherOptions.F[kTwoTrayStacker] = 1;
          c.finisherOptions.F[kFolder] = 1;
        }));
  // The uncut text is built with the same arguments GetFinisherDescr gets below (feeds 1,
  // finishers 1, language 0) to serve as the reference.
  const std::u16string whole =
      ComposeFinisherDescription(ReadStoredConfiguration(printer), ReadDescriptionModel(printer), 1, 1, 0, printer);
  // Without a text longer than 499 characters the cut would not be exercised.
  ASSERT_GT(whole.size(), 499u);
  constexpr std::size_t kGuard = 64;
  // The guard characters past kDescriptionChars catch any write beyond the caller's buffer.
  std::vector<WCHAR> buffer(kDescriptionChars + kGuard, u'#');
  GetFinisherDescr(printer, 1, 1, buffer.data(), 0);
  EXPECT_EQ(utf8(std::u16string(buffer.data())), utf8(whole.substr(0, 499)));
  // The terminator takes the last slot, so only 499 characters of text fit.
  EXPECT_EQ(buffer[499], u'\0');
  EXPECT_TRUE(std::all_of(buffer.begin() + kDescriptionChars, buffer.end(), [](WCHAR c) { return c == u'#'; }));
}

TEST_F(FinisherDescriptionTest, AnEmptyTextTakesItsFallback) {
  // Text 3 is empty, so the given fallback is returned unchanged.
  EXPECT_EQ(ConfigurationText(3, u"Lower Receiving Tray", 0, nullptr), u"Lower Receiving Tray");
  // Text 3152 is present, so its own text wins and the fallback is ignored.
  EXPECT_EQ(ConfigurationText(3152, u"fallback", 0, nullptr), u"Copy Delivery Tray");
}

}  // namespace
