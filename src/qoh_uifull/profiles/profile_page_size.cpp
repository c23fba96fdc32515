// The page size of an applied template that carries a custom size: the size must fit the printer, must not
// take a standard size's name, and must agree with the user's and the printer's custom size lists, which it
// joins (the local list) or replaces an entry of (after a question).

#include <algorithm>
#include <limits>
#include <vector>

#include "entry/measure_texts.h"
#include "entry/measures.h"
#include "entry/printer_helpers.h"
#include "profiles/profiles_dialog.h"
#include "settings/field_text.h"
#include "settings/registry_operations.h"
#include "sheet/page_size.h"
#include "sheet/page_size_embedded.h"
#include "translated_format.h"

namespace {

// Ids passed to Text for the caption and the paragraphs of the warnings and the replace question
// below.
constexpr std::int32_t kWarningCaptionText = 11000;
constexpr std::int32_t kSizeUnusableText = 6462;
constexpr std::int32_t kOutOfRangeText = 6455;
constexpr std::int32_t kSizeKeptText = 6463;
constexpr std::int32_t kNameExistsInListsText = 6464;
constexpr std::int32_t kSharedSizesText = 3327;
constexpr std::int32_t kStandardSizesText = 6459;
constexpr std::int32_t kLocalListFullText = 6461;
constexpr std::int32_t kSameNameExistsText = 6456;
constexpr std::int32_t kLocalSizesText = 3328;
constexpr std::int32_t kReplaceSizeText = 6457;
constexpr std::int32_t kWithThisOneText = 6458;

// Joined puts kParagraphBreak between parts; kLineBreak keeps two texts inside one paragraph.
constexpr char16_t kLineBreak[] = u"\r\n";
constexpr char16_t kParagraphBreak[] = u"\r\n\r\n";
// Written back by WriteReconciledLists as a REG_DWORD printer value before the shared list is
// rewritten.
constexpr char16_t kSharedCountValue[] = u"DB2E";

// The position of the first entry named `name`, letter case ignored; -1 when none is.
int FindSizeByName(const CustomSizeEntry* list, int count, const std::u16string& name) {
  // A linear scan, so among duplicate names only the first entry is ever found, replaced or
  // compared.
  for (int i = 0; i < count; ++i) {
    if (CString(list[i].name.c_str()).CompareNoCase(name.c_str()) == 0) return i;
  }
  return -1;
}

// List entries come from the registry unchecked: a damaged size saturates rather than wraps.
template <typename T>
T Saturated(std::int64_t value) {
  // Example: Saturated<SHORT>(40000) gives 32767 and Saturated<SHORT>(-40000) gives -32768, not a
  // wrapped value.
  return static_cast<T>(std::clamp<std::int64_t>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// Only a break before the very first part is skipped: an empty middle part still adds one, so
// {"A", "", "B"} gives A, two paragraph breaks, then B.
CString Joined(std::initializer_list<CString> parts) {
  CString text;
  for (const CString& part : parts) {
    if (!text.IsEmpty()) text += kParagraphBreak;
    text += part;
  }
  return text;
}

}  // namespace

// The template keeps the size at 100 times the entry's unit; the division truncates, so 420050
// becomes 4200 and the inch fields are derived from that cut value.
CustomSizeEntry CProfiles::MakeProfileSizeEntry() const {
  CustomSizeEntry entry;
  entry.name = std::u16string(FieldText(working_.CpszName));
  entry.width = working_.CpszWidth / 100;
  entry.length = working_.CpszLength / 100;
  entry.widthInch = static_cast<std::int32_t>(TenthsMmToHundredthsInchRounded(static_cast<std::uint32_t>(entry.width)));
  entry.lengthInch =
      static_cast<std::int32_t>(TenthsMmToHundredthsInchRounded(static_cast<std::uint32_t>(entry.length)));
  entry.flagWord = 0;
  return entry;
}

// The counts read here are the ones ReconcileProfileSize compares and grows; the lists are written
// only when it returns 1.
void CProfiles::ApplyProfilePageSize() {
  const CustomSizeEntry entry = MakeProfileSizeEntry();
  std::vector<CustomSizeEntry> local(kCustomSizeCapacity);
  std::vector<CustomSizeEntry> shared(kCustomSizeCapacity);
  {
    CRegistryOperations store(context_->printer);
    store.context = context_->description;
    localCount_ = store.ReadLocalCustomSizes(1, local.data());
    sharedCount_ = store.ReadSharedCustomSizes(1, shared.data());
  }
  int foundInShared = 0;
  if (ReconcileProfileSize(entry, local.data(), shared.data(), &foundInShared)) {
    WriteReconciledLists(entry, local.data(), shared.data(), foundInShared);
  }
}

// Returns 1 when a list must be written (a new local entry or an accepted replacement), else 0.
// The checks run in order: range, name free among the other sizes, then the shared list before the
// local one, so a name in both counts as shared.
int CProfiles::ReconcileProfileSize(const CustomSizeEntry& entry, CustomSizeEntry* localList,
                                    CustomSizeEntry* sharedList, int* foundInShared) {
  const PrinterDescription& d = *context_->description;
  // Metric compares tenths of a millimetre; otherwise the entry's inch fields are compared against
  // the limits converted by MmToHundredthsInch.
  const bool metric = working_.UnitsMM != 0;
  const auto inch = [](std::int32_t mm) {
    return static_cast<std::int32_t>(MmToHundredthsInch(static_cast<std::uint32_t>(mm)));
  };
  const std::int32_t width = metric ? entry.width : entry.widthInch;
  const std::int32_t length = metric ? entry.length : entry.lengthInch;
  const std::int32_t minWidth = metric ? d.FWMin * 10 : inch(d.FWMin);
  const std::int32_t maxWidth = metric ? d.MaxPlotWidth : inch(d.MaxPlotWidth) / 10;
  const std::int32_t minLength = metric ? d.FLMin * 10 : inch(d.FLMin);
  const std::int32_t maxLength = metric ? d.FLMax * 10 : inch(d.FLMax);
  *foundInShared = 0;
  // Both bounds are inclusive; a refused size leaves working_ and the lists untouched.
  if (width < minWidth || width > maxWidth || length < minLength || length > maxLength) {
    WarnSizeOutOfRange(entry);
    return 0;
  }
  // A name the embedded page-size list does not report as free is refused before either custom
  // list is searched.
  if (!CPageSizeEmbedded(context_, m_hWnd).IsNameFree(entry.name)) {
    WarnSizeNameTaken(entry);
    return 0;
  }
  const CustomSizeEntry* existing = nullptr;
  if (const int shared = FindSizeByName(sharedList, sharedCount_, entry.name); shared >= 0) {
    existing = &sharedList[shared];
    *foundInShared = 1;
  } else if (const int local = FindSizeByName(localList, localCount_, entry.name); local >= 0) {
    existing = &localList[local];
  }
  // The form and template names are set whatever follows, so even a declined replacement keeps the
  // template's name with the existing size.
  SetTextField(working_.dmPublic.dmFormName, entry.name);
  SetTextField(working_.CpszName, entry.name);
  const CPageSize pageSizes(context_->printer, &working_.Iso, working_.Japan, working_.Media != 0, working_.IsoA,
                            working_.IsoB, context_->description);
  if (existing) {
    std::int32_t index = 0;
    // When no listed size has the name, index stays 0 and the first list entry is selected.
    for (std::int32_t i = 0; i < pageSizes.GetCount(); ++i) {
      if (pageSizes.GetName(i) == entry.name) {
        index = i;
        break;
      }
    }
    working_.PaperList = static_cast<std::uint16_t>(index);
    working_.dmPublic.dmPaperSize = static_cast<SHORT>(index + kFirstListPaperSize);
    const std::int32_t existingWidth = metric ? existing->width : existing->widthInch;
    const std::int32_t existingLength = metric ? existing->length : existing->lengthInch;
    // Same size in the current unit: the settings take it and no list is written.
    if (existingWidth == width && existingLength == length) {
      SetSizeFrom(entry);
      return 0;
    }
    if (AskReplaceSize(entry, *existing, *foundInShared)) {
      SetSizeFrom(entry);
      return 1;
    }
    // Replacement declined: the existing entry's size wins and no list is written.
    SetSizeFrom(*existing);
    return 0;
  }
  // A new name needs a local slot; the shared list is never extended here.
  if (localCount_ >= kCustomSizeCapacity) {
    WarnLocalListFull(entry);
    return 0;
  }
  // The new size follows the sizes the list shows now.
  const std::int32_t index = pageSizes.GetCount();
  working_.PaperList = static_cast<std::uint16_t>(index);
  // Example: with 12 sizes listed the new one gets index 12 and paper size 12 +
  // kFirstListPaperSize.
  working_.dmPublic.dmPaperSize = static_cast<SHORT>(index + kFirstListPaperSize);
  SetSizeFrom(entry);
  // The grown count makes WriteReconciledLists put the new entry in slot localCount_ - 1.
  ++localCount_;
  return 1;
}

void CProfiles::WriteReconciledLists(const CustomSizeEntry& entry, CustomSizeEntry* localList,
                                     CustomSizeEntry* sharedList, int foundInShared) {
  CRegistryOperations store(context_->printer);
  LONG result = ERROR_SUCCESS;
  if (!foundInShared) {
    // A found name is a replacement in place; otherwise the entry takes the slot the count grew
    // by.
    int position = FindSizeByName(localList, localCount_, entry.name);
    if (position < 0) position = localCount_ - 1;  // the place the reconciliation made for it
    localList[position] = entry;
    result = store.WriteLocalCustomSizes(localList, localCount_);
  } else {
    // Whether the user may change the printer's list: its count written again as it is, so that nothing is
    // lost when the list is not rewritten after all.
    DWORD count = static_cast<DWORD>(store.GetSharedCustomSizeCount());
    // When the count cannot be written back, the name-taken warning is shown and neither list is
    // written.
    if (!store.WritePrinterValue(kSharedCountValue, &count, REG_DWORD, sizeof count)) {
      WarnSizeNameTaken(entry);
      return;
    }
    // The same search with the same count found this name during reconciliation, so the index is
    // not -1.
    sharedList[FindSizeByName(sharedList, sharedCount_, entry.name)] = entry;
    result = store.WriteSharedCustomSizes(sharedList, sharedCount_);
  }
  // The settings name the size already; the user learns that the list does not hold it.
  if (result != ERROR_SUCCESS) ShowProfileError(static_cast<int>(result) << 16);
}

void CProfiles::SetSizeFrom(const CustomSizeEntry& entry) {
  // The paper fields take the entry's unit as it is; the template fields are multiplied in 64 bits
  // first, so 4200 gives 420000.
  working_.dmPublic.dmPaperWidth = Saturated<SHORT>(entry.width);
  working_.dmPublic.dmPaperLength = Saturated<SHORT>(entry.length);
  working_.CpszWidth = Saturated<std::int32_t>(std::int64_t{entry.width} * 100);
  working_.CpszLength = Saturated<std::int32_t>(std::int64_t{entry.length} * 100);
}

CString CProfiles::SizeText(const CustomSizeEntry& entry) const {
  CString text;
  if (working_.UnitsMM != 0) {
    // Integer division: a width of 4205 is shown as 420 mm.
    text.Format(u"%s (%dx%d) mm", entry.name.c_str(), entry.width / 10, entry.length / 10);
    return text;
  }
  CString width;
  CString length;
  // The inch texts are formatted from the entry's inch fields, so they follow the rounding done
  // when the entry was made.
  FormatDecimalValue(width, entry.widthInch, working_.LanguageIndex, CString(), 0, 0);
  FormatDecimalValue(length, entry.lengthInch, working_.LanguageIndex, CString(), 0, 0);
  return CString(entry.name.c_str()) + u" (" + width + u"x" + length + u") inch";
}

void CProfiles::WarnSizeOutOfRange(const CustomSizeEntry& entry) {
  MessageBox(Joined({Text(kSizeUnusableText), SizeText(entry), Text(kOutOfRangeText), Text(kSizeKeptText)}),
             Text(kWarningCaptionText), MB_ICONWARNING | MB_OK);
}

void CProfiles::WarnSizeNameTaken(const CustomSizeEntry& entry) {
  // The shared and standard list names share one paragraph, separated by a line break.
  MessageBox(Joined({Text(kSizeUnusableText), SizeText(entry), Text(kNameExistsInListsText),
                     Text(kSharedSizesText) + kLineBreak + Text(kStandardSizesText), Text(kSizeKeptText)}),
             Text(kWarningCaptionText), MB_ICONWARNING | MB_OK);
}

void CProfiles::WarnLocalListFull(const CustomSizeEntry& entry) {
  // The count substituted into the list-full text is fixed text, not read from
  // kCustomSizeCapacity.
  const CString full(FormatTranslatedText(Text(kLocalListFullText).GetString(), {u"100"}).c_str());
  MessageBox(Joined({Text(kSizeUnusableText), SizeText(entry), full, Text(kSizeKeptText)}), Text(kWarningCaptionText),
             MB_ICONWARNING | MB_OK);
}

// Returns 1 only for Yes; the list named is the shared one, or the local one with the end user's
// name put into its text.
int CProfiles::AskReplaceSize(const CustomSizeEntry& entry, const CustomSizeEntry& existing, int foundInShared) {
  CString listName;
  if (foundInShared) {
    listName = Text(kSharedSizesText);
  } else {
    CString endUser;
    GetEndUserNameText(context_->printer, endUser);
    listName = FormatTranslatedText(Text(kLocalSizesText).GetString(), {endUser.GetString()}).c_str();
  }
  const CString text =
      Joined({Text(kSameNameExistsText), listName, Text(kReplaceSizeText) + kLineBreak + SizeText(existing),
              Text(kWithThisOneText) + kLineBreak + SizeText(entry)});
  return MessageBox(text, Text(kWarningCaptionText), MB_ICONWARNING | MB_YESNO) == IDYES ? 1 : 0;
}
