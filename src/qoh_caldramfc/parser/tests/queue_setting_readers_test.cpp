// The readers of one queue setting: presence and default, enumerated codes with their duplicates, foreign
// values and a list that runs full, integer and double ranges, and the members each leaves alone.

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "queue_test_support.h"

namespace {

using namespace parser_test;
using namespace queue_test;

// Adds nothing to ParserTest; each test builds its settings with the helpers below.
class QueueSettingReaders : public ParserTest {};

// Each document puts an ID_Other setting first, so ReadSetting must choose by ID. AllowedValue
// elements count at any depth under the setting: two here, one of them nested. Type names match
// case-sensitively, so "integerrange" gives RangeKind::kNone. The results 0 and 1 are checked case
// by case.
TEST_F(QueueSettingReaders, ProbeTellsPresenceDefaultAllowedValuesAndKind) {
  const struct {
    const char* name;
    std::string setting;
    int result;
    SettingProbe probe;
  } cases[] = {
      {"absent", "", 1, {}},
      {"without default", R"(<Setting ID="ID_Alignment" Type="EnumRange"/>)", 0, {1, u"", 0, RangeKind::kNone}},
      {"empty default", R"(<Setting ID="ID_Alignment" DefaultValue="" Type="DoubleRange"/>)", 1,
       {1, u"", 0, RangeKind::kDouble}},
      {"no type, no values", R"(<Setting ID="ID_Alignment" DefaultValue="ID_Alignment_Left"/>)", 0,
       {1, u"ID_Alignment_Left", 0, RangeKind::kNone}},
      {"no type, values at any depth",
       R"(<Setting ID="ID_Alignment" DefaultValue="x"><E><AllowedValue>a</AllowedValue></E>)"
       R"(<AllowedValue>b</AllowedValue></Setting>)",
       1, {1, u"x", 2, RangeKind::kNone}},
      {"unknown type", R"(<Setting ID="ID_Alignment" DefaultValue="x" Type="integerrange"/>)", 1,
       {1, u"x", 0, RangeKind::kNone}},
      {"integer", R"(<Setting ID="ID_Alignment" DefaultValue="x" Type="IntegerRange"/>)", 1,
       {1, u"x", 0, RangeKind::kInteger}},
      {"enumeration", R"(<Setting ID="ID_Alignment" DefaultValue="x" Type="EnumRange"/>)", 1,
       {1, u"x", 0, RangeKind::kEnumeration}},
  };
  for (const auto& c : cases) {
    // The decoy setting comes before the one being read, so taking the first Setting element would
    // give the wrong default.
    LoadedParser parser(QueueDocument(R"(<Setting ID="ID_Other" DefaultValue="y" Type="EnumRange"/>)" + c.setting));
    ASSERT_EQ(parser.loaded(), 1) << c.name;
    // Default-constructed, so the absent case checks that nothing is written into it.
    SettingProbe probe;
    EXPECT_EQ(parser->ReadSetting(u"ID_Alignment", probe), c.result) << c.name;
    EXPECT_EQ(probe.present, c.probe.present) << c.name;
    EXPECT_EQ(probe.defaultText, c.probe.defaultText) << c.name;
    EXPECT_EQ(probe.allowedCount, c.probe.allowedCount) << c.name;
    EXPECT_EQ(probe.rangeKind, c.probe.rangeKind) << c.name;
  }
}

// Joins one AllowedValue element per value, in the order given.
std::string Allowed(std::initializer_list<const char*> values) {
  std::string elements;
  for (const char* value : values) elements += std::string("<AllowedValue>") + value + "</AllowedValue>";
  return elements;
}

// Builds an ID_Alignment setting whose allowed values sit inside an Enumeration element, with type
// EnumRange unless another is passed.
std::string EnumSetting(const std::string& defaultValue, const std::string& allowed, const char* type = "EnumRange") {
  return R"(<Setting ID="ID_Alignment" DefaultValue=")" + defaultValue + R"(" Type=")" + type + R"("><Enumeration>)" +
         allowed + "</Enumeration></Setting>";
}

// Traced example: the default Left and allowed values Left, Auto, Left, Center give codes 3 and 4
// with count 2. Auto has no code and the second Left is a duplicate. When the default Right is not
// allowed, default 5 and the codes are still written, but supported is 0 and the count stays. With
// room 2 the first two codes are kept, and supported is still 1.
TEST_F(QueueSettingReaders, EnumeratedSettingsKeepDistinctCodesWithinTheirRoom) {
  const auto untouched = std::nullopt;
  const struct {
    const char* name;
    std::string setting;
    std::size_t room;
    EnumStart start;
    std::int32_t supported;
    std::optional<std::int32_t> defaultCode;  // nothing: untouched
    std::optional<std::int32_t> count;
    std::vector<std::int32_t> codes;  // the list as it stands afterwards, up to its room
  } cases[] = {
      {"absent", "", 4, EnumStart::kAsHeld, 0, untouched, untouched, {}},
      {"absent, from zero", "", 4, EnumStart::kFromZero, 0, 0, 0, {}},
      {"without default", R"(<Setting ID="ID_Alignment" Type="EnumRange">)" + Allowed({"ID_Alignment_Left"}) +
                              "</Setting>",
       4, EnumStart::kAsHeld, 0, untouched, untouched, {}},
      {"default not in the table", EnumSetting("ID_Alignment_Nowhere", Allowed({"ID_Alignment_Left"})), 4,
       EnumStart::kAsHeld, 0, untouched, untouched, {}},
      {"duplicates and a value without code",
       EnumSetting("ID_Alignment_Left",
                   Allowed({"ID_Alignment_Left", "ID_Alignment_Auto", "ID_Alignment_Left", "ID_Alignment_Center"})),
       10, EnumStart::kAsHeld, 1, 3, 2, {3, 4}},
      {"default not allowed",
       EnumSetting("ID_Alignment_Right",
                   Allowed({"ID_Alignment_Left", "ID_Alignment_Auto", "ID_Alignment_Left", "ID_Alignment_Center"})),
       10, EnumStart::kAsHeld, 0, 5, untouched, {3, 4}},
      {"two names of one code",
       EnumSetting("ID_ColorMode_GrayScale", Allowed({"ID_ColorMode_GrayScale", "ID_ColorModeGrayScale"})), 4,
       EnumStart::kAsHeld, 1, 1, 1, {1}},
      {"unknown values are skipped",
       EnumSetting("ID_Duplex_None", Allowed({"Nothing", "ID_Duplex_None", "ID_duplex_longedge"})), 4,
       EnumStart::kAsHeld, 1, 0, 1, {0}},
      {"no allowed values", EnumSetting("ID_Alignment_Left", ""), 4, EnumStart::kAsHeld, 1, 3, untouched, {}},
      {"no type and no values", R"(<Setting ID="ID_Alignment" DefaultValue="ID_Alignment_Left"/>)", 4,
       EnumStart::kAsHeld, 0, 3, untouched, {}},
      {"more codes than room",
       EnumSetting("ID_Alignment_Right", Allowed({"ID_Alignment_TopLeft", "ID_Alignment_TopCenter",
                                                   "ID_Alignment_TopRight", "ID_Alignment_Right"})),
       2, EnumStart::kAsHeld, 1, 5, 2, {0, 1}},
      {"an only allowed value beyond the room", EnumSetting("ID_Alignment_Left", Allowed({"ID_Alignment_Left"})), 0,
       EnumStart::kAsHeld, 0, 3, untouched, {}},
  };
  for (const auto& c : cases) {
    LoadedParser parser(QueueDocument(c.setting));
    ASSERT_EQ(parser.loaded(), 1) << c.name;
    // Twelve slots, of which only the first c.room are passed. The rest must still hold the
    // sentinel afterwards.
    std::array<std::int32_t, 12> storage;
    storage.fill(kUntouched);
    std::int32_t supported = kUntouched;
    std::int32_t defaultCode = kUntouched;
    std::int32_t count = kUntouched;
    // The answer is 1 in every case, including an absent setting.
    EXPECT_EQ(parser->ReadEnumSetting(u"ID_Alignment",
                                      {supported, defaultCode, count, std::span(storage).first(c.room)}, c.start),
              1)
        << c.name;
    EXPECT_EQ(supported, c.supported) << c.name;
    EXPECT_EQ(defaultCode, c.defaultCode.value_or(kUntouched)) << c.name;
    EXPECT_EQ(count, c.count.value_or(kUntouched)) << c.name;
    // The expected codes are padded to twelve with the sentinel so the whole storage is compared
    // at once.
    std::vector<std::int32_t> expected = c.codes;
    expected.resize(storage.size(), kUntouched);
    EXPECT_EQ(std::vector<std::int32_t>(storage.begin(), storage.end()), expected)
        << c.name << ": nothing past the room";
  }
}

// With room for one code, TopLeft's code 0 fits and Left's code 3 does not. The count stays 1 and
// the drop is traced with the code and the setting's ID.
TEST_F(QueueSettingReaders, ACodeWithoutRoomIsTraced) {
  LoadedParser parser(
      QueueDocument(EnumSetting("ID_Alignment_TopLeft", Allowed({"ID_Alignment_TopLeft", "ID_Alignment_Left"}))));
  std::array<std::int32_t, 1> codes{};
  std::int32_t supported = 0, defaultCode = 0, count = 0;
  // EnumStart is left to its default here, unlike the table above, which passes it each time.
  parser->ReadEnumSetting(u"ID_Alignment", {supported, defaultCode, count, codes});
  EXPECT_EQ(count, 1);
  const std::vector<std::string> lines = TraceLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "CXMLParser::ReadEnumSetting: no room for code 3 of ID_Alignment"),
            lines.end());
}

// Wraps the attributes and range element in an ID_JobCopies setting.
std::string RangeSetting(const std::string& attributes, const std::string& range) {
  return R"(<Setting ID="ID_JobCopies" )" + attributes + ">" + range + "</Setting>";
}

// A decimal default 2.9 is read as 2. A default outside 1 to 5 is written with the range but
// leaves supported at 0. A reversed range, a double type or a missing range writes the default
// only. An empty minimum writes 0 for all three values and supports them. " +9x" reads as 9.
TEST_F(QueueSettingReaders, IntegerSettingsNeedAnOrderedRangeHoldingTheDefault) {
  const struct {
    const char* name;
    std::string setting;
    std::int32_t supported;
    std::array<std::int32_t, 3> values;  // default, minimum, maximum
  } cases[] = {
      {"absent", "", 0, {kUntouched, kUntouched, kUntouched}},
      {"without default", RangeSetting(R"(Type="IntegerRange")", R"(<IntegerRange ValueMin="1" ValueMax="5"/>)"), 0,
       {kUntouched, kUntouched, kUntouched}},
      {"decimal default", RangeSetting(R"(DefaultValue="2.9" Type="IntegerRange")",
                                       R"(<IntegerRange ValueMin="1" ValueMax="5"/>)"),
       1, {2, 1, 5}},
      {"default beyond the range",
       RangeSetting(R"(DefaultValue="7" Type="IntegerRange")", R"(<IntegerRange ValueMin="1" ValueMax="5"/>)"), 0,
       {7, 1, 5}},
      {"reversed range", RangeSetting(R"(DefaultValue="3" Type="IntegerRange")",
                                      R"(<IntegerRange ValueMin="9" ValueMax="2"/>)"),
       0, {3, kUntouched, kUntouched}},
      {"double kind", RangeSetting(R"(DefaultValue="3" Type="DoubleRange")",
                                   R"(<IntegerRange ValueMin="1" ValueMax="5"/>)"),
       0, {3, kUntouched, kUntouched}},
      {"range missing", RangeSetting(R"(DefaultValue="3" Type="IntegerRange")", ""), 0, {3, kUntouched, kUntouched}},
      {"empty minimum", RangeSetting(R"(DefaultValue="0" Type="IntegerRange")",
                                     R"(<Any><IntegerRange ValueMin="" ValueMax="5"/></Any>)"),
       1, {0, 0, 0}},
      {"empty default kept", RangeSetting(R"(DefaultValue="" Type="IntegerRange")",
                                          R"(<IntegerRange ValueMin="-5" ValueMax=" +9x"/>)"),
       0, {kUntouched, -5, 9}},
  };
  for (const auto& c : cases) {
    LoadedParser parser(QueueDocument(c.setting));
    ASSERT_EQ(parser.loaded(), 1) << c.name;
    std::int32_t supported = kUntouched;
    std::array<std::int32_t, 3> values = {kUntouched, kUntouched, kUntouched};
    // The answer is 1 in every case; only the written members differ.
    EXPECT_EQ(parser->ReadIntegerSetting(u"ID_JobCopies", {supported, values[0], values[1], values[2]}), 1);
    EXPECT_EQ(supported, c.supported) << c.name;
    EXPECT_EQ(values, c.values) << c.name;
  }
}

// The sentinel -1.25 is exact in binary, so it compares exactly. A default of 1.5 below the
// minimum of 2.5 writes all three values but stays unsupported. A missing maximum writes no
// bounds. An empty minimum writes 0 for all three values and supports them.
TEST_F(QueueSettingReaders, DoubleSettingsAndRangeBounds) {
  const double untouched = -1.25;
  const struct {
    const char* name;
    std::string setting;
    std::int32_t supported;
    std::array<double, 3> values;  // default, minimum, maximum
  } cases[] = {
      {"in range", RangeSetting(R"(DefaultValue="100" Type="DoubleRange")",
                                R"(<DoubleRange ValueMin="2.5" ValueMax="400"/>)"),
       1, {100, 2.5, 400}},
      {"integer kind", RangeSetting(R"(DefaultValue="100" Type="IntegerRange")",
                                    R"(<DoubleRange ValueMin="2.5" ValueMax="400"/>)"),
       0, {100, untouched, untouched}},
      {"below", RangeSetting(R"(DefaultValue="1.5" Type="DoubleRange")",
                             R"(<DoubleRange ValueMin="2.5" ValueMax="400"/>)"),
       0, {1.5, 2.5, 400}},
      {"maximum missing", RangeSetting(R"(DefaultValue="3" Type="DoubleRange")", R"(<DoubleRange ValueMin="2.5"/>)"), 0,
       {3, untouched, untouched}},
      {"empty minimum", RangeSetting(R"(DefaultValue="0" Type="DoubleRange")",
                                     R"(<DoubleRange ValueMin="" ValueMax="10"/>)"),
       1, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    LoadedParser parser(QueueDocument(c.setting));
    ASSERT_EQ(parser.loaded(), 1) << c.name;
    std::int32_t supported = kUntouched;
    std::array<double, 3> values = {untouched, untouched, untouched};
    EXPECT_EQ(parser->ReadDoubleSetting(u"ID_JobCopies", {supported, values[0], values[1], values[2]}), 1);
    EXPECT_EQ(supported, c.supported) << c.name;
    EXPECT_EQ(values, c.values) << c.name;
  }
  // ReadDoubleRange on its own: an empty minimum gives 0 for both bounds and answers 1.
  LoadedParser parser(QueueDocument(RangeSetting(R"(DefaultValue="3" Type="DoubleRange")",
                                                 R"(<DoubleRange ValueMin="" ValueMax="10"/>)")));
  double minimum = untouched, maximum = untouched;
  EXPECT_EQ(parser->ReadDoubleRange(u"ID_JobCopies", minimum, maximum), 1);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 0);
  // An unknown ID answers 0; the bounds are not checked after it.
  EXPECT_EQ(parser->ReadDoubleRange(u"ID_Elsewhere", minimum, maximum), 0);
}

// Two Enumeration elements carry their own defaults and ranges, and the predicate picks one by its
// constraint value. A gives 10 to 40 with the enumeration's default 12, not the setting's 1. C
// matches nothing, answers 0, and still sets all three values to 0.
TEST_F(QueueSettingReaders, EnumerationRangesChosenByTheirConstraint) {
  const std::string setting = R"(<Setting ID="ID_BindingEdgeWidth" DefaultValue="1" Type="IntegerRange">)"
                              R"(<Enumeration DefaultValue="12"><ConstraintList><Constraint><Value>A</Value>)"
                              R"(</Constraint></ConstraintList>)"
                              R"(<IntegerRange ValueMin="10" ValueMax="40"/></Enumeration>)"
                              R"(<Enumeration DefaultValue="7"><ConstraintList><Constraint><Value>B</Value>)"
                              R"(</Constraint></ConstraintList>)"
                              R"(<IntegerRange ValueMin="5" ValueMax=""/></Enumeration></Setting>)";
  LoadedParser parser(QueueDocument(setting));
  const struct {
    const char16_t* predicate;
    int result;
    std::array<std::int32_t, 3> values;  // minimum, maximum, default
  } cases[] = {
      {u"[ConstraintList/Constraint/Value = \"A\"]", 1, {10, 40, 12}},
      {u"[ConstraintList/Constraint/Value = \"B\"]", 1, {5, 0, 0}},  // an empty maximum ends the read
      {u"[ConstraintList/Constraint/Value = \"C\"]", 0, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Reset before each case, so that case C's zeros come from that call.
    std::array<std::int32_t, 3> values = {kUntouched, kUntouched, kUntouched};
    EXPECT_EQ(parser->ReadEnumerationRange(u"ID_BindingEdgeWidth", c.predicate, values[0], values[1], values[2]),
              c.result);
    // A failure names the predicate, converted to UTF-8.
    EXPECT_EQ(values, c.values) << winplat::to_utf8(c.predicate);
  }
}

}  // namespace
