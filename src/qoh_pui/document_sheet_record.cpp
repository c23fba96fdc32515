#include "document_sheet_record.h"

#include "base/memory.h"
#include "preferences_calls.h"

namespace {

// An option item of the common UI with its standard texts and icons.
struct OptionTemplate {
  UINT nameId;
  BYTE devmodeId;
  BYTE type;
  UINT paramTextIds[2];
  UINT paramIconIds[2];
};
constexpr OptionTemplate kOrientationTemplate{IDS_CPSUI_ORIENTATION, DMPUB_ORIENTATION, TVOT_2STATES,
                                              {IDS_CPSUI_PORTRAIT, IDS_CPSUI_LANDSCAPE},
                                              {IDI_CPSUI_PORTRAIT, IDI_CPSUI_LANDSCAPE}};
constexpr WORD kParamCount = 2;

// The type and its parameters in one block, freed with the item.
struct OptionTypeBlock {
  OPTTYPE type;
  OPTPARAM params[kParamCount];
};

// Standard texts of the common UI are passed by number in the text pointer.
LPWSTR StandardText(UINT id) { return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(id)); }

bool MakeOptionItem(OPTITEM* item, const OptionTemplate& from) {
  auto* block = static_cast<OptionTypeBlock*>(LocalAlloc(LPTR, sizeof(OptionTypeBlock)));
  if (!block) return false;
  for (WORD i = 0; i < kParamCount; ++i) {
    block->params[i].cbSize = sizeof(OPTPARAM);
    block->params[i].pData = StandardText(from.paramTextIds[i]);
    block->params[i].IconID = from.paramIconIds[i];
  }
  block->type.cbSize = sizeof(OPTTYPE);
  block->type.Type = from.type;
  block->type.Count = kParamCount;
  block->type.pOptParam = block->params;
  item->cbSize = sizeof(OPTITEM);
  item->Level = 0;
  item->Flags = OPTIF_CALLBACK;
  item->pName = StandardText(from.nameId);
  item->DMPubID = from.devmodeId;
  item->pOptType = &block->type;
  return true;
}

}  // namespace

bool WantsWriteBack(DWORD mode, const DEVMODEW* output) {
  return (mode & (DM_UPDATE | DM_COPY)) && !(mode & DM_NOPERMISSION) && output;
}

DocumentSheetRecord* CreateDocumentRecord(HANDLE printer, DEVMODEW* input) {
  auto* record =
      static_cast<DocumentSheetRecord*>(LocalAlloc(LPTR, sizeof(DocumentSheetRecord) + sizeof(COMPROPSHEETUI)));
  if (!record) return nullptr;
  record->commonUi = reinterpret_cast<COMPROPSHEETUI*>(record + 1);
  record->printer = printer;
  record->input = input;
  ValidateDevModeViaUi(printer, input, record->working());
  return record;
}

void FreeDocumentRecord(DocumentSheetRecord* record) {
  if (record->helpFile) LocalFree(record->helpFile);
  if (record->optionItems) {
    for (WORD i = 0; i < record->itemCount; ++i) {
      // The type is the start of the block that holds it and its parameters.
      if (record->optionItems[i].pOptType) LocalFree(record->optionItems[i].pOptType);
    }
    LocalFree(record->optionItems);
  }
  LocalFree(record);
}

int BuildOptionItems(DocumentSheetRecord* record) {
  if (record->optionItems) return 1;
  auto* items = static_cast<OPTITEM*>(LocalAlloc(LPTR, sizeof(OPTITEM)));
  if (!items) return 0;
  record->optionItems = items;
  record->itemCount = 1;
  return MakeOptionItem(items, kOrientationTemplate) ? 1 : 0;
}
