// The Custom size dialog's "Export all" and "Import" commands over its tree.

#include <memory>
#include <new>
#include <vector>

#include "profiles/custom_full_paper.h"
#include "profiles/custom_size_list_file.h"
#include "profiles/settings_file_transfer.h"
#include "sheet/dialog_texts.h"

namespace {

constexpr UINT kExportTitleText = 6469;
constexpr UINT kImportTitleText = 6471;
constexpr UINT kInvalidFileText = 6453;
constexpr UINT kErrorText = 3141;

// The dialog's lists as the merge sees them.
class DialogImportTarget : public CustomSizeImportTarget {
 public:
  explicit DialogImportTarget(CCustomFullPaper& dialog) : dialog_(dialog) {}

  bool IsEntryWithinLimits(const CustomSizeRecord& record) override {
    return dialog_.IsEntryWithinLimits(&record) != 0;
  }
  const CustomSizeRecord* FindEntry(bool shared, const CustomSizeRecord& record) override {
    HTREEITEM item = nullptr;
    return dialog_.FindEntryInList(Root(shared), &record, &found_, &item) ? &found_ : nullptr;
  }
  void UpdateEntry(bool shared, const CustomSizeRecord& record) override {
    CustomSizeRecord existing{};
    HTREEITEM item = nullptr;
    if (dialog_.FindEntryInList(Root(shared), &record, &existing, &item)) dialog_.UpdateEntryItem(item, &record);
  }
  bool AddLocalEntry(const CustomSizeRecord& record) override { return dialog_.AddLocalEntry(&record) != 0; }
  std::int32_t LocalCount() const override { return dialog_.m_localCount; }
  bool CanEditShared() const override { return dialog_.m_canEditShared != 0; }

 private:
  HTREEITEM Root(bool shared) const { return shared ? dialog_.m_sharedRoot : dialog_.m_localRoot; }

  CCustomFullPaper& dialog_;
  CustomSizeRecord found_{};
};

TransferFileOwner OwnerOf(CCustomFullPaper& dialog) {
  PropertySheetContext& context = *dialog.context;
  return {dialog.m_hWnd, context.devMode->LanguageIndex, context.printer, &context.languageModule};
}

// The records of a root's children, in the tree's order.
std::vector<CustomSizeRecord> RecordsUnder(CCustomFullPaper& dialog, HTREEITEM root) {
  std::vector<CustomSizeRecord> records;
  for (HTREEITEM item = dialog.m_tree.GetChildItem(root); item; item = dialog.m_tree.GetNextSiblingItem(item)) {
    const auto* record = reinterpret_cast<const CustomSizeRecord*>(dialog.m_tree.GetItemData(item));
    if (record) records.push_back(*record);
  }
  return records;
}

void ShowInvalidFile(CCustomFullPaper& dialog) {
  PropertySheetContext& context = *dialog.context;
  dialog.MessageBox(SheetText(context, *context.devMode, kInvalidFileText),
                    SheetText(context, *context.devMode, kErrorText), MB_OK | MB_ICONERROR);
}

// Reads the chosen file and merges it; a file that holds no size, or is too large to be one, is refused.
void ImportFile(CCustomFullPaper& dialog, const std::u16string& path) {
  std::vector<BYTE> bytes;
  const DWORD error = ReadTransferFile(path, bytes);
  if (error == ERROR_FILE_TOO_LARGE) {
    ShowInvalidFile(dialog);
    return;
  }
  if (error != 0) return;
  ScrambleFrom(bytes, 0);
  // Without memory for the list the import ends quietly, as an unreadable file does.
  const std::unique_ptr<CustomSizeImportList> import(new (std::nothrow) CustomSizeImportList());
  if (!import) return;
  if (!ParseCustomSizeImportText(TransferBytesToText(bytes), *import)) {
    ShowInvalidFile(dialog);
    return;
  }
  DialogImportTarget target(dialog);
  MergeImportedSizes(*import, target, *dialog.context, &dialog);
  HTREEITEM first = dialog.m_tree.GetRootItem();
  dialog.ExpandRootItems(&first);
}

}  // namespace

void ExportAllCustomSizes(CCustomFullPaper& dialog) {
  const TransferFileOwner owner = OwnerOf(dialog);
  TransferFilter filter;
  BuildTransferFilter(owner, kCustomSizeFileKind, filter);
  const std::u16string chosen = ChooseTransferFile(owner, kCustomSizeFileKind, true, kExportTitleText, filter);
  if (chosen.empty()) return;
  std::vector<BYTE> bytes;
  try {
    bytes = TextToTransferBytes(BuildCustomSizeExportText(RecordsUnder(dialog, dialog.m_sharedRoot),
                                                          RecordsUnder(dialog, dialog.m_localRoot)));
  } catch (const std::bad_alloc&) {
    return;  // without memory for the file's text the export ends quietly, as a failed read does
  }
  ExportTransferFile(owner, WithTransferExtension(chosen, kCustomSizeFileKind), bytes, 0);
}

void ImportCustomSizes(CCustomFullPaper& dialog) {
  const TransferFileOwner owner = OwnerOf(dialog);
  TransferFilter filter;
  BuildTransferFilter(owner, kCustomSizeFileKind, filter);
  const std::u16string chosen = ChooseTransferFile(owner, kCustomSizeFileKind, false, kImportTitleText, filter);
  if (!chosen.empty()) ImportFile(dialog, chosen);
  dialog.UpdateExportButton();
}
