// AdjustToDescription: settings the changed description no longer allows are reset and recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "base/memory.h"
#include "settings/plot_devmode.h"
#include "settings/tests/plot_devmode_test_support.h"
#include "sheet/conflicts_prepare.h"

namespace {

using devmode_test::FixtureDescription;
using devmode_test::ZeroedDevMode;

std::string Describe(const std::vector<ConflictEntry>& entries) {
  std::string text;
  for (const ConflictEntry& e : entries) {
    text += "{" + std::to_string(e.kind) + "," + std::to_string(e.group) + "," + std::to_string(e.setting) + "," +
            std::to_string(e.control) + "," + std::to_string(e.oldValue) + "," + std::to_string(e.newValue) + "} ";
  }
  return text;
}

struct AdjustCase {
  const char* name;
  std::function<void(PrinterDescription& current, PrinterDescription& previous, DriverDevMode& d)> change;
  ConflictEntry expected;  // the entry the change must produce
  std::function<void(const DriverDevMode& d)> check;
};

class AdjustToDescriptionTest : public devmode_test::FixturePrinterTest {
 protected:
  void SetUp() override {
    devmode_test::FixturePrinterTest::SetUp();
    printer_ = PrinterFor("colour_model.def");
  }

  std::vector<ConflictEntry> Adjust(DriverDevMode& d, PrinterDescription& current, PrinterDescription& previous) {
    ConflictEntry* entries = nullptr;
    const std::int32_t count = CPlotDevMode().AdjustToDescription(printer_, &d, &current, &previous, &entries);
    std::vector<ConflictEntry> result(entries, entries + count);
    LocalFree(entries);
    return result;
  }

  void RunCases(std::initializer_list<AdjustCase> cases) {
    for (const AdjustCase& c : cases) {
      SCOPED_TRACE(c.name);
      FixtureDescription current("colour_model.def");
      FixtureDescription previous("colour_model.def");
      auto d = ZeroedDevMode();
      CPlotDevMode().FillDefaults(printer_, d.get(), FALSE, current.get(), 0);
      c.change(*current, *previous, *d);
      const auto entries = Adjust(*d, *current, *previous);
      bool found = false;
      for (const ConflictEntry& e : entries) {
        found = found || (e.kind == c.expected.kind && e.group == c.expected.group &&
                          e.setting == c.expected.setting && e.control == c.expected.control &&
                          e.oldValue == c.expected.oldValue && e.newValue == c.expected.newValue);
      }
      EXPECT_TRUE(found) << Describe(entries);
      c.check(*d);
    }
  }

  HANDLE printer_ = nullptr;
};

TEST_F(AdjustToDescriptionTest, AnAdjustedDevModeNeedsNoFurtherChange) {
  FixtureDescription description("colour_model.def");
  auto d = ZeroedDevMode();
  CPlotDevMode().FillDefaults(printer_, d.get(), FALSE, description.get(), 0);
  d->Rotation = 45;
  EXPECT_GT(Adjust(*d, *description, *description).size(), 0u);
  auto before = ZeroedDevMode();
  std::memcpy(before.get(), d.get(), sizeof *d);
  ConflictEntry* entries = reinterpret_cast<ConflictEntry*>(this);
  const std::int32_t count = CPlotDevMode().AdjustToDescription(printer_, d.get(), description.get(), nullptr, &entries);
  EXPECT_EQ(count, 0) << Describe(std::vector<ConflictEntry>(entries, entries + count));
  EXPECT_EQ(entries, nullptr);
  EXPECT_TRUE(SameStoredForm(*d, *before));
}

TEST_F(AdjustToDescriptionTest, ChangesAreMadeAndRecorded) {
  RunCases({
      {"copies above the new maximum",
       [](PrinterDescription& c, PrinterDescription&, DriverDevMode& d) {
         c.CopMax = 10;
         d.dmPublic.dmCopies = 20;
         d.Copy = 20;
       },
       {4, 0, 6182, 0, 20, 10},
       [](const DriverDevMode& d) {
         EXPECT_EQ(d.dmPublic.dmCopies, 10);
         EXPECT_EQ(d.Copy, 10);
       }},
      {"collation no longer offered",
       [](PrinterDescription& c, PrinterDescription& p, DriverDevMode&) {
         p.CollateAvail = 1;
         c.CollateAvail = 0;
       },
       {5, 0, 6183, 0, 0, 6252},
       [](const DriverDevMode&) {}},
      {"lead strip lost",
       [](PrinterDescription& c, PrinterDescription& p, DriverDevMode& d) {
         p.LEdgAv = 1;
         c.LEdgAv = 0;
         d.LEdgeAv = 1;
       },
       {5, 16, 3070, 0, 0, 6252},
       [](const DriverDevMode& d) { EXPECT_EQ(d.LEdgeAv, 0); }},
      {"trail strip outside the new range",
       [](PrinterDescription& c, PrinterDescription&, DriverDevMode& d) {
         c.TEdgAv = 1;
         c.TEdgMin = 0;
         c.TEdgMax = 50;
         c.TEdgDef = 5;
         d.EdgeTrailVal = 80;
       },
       {1, 16, 3071, 0, 80, 5},
       [](const DriverDevMode& d) { EXPECT_EQ(d.EdgeTrailVal, 5); }},
      {"scale outside the new limits",
       [](PrinterDescription& c, PrinterDescription&, DriverDevMode& d) {
         c.ScalAv = 1;
         c.ScalMin = 0.1;
         c.ScalMax = 10.0;
         c.ScalDef = 1.0;
         d.DoubleScale = 5000.0;
       },
       {2, 1, 6196, 0, 500000, 10000},
       [](const DriverDevMode& d) { EXPECT_EQ(d.DoubleScale, 100.0); }},
      {"rotation the printer does not offer",
       [](PrinterDescription& c, PrinterDescription&, DriverDevMode& d) {
         c.RotAv = 1;
         c.RotNum = 2;
         c.RotVal[0] = 0;
         c.RotVal[1] = 90;
         d.Rotation = 45;
       },
       {7, 32, 3080, 1036, 7402, 6251},  // the caption of the option after the list
       [](const DriverDevMode& d) { EXPECT_EQ(d.Rotation, 9999); }},
      {"media source beyond the new list",
       [](PrinterDescription& c, PrinterDescription&, DriverDevMode& d) {
         c.MSrcAv = 1;
         c.MedSource = 0;
         c.MSrcNum = 2;
         d.CurPaperSource = 3;
       },
       {4, 0, 6184, 0, 3, 0},
       [](const DriverDevMode& d) { EXPECT_EQ(d.CurPaperSource, 0); }},
      {"punched binding strip outside the punch range",
       [](PrinterDescription& c, PrinterDescription&, DriverDevMode& d) {
         c.FinAv = 1;
         c.PunchAv = 1;  // a punching unit and a belt, so that the fold option stays
         c.BeltNum = 1;
         c.FoldMethSize = 0;
         c.MinPunchBEdg = 10;
         c.MaxPunchBEdg = 30;
         c.DefPunchBEdg = 20;
         d.FoldOption = 6;
         d.BindingEdgeValue = 50;
       },
       {1, 64, 3180, 0, 50, 20},
       [](const DriverDevMode& d) { EXPECT_EQ(d.BindingEdgeValue, 20); }},
  });
}

TEST_F(AdjustToDescriptionTest, MediaEntryAtTheSamePositionNamingAnotherSourceIsDropped) {
  FixtureDescription current("colour_model.def");
  FixtureDescription previous("colour_model.def");
  MediaDefinition now[2] = {{u"1", 1, 0}, {u"7", 0, 0}};
  MediaDefinition before[2] = {{u"1", 1, 0}, {u"2", 1, 0}};
  MediaDefinition* kept[2] = {current->MediaList, previous->MediaList};
  const std::int32_t counts[2] = {current->MSrcNum, previous->MSrcNum};
  current->MediaList = now;
  previous->MediaList = before;
  current->MSrcNum = previous->MSrcNum = 2;
  current->MSrcAv = 1;
  current->MedSource = 0;
  for (const auto& [positionValue, expected] : {std::pair{1, 1}, std::pair{2, 0}}) {
    const std::int32_t position = positionValue;
    auto d = ZeroedDevMode();
    CPlotDevMode().FillDefaults(printer_, d.get(), FALSE, current.get(), 0);
    d->CurPaperSource = position;
    const auto entries = Adjust(*d, *current, *previous);
    EXPECT_EQ(d->CurPaperSource, expected) << position;
    const bool recorded = std::any_of(entries.begin(), entries.end(), [&](const ConflictEntry& e) {
      return e.kind == 8 && e.setting == 6184 && e.oldValue == position;
    });
    EXPECT_EQ(recorded, expected == 0) << position;
  }
  current->MediaList = kept[0];
  previous->MediaList = kept[1];
  current->MSrcNum = counts[0];
  previous->MSrcNum = counts[1];
}

TEST_F(AdjustToDescriptionTest, MissingArgumentsGiveNoEntries) {
  FixtureDescription description("colour_model.def");
  auto d = ZeroedDevMode();
  ConflictEntry* entries = reinterpret_cast<ConflictEntry*>(this);
  EXPECT_EQ(CPlotDevMode().AdjustToDescription(nullptr, d.get(), description.get(), nullptr, &entries), 0);
  EXPECT_EQ(entries, nullptr);
  EXPECT_EQ(CPlotDevMode().AdjustToDescription(printer_, nullptr, description.get(), nullptr, &entries), 0);
  EXPECT_EQ(CPlotDevMode().AdjustToDescription(printer_, d.get(), nullptr, nullptr, &entries), 0);
}

}  // namespace
