// CXMLParser::ParseQueueCaps: what a print queue can do, from its queue capability document, with the
// readers of its units, margins, binding edges and resolutions (the media and size lists: queue_lists.cpp).

#include <algorithm>
#include <span>

#include "parser/queue_document_text.h"
#include "parser/xml_parser.h"
#include "settings/debug_trace.h"
#include "settings/number_text.h"
#include "store/queue_tables.h"

namespace {

// Returned when the document's QueueVersion equals the one held in caps; nothing else in caps is
// read anew, though ParseQueueInfo has already refreshed caps.status.
constexpr int kVersionUnchanged = -1;
// Returned when the Queue element has no QueueVersion attribute; caps.version and every capability
// member stay as held.
constexpr int kNoVersion = 1;
constexpr std::int32_t kGreyScale = 1;
constexpr std::int32_t kNoOrientationPreference = 8;
// The entry stored for a quality, content and colour combination whose Resolution element lacks a
// non-empty ResX or ResY.
constexpr std::int32_t kResolutionNotGiven = 300;

std::u16string DefaultValuePattern(std::u16string_view settingId) {
  return SettingPattern(settingId) + u"/@DefaultValue";
}

// The first `count` codes of a list, as far as they lie inside it.
std::span<const std::int32_t> HeldCodes(std::int32_t count, std::span<const std::int32_t> codes) {
  return codes.first(HeldEntries(count, codes.size()));
}

}  // namespace

// The status is read before the version check, so it is refreshed on every call, even when the
// function returns early with 1 or -1. Otherwise the result is ParseQueueInfo's own: 6 when a
// status was read, 0 when not. The order of the readers matters: ReadResolutions needs the
// quality, content and colour lists first, and the finishing block needs ReadFolderPresence.
int CXMLParser::ParseQueueCaps(QueueCapsInfo& caps) {
  const int statusResult = ParseQueueInfo(caps.status);
  std::u16string versionText;
  if (!GetAttributeForNode(u"Queue", u"QueueVersion", versionText)) return kNoVersion;
  const std::int32_t version = TextToInt(versionText, 10);
  if (version == caps.version) return kVersionUnchanged;
  // The new version is stored before any setting is read, so a second call on the same document
  // returns -1 at once.
  caps.version = version;

  const struct {
    const char16_t* settingId;
    const char16_t* value;  // the default that sets `chosen`
    std::int32_t& supported;
    std::int32_t& chosen;
  } presences[] = {
      {u"ID_DocCollate", u"ID_JobCollate_SortByDoc", caps.docCollateSupported, caps.docCollateSortByDocument},
      {u"ID_PrintArea", u"ID_PrintArea_UsePageSize", caps.printAreaSupported, caps.printAreaUsePageSize},
  };
  for (const auto& presence : presences) {
    SettingProbe probe;
    const int result = ReadSetting(presence.settingId, probe);
    presence.supported = result == 1 && probe.present ? 1 : 0;
    // chosen changes only when the setting is usable and has a default. For example, ID_DocCollate
    // with default ID_JobCollate_SortByDoc gives 1 and any other default gives 0, while an absent
    // or empty default keeps the held value.
    if (presence.supported && !probe.defaultText.empty()) presence.chosen = probe.defaultText == presence.value ? 1 : 0;
  }
  ReadEnumSetting(u"ID_ImageOrientation", {caps.imageOrientationSupported, caps.imageOrientationDefault,
                                           caps.imageOrientationCount, caps.imageOrientationCodes});
  ReadDoubleSetting(u"ID_ScaleFactor",
                    {caps.scaleFactorSupported, caps.scaleFactorDefault, caps.scaleFactorMin, caps.scaleFactorMax});
  ReadEnumSetting(u"ID_Alignment",
                  {caps.alignmentSupported, caps.alignmentDefault, caps.alignmentCount, caps.alignmentCodes});
  ReadEnumSetting(u"ID_ColorMode",
                  {caps.colorModeSupported, caps.colorModeDefault, caps.colorModeCount, caps.colorModeCodes});
  if (caps.colorModeSupported == 0 && caps.colorModeCount == 0) {
    // Without colour modes the queue prints grey scale, still marked unsupported.
    caps.colorModeCount = 1;
    caps.colorModeCodes[0] = kGreyScale;
    caps.colorModeDefault = 0;
  }
  ReadIntegerSetting(u"ID_JobCopies", {caps.jobCopiesSupported, caps.jobCopiesDefault, caps.jobCopiesMin,
                                       caps.jobCopiesMax});
  ReadEnumSetting(u"ID_ContentType",
                  {caps.contentTypeSupported, caps.contentTypeDefault, caps.contentTypeCount, caps.contentTypeCodes});
  ReadEnumSetting(u"ID_QualityMode",
                  {caps.qualityModeSupported, caps.qualityModeDefault, caps.qualityModeCount, caps.qualityModeCodes});
  // Must follow the quality, content and colour readers, because it walks their held codes,
  // including the grey-scale fallback set above.
  ReadResolutions(caps);
  ReadEnumSetting(u"ID_Duplex", {caps.duplexSupported, caps.duplexDefault, caps.duplexCount, caps.duplexCodes});
  ReadEnumSetting(u"ID_OrientationPreference",
                  {caps.orientationPreferenceSupported, caps.orientationPreferenceDefault,
                   caps.orientationPreferenceCount, caps.orientationPreferenceCodes});
  // "No preference" is always offered, whether the setting is supported or not.
  const std::span<std::int32_t> preferences(caps.orientationPreferenceCodes);
  // The count is clamped to the array size before use. For example, a count of 3 whose codes lack
  // kNoOrientationPreference, in an array with room, gets that code at index 3 and a count of 4. A
  // full array leaves list and count as they are and only traces.
  const std::size_t preferenceCount = HeldEntries(caps.orientationPreferenceCount, preferences.size());
  const auto held = preferences.first(preferenceCount);
  if (std::find(held.begin(), held.end(), kNoOrientationPreference) == held.end()) {
    if (preferenceCount < preferences.size()) {
      preferences[preferenceCount] = kNoOrientationPreference;
      caps.orientationPreferenceCount = static_cast<std::int32_t>(preferenceCount + 1);
    } else {
      DebugTrace("CXMLParser::ParseQueueCaps: no room for the orientation preference None");
    }
  }
  ReadEnumSetting(u"ID_CutMethod",
                  {caps.cutMethodSupported, caps.cutMethodDefault, caps.cutMethodCount, caps.cutMethodCodes});
  ReadIntegerSetting(u"ID_LeadingEdge", {caps.leadingEdgeSupported, caps.leadingEdgeDefault, caps.leadingEdgeMin,
                                         caps.leadingEdgeMax});
  ReadIntegerSetting(u"ID_TrailingEdge", {caps.trailingEdgeSupported, caps.trailingEdgeDefault,
                                          caps.trailingEdgeMin, caps.trailingEdgeMax});
  ReadPhysicalMargins(caps);
  ReadMediaList(caps);
  ReadStandardSizes(caps);
  // Sets folderPresent and finishingTypePresent, which the finishing block below tests, so this
  // call must stay before that test.
  ReadFolderPresence(caps);
  ReadFinishingUnits(caps);
  // This is 0 when ID_Delivery has no default or its default is not in the capability table.
  caps.deliveryDefault = DefaultValueCode(u"ID_Delivery");
  // When the folder or the finishing type is absent, the binding edge, fold, CAD orientation and
  // finishing option members keep whatever values caps held before.
  if (caps.finishingTypePresent == 1) {
    ReadBindingEdgeWidth(caps);
    // These are local usable flags: caps has one flag for the pair, and fold support needs both
    // the length and the width setting usable.
    std::int32_t foldLengthUsable = 0;
    std::int32_t foldWidthUsable = 0;
    ReadIntegerSetting(u"ID_FoldLength",
                       {foldLengthUsable, caps.foldLengthDefault, caps.foldLengthMin, caps.foldLengthMax});
    ReadIntegerSetting(u"ID_FoldWidth", {foldWidthUsable, caps.foldWidthDefault, caps.foldWidthMin, caps.foldWidthMax});
    caps.foldSupported = foldLengthUsable == 1 && foldWidthUsable == 1 ? 1 : 0;
    // Passes kFromZero, so the default code and count are set to 0 before reading, and an absent
    // setting leaves a count of 0 rather than an earlier one.
    ReadEnumSetting(u"ID_CADOrientation",
                    {caps.cadOrientationSupported, caps.cadOrientationDefault, caps.cadOrientationCount,
                     caps.cadOrientationCodes},
                    EnumStart::kFromZero);
    caps.finishingOptionDefault = DefaultValueCode(u"ID_FinishingOption");
  }
  return statusResult;
}

// The result of ReadSetting is ignored and only the default text counts. Returns 0 when that text
// is empty or unknown to CapabilityValueTable, else the table's code for it.
std::int32_t CXMLParser::DefaultValueCode(std::u16string_view settingId) {
  SettingProbe probe;
  ReadSetting(settingId, probe);
  std::int32_t code = 0;
  if (probe.defaultText.empty() || !LookupCapabilityValue(CapabilityValueTable, probe.defaultText, code)) return 0;
  return code;
}

// Both flags are cleared first, so a document without the folder leaves them 0. The finishing type
// is looked at only when the folder's default is exactly ID_Folder_IsPresent, and any non-empty
// finishing type default then counts. Always returns 1.
int CXMLParser::ReadFolderPresence(QueueCapsInfo& caps) {
  caps.folderPresent = 0;
  caps.finishingTypePresent = 0;
  std::u16string text;
  if (!GetNodeValue_3(DefaultValuePattern(u"ID_Folder"), text) || text != u"ID_Folder_IsPresent") return 1;
  caps.folderPresent = 1;
  // Finishing needs the folder.
  if (GetNodeValue_3(DefaultValuePattern(u"ID_FinishingType"), text) && !text.empty()) caps.finishingTypePresent = 1;
  return 1;
}

// Each unit flag is 1 only when its node's text equals the expected text, else 0. The delivery
// entry differs: its pattern selects the AllowedValue equal to ID_Delivery_IRT, so its flag says
// whether that delivery is allowed, not whether it is the default.
int CXMLParser::ReadFinishingUnits(QueueCapsInfo& caps) {
  const struct {
    std::u16string pattern;
    const char16_t* text;
    std::int32_t& flag;
  } units[] = {
      {DefaultValuePattern(u"ID_ReinforceUnit"), u"ID_ReinforceUnit_IsPresent", caps.reinforceUnitPresent},
      {DefaultValuePattern(u"ID_PunchUnit"), u"ID_PunchUnit_IsPresent", caps.punchUnitPresent},
      {SettingPattern(u"ID_Delivery") + u"/Enumeration/AllowedValue [. = \"ID_Delivery_IRT\"]", u"ID_Delivery_IRT",
       caps.deliveryIrtAllowed},
      {DefaultValuePattern(u"ID_CDT"), u"ID_CDT_IsPresent", caps.cdtPresent},
      {DefaultValuePattern(u"ID_HVS"), u"ID_HVS_IsPresent", caps.hvsPresent},
      {DefaultValuePattern(u"ID_LOT"), u"ID_LOT_IsPresent", caps.lotPresent},
  };
  std::u16string text;
  for (const auto& unit : units) unit.flag = GetNodeValue_3(unit.pattern, text) && text == unit.text ? 1 : 0;
  // The belt default is the base-10 integer of ID_Belt's default text, and 0 when that text is
  // missing or empty.
  caps.beltDefault = GetNodeValue_3(DefaultValuePattern(u"ID_Belt"), text) && !text.empty() ? TextToInt(text, 10) : 0;
  return 1;
}

// Each of the four elements counts only when present and non-empty, truncated to its whole part.
// For example, top 5.7 and bottom 12 with the sides missing give 12 for all four margins. If all
// are missing, zero or negative, the margin members stay as held and marginsPresent is 0.
int CXMLParser::ReadPhysicalMargins(QueueCapsInfo& caps) {
  std::int32_t largest = 0;
  for (const char16_t* element :
       {u"PhysicalMarginsTop", u"PhysicalMarginsBottom", u"PhysicalMarginsLeft", u"PhysicalMarginsRight"}) {
    std::u16string text;
    if (GetNodeValue_3(element, text) && !text.empty()) largest = std::max(largest, WholePartOf(text));
  }
  caps.marginsPresent = largest > 0 ? 1 : 0;
  // One uniform margin: the largest of the four.
  if (largest > 0) caps.marginTop = caps.marginBottom = caps.marginLeft = caps.marginRight = largest;
  return 1;
}

int CXMLParser::ReadBindingEdgeWidth(QueueCapsInfo& caps) {
  SettingProbe probe;
  const int result = ReadSetting(u"ID_BindingEdgeWidth", probe);
  // The width is usable only when the setting reads, is present and is typed IntegerRange.
  caps.bindingEdgeWidthSupported = result == 1 && probe.present && probe.rangeKind == RangeKind::kInteger ? 1 : 0;
  const struct {
    const char16_t* predicate;
    std::int32_t& defaultValue;
    std::int32_t& minimum;
    std::int32_t& maximum;
  } edges[] = {
      {u"[ConstraintList/Constraint/Value = \"ID_FinishingOption_BindingEdge\"]", caps.bindingEdgeDefault,
       caps.bindingEdgeMin, caps.bindingEdgeMax},
      {u"[ConstraintList/Constraint/Value = \"ID_FinishingOption_PunchedBindingEdge\"]",
       caps.punchedBindingEdgeDefault, caps.punchedBindingEdgeMin, caps.punchedBindingEdgeMax},
  };
  // The plain binding edge is read first and the punched one second. The first failure clears the
  // flag and stops the loop, so the punched edge is not read after a plain one fails. Bounds are
  // stored before the default is checked: for example, min 10, max 30 and default 40 keep 10 and
  // 30, leave the held default and mark the width unsupported.
  for (const auto& edge : edges) {
    if (caps.bindingEdgeWidthSupported != 1) break;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t defaultValue = 0;
    if (!ReadEnumerationRange(u"ID_BindingEdgeWidth", edge.predicate, minimum, maximum, defaultValue) ||
        maximum < minimum) {
      caps.bindingEdgeWidthSupported = 0;
      break;
    }
    edge.minimum = minimum;
    edge.maximum = maximum;
    if (defaultValue < minimum || defaultValue > maximum) {
      caps.bindingEdgeWidthSupported = 0;
      break;
    }
    edge.defaultValue = defaultValue;
  }
  return 1;
}

// Each combination of held quality, content and colour codes gets the larger whole part of its
// Resolution's ResX and ResY. For example, 600 and 1200 give 1200, and 300 is stored when either
// is missing or empty. Entries for codes not held keep their values.
int CXMLParser::ReadResolutions(QueueCapsInfo& caps) {
  // The codes index caps.resolution directly, so each must lie in 0 to kResolutionCodes-1.
  const auto inTable = [](std::int32_t code) {
    return code >= 0 && code < static_cast<std::int32_t>(kResolutionCodes);
  };
  for (const std::int32_t quality : HeldCodes(caps.qualityModeCount, caps.qualityModeCodes)) {
    for (const std::int32_t content : HeldCodes(caps.contentTypeCount, caps.contentTypeCodes)) {
      for (const std::int32_t colour : HeldCodes(caps.colorModeCount, caps.colorModeCodes)) {
        // A code foreign to its setting has no entry in the table.
        if (!inTable(quality) || !inTable(content) || !inTable(colour)) continue;
        std::u16string qualityName, contentName, colourName;
        LookupCapabilityName(CapabilityValueTable, quality, u"ID_QualityMode", qualityName);
        LookupCapabilityName(CapabilityValueTable, content, u"ID_ContentType", contentName);
        LookupCapabilityName(CapabilityValueTable, colour, u"ID_ColorMode", colourName);
        const std::u16string resolution = u"Resolution[ContentType=\"" + contentName + u"\" and QualityMode=\"" +
                                          qualityName + u"\" and ColorMode = \"" + colourName + u"\"]";
        std::int32_t entry = kResolutionNotGiven;
        std::u16string x, y;
        if (GetNodeValue_3(resolution + u"/@ResX", x) && !x.empty() && GetNodeValue_3(resolution + u"/@ResY", y) &&
            !y.empty()) {
          entry = std::max(WholePartOf(x), WholePartOf(y));
        }
        caps.resolution[quality][content][colour] = entry;
      }
    }
  }
  return 1;
}
