// The Basic page's page size, media source and media type: the lists kept in line with the description
// and the DEVMODE, and the delivery choices guarded against media that cannot go there.

#include "settings/debug_trace.h"
#include "sheet/basic_page_ids.h"
#include "sheet/basic_page_rules.h"
#include "sheet/basic_page_tables.h"
#include "sheet/basic_property_page.h"
#include "sheet/conflicts_prepare.h"
#include "sheet/delivery_rules.h"
#include "sheet/page_size.h"
#include "sheet/page_size_embedded.h"
#include "sheet/page_size_filtering.h"

namespace {

constexpr std::int32_t kPageSizeFilteringText = 6401;
constexpr std::int32_t kPageSizeUnavailableText = 3199;
constexpr std::int32_t kAttentionCaptionText = 3057;
constexpr std::int32_t kMediaNotToFolderText = 6674;
constexpr std::int32_t kTypeNotToTopTrayText = 6443;
constexpr std::int32_t kTypeNotToFolderText = 6444;
constexpr std::int32_t kFinishingResetText = 6445;

constexpr std::int32_t kFirstMediaSourceCode = 256;  // dmDefaultSource of source number 0
// The kinds that GetSelectedMedia reports for the chosen source.
constexpr std::int32_t kRollSource = 1;
constexpr std::int32_t kTraySource = 0;
constexpr std::int32_t kManualFeedSource = 2;

// Bits of a media type's fold value: the folder and the top tray.
constexpr std::int32_t kFolderBit = 1;
constexpr std::int32_t kTopTrayBit = 4096;
// FinVal values for the top tray and for the two folder deliveries.
constexpr std::int32_t kTopDeliveryTray = 7;
constexpr std::int32_t kFolderDeliveries[] = {10, 11};
// The FolderType for which a reset clears only FinVal.
constexpr std::int32_t kFolderOfItsOwn = 2;
// Models whose folder takes only media that are not constrained; the second only while folding is chosen.
constexpr std::int32_t kFolderCheckedModel = 28;
constexpr std::int32_t kFolderCheckedWhenFoldingModel = 30;

// Every paper series on: the list the page falls back to for the default size's name.
constexpr std::int32_t kAllSeries[4] = {1, 1, 1, 1};

bool IsFolderDelivery(std::int32_t finishing) {
  return finishing == kFolderDeliveries[0] || finishing == kFolderDeliveries[1];
}

// The description's default size, or the first when the list does not reach it.
std::int32_t DefaultPageSizeIndex(const PrinterDescription& description, int sizes) {
  // With 5 sizes, for example, a PaperDef of 7 or of -1 gives 0.
  return description.PaperDef >= 0 && description.PaperDef < sizes ? description.PaperDef : 0;
}

std::u16string_view ViewOf(const CString& text) {
  return std::u16string_view(text.GetString(), static_cast<std::size_t>(text.GetLength()));
}

}  // namespace

// Refills the page size combo from the size list, with the filter item always last, and selects
// the DEVMODE's stored index; the first fill skips reading and clearing the combo. After the
// custom size dialog the previous name is looked up again, and if it is gone, the default is
// selected with a warning.
void CBasicPropertyPage::ShowPaperList(PaperListMode mode) {
  DebugTrace("----->CBasicPropertyPage::ShowPaperList call");
  const PrinterDescription& d = Description();
  const CPageSize list(context_);
  CString previousName;
  if (mode != PaperListMode::kFirstFill) {
    const int selected = pageSize_.GetCurSel();
    if (selected >= 0) pageSize_.GetLBText(selected, previousName);
    pageSize_.ResetContent();
  }
  pageSizeIndex_ = DevMode().PaperList;
  for (std::int32_t i = 0; i < list.GetCount(); ++i) pageSize_.AddString(list.GetName(i).c_str());
  // An empty list still gets one entry: the default size's name taken from a list with every
  // series on.
  if (list.GetCount() == 0) {
    CPageSizeEmbedded everySeries(context_->printer, kAllSeries, 1, 1, 1);
    std::u16string defaultName;
    everySeries.GetName(&defaultName, d.PaperDef);
    pageSize_.AddString(defaultName.c_str());
  }
  const int filterItem = pageSize_.AddString(Text(kPageSizeFilteringText));
  // The filter item opens a dialog and is never a size; a stale index past the sizes is none either.
  if (pageSizeIndex_ >= filterItem) pageSizeIndex_ = 0;
  if (mode == PaperListMode::kAfterCustomSizes) {
    const int found = pageSize_.FindStringExact(-1, previousName);
    if (found != CB_ERR && found != filterItem) {
      pageSizeIndex_ = found;
    } else {
      pageSizeIndex_ = DefaultPageSizeIndex(d, filterItem);
      ShowWarning(Text(kPageSizeUnavailableText), kAttentionCaptionText);
    }
  }
  pageSize_.SetCurSel(pageSizeIndex_);
}

// Picking the last item runs the filter dialog instead of choosing a size. The list is rebuilt
// only on OK with a change, and the previous size is then found again by name without marking the
// page changed. Any other item becomes the page size, and the orientation picture then follows the
// chosen entry.
void CBasicPropertyPage::OnSelChangeComboPageSize() {
  DebugTrace("----->CBasicPropertyPage::OnSelChangeComboPageSize call");
  const CPageSize list(context_);
  CString previousName;
  // The name of the size shown before this change, read before any rebuild of the combo.
  if (pageSizeIndex_ >= 0 && pageSizeIndex_ < pageSize_.GetCount()) pageSize_.GetLBText(pageSizeIndex_, previousName);
  const int selected = pageSize_.GetCurSel();
  if (selected == pageSize_.GetCount() - 1) {
    CPageSizeFiltering filter(context_, this);
    if (filter.DoModal() == IDOK && filter.changed) ShowPaperList(PaperListMode::kAfterFilter);
    pageSizeIndex_ = FindPreviousPageSize(previousName);
    pageSize_.SetCurSel(pageSizeIndex_);
  } else {
    pageSizeIndex_ = selected;
    SetModified();
  }
  if (const auto icon = ChooseOrientationIconForEntry(list, pageSizeIndex_, false, DevMode(), Description())) {
    orientationPicture_.SetIcon(LoadIconW(context_->moduleInstance, MAKEINTRESOURCEW(*icon)));
  }
}

// Tries the stored index first, or the default when that index is at or past the filter item, and
// then scans every size. If filtering moved a size from 3 to 1, for example, the scan returns 1.
// When no size matches, it warns and returns the default.
std::int32_t CBasicPropertyPage::FindPreviousPageSize(const CString& previousName) {
  // The last item is the filter, which is never a size.
  const int sizes = pageSize_.GetCount() - 1;
  const std::int32_t paperDef = DefaultPageSizeIndex(Description(), sizes);
  std::int32_t index = pageSizeIndex_ >= sizes ? paperDef : pageSizeIndex_;
  CString name;
  if (index >= 0 && index < sizes) pageSize_.GetLBText(index, name);
  if (index >= 0 && index < sizes && name == previousName) return index;
  for (int i = 0; i < sizes; ++i) {
    pageSize_.GetLBText(i, name);
    if (name == previousName) return i;
  }
  ShowWarning(Text(kPageSizeUnavailableText), kAttentionCaptionText);
  return paperDef;
}

void CBasicPropertyPage::SaveMediaToDevMode() {
  DriverDevMode& devMode = DevMode();
  // The source fields are written only when the source combo lists media; dmDefaultSource is the
  // media number plus 256, so number 2 gives 258.
  if (mediaSource_.mediaListed() != 0) {
    CString name;
    std::int32_t kind = 0;
    mediaSource_.GetSelectedMedia(&name, &kind);
    SetTextField(devMode.CurMediaName, ViewOf(name));
    devMode.CurMediaKind = kind;
    devMode.dmPublic.dmDefaultSource =
        static_cast<SHORT>(mediaSource_.GetSelectedMediaNumber() + kFirstMediaSourceCode);
    devMode.CurPaperSource = mediaSource_.GetSelectedPaperSource();
    devMode.dmPublic.dmFields |= DM_DEFAULTSOURCE;
  }
  // Cleared first, so a printer without media types stores no type and an empty name.
  devMode.MediaType = kNotSet;
  SetTextField(devMode.MediaDyn, u"");
  if (Description().MTypeAv == 0) return;
  CString name;
  devMode.MediaType = mediaType_.GetSelectedMediaType(&name);
  SetTextField(devMode.MediaDyn, ViewOf(name));
}

void CBasicPropertyPage::OnSelchangeComboPaperSource() {
  DebugTrace("----->CBasicPropertyPage::OnSelchangeComboPaperSource call");
  DriverDevMode& devMode = DevMode();
  // Uses the same numbering as SaveMediaToDevMode.
  devMode.dmPublic.dmDefaultSource = static_cast<SHORT>(mediaSource_.GetSelectedMediaNumber() + kFirstMediaSourceCode);
  devMode.CurPaperSource = mediaSource_.GetSelectedPaperSource();
  CString name;
  std::int32_t kind = 0;
  mediaSource_.GetSelectedMedia(&name, &kind);
  SetTextField(devMode.CurMediaName, ViewOf(name));
  devMode.CurMediaKind = kind;
  UpdateCutSizeAndMediaType();
  {
    CConflictsPrepare conflicts;
    ResolveDeliveryConflicts(context_, 0, &conflicts);
  }
  const std::int32_t model = Description().DrVer;
  const bool folderChecked =
      model == kFolderCheckedModel || (model == kFolderCheckedWhenFoldingModel && devMode.FoldedAv != 0);
  if (folderChecked && !mediaSource_.IsSelectedMediaConstrained()) {
    SelectDeliveryOption(devMode, kNotSet);
    ShowWarning(Text(kMediaNotToFolderText) + u"\n" + Text(kFinishingResetText), kWarningCaptionText);
  }
  SetModified();
}

// The same type and name only mark the page changed. Otherwise, deliveries the old type could use
// but the new one cannot are reset: with a finishing value set, only the delivery it names is
// checked; without one, the folder is checked when folding is available and the top tray when Tdt
// is set. Those checks read the old type from the DEVMODE, so they run before it is overwritten.
void CBasicPropertyPage::OnSelchangeComboMediaType() {
  DriverDevMode& devMode = DevMode();
  CString name;
  const std::int32_t value = mediaType_.GetSelectedMediaType(&name);
  if (value == devMode.MediaType && ViewOf(name) == std::u16string_view(devMode.MediaDyn)) {
    SetModified();
    return;
  }
  const std::int32_t newFold = mediaType_.GetMediaFold(value, name);
  if (devMode.FinVal != 0) {
    if (devMode.FinVal == kTopDeliveryTray) CheckMediaTypeDelivery(newFold, kTopTrayBit);
    if (IsFolderDelivery(devMode.FinVal)) CheckMediaTypeDelivery(newFold, kFolderBit);
  } else {
    if (devMode.FoldedAv != 0) CheckMediaTypeDelivery(newFold, kFolderBit);
    if (devMode.Tdt != 0) CheckMediaTypeDelivery(newFold, kTopTrayBit);
  }
  if (!name.IsEmpty()) SetTextField(devMode.MediaDyn, ViewOf(name));
  devMode.MediaType = value;
  SetModified();
}

// Resets the delivery only when the old type's fold value had the bit and the new one lacks it;
// with the folder bit, an old 1 and a new 0 cause a reset, while an old 0 does not.
void CBasicPropertyPage::CheckMediaTypeDelivery(std::int32_t newFold, std::int32_t bit) {
  if (Description().MTypeAv == 0) return;
  const DriverDevMode& devMode = DevMode();
  const std::int32_t oldFold = mediaType_.GetMediaFold(devMode.MediaType, devMode.MediaDyn);
  if (newFold == oldFold || (oldFold & bit) == 0 || (newFold & bit) != 0) return;
  ResetDeliveryToPrinterDefault(bit == kTopTrayBit ? kTypeNotToTopTrayText : kTypeNotToFolderText);
}

void CBasicPropertyPage::ResetDeliveryToPrinterDefault(std::int32_t reasonText) {
  DriverDevMode& devMode = DevMode();
  // A printer whose folder is of its own clears only FinVal; any other printer resets the delivery
  // option.
  if (Description().FolderType == kFolderOfItsOwn) {
    devMode.FinVal = kNotSet;
  } else {
    SelectDeliveryOption(devMode, kNotSet);
  }
  ShowWarning(Text(reasonText) + u"\n" + Text(kFinishingResetText), kWarningCaptionText);
}

// With a ticket, enables the cut size button and the media type combo by source kind: tray turns
// both off, roll turns off only media type, manual feed turns off only cut size, and any other
// kind leaves both on. A media type that gets disabled is reset to its default.
void CBasicPropertyPage::UpdateCutSizeAndMediaType() {
  if (DevMode().TicketAv == 0) return;
  CString name;
  std::int32_t kind = 0;
  mediaSource_.GetSelectedMedia(&name, &kind);
  const bool cutSize = kind != kTraySource && kind != kManualFeedSource;
  const bool mediaType = kind != kRollSource && kind != kTraySource;
  if (CWnd* button = GetDlgItem(IDC_BASIC_CUT_SIZE)) button->EnableWindow(cutSize);
  if (Description().MTypeAv == 0) return;
  mediaType_.EnableWindow(mediaType);
  if (!mediaType) ResetMediaType();
}

void CBasicPropertyPage::ResetMediaType() {
  DriverDevMode& devMode = DevMode();
  // The DEVMODE's media name is cleared only when the description's MediaDyn is 1.
  if (Description().MediaDyn == 1) SetTextField(devMode.MediaDyn, u"");
  devMode.MediaType = kNotSet;
  mediaType_.SelectDefault();
}
