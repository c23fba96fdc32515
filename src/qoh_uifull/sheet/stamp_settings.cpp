/*
 * Fills the stamp record with fixed defaults first, so a printer whose description cannot be read
 * still gets a complete record. It then overwrites position, selection and font from the
 * description read through the registry store.
 */
#include "sheet/stamp_settings.h"

#include <cstring>
#include <memory>

#include "settings/description_lists.h"
#include "settings/printer_description.h"
#include "settings/registry_operations.h"

void InitStampSettings(HANDLE printer, StampSettings* settings) {
  if (!settings) return;
  std::memset(settings->StText, 0, sizeof settings->StText);
  settings->StPosDef = 0;
  settings->StDefDef = 0;
  settings->StFontNList = 0;
  settings->StFontDef = kDefaultStampFontSize;

  auto description = std::make_unique<PrinterDescription>();
  std::memset(description.get(), 0, sizeof *description);
  CRegistryOperations store(printer);
  if (ReadFullDescription(&store, description.get(), 0)) {
    settings->StPosDef = description->StPosDef;
    settings->StDefDef = description->StDefDef;
    // The description names its default font by list position; the record keeps the printer's font value.
    settings->StFontNList = description->StFontND + description->StFontIndex;
    settings->StFontDef = description->StFontDef;
  }
  // The description's lists are freed whether or not the read succeeded.
  FreeDescriptionLists(*description);
}
