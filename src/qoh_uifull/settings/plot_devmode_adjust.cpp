// AdjustToDescription: a DEVMODE brought back in line after the printer's description changed; every
// change is recorded as a conflict entry for the user to see.

#include <algorithm>

#include "base/memory.h"
#include "settings/devmode_numbers.h"
#include "settings/field_text.h"
#include "settings/plot_devmode.h"
#include "sheet/conflicts_prepare.h"
#include "sheet/delivery_rules.h"

namespace {

// Setting identifiers (their caption texts) and the option controls whose lists name the values.
constexpr std::int32_t kCopies = 6182, kCollate = 6183, kMedia = 6184, kDuplex = 6240, kBanner = 6248;
constexpr std::int32_t kCutting = 3065, kLeadStrip = 3070, kTrailStrip = 3071, kScale = 6196, kAlignment = 3067;
constexpr std::int32_t kRotation = 3080, kPrintContent = 9050, kQuality = 6203, kFolding = 6275;
constexpr std::int32_t kBindingStrip = 3180, kBindingEdgeSwitch = 6277;
constexpr std::int32_t kDuplexControl = 1087, kBannerControl = 132, kCuttingControl = 1116;
constexpr std::int32_t kAlignmentControl = 1037, kRotationControl = 1036, kContentControl = 1022;
constexpr std::int32_t kQualityControl = 1024;

constexpr std::int32_t kFoldAndPunch = 6;
constexpr std::int32_t kFoldAndReinforce = 7;

ConflictEntry Entry(std::int32_t group, std::int32_t setting, std::int32_t control = 0) {
  return ConflictEntry{conflict_kind::kReplaced, group, setting, control, 0, 0};
}

// A count of a description list, never beyond the list.
template <std::size_t N>
std::int32_t Within(std::int32_t count, const std::int32_t (&)[N]) {
  return std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(N));
}

std::u16string_view MediaEntryName(const PrinterDescription& p, std::int32_t position) {
  if (!p.MediaList || position < 1 || position > p.MSrcNum) return {};
  return FieldText(p.MediaList[position - 1].Name);
}

class Adjustment {
 public:
  Adjustment(DriverDevMode& devMode, PrinterDescription& current, const PrinterDescription& previous)
      : m_(devMode), cur_(current), prev_(previous) {}

  void Run() {
    Copies();
    NoticeWhenLost(prev_.CollateAvail, cur_.CollateAvail, 0, kCollate);
    Media();
    NoticeWhenLost(prev_.DuplexFieldAv, cur_.DuplexFieldAv, 0, kDuplex);
    if (cur_.DuplexFieldAv)
      Option(0, kDuplex, kDuplexControl, Within(cur_.List1087Num, cur_.List1087Val), cur_.List1087Val, &m_.DuplexPos);
    NoticeWhenLost(prev_.BannerAv, cur_.BannerAv, 17, kBanner);
    if (cur_.BannerAv) {
      ConflictEntry entry = Entry(17, kBanner, kBannerControl);
      list_.CheckOptionAsKind4(Within(cur_.BannerNum, cur_.BannerVal), cur_.BannerVal, &cur_, &m_.Banner, kNotSet,
                               &entry, &m_);
    }
    OptionFeature(prev_.CutAv, cur_.CutAv, 16, kCutting, kCuttingControl, Within(cur_.CutNum, cur_.CutVal), cur_.CutVal,
                  &m_.CutMethod);
    Strip(prev_.LEdgAv, cur_.LEdgAv, kLeadStrip, &m_.LEdgeAv, cur_.LEdgMin, cur_.LEdgMax, &m_.EdgeLeadVal,
          cur_.LEdgDef);
    Strip(prev_.TEdgAv, cur_.TEdgAv, kTrailStrip, &m_.TEdgeAv, cur_.TEdgMin, cur_.TEdgMax, &m_.EdgeTrailVal,
          cur_.TEdgDef);
    Scale();
    OptionFeature(prev_.AligAv, cur_.AligAv, 32, kAlignment, kAlignmentControl, Within(cur_.AligNum, cur_.AligVal),
                  cur_.AligVal, &m_.Alignment);
    OptionFeature(prev_.RotAv, cur_.RotAv, 32, kRotation, kRotationControl, Within(cur_.RotNum, cur_.RotVal),
                  cur_.RotVal, &m_.Rotation);
    OptionFeature(prev_.ContAv, cur_.ContAv, 2, kPrintContent, kContentControl, Within(cur_.ContNum, cur_.ContVal),
                  cur_.ContVal, &m_.PrintContent);
    OptionFeature(prev_.QualAv, cur_.QualAv, 2, kQuality, kQualityControl, Within(cur_.QualListSize, cur_.QualVal),
                  cur_.QualVal, &m_.Quality);
    NoticeWhenLost(prev_.FinAv, cur_.FinAv, 3, kFolding);
    if (cur_.FinAv) BindingStrip();
  }

  CConflictsPrepare& List() { return list_; }

 private:
  void Notice(std::int32_t group, std::int32_t setting) {
    ConflictEntry entry = Entry(group, setting);
    list_.AddNotice(&entry);
  }

  void NoticeWhenLost(std::int32_t before, std::int32_t now, std::int32_t group, std::int32_t setting) {
    if (before && !now) Notice(group, setting);
  }

  void Option(std::int32_t group, std::int32_t setting, std::int32_t control, std::int32_t count,
              const std::int32_t* values, std::int32_t* value) {
    ConflictEntry entry = Entry(group, setting, control);
    list_.CheckOption(count, values, &cur_, value, kNotSet, &entry, &m_);
  }

  // A feature the previous description had gets a notice when it is gone; while the printer offers it,
  // the setting must be one of its options.
  void OptionFeature(std::int32_t before, std::int32_t now, std::int32_t group, std::int32_t setting,
                     std::int32_t control, std::int32_t count, const std::int32_t* values, std::int32_t* value) {
    NoticeWhenLost(before, now, group, setting);
    if (now) Option(group, setting, control, count, values, value);
  }

  void Range(std::int32_t group, std::int32_t setting, std::int32_t minimum, std::int32_t maximum, std::int32_t* value,
             std::int32_t defaultValue) {
    ConflictEntry entry = Entry(group, setting);
    list_.CheckRange(minimum, maximum, value, defaultValue, &entry);
  }

  void Strip(std::int32_t before, std::int32_t now, std::int32_t setting, std::int32_t* inUse, std::int32_t minimum,
             std::int32_t maximum, std::int32_t* value, std::int32_t defaultValue) {
    if (before && !now) {
      Notice(16, setting);
      *inUse = 0;
    }
    if (now) Range(16, setting, minimum, maximum, value, defaultValue);
  }

  void Copies() {
    if (!(m_.dmPublic.dmFields & DM_COPIES) || m_.dmPublic.dmCopies <= cur_.CopMax) return;
    ConflictEntry entry{conflict_kind::kReduced, 0, kCopies, 0, m_.Copy, cur_.CopMax};
    m_.dmPublic.dmCopies = ClampToShort(cur_.CopMax);
    m_.Copy = ClampToWord(cur_.CopMax);
    list_.AddConflict(&entry);
  }

  void Media() {
    NoticeWhenLost(prev_.MSrcAv, cur_.MSrcAv, 0, kMedia);
    if (!cur_.MSrcAv || cur_.MedSource || m_.CurPaperSource == 0) return;
    const std::int32_t position = m_.CurPaperSource;
    if (position > cur_.MSrcNum || position < 0) {
      ConflictEntry entry{conflict_kind::kReduced, 0, kMedia, 0, position, 0};
      m_.CurPaperSource = 0;
      list_.AddConflict(&entry);
      return;
    }
    // The same position in a previous list that is shorter, or has no list, names another source.
    const std::u16string_view now = MediaEntryName(cur_, position);
    const std::u16string_view before = MediaEntryName(prev_, position);
    if (now.data() && before.data() && now == before) return;
    ConflictEntry entry{conflict_kind::kMediaEntryChanged, 0, kMedia, 0, position, 0};
    m_.CurPaperSource = 0;
    list_.AddConflict(&entry);
  }

  // Only where the printer offers scaling at all: without it the limits are zero and say nothing.
  void Scale() {
    if (!cur_.ScalAv) return;
    const double scale = m_.DoubleScale;
    if (scale >= cur_.ScalMin * 100.0 && scale <= cur_.ScalMax * 100.0) return;
    ConflictEntry entry{conflict_kind::kScaleReplaced,          1, kScale, 0, TruncateToInt32(scale * 100.0),
                        TruncateToInt32(cur_.ScalDef * 10000.0)};
    m_.DoubleScale = cur_.ScalDef * 100.0;
    list_.AddConflict(&entry);
  }

  void BindingStrip() {
    CheckDeliveryConflicts(&list_, &m_, &cur_);
    NoticeWhenLost(prev_.BEdgAv, cur_.BEdgAv, 64, kBindingStrip);
    if (m_.BindingEdge && m_.FoldOption == kFoldAndReinforce) {
      ConflictEntry entry{conflict_kind::kDeliveryChanged, 64, kBindingEdgeSwitch, 0, 1, 0};
      m_.BindingEdge = 0;
      list_.AddConflict(&entry);
    }
    if (m_.BindingEdgeValue == 0 || m_.BindingEdgeValue == kNotSet) return;
    if (m_.FoldOption == kFoldAndPunch) {
      Range(64, kBindingStrip, cur_.MinPunchBEdg, cur_.MaxPunchBEdg, &m_.BindingEdgeValue, cur_.DefPunchBEdg);
    } else {
      Range(64, kBindingStrip, cur_.MinFoldBEdg, cur_.MaxFoldBEdg, &m_.BindingEdgeValue, cur_.DefFoldBEdg);
    }
  }

  DriverDevMode& m_;
  PrinterDescription& cur_;
  const PrinterDescription& prev_;
  CConflictsPrepare list_;
};

}  // namespace

std::int32_t CPlotDevMode::AdjustToDescription(HANDLE printer, DriverDevMode* devMode, PrinterDescription* current,
                                               PrinterDescription* previous, ConflictEntry** conflicts) {
  if (conflicts) *conflicts = nullptr;
  if (!printer || !devMode || !current) return 0;
  Adjustment adjustment(*devMode, *current, previous ? *previous : *current);
  adjustment.Run();
  const std::int32_t count = adjustment.List().Count();
  ConflictEntry* entries = adjustment.List().TakeEntries();
  if (conflicts) {
    *conflicts = entries;
  } else {
    LocalFree(entries);
  }
  return count;
}
