/*
 * Checks BuildProfileText and ParseProfileText on the plain text, without header or scrambling.
 * kElementTable lists every element in writing order with its record, offset, width and a distinct
 * sample, and SetUp writes those samples into the settings and stamp records. The tests compare
 * the built text and the parsed fields byte for byte, and check the error and untouched targets
 * when one element is edited or removed. Further cases cover the resolution rule, printer
 * overrides, absent elements, text truncation and stamp defaults.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "profiles/profile_file.h"
#include "profiles/settings_file_transfer.h"
#include "profile_file_test_support.h"

namespace {

// Every element of a profile text in writing order: where it lives, its width and the value the tests give
// it (texts: as held, and as written).
enum Where { kModel, kSettings, kStamp };
// kI16 and kU16 are both 2 bytes; they differ only in how Written prints the sample.
enum Width { kI32, kI16, kU16, kF64, kText };
// One row per element; offset is into DriverDevMode or StampSettings as where says, and is unused
// for kModel.
struct ElementRow {
  std::u16string_view name;
  Where where;
  std::size_t offset;
  Width width;
  std::size_t units;  // texts: the field's units, terminator included
  // The number for numeric widths; text rows use text and written instead.
  std::int32_t sample;
  std::u16string_view text = {};
  std::u16string_view written = {};
};

// Samples differ per field (mostly from 1000 up, from 40000 up for unsigned 16-bit, negative for
// signed 16-bit), so a value at the wrong offset or a lost sign shows up; the rows must follow the
// export's element order.
constexpr ElementRow kElementTable[] = {
    {u"Model", kModel, 0, kI32, 0, 5},
    {u"Orient", kSettings, 76, kI16, 0, 2},
    {u"Collate", kSettings, 100, kI16, 0, 1},
    {u"PaperSource", kSettings, 88, kI16, 0, 300},
    {u"TicketAv", kSettings, 232, kI32, 0, 1},
    {u"OutputMode", kSettings, 236, kI32, 0, 1},
    {u"Resolution", kSettings, 240, kU16, 0, 600},
    {u"Quality", kSettings, 244, kI32, 0, 5},
    {u"PrintContent", kSettings, 248, kI32, 0, 7},
    {u"LowerResolution", kSettings, 2092, kI32, 0, 1},
    {u"Extra180", kSettings, 2896, kI32, 0, 1},
    {u"CurPaperSource", kSettings, 2096, kI32, 0, 12},
    {u"MediaType", kSettings, 260, kI32, 0, 13},
    {u"CutMethod", kSettings, 792, kI32, 0, 1014},
    {u"CutLength", kSettings, 796, kI32, 0, 1015},
    {u"Alignment", kSettings, 800, kI32, 0, 1016},
    {u"HorizontalShift", kSettings, 804, kI16, 0, -117},
    {u"VerticalShift", kSettings, 806, kI16, 0, -118},
    {u"EdgeLeadVal", kSettings, 2080, kI32, 0, 1019},
    {u"EdgeTrailVal", kSettings, 2084, kI32, 0, 1020},
    {u"FinNon", kSettings, 2976, kI32, 0, 1021},
    {u"Tdt", kSettings, 2988, kI32, 0, 1022},
    {u"Ext", kSettings, 2992, kI32, 0, 1023},
    {u"FinVal", kSettings, 3012, kI32, 0, 1024},
    {u"FoldPref", kSettings, 3024, kI32, 0, 1025},
    {u"FoldPos", kSettings, 3028, kI32, 0, 1026},
    {u"FoldOrien", kSettings, 3032, kI32, 0, 1027},
    {u"FoldPack", kSettings, 3036, kI32, 0, 1028},
    {u"SupJFM", kSettings, 3364, kI32, 0, 1029},
    {u"Back", kSettings, 3000, kI32, 0, 1030},
    {u"Lrt", kSettings, 3356, kI32, 0, 1031},
    {u"Rotation", kSettings, 812, kI32, 0, 1032},
    {u"Mirror", kSettings, 816, kI32, 0, 1033},
    {u"ScaleX", kSettings, 820, kU16, 0, 40034},
    {u"ScaleY", kSettings, 822, kU16, 0, 40035},
    {u"ScaleXPrec", kSettings, 3360, kU16, 0, 40036},
    {u"ScaleYPrec", kSettings, 3362, kU16, 0, 40037},
    {u"ScaleMode", kSettings, 824, kI32, 0, 1038},
    {u"ScaleMedia", kSettings, 828, kI32, 0, 1039},
    {u"DoubleScale", kSettings, 2240, kF64, 0, 2},
    {u"PaperList", kSettings, 838, kU16, 0, 7},
    {u"UseMargins", kSettings, 844, kI32, 0, 1042},
    {u"UnitsMM", kSettings, 848, kI32, 0, 1043},
    {u"HShiftAv", kSettings, 860, kI32, 0, 1044},
    {u"VShiftAv", kSettings, 864, kI32, 0, 1045},
    {u"LEdgeAv", kSettings, 868, kI32, 0, 1046},
    {u"TEdgeAv", kSettings, 872, kI32, 0, 1047},
    {u"KeepRatio", kSettings, 876, kI32, 0, 1048},
    {u"ShortFirst", kSettings, 880, kI32, 0, 1049},
    {u"Color", kSettings, 884, kI32, 0, 1050},
    {u"StrVerM", kSettings, 2212, kI32, 0, 1051},
    {u"Copy", kSettings, 896, kU16, 0, 3},
    {u"ToInbox", kSettings, 900, kI32, 0, 1053},
    {u"PageOrder", kSettings, 3004, kI32, 0, 1054},
    {u"Red", kSettings, 910, kU16, 0, 40055},
    {u"Blue", kSettings, 914, kU16, 0, 40056},
    {u"Green", kSettings, 912, kU16, 0, 40057},
    {u"Contr", kSettings, 920, kI16, 0, -158},
    {u"Bright", kSettings, 922, kI16, 0, -159},
    {u"Colorful", kSettings, 924, kI16, 0, -160},
    {u"FoldedAv", kSettings, 928, kI32, 0, 1061},
    {u"CDTAv", kSettings, 2224, kI32, 0, 1062},
    {u"HVSAv", kSettings, 2228, kI32, 0, 1063},
    {u"IRTAv", kSettings, 936, kI32, 0, 1064},
    {u"LOTAv", kSettings, 2268, kI32, 0, 1065},
    {u"FoldMethod", kSettings, 940, kI32, 0, 1066},
    {u"PortraitFold", kSettings, 944, kI32, 0, 1067},
    {u"FoldOption", kSettings, 948, kI32, 0, 1068},
    {u"DeliveryOption", kSettings, 952, kI32, 0, 1069},
    {u"BindingEdge", kSettings, 956, kI32, 0, 1070},
    {u"BindingEdgeValue", kSettings, 960, kI32, 0, 1071},
    {u"FoldPackSize", kSettings, 964, kI32, 0, 1072},
    {u"WPack", kSettings, 968, kI32, 0, 1073},
    {u"LPack", kSettings, 972, kI32, 0, 1074},
    {u"FoldConf", kSettings, 3016, kI32, 0, 1075},
    {u"PageCorn", kSettings, 3020, kI32, 0, 1076},
    {u"TMar", kSettings, 976, kI32, 0, 1077},
    {u"LMar", kSettings, 980, kI32, 0, 1078},
    {u"RMar", kSettings, 984, kI32, 0, 1079},
    {u"BMar", kSettings, 988, kI32, 0, 1080},
    {u"Iso", kSettings, 992, kI32, 0, 1081},
    {u"IsoA", kSettings, 3372, kI32, 0, 1082},
    {u"IsoB", kSettings, 3376, kI32, 0, 1083},
    {u"Ansi", kSettings, 996, kI32, 0, 1084},
    {u"Archi", kSettings, 1000, kI32, 0, 1085},
    {u"Jis", kSettings, 1004, kI32, 0, 1086},
    {u"Japan", kSettings, 3008, kI32, 0, 1087},
    {u"Media", kSettings, 2232, kI32, 0, 1088},
    {u"NumJobs", kSettings, 1012, kU16, 0, 40089},
    {u"InkedArea", kSettings, 2048, kI32, 0, 1090},
    {u"DuplexPos", kSettings, 2216, kI32, 0, 1091},
    {u"ColorFeel", kSettings, 2252, kI32, 0, 1092},
    {u"RGBInputData", kSettings, 2256, kI32, 0, 1093},
    {u"RenderingIntent", kSettings, 2260, kI32, 0, 1094},
    {u"PosterMode", kSettings, 2052, kI32, 0, 1095},
    {u"Stamping", kSettings, 2060, kI32, 0, 1096},
    {u"StampNum", kSettings, 2076, kU16, 0, 40097},
    {u"StampPos", kSettings, 2064, kI32, 0, 1098},
    {u"StampFont", kSettings, 2068, kI32, 0, 1099},
    {u"StampGrey", kSettings, 2072, kI32, 0, 1100},
    {u"StampExist", kSettings, 2900, kI32, 0, 1},
    {u"StDefDef", kStamp, 4, kI32, 0, 1102},
    {u"StPosDef", kStamp, 0, kI32, 0, 1103},
    {u"StFontNList", kStamp, 8, kI32, 0, 1104},
    {u"StFontDef", kStamp, 12, kI32, 0, 20},
    {u"StText", kStamp, 16, kText, 512, 0, u"Stamp <%d> & \\ \\% &lt; text",
     u"Stamp &lt;\\%d&gt; &amp; \\\\ \\\\\\% &amp;lt; text"},
    {u"ParkName", kSettings, 3040, kText, 21, 0, u"P<&\\ark", u"P&lt;&amp;\\\\ark"},
    {u"DirPrint", kSettings, 3084, kI32, 0, 1108},
    {u"LogUser", kSettings, 3352, kI32, 0, 1109},
    {u"MediaDyn", kSettings, 3088, kText, 128, 0, u"Media & <b> \\\\ \"q\"",
     u"Media &amp; &lt;b&gt; \\\\\\\\ &quot;q&quot;"},
    {u"CpszName", kSettings, 2904, kText, 32, 0, u"A&lt;B\\", u"A&amp;lt;B\\\\"},
    {u"CpszWidth", kSettings, 2968, kI32, 0, 1112},
    {u"CpszLength", kSettings, 2972, kI32, 0, 1113},
    {u"CpszType", kSettings, 3348, kI32, 0, 1114},
    {u"ThickLines", kSettings, 3368, kI32, 0, 1115},
    {u"UseDevModeSize", kSettings, 832, kU16, 0, 40116},
    {u"VornFoldProgram_bUseDefault", kSettings, 3388, kI32, 0, 1117},
    {u"VornFoldProgram_eFoldAction", kSettings, 3392, kI32, 0, 1118},
    {u"VornFoldProgram_eFoldMethod", kSettings, 3396, kI32, 0, 1119},
    {u"VornFoldProgram_bUseDefaultPacketSize", kSettings, 3400, kI32, 0, 1120},
    {u"VornFoldProgram_iWidth", kSettings, 3404, kI32, 0, 1121},
    {u"VornFoldProgram_iHeight", kSettings, 3408, kI32, 0, 1122},
    {u"VornFoldProgram_iBindingStrip", kSettings, 3412, kI32, 0, 1123},
};
// The count must change together with the table when an element is added or dropped.
static_assert(std::size(kElementTable) == 123);

// The element's field in the settings record or in the stamp record.
template <typename Settings, typename Stamp>
auto* At(const ElementRow& row, Settings& settings, Stamp& stamp) {
  using Byte = std::conditional_t<std::is_const_v<Settings>, const BYTE, BYTE>;
  // Takes the base of the record the row names and adds the offset; const settings give a const
  // byte pointer, so the same helper serves parsed and sent records.
  return (row.where == kStamp ? reinterpret_cast<Byte*>(&stamp) : reinterpret_cast<Byte*>(&settings)) + row.offset;
}

void Put(const ElementRow& row, DriverDevMode& settings, StampSettings& stamp) {
  BYTE* at = At(row, settings, stamp);
  if (row.width == kI32) {
    std::memcpy(at, &row.sample, 4);
  } else if (row.width == kF64) {
    // The 0.25 fraction makes the double differ from an integer; DoubleScale's 2 is stored as
    // 2.25.
    const double value = row.sample + 0.25;
    std::memcpy(at, &value, 8);
  } else if (row.width == kText) {
    // Copies without a terminator; the zeroed record supplies it.
    std::memcpy(at, row.text.data(), row.text.size() * 2);
  } else {
    // Both 2-byte widths store the low 16 bits, so -117 becomes 0xFF8B and 40034 stays as it is.
    const auto value = static_cast<std::uint16_t>(row.sample);
    std::memcpy(at, &value, 2);
  }
}

// The value as the file writes it.
std::u16string Written(const ElementRow& row) {
  switch (row.width) {
    // std::to_string prints a double with six decimals, so 2.25 is written as 2.250000, matched
    // here by appending ".250000" to the integer.
    case kF64: return Utf16(std::to_string(row.sample) + ".250000");
    case kText: return std::u16string(row.written);
    // Unsigned rows print 40034 as 40034, while kI16 rows fall to the default and print, for
    // example, -117.
    case kU16: return Utf16(std::to_string(static_cast<std::uint16_t>(row.sample)));
    default: return Utf16(std::to_string(row.sample));
  }
}

// Parses against environment_ with no printer unit or paper filter unless a test sets them.
class ProfileTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Model is no field; BuildProfileText takes it as its model argument, 5 here.
    for (const ElementRow& row : kElementTable)
      if (row.where != kModel) Put(row, *settings_, stamp_);
  }
  std::unique_ptr<DriverDevMode> settings_ = ZeroedSettings();
  StampSettings stamp_{};
  std::unique_ptr<PrinterDescription> description_ = SampleDescription();
  ProfileReadEnvironment environment_{description_.get(), std::nullopt, std::nullopt};
};

TEST_F(ProfileTextTest, TextHoldsEveryElementInOrderAndNothingElse) {
  // Built from the table in order, each value in its written form, with nothing between the tags.
  std::u16string expected = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Template>";
  for (const ElementRow& row : kElementTable) {
    const std::u16string value = row.where == kModel ? u"5" : Written(row);
    expected += u"<" + std::u16string(row.name) + u">" + value + u"</" + std::u16string(row.name) + u">";
  }
  expected += u"</Template>";
  // Compared as UTF-8 so that gtest prints a readable difference.
  EXPECT_EQ(Utf8(BuildProfileText(*settings_, stamp_, 5)), Utf8(expected));
}

TEST_F(ProfileTextTest, EveryReadElementComesBackAtItsOffsetAndWidth) {
  const std::u16string text = BuildProfileText(*settings_, stamp_, 5);
  // Pre-filled with 0x5A so that fields the parser skips keep a visible pattern.
  auto read = FilledSettings(0x5A);
  StampSettings readStamp{};
  ASSERT_EQ(ParseProfileText(text, environment_, *read, readStamp), 0);
  for (const ElementRow& row : kElementTable) {
    if (row.where == kModel) continue;
    // Texts compare the whole field, including the units after the terminator.
    const std::size_t bytes = row.width == kText ? row.units * 2 : row.width == kF64 ? 8 : row.width == kI32 ? 4 : 2;
    const BYTE* got = At(row, *read, readStamp);
    if (row.name == u"NumJobs") {
      // Written only: the field keeps what the settings held.
      EXPECT_EQ(std::vector<BYTE>(got, got + bytes), std::vector<BYTE>(bytes, 0x5A));
      continue;
    }
    const BYTE* sent = At(row, *settings_, stamp_);
    EXPECT_EQ(std::vector<BYTE>(got, got + bytes), std::vector<BYTE>(sent, sent + bytes)) << Utf8(row.name);
  }
  // Besides the fields themselves: the public copies of resolution, paper size and copies.
  EXPECT_EQ(read->dmPublic.dmPrintQuality, 600);
  EXPECT_EQ(read->dmPublic.dmYResolution, 600);
  EXPECT_EQ(read->dmPublic.dmPaperSize, 7 + 258);
  EXPECT_EQ(read->dmPublic.dmCopies, 3);
  // Not written, so read as absent.
  EXPECT_EQ(read->PresBord, 0);
}

// The environment wins: unitsMM 0 beats the file's UnitsMM 1, and the seven filter values land in
// Iso, Ansi, Jis, Archi, Japan, IsoA and IsoB in that order.
TEST_F(ProfileTextTest, PrinterUnitAndPaperFilterWinOverTheFile) {
  environment_.unitsMM = 0;
  environment_.paperFilter = std::array<std::int32_t, 7>{11, 12, 13, 14, 15, 16, 17};
  settings_->UnitsMM = 1;
  auto read = ZeroedSettings();
  StampSettings readStamp{};
  ASSERT_EQ(ParseProfileText(BuildProfileText(*settings_, stamp_, 5), environment_, *read, readStamp), 0);
  EXPECT_EQ(read->UnitsMM, 0);
  EXPECT_EQ(read->Iso, 11);
  EXPECT_EQ(read->Ansi, 12);
  EXPECT_EQ(read->Jis, 13);
  EXPECT_EQ(read->Archi, 14);
  EXPECT_EQ(read->Japan, 15);
  EXPECT_EQ(read->IsoA, 16);
  EXPECT_EQ(read->IsoB, 17);
}

// Resolution 9999 is stored as is, but the public dpi follows the Quality the target held before
// parsing, not the file's Quality of 5: 5 or 2 give 600, 3 or 0 give 300. Any other resolution is
// its own dpi, so 720 gives 720.
TEST_F(ProfileTextTest, ResolutionNotSetFollowsTheQualityHeldBefore) {
  struct Case {
    std::int32_t resolution;
    std::int32_t qualityBefore;
    std::int16_t dpi;
  };
  const Case cases[] = {{9999, 5, 600}, {9999, 2, 600}, {9999, 3, 300}, {9999, 0, 300}, {200, 5, 200}, {720, 2, 720}};
  for (const Case& c : cases) {
    settings_->Resolution = static_cast<std::uint16_t>(c.resolution);
    auto read = ZeroedSettings();
    read->Quality = c.qualityBefore;
    StampSettings readStamp{};
    ASSERT_EQ(ParseProfileText(BuildProfileText(*settings_, stamp_, 5), environment_, *read, readStamp), 0);
    EXPECT_EQ(read->Resolution, c.resolution);
    EXPECT_EQ(read->dmPublic.dmPrintQuality, c.dpi) << c.resolution << " " << c.qualityBefore;
    EXPECT_EQ(read->dmPublic.dmYResolution, c.dpi);
  }
}

TEST_F(ProfileTextTest, EveryCheckRefusesTheFileAndLeavesTheSettingsAsTheyWere) {
  struct Case {
    std::u16string_view element;
    std::int32_t value;
    std::int32_t error;  // 0: accepted
  };
  // The expected codes, with 0 meaning accepted, mark the bounds: Orient takes 1 and 2,
  // PaperSource 256 to 356, Resolution 200 to 9999, Quality and MediaType up to 9999.
  const Case cases[] = {
      {u"Model", 6, 1021},          {u"Model", 5, 0},
      {u"Orient", 0, 1023},         {u"Orient", 1, 0},            {u"Orient", 2, 0},           {u"Orient", 3, 1023},
      {u"Collate", -1, 1023},       {u"Collate", 0, 0},           {u"Collate", 2, 1023},
      {u"PaperSource", 255, 1023},  {u"PaperSource", 256, 0},     {u"PaperSource", 356, 0},
      {u"PaperSource", 357, 1023},  {u"TicketAv", 2, 1023},       {u"OutputMode", -1, 1023},
      {u"Resolution", 199, 1023},   {u"Resolution", 200, 0},      {u"Resolution", 9999, 0},
      {u"Resolution", 10000, 1023}, {u"Quality", -1, 1023},       {u"Quality", 9999, 0},
      {u"Quality", 10000, 1023},    {u"PrintContent", 10000, 1023}, {u"LowerResolution", 2, 1023},
      {u"Extra180", 2, 1023},       {u"CurPaperSource", -1, 1023}, {u"CurPaperSource", 0, 0},
      {u"MediaType", 10000, 1023},  {u"MediaType", 9999, 0},
  };
  const std::u16string text = BuildProfileText(*settings_, stamp_, 5);
  for (const Case& c : cases) {
    const std::u16string changed = ReplaceElement(text, c.element, Utf16(std::to_string(c.value)));
    auto read = FilledSettings(0x33);
    StampSettings readStamp{};
    std::memset(&readStamp, 0x44, sizeof readStamp);
    EXPECT_EQ(ParseProfileText(changed, environment_, *read, readStamp), c.error) << Utf8(c.element) << c.value;
    if (c.error == 0) continue;
    // A refused parse must leave both pre-filled records as they were.
    EXPECT_TRUE(IsFilled(read.get(), sizeof *read, 0x33)) << Utf8(c.element);
    EXPECT_TRUE(IsFilled(&readStamp, sizeof readStamp, 0x44)) << Utf8(c.element);
  }
}

// Absent SupJFM and UseDevModeSize, absent ParkName and MediaDyn, and an empty CpszName all keep
// the target's bytes, while an absent ThickLines is set to -1.
TEST_F(ProfileTextTest, AbsentElementsReadByTheirRules) {
  std::u16string text = BuildProfileText(*settings_, stamp_, 5);
  for (std::u16string_view name : {u"SupJFM", u"UseDevModeSize", u"ThickLines", u"ParkName", u"MediaDyn"})
    text = RemoveElement(text, name);
  text = ReplaceElement(text, u"CpszName", u"");
  auto read = FilledSettings(0x21);
  StampSettings readStamp{};
  ASSERT_EQ(ParseProfileText(text, environment_, *read, readStamp), 0);
  EXPECT_EQ(read->SupJFM, 0x21212121);
  EXPECT_EQ(read->UseDevModeSize, 0x2121);
  EXPECT_EQ(read->ThickLines, -1);
  EXPECT_TRUE(IsFilled(read->ParkName, sizeof read->ParkName, 0x21));
  EXPECT_TRUE(IsFilled(read->MediaDyn, sizeof read->MediaDyn, 0x21));
  EXPECT_TRUE(IsFilled(read->CpszName, sizeof read->CpszName, 0x21));
}

// Any other element the export writes, or the closing tag, missing: the file is not whole.
TEST_F(ProfileTextTest, TextWithoutAnElementTheExportWritesIsRefused) {
  // Removing any of these elements, the closing tag or its last character, or appending a second
  // opening tag must give kProfileInvalidError; NumJobs counts too, although its value is never
  // read.
  const std::u16string text = BuildProfileText(*settings_, stamp_, 5);
  std::vector<std::u16string> damaged;
  for (std::u16string_view name : {u"Orient", u"CutLength", u"DoubleScale", u"NumJobs", u"StampExist", u"StFontDef",
                                   u"VornFoldProgram_iBindingStrip"})
    damaged.push_back(RemoveElement(text, name));
  damaged.push_back(text.substr(0, text.size() - std::u16string_view(u"</Template>").size()));
  damaged.push_back(text.substr(0, text.size() - 1));
  damaged.push_back(text + u"<Template>");
  for (const std::u16string& changed : damaged) {
    auto read = FilledSettings(0x33);
    StampSettings readStamp{};
    std::memset(&readStamp, 0x44, sizeof readStamp);
    EXPECT_EQ(ParseProfileText(changed, environment_, *read, readStamp), kProfileInvalidError) << Utf8(changed);
    EXPECT_TRUE(IsFilled(read.get(), sizeof *read, 0x33));
    EXPECT_TRUE(IsFilled(&readStamp, sizeof readStamp, 0x44));
  }
}

// Capacities, terminator included, are 21 units for ParkName, 32 for CpszName and 128 for
// MediaDyn, and unescaping comes first. &amp; plus 19 p fills ParkName's 20 characters, so the
// escaped backslash is dropped; CpszName's &lt; would be the 32nd character; MediaDyn's &gt;
// becomes the 127th and fits.
TEST_F(ProfileTextTest, TextsAreCutToTheirFieldsAfterUnescaping) {
  struct Case {
    std::u16string_view element;
    std::u16string written;
    std::u16string held;
  };
  const Case cases[] = {
      {u"ParkName", u"&amp;" + std::u16string(19, u'p') + u"\\\\", u"&" + std::u16string(19, u'p')},
      {u"ParkName", std::u16string(25, u'q'), std::u16string(20, u'q')},
      {u"CpszName", std::u16string(31, u'c') + u"&lt;", std::u16string(31, u'c')},
      {u"MediaDyn", std::u16string(126, u'm') + u"&gt;", std::u16string(126, u'm') + u">"},
  };
  for (const Case& c : cases) {
    auto read = ZeroedSettings();
    StampSettings readStamp{};
    ASSERT_EQ(ParseProfileText(ReplaceElement(BuildProfileText(*settings_, stamp_, 5), c.element, c.written),
                               environment_, *read, readStamp), 0);
    // These offsets match the table rows for ParkName, CpszName and MediaDyn.
    const BYTE* field = reinterpret_cast<const BYTE*>(read.get()) +
                        (c.element == u"ParkName" ? 3040 : c.element == u"CpszName" ? 2904 : 3088);
    EXPECT_EQ(Utf8(FieldText(field)), Utf8(c.held)) << Utf8(c.element);
  }
}

// With StampExist 1 the file's values are kept, and its font size only within 8 to 72, else the
// default 14. With 0 every value comes from the description, the font list being 4 + 10 = 14.
// Expected lists StPosDef, StDefDef, StFontNList, StFontDef.
TEST_F(ProfileTextTest, StampRuleTakesTheFileOrThePrinterDefaults) {
  struct Case {
    std::int32_t stampExist;
    std::int32_t fontSize;
    StampSettings expected;
    std::u16string_view text;
  };
  // The printer: definition 2, position 3, font 4 + index 10, sizes 8 to 72, default 14.
  const Case cases[] = {
      {1, 20, {1103, 1102, 1104, 20, {}}, u"Stamp <%d> & \\ \\% &lt; text"},
      {1, 8, {1103, 1102, 1104, 8, {}}, u"Stamp <%d> & \\ \\% &lt; text"},
      {1, 72, {1103, 1102, 1104, 72, {}}, u"Stamp <%d> & \\ \\% &lt; text"},
      {1, 7, {1103, 1102, 1104, 14, {}}, u"Stamp <%d> & \\ \\% &lt; text"},
      {1, 73, {1103, 1102, 1104, 14, {}}, u"Stamp <%d> & \\ \\% &lt; text"},
      {0, 20, {3, 2, 14, 14, {}}, u""},
  };
  for (const Case& c : cases) {
    settings_->StampExist = c.stampExist;
    stamp_.StFontDef = c.fontSize;
    auto read = ZeroedSettings();
    StampSettings readStamp{};
    std::memset(&readStamp, 0x44, sizeof readStamp);
    ASSERT_EQ(ParseProfileText(BuildProfileText(*settings_, stamp_, 5), environment_, *read, readStamp), 0);
    EXPECT_EQ(readStamp.StPosDef, c.expected.StPosDef);
    EXPECT_EQ(readStamp.StDefDef, c.expected.StDefDef);
    EXPECT_EQ(readStamp.StFontNList, c.expected.StFontNList);
    EXPECT_EQ(readStamp.StFontDef, c.expected.StFontDef) << c.fontSize;
    EXPECT_EQ(Utf8(readStamp.StText), Utf8(c.text));
    // The units after the text must be zero despite the 0x44 fill, so the parser clears the whole
    // field.
    EXPECT_TRUE(IsFilled(readStamp.StText + c.text.size(), (kStampTextChars - c.text.size()) * 2, 0));
  }
}

// StText holds 512 units including the terminator, so of 600 written characters only the first 511
// are kept.
TEST_F(ProfileTextTest, StampTextIsCutTo511Characters) {
  const std::u16string longText(600, u's');
  // stamp_ gets 511 characters so that the built text is valid before its StText is replaced by
  // the 600-character value.
  std::copy(longText.begin(), longText.begin() + 511, stamp_.StText);
  auto read = ZeroedSettings();
  StampSettings readStamp{};
  const std::u16string text = ReplaceElement(BuildProfileText(*settings_, stamp_, 5), u"StText", longText);
  ASSERT_EQ(ParseProfileText(text, environment_, *read, readStamp), 0);
  EXPECT_EQ(std::u16string(readStamp.StText), longText.substr(0, 511));
}

}  // namespace
