/*
 * Brings the finishing settings of a DEVMODE into line with a printer description and, when asked,
 * records each change as a group-3 ConflictEntry. ResolveDeliveryConflicts works in a fixed order:
 * the delivery itself, the fold method, the fold option, the delivery option and the binding
 * strip. Each step sees the results of the steps before it; for example, the delivery-option rules
 * test the fold option as it stands after correction. The query functions answer whether a
 * finisher is listed, whether the selected medium is listed, and whether a finishing option is
 * allowed for the current source or media type.
 */
#include "sheet/delivery_rules.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "settings/option_tables.h"

namespace {

// Texts that name the deliveries, fold options and delivery options in the entries.
constexpr std::int32_t kFolderText = 3169;
constexpr std::int32_t kReceivingTrayText = 3167;
constexpr std::int32_t kCopyTrayText = 3174;
constexpr std::int32_t kFoldAndPunchText = 3161;
constexpr std::int32_t kFoldAndReinforceText = 3162;

// Fold options and delivery options of the DEVMODE.
constexpr std::int32_t kFullFold = 4;
// These numbers are values of FoldOption and DeliveryOption; the texts above and the setting_id
// values are what the entries record.
constexpr std::int32_t kFoldAndPunch = 6;
constexpr std::int32_t kFoldAndReinforce = 7;
constexpr std::int32_t kStacker = 8;
constexpr std::int32_t kBelt1 = 9;
constexpr std::int32_t kBelt2 = 10;

constexpr std::int32_t kAutomaticSource = 0;
// Bit 0 of a MediaFold entry marks a media type that can be folded.
constexpr std::int32_t kFoldingMaskBit = 0x1;

bool Present(std::int32_t flag) { return flag != 0; }

template <std::size_t N>
std::u16string_view BoundedText(const char16_t (&text)[N]) {
  // The search stops at the end of the array, so a buffer with no terminator gives its full length
  // and no more.
  const auto* end = std::find(std::begin(text), std::end(text), u'\0');
  return {text, static_cast<std::size_t>(end - std::begin(text))};
}

// An acquired text: a block of 128 code units, terminated within it.
std::u16string_view AcquiredText(const char16_t* text) {
  constexpr std::size_t kUnits = 128;
  // At most 128 code units are read from the key, even when none of them is a terminator.
  const char16_t* end = std::find(text, text + kUnits, u'\0');
  return {text, static_cast<std::size_t>(end - text)};
}

// The source-list entry of a 1-based source index; nullptr for automatic, for an index beyond the list
// and without a list.
const MediaDefinition* SelectedSource(const PrinterDescription& d, std::int32_t sourceIndex) {
  // The index is 1-based. With MSrcNum 3, index 1 gives MediaList[0], and index 4 or index 0 gives
  // nullptr.
  if (d.MediaList == nullptr || sourceIndex < 1 || sourceIndex > d.MSrcNum) return nullptr;
  return &d.MediaList[sourceIndex - 1];
}

std::int32_t MediaTypeCount(const PrinterDescription& d) {
  // Clamped so that a negative count reads nothing and a count that is too large cannot read past
  // MTypeVal.
  return std::clamp(d.MTypeNum, 0, static_cast<std::int32_t>(std::size(d.MTypeVal)));
}

// The index of the media type in MTypeVal, or -1.
std::int32_t MediaTypeIndex(const PrinterDescription& d, std::int32_t mediaType) {
  const std::int32_t count = MediaTypeCount(d);
  const auto* found = std::find(d.MTypeVal, d.MTypeVal + count, mediaType);
  return found != d.MTypeVal + count ? static_cast<std::int32_t>(found - d.MTypeVal) : -1;
}

bool MissingUnit(const DriverDevMode& m, const PrinterDescription& d) {
  // A delivery counts as missing when its flag is set in the settings and the description's
  // matching unit bit is zero. Bit 1 belongs to the folder, bit 0 to the receiving tray, then bits
  // 2, 3 and 4.
  return (m.FoldedAv != 0 && !Present(d.FinisherAlwaysPresentBit1)) ||
         (m.IRTAv != 0 && !Present(d.FinisherAlwaysPresentBit0)) ||
         (m.CDTAv != 0 && !Present(d.FinisherAlwaysPresentBit2)) ||
         (m.HVSAv != 0 && !Present(d.FinisherAlwaysPresentBit3)) ||
         (m.LOTAv != 0 && !Present(d.FinisherAlwaysPresentBit4));
}

bool MediumCannotBeFolded(const DriverDevMode& m, const PrinterDescription& d) {
  if (m.FoldedAv == 0) return false;
  // With FByType 0 the paper source decides; otherwise the media type decides.
  if (d.FByType == 0) {
    // An unset or automatic source never blocks folding, and neither does a source outside the
    // list.
    if (m.CurPaperSource == kNotSet || m.CurPaperSource == kAutomaticSource) return false;
    const MediaDefinition* source = SelectedSource(d, m.CurPaperSource);
    return source != nullptr && source->MSrcConstraint == 0;
  }
  // An unset, zero or negative media type never blocks folding, and neither does a type missing
  // from MTypeVal.
  if (m.MediaType == kNotSet || m.MediaType <= 0) return false;
  const std::int32_t index = MediaTypeIndex(d, m.MediaType);
  return index >= 0 && (d.MediaFold[index] & kFoldingMaskBit) == 0;
}

ConflictEntry FinishingEntry(std::int32_t kind, std::int32_t setting, std::int32_t oldValue, std::int32_t newValue) {
  return {kind, kFinishingConflictGroup, setting, 0, oldValue, newValue};
}

// The delivery falls back to a tray when a unit is missing or the medium cannot be folded.
void ResolveDelivery(PropertySheetContext& context, bool record, CConflictsPrepare* list) {
  DriverDevMode& m = *context.devMode;
  const PrinterDescription& d = *context.description;
  // The previous delivery is named before anything is cleared. The order gives the folder
  // precedence, then the receiving tray, with the copy tray as the fallback text.
  const std::int32_t previous = m.FoldedAv != 0 ? kFolderText : m.IRTAv != 0 ? kReceivingTrayText : kCopyTrayText;
  const bool missingUnit = MissingUnit(m, d);
  const bool cannotFold = MediumCannotBeFolded(m, d);
  if (!missingUnit && !cannotFold) return;
  // Every delivery flag is cleared. Only when the medium cannot be folded is a tray set again: the
  // receiving tray if its unit bit 0 is present, otherwise the copy tray.
  ClearDeliveryOptions(&context);
  if (cannotFold) {
    std::int32_t& tray = Present(d.FinisherAlwaysPresentBit0) ? m.IRTAv : m.CDTAv;
    tray = 1;
  }
  if (!record) return;
  // After a missing unit alone no tray flag is set again, so the entry's new value is the
  // not-offered text 6251.
  const std::int32_t now = m.IRTAv != 0 ? kReceivingTrayText : m.CDTAv != 0 ? kCopyTrayText : kNotOfferedText;
  // The setting id tells the two causes apart: a missing unit gives kFinishingOptions, and a
  // medium that cannot be folded alone gives the other id.
  const ConflictEntry entry = FinishingEntry(
      conflict_kind::kDeliveryChanged,
      missingUnit ? setting_id::kFinishingOptions : setting_id::kFinishingOptionsAlt, previous, now);
  list->AddConflict(&entry);
}

// Fold options that the fold method or the missing units do not allow become the full fold.
void ResolveFoldOption(DriverDevMode& m, const PrinterDescription& d, bool record, CConflictsPrepare* list) {
  // Each rule that matches leaves FoldOption at the full fold, so the later rules cannot match
  // again. One entry is recorded at most. Example: FoldOption 7 with FoldMethod 2 becomes 4,
  // recorded with old 3162 and new setting_id::kFullFold.
  std::int32_t oldText = 0;
  auto replace = [&](std::int32_t text) {
    m.FoldOption = kFullFold;
    oldText = text;
  };
  if (m.FoldOption == kFoldAndReinforce && (m.FoldMethod == 1 || m.FoldMethod == 2)) replace(kFoldAndReinforceText);
  if (m.FoldOption == kFoldAndPunch && m.FoldMethod == 1) replace(kFoldAndPunchText);
  if (m.FoldOption == kFoldAndReinforce && !Present(d.ReinfAv)) replace(kFoldAndReinforceText);
  // Fold and punch needs PunchAv and at least one belt. Because of this, the stacker-to-belt-1
  // rule in ResolveDeliveryOption only sees fold and punch when a belt exists.
  if (m.FoldOption == kFoldAndPunch && (!Present(d.PunchAv) || d.BeltNum < 1)) replace(kFoldAndPunchText);
  if (record && oldText != 0) {
    const ConflictEntry entry =
        FinishingEntry(conflict_kind::kOptionReplaced, setting_id::kFoldOptions, oldText, setting_id::kFullFold);
    list->AddConflict(&entry);
  }
}

// Delivery options need the belts they deliver to.
void ResolveDeliveryOption(DriverDevMode& m, const PrinterDescription& d, bool record, CConflictsPrepare* list) {
  // Rules run in order, and the last one that matches decides the entry. Example: DeliveryOption
  // 10 with BeltNum 1 becomes 9, recorded as kBelt2 to kBelt1; with BeltNum 0 it becomes 8,
  // recorded as kBelt2 to kStacker.
  std::int32_t oldText = 0;
  std::int32_t newText = 0;
  auto replace = [&](std::int32_t option, std::int32_t from, std::int32_t to) {
    m.DeliveryOption = option;
    oldText = from;
    newText = to;
  };
  if (m.FoldOption == kFoldAndPunch && m.DeliveryOption == kStacker) {
    replace(kBelt1, setting_id::kStacker, setting_id::kBelt1);
  }
  if (m.DeliveryOption == kBelt1 && d.BeltNum < 1) replace(kStacker, setting_id::kBelt1, setting_id::kStacker);
  if (m.DeliveryOption == kBelt2 && d.BeltNum < 2) {
    if (d.BeltNum == 1) {
      replace(kBelt1, setting_id::kBelt2, setting_id::kBelt1);
    } else {
      replace(kStacker, setting_id::kBelt2, setting_id::kStacker);
    }
  }
  if (record && oldText != 0) {
    const ConflictEntry entry = FinishingEntry(conflict_kind::kOptionReplaced, setting_id::kDelivery, oldText, newText);
    list->AddConflict(&entry);
  }
}

}  // namespace

void ResolveDeliveryConflicts(PropertySheetContext* context, std::int32_t record, CConflictsPrepare* list) {
  // Without a context, settings or description nothing is changed. Without a list the settings are
  // still corrected, but nothing is recorded.
  if (context == nullptr || context->devMode == nullptr || context->description == nullptr) return;
  DriverDevMode& m = *context->devMode;
  PrinterDescription& d = *context->description;
  const bool recording = record != 0 && list != nullptr;
  ResolveDelivery(*context, recording, list);
  // The fold-method check runs only while recording; without a list FoldMethod is left as it is.
  if (recording) {
    ConflictEntry entry = FinishingEntry(conflict_kind::kReplaced, setting_id::kFoldMethod, 0, 0);
    entry.control = option_control::kFoldMethod;
    // The count is clamped to the size of FoldMetVal. A method that is not listed becomes kNotSet,
    // and CheckValueInList fills in the entry's old and new values.
    list->CheckValueInList(std::clamp(d.FoldMethSize, 0, static_cast<std::int32_t>(std::size(d.FoldMetVal))),
                           d.FoldMetVal, &m.FoldMethod, kNotSet, &entry);
  }
  ResolveFoldOption(m, d, recording, list);
  ResolveDeliveryOption(m, d, recording, list);
  // Checked after ResolveFoldOption, so it sees the corrected fold option. Fold and reinforce
  // turns the binding strip off, recorded as 1 to 0.
  if (m.FoldOption == kFoldAndReinforce && m.BindingEdge != 0) {
    m.BindingEdge = 0;
    if (recording) {
      const ConflictEntry entry = FinishingEntry(conflict_kind::kFlagOff, setting_id::kBindingStrip, 1, 0);
      list->AddConflict(&entry);
    }
  }
}

void CheckDeliveryConflicts(CConflictsPrepare* list, DriverDevMode* devMode, PrinterDescription* description) {
  if (devMode == nullptr || description == nullptr) return;
  // A temporary context carries the two pointers; its other fields keep their defaults, and
  // recording is always requested.
  PropertySheetContext context;
  context.devMode = devMode;
  context.description = description;
  ResolveDeliveryConflicts(&context, 1, list);
}

void ClearDeliveryOptions(PropertySheetContext* context) {
  if (context == nullptr || context->devMode == nullptr) return;
  DriverDevMode& m = *context->devMode;
  // Clears nine flags: the five deliveries and FinNon, Back, FinVal and Lrt. The fold and delivery
  // options stay as they are.
  for (std::int32_t* flag : {&m.IRTAv, &m.CDTAv, &m.FoldedAv, &m.HVSAv, &m.LOTAv, &m.FinNon, &m.Back, &m.FinVal, &m.Lrt}) {
    *flag = 0;
  }
}

std::int32_t IsFinisherInDescription(const PropertySheetContext* context, std::int32_t finisher) {
  if (context == nullptr || context->description == nullptr) return 0;
  const PrinterDescription& d = *context->description;
  const std::int32_t count = std::clamp(d.FinisherListSize, 0, static_cast<std::int32_t>(std::size(d.FinisherVal)));
  // Answers 1 or 0. Only the first FinisherListSize entries are searched, clamped to the array
  // size.
  return std::find(d.FinisherVal, d.FinisherVal + count, finisher) != d.FinisherVal + count ? 1 : 0;
}

bool IsSelectedMediaFlagged(const PropertySheetContext* context, bool* constrained) {
  if (context == nullptr || context->devMode == nullptr || context->description == nullptr) return false;
  const PrinterDescription& d = *context->description;
  if (d.MediaList == nullptr) return false;
  // Names are compared up to the first terminator; the first source with the same name decides.
  const std::u16string_view selected = BoundedText(context->devMode->CurMediaName);
  for (std::int32_t i = 0; i < d.MSrcNum; ++i) {
    if (BoundedText(d.MediaList[i].Name) != selected) continue;
    // `constrained` is written only when a name matches, and it is true only for MSrcConstraint
    // exactly 1.
    if (constrained != nullptr) *constrained = d.MediaList[i].MSrcConstraint == 1;
    return true;
  }
  return false;
}

std::int32_t IsFinishingOptionAllowed(const PropertySheetContext* context, std::int32_t finisher, std::int32_t mask,
                                      std::int32_t* present) {
  const std::int32_t inDescription = IsFinisherInDescription(context, finisher);
  // `present` is written before any other test, so the caller learns whether the finisher is
  // listed even when the answer is 0. A null context stops here, because inDescription is then 0.
  if (present != nullptr) *present = inDescription;
  if (inDescription == 0 || context->devMode == nullptr) return 0;
  const PrinterDescription& d = *context->description;
  const DriverDevMode& m = *context->devMode;
  if (d.FByType == 0) {
    // By source, automatic and out-of-range sources allow the option. A listed source answers its
    // MSrcConstraint as stored, which need not be 0 or 1.
    if (m.CurPaperSource == kAutomaticSource) return 1;
    const MediaDefinition* source = SelectedSource(d, m.CurPaperSource);
    return source != nullptr ? source->MSrcConstraint : 1;
  }
  if (m.MediaType != kNotSet) {
    const std::int32_t index = MediaTypeIndex(d, m.MediaType);
    // A type missing from MTypeVal falls back to entry 0. The masked bits are returned as they
    // are: with mask 0x2 and MediaFold 0x3 the answer is 2.
    return d.MediaFold[index >= 0 ? index : 0] & mask;
  }
  const std::u16string_view wanted = BoundedText(m.MediaDyn);
  // With no media type set, only the dynamic media name can decide. When the description does not
  // use dynamic media, or no name is set, the option is allowed.
  if (d.MediaDyn != 1 || wanted.empty()) return 1;
  for (std::int32_t i = 0; i < d.AcqMediaCount; ++i) {
    // A missing key table, key or flag table answers 0. A matching key answers 1 when its flags
    // share a bit with the mask, and no match answers 0.
    if (d.AcqMediaKeys == nullptr || d.AcqMediaKeys[i] == nullptr || d.AcqMediaFlags == nullptr) return 0;
    if (AcquiredText(d.AcqMediaKeys[i]) == wanted) return (d.AcqMediaFlags[i] & mask) != 0 ? 1 : 0;
  }
  return 0;
}
