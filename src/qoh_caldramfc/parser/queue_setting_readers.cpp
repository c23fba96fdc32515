// CXMLParser: the readers of one Setting of a queue capability document, into a member group of QueueCapsInfo.

#include <algorithm>

#include "parser/dom_reading.h"
#include "parser/failure_trace.h"
#include "parser/queue_document_text.h"
#include "parser/xml_parser.h"
#include "settings/debug_trace.h"
#include "settings/number_text.h"
#include "store/queue_tables.h"

namespace {

constexpr FailureLines kMatchTextsLines = {"CXMLParser::VisitMatchTexts: Exception with error: %s",
                                           "CXMLParser::VisitMatchTexts: Exception with error: %d"};

// A value of the table that has no code of its own; never stored in a list.
constexpr std::int32_t kNoCode = -1;

// Matches the Type text exactly and case-sensitively; any other text, lower case included, gives
// kNone.
RangeKind RangeKindOf(std::u16string_view type) {
  if (type == u"EnumRange") return RangeKind::kEnumeration;
  if (type == u"DoubleRange") return RangeKind::kDouble;
  if (type == u"IntegerRange") return RangeKind::kInteger;
  return RangeKind::kNone;
}

// The numbers of a range bound: a decimal number for a double range, an integer for the others.
double BoundOf(const std::u16string& text, double*) { return TextToDouble(text); }
std::int32_t BoundOf(const std::u16string& text, std::int32_t*) { return TextToInt(text, 10); }

// How far the bounds of a range element were read.
enum class BoundsRead { kMissing, kEmpty, kComplete };

// Reads ValueMin and ValueMax of the first element matching `pattern` into the bounds, which start at 0 and
// stay so from an empty bound on.
template <class Number>
BoundsRead ReadBounds(CXMLParser& parser, const std::u16string& pattern, Number& minimum, Number& maximum) {
  // Bounds are zeroed first, and each is set only once it is read. For example, ValueMin 5 with an
  // empty ValueMax leaves minimum 5 and maximum 0 and returns kEmpty. The range readers count that
  // as read, and ReadRangeSetting then rejects 5 > 0.
  minimum = 0;
  maximum = 0;
  std::u16string text;
  if (!parser.GetAttributeForNode(pattern, u"ValueMin", text)) return BoundsRead::kMissing;
  if (text.empty()) return BoundsRead::kEmpty;
  // The null pointer's type only picks the BoundOf overload: a decimal parse for double, base 10
  // for int32.
  minimum = BoundOf(text, static_cast<Number*>(nullptr));
  if (!parser.GetAttributeForNode(pattern, u"ValueMax", text)) return BoundsRead::kMissing;
  if (text.empty()) return BoundsRead::kEmpty;
  maximum = BoundOf(text, static_cast<Number*>(nullptr));
  return BoundsRead::kComplete;
}

// The default of a ranged setting from its text.
void SetDefault(double& value, const std::u16string& text) { value = TextToDouble(text); }
// Integer defaults are truncated, so 2.9 gives 2, while double defaults keep their fraction.
void SetDefault(std::int32_t& value, const std::u16string& text) { value = WholePartOf(text); }

// The common rule of the ranged settings: the range must be of the setting's kind, ordered, and hold the
// default.
template <class Number, class ReadRange>
void ReadRangeSetting(CXMLParser& parser, std::u16string_view settingId, RangeKind kind,
                      RangeSettingGroup<Number> group, ReadRange&& readRange) {
  // An absent setting returns with only the flag written. An empty default keeps the held default,
  // which is still checked against the new range. Bounds are stored before that check, so a range
  // of 1 to 99 with default 0 stores 1 and 99 and marks the setting unsupported. A wrong Type or
  // an unordered range stores nothing.
  SettingProbe probe;
  const int result = parser.ReadSetting(settingId, probe);
  group.supported = result == 1 && probe.present ? 1 : 0;
  if (!probe.present) return;
  if (!probe.defaultText.empty()) SetDefault(group.defaultValue, probe.defaultText);
  Number minimum = 0;
  Number maximum = 0;
  if (probe.rangeKind != kind || !readRange(minimum, maximum) || minimum > maximum) {
    group.supported = 0;
    return;
  }
  group.minimum = minimum;
  group.maximum = maximum;
  if (group.defaultValue < minimum || group.defaultValue > maximum) group.supported = 0;
}

}  // namespace

// Calls visit with the text of each node anywhere under the root that matches the pattern,
// skipping nodes whose text cannot be read. The false return keeps the walk going to the end.
// Returns 0 without a root.
int CXMLParser::VisitMatchTexts(const std::u16string& pattern,
                                const std::function<void(const std::u16string&)>& visit) {
  return GuardedQuery(kMatchTextsLines, 0, [&] {
    const IXMLDOMElementPtr root = Root();
    if (!root) return 0;
    dom_reading::AnyOf(root->selectNodes(dom_reading::Anywhere(pattern)), [&visit](IXMLDOMNode* node) {
      std::u16string text;
      if (dom_reading::ReadNodeText(node, text)) visit(text);
      return false;
    });
    return 1;
  });
}

// The probe is reset first. A failed count query gives 0, and no such Setting gives 1 with present
// 0. A missing DefaultValue gives 0 with present 1, so callers test both. Otherwise the result is
// 0 only when neither a Type attribute nor any AllowedValue is found, and rangeKind stays kNone
// without Type.
int CXMLParser::ReadSetting(std::u16string_view settingId, SettingProbe& probe) {
  probe = SettingProbe();
  const std::u16string setting = SettingPattern(settingId);
  int count = 0;
  if (!GetFieldNumbers_3(count, setting)) return 0;
  if (count == 0) return 1;
  probe.present = 1;
  if (!GetAttributeForNode(setting, u"DefaultValue", probe.defaultText)) return 0;
  if (!GetFieldNumbers_3(probe.allowedCount, setting + u"//AllowedValue")) probe.allowedCount = 0;
  std::u16string type;
  const bool typeRead = GetAttributeForNode(setting, u"Type", type) != 0;
  if (typeRead) probe.rangeKind = RangeKindOf(type);
  return !typeRead && probe.allowedCount == 0 ? 0 : 1;
}

// The setting is unsupported when it fails to read, is absent, or has a default unknown to the
// table. The codes are replaced only when the setting is usable and has AllowedValue elements;
// otherwise the list and count stay as held, or 0 under kFromZero. Always returns 1.
int CXMLParser::ReadEnumSetting(std::u16string_view settingId, EnumSettingGroup group, EnumStart start) {
  if (start == EnumStart::kFromZero) {
    group.defaultCode = 0;
    group.count = 0;
  }
  SettingProbe probe;
  const int result = ReadSetting(settingId, probe);
  group.supported = result == 1 && probe.present ? 1 : 0;
  if (probe.present && !probe.defaultText.empty() &&
      !LookupCapabilityValue(CapabilityValueTable, probe.defaultText, group.defaultCode)) {
    group.supported = 0;
  }
  if (probe.present && probe.allowedCount > 0 && group.supported == 1) StoreAllowedCodes(settingId, group);
  return 1;
}

// Codes are stored in the order visited without duplicates. Texts unknown to the table are
// skipped, and codes past the array's room are traced and dropped. For example, allowed codes 2,
// 3, 2, 4 with default 3 and room for two store 2 and 3 and set the count to 2. With no stored
// code, or no default among the allowed values, the count keeps its value and the setting becomes
// unsupported.
void CXMLParser::StoreAllowedCodes(std::u16string_view settingId, EnumSettingGroup group) {
  std::size_t stored = 0;
  bool defaultAllowed = false;
  VisitMatchTexts(SettingPattern(settingId) + u"//AllowedValue", [&](const std::u16string& text) {
    std::int32_t code = 0;
    if (!LookupCapabilityValue(CapabilityValueTable, text, code)) return;
    if (code == group.defaultCode) defaultAllowed = true;
    // This is checked after the default test, so a default whose code is kNoCode counts as allowed
    // even though it is never stored.
    if (code == kNoCode) return;
    const auto held = group.codes.first(stored);
    if (std::find(held.begin(), held.end(), code) != held.end()) return;
    if (stored == group.codes.size()) {
      std::string id;  // the program's own ids are ASCII
      for (const char16_t unit : settingId) id += static_cast<char>(unit);
      DebugTrace("CXMLParser::ReadEnumSetting: no room for code %d of %s", static_cast<int>(code), id.c_str());
      return;
    }
    group.codes[stored++] = code;
  });
  if (stored > 0 && defaultAllowed) {
    group.count = static_cast<std::int32_t>(stored);
  } else {
    group.supported = 0;
  }
}

// The result is always 1; the outcome is in group.supported.
int CXMLParser::ReadDoubleSetting(std::u16string_view settingId, RangeSettingGroup<double> group) {
  ReadRangeSetting(*this, settingId, RangeKind::kDouble, group,
                   [&](double& minimum, double& maximum) { return ReadDoubleRange(settingId, minimum, maximum); });
  return 1;
}

int CXMLParser::ReadIntegerSetting(std::u16string_view settingId, RangeSettingGroup<std::int32_t> group) {
  ReadRangeSetting(*this, settingId, RangeKind::kInteger, group, [&](std::int32_t& minimum, std::int32_t& maximum) {
    return ReadIntegerRange(settingId, minimum, maximum);
  });
  return 1;
}

// Reads the first DoubleRange anywhere under the setting. An empty bound still counts as read;
// only a missing one gives 0.
int CXMLParser::ReadDoubleRange(std::u16string_view settingId, double& minimum, double& maximum) {
  return ReadBounds(*this, SettingPattern(settingId) + u"//DoubleRange", minimum, maximum) != BoundsRead::kMissing;
}

int CXMLParser::ReadIntegerRange(std::u16string_view settingId, std::int32_t& minimum, std::int32_t& maximum) {
  return ReadBounds(*this, SettingPattern(settingId) + u"//IntegerRange", minimum, maximum) != BoundsRead::kMissing;
}

// The predicate is appended to the Enumeration step and picks which enumeration's IntegerRange is
// read. The default is read only when both bounds are complete and stays 0 otherwise. It goes
// through TextToInt, while ReadIntegerSetting's default goes through WholePartOf.
int CXMLParser::ReadEnumerationRange(std::u16string_view settingId, std::u16string_view predicate,
                                     std::int32_t& minimum, std::int32_t& maximum, std::int32_t& defaultValue) {
  defaultValue = 0;
  std::u16string enumeration = SettingPattern(settingId) + u"/Enumeration";
  enumeration += predicate;
  const BoundsRead bounds = ReadBounds(*this, enumeration + u"/IntegerRange", minimum, maximum);
  if (bounds == BoundsRead::kMissing) return 0;
  std::u16string text;
  if (bounds == BoundsRead::kComplete && GetNodeValue_3(enumeration + u"/@DefaultValue", text) && !text.empty()) {
    defaultValue = TextToInt(text, 10);
  }
  return 1;
}
