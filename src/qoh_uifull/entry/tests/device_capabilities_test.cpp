// The device-capabilities answers for printers of the fixture models: every index, with and without a
// DEVMODE, the paper lists with their series filter, the bins, the resolutions and the trace lines.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "base/trace.h"
#include "entry/device_capabilities.h"
#include "entry/printer_helpers.h"
#include "entry_test_support.h"
#include "gdi/wingdi.h"
#include "settings/registry_operations.h"
#include "settings/tests/plot_devmode_test_support.h"
#include "sheet/tests/page_size_test_support.h"

namespace {

using devmode_test::ZeroedDevMode;
using entry_test::CopyTo;

constexpr DWORD kNotAnswered = 0xFFFFFFFFu;

// Two 16-bit coordinates packed as the extents come.
constexpr DWORD Points(DWORD x, DWORD y) { return x | (y << 16); }

// A DEVMODE of this driver whose series filter shows ISO A alone; dmFields 0.
std::unique_ptr<DriverDevMode> OwnDevMode() {
  auto devMode = ZeroedDevMode();
  devMode->dmPublic.dmSize = kPublicDevModeSize;
  devMode->dmPublic.dmDriverExtra = kPrivateDevModeSize;
  devMode->dmPublic.dmSpecVersion = 0x401;
  devMode->Signature = kDevModeSignature;
  devMode->PrivateVersion = kDevModePrivateVersion;
  devMode->UseDevModeSize = kStoredPrivateSize;
  devMode->IsoA = 1;
  devMode->UnitsMM = 1;
  return devMode;
}

// Another driver's DEVMODE: no private part of this driver's.
std::unique_ptr<DriverDevMode> ForeignDevMode() {
  auto devMode = ZeroedDevMode();
  devMode->dmPublic.dmSize = 156;
  devMode->dmPublic.dmSpecVersion = 0x320;
  devMode->dmPublic.dmFields = DM_ORIENTATION | DM_COPIES;
  devMode->IsoA = 1;  // not read: the part does not belong to this driver
  return devMode;
}

class DeviceCapabilitiesTest : public page_size_test::DefinitionTextPrinterTest {
 protected:
  void SetUp() override { winplat::trace::enable(true); }

  HANDLE FixturePrinter(const std::string& fixture) {
    if (printer_ != nullptr) {
      EXPECT_TRUE(DeletePrinter(printer_)) << GetLastError();
      RemovePrinter();
    }
    HANDLE printer = PrinterWithDataFile(fixture, definition_test::FixtureBytes(fixture));
    CRegistryOperations(printer).DefinePrinterInReg();
    return printer;
  }

  DWORD Ask(WORD capability, void* output = nullptr, const DriverDevMode* devMode = nullptr) {
    return DrvDeviceCapabilitiesEx(printer_, u"Definition Plotter 1", capability, output,
                                   devMode ? &devMode->dmPublic : nullptr);
  }


  void WriteUserSettings(std::int32_t language, std::int32_t units) {
    const std::int32_t record[3] = {language, units, 0};
    ASSERT_EQ(CRegistryOperations(printer_).WriteUserSettings(record), ERROR_SUCCESS);
  }

  entry_test::RecordingDialogs dialogs_;
};

// Answers without a DEVMODE, with one of this driver's (ISO A only, dmFields 0) and with another driver's.
struct Answers {
  DWORD none, own, foreign;
};

constexpr Answers Always(DWORD answer) { return {answer, answer, answer}; }

struct IndexRow {
  WORD capability;
  Answers colour, mono, older;
};

TEST_F(DeviceCapabilitiesTest, EveryIndexForEachModel) {
  // The paper counts: every series but Japan (29 of the colour model's 30 sizes, the 23 built-in sizes of
  // the models without a paper list), or ISO A alone.
  const Answers colourPapers{29, 5, 29}, otherPapers{23, 5, 23};
  // The driver's own sizes and version, else the caller's.
  const Answers dmSize{220, 220, 156}, dmDriverExtra{3780, 3780, 0}, dmSpecVersion{0x401, 0x401, 0x320};
  const IndexRow rows[] = {
      {DC_FIELDS, {0x18A0F, 0x8000, 0x8101}, {0x1080F, 0, 0x101}, {0x1080F, 0, 0x101}},
      {DC_PAPERS, colourPapers, otherPapers, otherPapers},
      {DC_PAPERSIZE, colourPapers, otherPapers, otherPapers},
      {DC_PAPERNAMES, colourPapers, otherPapers, otherPapers},
      {DC_MEDIAREADY, colourPapers, otherPapers, otherPapers},
      {IDSYSPAPERUNIT, colourPapers, otherPapers, otherPapers},
      // FWMin x FLMin and FWMax x FLMax in tenths of a millimetre, the maximum limited to 32767.
      {DC_MINEXTENT, Always(Points(2100, 2790)), Always(Points(2790, 2100)), Always(Points(2100, 2970))},
      {DC_MAXEXTENT, Always(Points(10670, 32767)), Always(Points(9140, 32767)), Always(Points(32767, 32767))},
      // "Automatic" and the sources "1" and "38" of the colour model; the others do not name their sources.
      {DC_BINS, Always(3), Always(0), Always(0)},
      {DC_BINNAMES, Always(3), Always(0), Always(0)},
      {DC_DUPLEX, Always(0), Always(0), Always(0)},
      {DC_ENUMRESOLUTIONS, Always(2), Always(0), Always(1)},
      {DC_COPIES, Always(99), Always(999), Always(99999)},
      {DC_COLLATE, Always(1), Always(0), Always(0)},
      {DC_COLORDEVICE, Always(1), Always(0), Always(0)},
      {DC_SIZE, dmSize, dmSize, dmSize},
      {DC_EXTRA, dmDriverExtra, dmDriverExtra, dmDriverExtra},
      {DC_VERSION, dmSpecVersion, dmSpecVersion, dmSpecVersion},
  };
  // The same answer for every model and DEVMODE.
  const struct {
    WORD capability;
    DWORD answer;
  } fixed[] = {
      {0, kNotAnswered},          {DC_DRIVER, 0x116},
      {DC_FILEDEPENDENCIES, 0},   {DC_TRUETYPE, 0},
      {DC_ORIENTATION, 90},       {DC_BINADJUST, 0},
      {DC_EMF_COMPLIANT, kNotAnswered}, {DC_DATATYPE_PRODUCED, kNotAnswered},
      {DC_MANUFACTURER, kNotAnswered},  {DC_MODEL, kNotAnswered},
      {DC_PERSONALITY, 0},        {DC_PRINTRATE, 0},
      {DC_PRINTRATEUNIT, 0},      {DC_PRINTERMEM, 0},
      {DC_STAPLE, 0},             {DC_PRINTRATEPPM, 0},
      {DC_NUP, 0},                {DC_MEDIATYPENAMES, kNotAnswered},
      {DC_MEDIATYPES, kNotAnswered}, {36, kNotAnswered},
      {IDSYSPAPERUNIT - 1, kNotAnswered}, {IDSYSPRN, 18},  // no output: the size of the answer
      {0xFFFF, kNotAnswered},
  };
  const auto own = OwnDevMode();
  const auto foreign = ForeignDevMode();
  const struct {
    const char* fixture;
    Answers IndexRow::*answers;
  } models[] = {{"colour_model.def", &IndexRow::colour},
                {"mono_folder_model.def", &IndexRow::mono},
                {"older_model.def", &IndexRow::older}};
  for (const auto& model : models) {
    SCOPED_TRACE(model.fixture);
    FixturePrinter(model.fixture);
    for (const IndexRow& row : rows) {
      const Answers& answers = row.*model.answers;
      EXPECT_EQ(Ask(row.capability), answers.none) << row.capability;
      EXPECT_EQ(Ask(row.capability, nullptr, own.get()), answers.own) << row.capability;
      EXPECT_EQ(Ask(row.capability, nullptr, foreign.get()), answers.foreign) << row.capability;
    }
    for (const auto& entry : fixed) {
      EXPECT_EQ(Ask(entry.capability), entry.answer) << entry.capability;
      EXPECT_EQ(Ask(entry.capability, nullptr, own.get()), entry.answer) << entry.capability;
    }
  }
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(DeviceCapabilitiesTest, PaperAnswersInListOrderAndNullOutputsCountOnly) {
  FixturePrinter("colour_model.def");
  auto devMode = OwnDevMode();
  devMode->Ansi = 1;
  // The definition lists A4 to A0, then ANSI A to E.
  const struct {
    const char16_t* name;
    LONG width, length;
  } papers[] = {
      {u"Jiv A4 210x297 mm", 2100, 2970},   {u"Jiv A3 297x420 mm", 2970, 4200},
      {u"Jiv A2 420x594 mm", 4200, 5940},   {u"Jiv A1 594x841 mm", 5940, 8410},
      {u"Jiv A0 841x1189 mm", 8410, 11890}, {u"Jiv A 8.5x11 in", 2159, 2794},
      {u"Jiv B 11x17 in", 2794, 4318},      {u"Jiv C 17x22 in", 4318, 5588},
      {u"Jiv D 22x34 in", 5588, 8636},      {u"Jiv E 34x44 in", 8636, 11176},
  };
  const DWORD count = std::size(papers);
  for (const WORD capability : {WORD{DC_PAPERS}, WORD{DC_PAPERSIZE}, WORD{DC_PAPERNAMES}, WORD{DC_MEDIAREADY}, IDSYSPAPERUNIT}) {
    EXPECT_EQ(Ask(capability, nullptr, devMode.get()), count) << capability;
  }
  // One slot more than needed, to see that nothing is written past the list.
  std::vector<WORD> codes(count + 1, 0xABCD);
  ASSERT_EQ(Ask(DC_PAPERS, codes.data(), devMode.get()), count);
  std::vector<POINT> sizes(count + 1, POINT{-1, -1});
  ASSERT_EQ(Ask(DC_PAPERSIZE, sizes.data(), devMode.get()), count);
  for (const WORD capability : {WORD{DC_PAPERNAMES}, WORD{DC_MEDIAREADY}}) {
    std::vector<WCHAR> names(64 * (count + 1), u'#');
    ASSERT_EQ(Ask(capability, names.data(), devMode.get()), count);
    for (DWORD i = 0; i < count; ++i) {
      const WCHAR* slot = names.data() + 64 * i;
      EXPECT_EQ(std::u16string(slot), papers[i].name) << capability << " " << i;
      EXPECT_EQ(std::u16string(slot, 64), std::u16string(papers[i].name).append(64 - std::u16string(slot).size(), u'\0'));
    }
    EXPECT_EQ(names[64 * count], u'#');
  }
  for (DWORD i = 0; i < count; ++i) {
    EXPECT_EQ(codes[i], 258 + i);
    EXPECT_EQ(sizes[i].x, papers[i].width) << i;
    EXPECT_EQ(sizes[i].y, papers[i].length) << i;
  }
  EXPECT_EQ(codes[count], 0xABCD);
  EXPECT_EQ(sizes[count].x, -1);

  // The spooler's paper-name question shares the list.
  int filter[4];
  int japan = -1, media = -1, isoA = -1, isoB = -1;
  GetPaperFilter(printer_, filter, &devMode->dmPublic, &japan, &media, &isoA, &isoB);
  EXPECT_EQ(GetPaperNames(nullptr, printer_, filter, japan, media, isoA, isoB), static_cast<int>(count));
}

// Each source of the series filter: the caller's DEVMODE of this driver, else the user's default DEVMODE,
// else every series but Japan; another driver's DEVMODE counts as none given, without the user's default.
TEST_F(DeviceCapabilitiesTest, SeriesFilterFromItsSources) {
  FixturePrinter("colour_model.def");
  struct Filter {
    std::array<int, 4> block;
    int japan, media, isoA, isoB;
    bool operator==(const Filter&) const = default;
  };
  const auto read = [&](const DriverDevMode* devMode) {
    Filter f{{-1, -1, -1, -1}, -1, -1, -1, -1};
    GetPaperFilter(printer_, f.block.data(), devMode ? &devMode->dmPublic : nullptr, &f.japan, &f.media, &f.isoA,
                   &f.isoB);
    return f;
  };
  const Filter everyButJapan{{1, 1, 1, 1}, 0, 0, 1, 1};
  auto own = OwnDevMode();
  own->Iso = 2;
  own->Archi = 3;
  own->Jis = 4;
  own->Japan = 5;
  own->Media = 6;
  own->IsoB = 7;
  const Filter ownFilter{{2, 0, 3, 4}, 5, 6, 1, 7};
  auto halfOwn = OwnDevMode();  // a stored part of another size is not taken as this driver's
  halfOwn->UseDevModeSize = 1000;
  auto userDefault = OwnDevMode();
  userDefault->Japan = 1;
  const Filter userFilter{{0, 0, 0, 0}, 1, 0, 1, 0};
  const auto foreign = ForeignDevMode();

  EXPECT_EQ(read(nullptr), everyButJapan);
  EXPECT_EQ(read(own.get()), ownFilter);
  EXPECT_EQ(read(halfOwn.get()), everyButJapan);
  EXPECT_EQ(read(foreign.get()), everyButJapan);
  EXPECT_EQ(Ask(DC_PAPERS), 29u);

  SetUserDefaultDevMode(printer_, &userDefault->dmPublic);
  EXPECT_EQ(read(nullptr), userFilter);
  EXPECT_EQ(read(own.get()), ownFilter);
  EXPECT_EQ(read(foreign.get()), everyButJapan);
  // ISO A and the Japanese roll widths of the user's default.
  EXPECT_EQ(Ask(DC_PAPERS), 6u);
  EXPECT_EQ(Ask(DC_PAPERS, nullptr, foreign.get()), 29u);
  SetUserDefaultDevMode(printer_, &halfOwn->dmPublic);
  EXPECT_EQ(read(nullptr), everyButJapan);
}

// The unit family of each paper: ISO A and JIS 1, ANSI and Architectural 2, Japan 64, and the caller's
// units for the rest (ISO B, custom sizes): 101 in millimetres, 100 in inches.
TEST_F(DeviceCapabilitiesTest, PaperUnitsBySeries) {
  FixturePrinter("colour_model.def");
  const CustomSizeEntry custom = page_size_test::CustomSize(u"Banner", 3000, 20000);
  CRegistryOperations(printer_).WriteLocalCustomSizes(&custom, 1);
  auto devMode = OwnDevMode();
  devMode->Iso = devMode->Ansi = devMode->Archi = devMode->Jis = devMode->Japan = devMode->IsoB = 1;
  const auto familiesWith = [](std::int32_t units) {
    std::vector<std::int32_t> families;
    families.insert(families.end(), 5, 1);          // A4 .. A0
    families.insert(families.end(), 5 + 5 + 4, 2);  // ANSI, Architectural, the four inch rolls
    families.insert(families.end(), 5, 100 + units);  // ISO B
    families.insert(families.end(), 5, 1);            // JIS
    families.push_back(64);                           // 880mm
    families.push_back(100 + units);                  // the custom size
    return families;
  };
  for (const std::int32_t units : {1, 0}) {
    devMode->UnitsMM = units;
    const std::vector<std::int32_t> expected = familiesWith(units);
    std::vector<std::int32_t> families(expected.size() + 1, -7);
    ASSERT_EQ(Ask(IDSYSPAPERUNIT, families.data(), devMode.get()), expected.size());
    EXPECT_EQ(std::vector<std::int32_t>(families.begin(), families.end() - 1), expected) << units;
    EXPECT_EQ(families.back(), -7);
  }
  // Without a DEVMODE of this driver the user's units count; millimetres when the user has none. The
  // filter is then every series but Japan.
  const auto lastFamily = [&](const DriverDevMode* devMode) {
    std::vector<std::int32_t> families(40, -7);
    const DWORD count = Ask(IDSYSPAPERUNIT, families.data(), devMode);
    EXPECT_EQ(count, 30u);
    return count > 0 && count <= families.size() ? families[count - 1] : -1;
  };
  const auto foreign = ForeignDevMode();
  EXPECT_EQ(lastFamily(nullptr), 101);
  WriteUserSettings(0, 0);
  EXPECT_EQ(lastFamily(nullptr), 100);
  EXPECT_EQ(lastFamily(foreign.get()), 100);
  WriteUserSettings(0, 1);
  EXPECT_EQ(lastFamily(nullptr), 101);
}

TEST_F(DeviceCapabilitiesTest, BinsWithTheirNamesCutTo23Characters) {
  FixturePrinter("colour_model.def");
  const std::u16string folder = entry_test::DriverFolderOf(printer_);
  CopyTo(entry_test::Built("jivfyklen.dll"), folder + u"jivfyklen.dll");
  std::vector<WORD> bins(4, 0xABCD);
  ASSERT_EQ(Ask(DC_BINS, bins.data()), 3u);
  EXPECT_EQ(bins, (std::vector<WORD>{256, 257, 256 + 38, 0xABCD}));
  const auto names = [&] {
    std::vector<WCHAR> text(24 * 4, u'#');
    EXPECT_EQ(Ask(DC_BINNAMES, text.data()), 3u);
    EXPECT_EQ(text[24 * 3], u'#');
    std::vector<std::u16string> slots;
    for (int i = 0; i < 3; ++i) slots.emplace_back(text.data() + 24 * i, 24);
    return slots;
  };
  const auto padded = [](std::u16string name) { return name.append(24 - name.size(), u'\0'); };
  EXPECT_EQ(names(), (std::vector<std::u16string>{padded(u"Automatic"), padded(u"Roll 1"), padded(u"Manual feed")}));
  // In the user's language, whose DLL has a long text for "Automatic" and none for the others.
  CopyTo(entry_test::TestModule("language_fixture.dll"), folder + u"jivfyklit.dll");
  WriteUserSettings(5, 1);
  EXPECT_EQ(names(), (std::vector<std::u16string>{padded(u"A paper source name lon"), padded(u"Roll 1"),
                                                   padded(u"Manual feed")}));
  EXPECT_TRUE(dialogs_.errors.empty());

  // A model that does not name its sources has no bins, and the output stays as it was.
  FixturePrinter("mono_folder_model.def");
  std::vector<WORD> none(4, 0xABCD);
  EXPECT_EQ(Ask(DC_BINS, none.data()), 0u);
  std::vector<WCHAR> noNames(24, u'#');
  EXPECT_EQ(Ask(DC_BINNAMES, noNames.data()), 0u);
  EXPECT_EQ(none, std::vector<WORD>(4, 0xABCD));
  EXPECT_EQ(noNames, std::vector<WCHAR>(24, u'#'));
}

// The quality list of a definition, which from its fifth entry on holds the resolution table.
std::string QualityList(const std::vector<int>& values) {
  std::string text = "<QualAv>1</QualAv><QualListSize>" + std::to_string(values.size()) + "</QualListSize>";
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string tag = i == 0 ? "QualVal" : "QualVal" + std::to_string(i);
    text += "<" + tag + ">" + std::to_string(values[i]) + "</" + tag + ">";
  }
  return text;
}

TEST_F(DeviceCapabilitiesTest, ResolutionsAndExtentsOfDefinitions) {
  const struct {
    const char* name;
    std::string definition;
    std::vector<LONG> resolutions;
    DWORD maxExtent;
  } cases[] = {
      {"listed resolutions without 9999",
       "<ResNum>4</ResNum><ResVal>300</ResVal><ResVal1>9999</ResVal1><ResVal2>600</ResVal2><ResVal3>1200</ResVal3>"
       "<FWMax>3276</FWMax><FLMax>3277</FLMax>",
       {300, 300, 600, 600, 1200, 1200},
       Points(32760, 32767)},
      {"calibrated without a table", "<CalRes>1</CalRes><ResNum>1</ResNum><ResVal>600</ResVal>", {300, 300}, 0},
      // The table starts at the fifth quality entry; the qualities before it do not count.
      {"calibrated with a table", "<CalRes>1</CalRes>" + QualityList({0, 1, 2, 3000, 400, 300, 720, 600}), {720, 720}, 0},
      {"calibrated with low entries", "<CalRes>1</CalRes>" + QualityList({0, 1, 2, 3000, 200, 150}), {300, 300}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrinterWithDefinition(c.definition);
    const DWORD count = static_cast<DWORD>(c.resolutions.size() / 2);
    EXPECT_EQ(Ask(DC_ENUMRESOLUTIONS), count);
    std::vector<LONG> resolutions(c.resolutions.size() + 1, -1);
    EXPECT_EQ(Ask(DC_ENUMRESOLUTIONS, resolutions.data()), count);
    EXPECT_EQ(std::vector<LONG>(resolutions.begin(), resolutions.end() - 1), c.resolutions);
    EXPECT_EQ(resolutions.back(), -1);
    if (c.maxExtent != 0) {
      EXPECT_EQ(Ask(DC_MAXEXTENT), c.maxExtent);
    }
  }
}

TEST_F(DeviceCapabilitiesTest, EveryCallNamesItsIndexInTheTrace) {
  FixturePrinter("older_model.def");
  const struct {
    WORD capability;
    const char16_t* line;
  } cases[] = {
      {DC_PAPERS, u"----->DrvDeviceCapabilities - DC_PAPERS"},
      {DC_COLORDEVICE, u"----->DrvDeviceCapabilities - DC_COLORDEVICE"},
      {DC_MEDIATYPES, u"----->DrvDeviceCapabilities - DC_MEDIATYPES"},
      {IDSYSPAPERUNIT, u"----->DrvDeviceCapabilities - IDSYSPAPERUNIT"},
      {IDSYSPRN, u"----->DrvDeviceCapabilities - IDSYSPRN"},
      {4711, u"----->DrvDeviceCapabilities - 4711"},
  };
  for (const auto& c : cases) {
    const std::size_t before = winplat::trace::read_all().size();
    Ask(c.capability);
    const auto lines = winplat::trace::read_all();
    ASSERT_GE(lines.size(), before + 2);
    EXPECT_EQ(lines[before], u"----->DrvDeviceCapabilities call");
    EXPECT_EQ(lines[before + 1], c.line);
  }
}

}  // namespace
