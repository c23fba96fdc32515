/*
 * Rules the Basic page uses for its pictures and values: which copies and orientation icons fit
 * the settings, whether the printer will turn a landscape page, the copies range, and how a size
 * list entry fills the DEVMODE's paper fields. Only SavePageSizeToDevMode changes anything, and
 * then only the DEVMODE passed to it.
 */
#include "sheet/basic_page_rules.h"

#include "settings/devmode_numbers.h"
#include "sheet/basic_page_icon_ids.h"
#include "sheet/page_size.h"

namespace {

struct CopiesIconSet {
  std::int32_t a, e, d, c, b;
};
constexpr CopiesIconSet kCopiesIcons = {IDI_COPIES_A, IDI_COPIES_E, IDI_COPIES_D, IDI_COPIES_C, IDI_COPIES_B};
constexpr CopiesIconSet kSecondSetCopiesIcons = {IDI_COPIES_A_SECOND_SET, IDI_COPIES_E_SECOND_SET, IDI_COPIES_BLANK,
                                                 IDI_COPIES_C_SECOND_SET, IDI_COPIES_B_SECOND_SET};

constexpr std::int32_t kBackToFront = 1;

struct OrientationIconSet {
  std::int32_t portrait, landscape;
};
constexpr OrientationIconSet kOrientationIcons = {IDI_ORIENTATION_PORTRAIT, IDI_ORIENTATION_LANDSCAPE};
constexpr OrientationIconSet kSecondSetOrientationIcons = {IDI_ORIENTATION_PORTRAIT_SECOND_SET,
                                                           IDI_ORIENTATION_LANDSCAPE_SECOND_SET};

constexpr std::int64_t kFirstListPaperCode = 258;  // dmPaperSize of the list's first entry

constexpr std::int32_t kRotationAlwaysTurn = 8;
constexpr std::int32_t kFoldMethodTurnsBack = 1;

// Rotation settings that turn the page only when it fits the printable width crosswise.
bool TurnsWhenItFitsCrosswise(std::int32_t rotation) { return rotation == 4 || rotation == 5 || rotation == kNotSet; }

bool InsideList(const CPageSize& list, std::int32_t index) { return index >= 0 && index < list.GetCount(); }

}  // namespace

CopiesPictures ChooseCopiesPictures(std::int32_t pageOrder, std::int64_t copies, bool collated,
                                    std::int32_t modelCode) {
  const CopiesIconSet& icons = modelCode == kSecondIconSetModel ? kSecondSetCopiesIcons : kCopiesIcons;
  const bool backToFront = pageOrder == kBackToFront;
  const std::int32_t stack = backToFront ? icons.a : icons.e;
  // A third id of 0 means no third picture. For example, one copy gives the stack and the blank
  // icon; three collated copies front to back give E twice; uncollated back to front gives D, B
  // and C.
  if (copies <= 1) return {stack, IDI_COPIES_BLANK, 0};
  if (collated) return {stack, stack, 0};
  return backToFront ? CopiesPictures{icons.d, icons.b, icons.c} : CopiesPictures{icons.c, icons.b, icons.d};
}

// A landscape page that is not wider than long may be turned. Rotation 8 always turns it. Rotation
// 4, 5 or unset turns it only when short edge first is available and the printable width takes the
// width but not the length, for example width 59, length 84 and MaxPlotWidth 60.
RotationPreview GetRotationPreview(std::int32_t width, std::int32_t length, const DriverDevMode& devMode,
                                   const PrinterDescription& description) {
  constexpr RotationPreview kNotTurned = {false, 0};
  if (width > length || devMode.dmPublic.dmOrientation != DMORIENT_LANDSCAPE) return kNotTurned;
  // Without a ticket, rotation and fold method both count as unset.
  const std::int32_t rotation = devMode.TicketAv != 0 ? devMode.Rotation : kNotSet;
  const std::int32_t foldMethod = devMode.TicketAv != 0 && devMode.FoldedAv != 0 ? devMode.FoldMethod : kNotSet;
  if (rotation != kRotationAlwaysTurn) {
    const bool fitsCrosswise = description.MaxPlotWidth >= width && description.MaxPlotWidth < length;
    if (!TurnsWhenItFitsCrosswise(rotation) || devMode.AutoShortEdgeFirstAv == 0 || !fitsCrosswise) {
      return kNotTurned;
    }
  }
  const bool foldTurnsBack = foldMethod == kFoldMethodTurnsBack && devMode.NoEricssonCompensation == 0;
  const bool halfTurn = devMode.Extra180 != 0;
  // Exactly one of a turning fold and an extra half turn gives variant 2; both or neither give 1.
  return {true, foldTurnsBack != halfTurn ? 2 : 1};
}

std::int32_t ChooseOrientationIcon(std::int32_t width, std::int32_t length, bool fixed,
                                   const DriverDevMode& devMode, const PrinterDescription& description) {
  const OrientationIconSet& icons =
      description.DrVer == kSecondIconSetModel ? kSecondSetOrientationIcons : kOrientationIcons;
  if (devMode.dmPublic.dmOrientation == DMORIENT_PORTRAIT) return icons.portrait;
  const RotationPreview preview =
      fixed ? RotationPreview{false, 0} : GetRotationPreview(width, length, devMode, description);
  if (!preview.turned) return icons.landscape;
  // Variant 2 shows the page turned left and variant 1 turned right; both icon sets share these
  // icons.
  return preview.variant == 2 ? IDI_ORIENTATION_TURNED_LEFT : IDI_ORIENTATION_TURNED_RIGHT;
}

std::optional<std::int32_t> ChooseOrientationIconForEntry(const CPageSize& list, std::int32_t index, bool fixed,
                                                          const DriverDevMode& devMode,
                                                          const PrinterDescription& description) {
  if (!InsideList(list, index)) return std::nullopt;
  // The list sizes are divided by 100 before the rotation rule compares them with MaxPlotWidth; an
  // index outside the list, such as -1 or the filter item, gives no icon.
  return ChooseOrientationIcon(list.GetWidth(index) / 100, list.GetLength(index) / 100, fixed, devMode, description);
}

std::uint32_t KeepCopiesInRange(std::int64_t typed, std::int32_t maxCopies) {
  // The upper bound is applied first, so a maxCopies below 1 still yields 1; for example, 0 with a
  // maximum of 99 gives 1.
  if (typed > maxCopies) typed = maxCopies;
  if (typed < 1) typed = 1;
  return static_cast<std::uint32_t>(typed);
}

SHORT RoundToTenthsOfMillimetre(std::int32_t micrometres) {
  // Adds 50 before dividing, so 2149 gives 21 and 2150 gives 22.
  return ClampToShort((std::int64_t{micrometres} + 50) / 100);
}

bool SavePageSizeToDevMode(const CPageSize& list, std::int32_t index, DriverDevMode& devMode) {
  if (!InsideList(list, index)) return false;
  const std::u16string name = list.GetName(index);
  const std::int32_t width = list.GetWidth(index);
  const std::int32_t length = list.GetLength(index);
  // Entries past the standard sizes are custom and marked 1; dmPaperSize is the index plus 258, so
  // index 3 gives 261.
  devMode.CpszType = index >= list.StandardCount() ? 1 : 0;
  devMode.PaperList = ClampToWord(index);
  devMode.dmPublic.dmPaperSize = ClampToShort(std::int64_t{index} + kFirstListPaperCode);
  devMode.dmPublic.dmPaperLength = RoundToTenthsOfMillimetre(length);
  devMode.dmPublic.dmPaperWidth = RoundToTenthsOfMillimetre(width);
  SetTextField(devMode.dmPublic.dmFormName, name);
  devMode.CpszLength = length;
  devMode.CpszWidth = width;
  SetTextField(devMode.CpszName, name);
  devMode.dmPublic.dmFields |= DM_PAPERSIZE | DM_FORMNAME;
  return true;
}
