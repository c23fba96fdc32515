#include "settings/definition_keys.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "settings/definition_file.h"
#include "settings/printer_description.h"
#include "settings/registry_operations.h"
#include "settings/xml_managment.h"

namespace {

// The printer's current stored description, when there is one.
std::unique_ptr<PrinterDescription> StoredDescription(HANDLE printer) {
  auto stored = std::make_unique<PrinterDescription>();
  if (!CRegistryOperations(printer).ReadStoredDescription(stored.get())) return nullptr;
  return stored;
}

// A key of the definition file: whether the file could be read, and its value when the file holds it.
struct DefinitionLookup {
  bool readable = false;
  std::optional<std::int32_t> value;
};

DefinitionLookup DefinitionValue(HANDLE printer, std::u16string_view key) {
  std::u16string text;
  if (ReadDefinitionFile(printer, text) == 0) return {};
  std::int32_t value = 0;
  if (!CXMLManagment(text).GetInt(key, value)) return {true, std::nullopt};
  return {true, value};
}

// A key whose absence everywhere reads as 0.
std::int32_t ReadKeyOrZero(HANDLE printer, std::int32_t PrinterDescription::*field, std::u16string_view key) {
  if (const auto stored = StoredDescription(printer)) return (*stored).*field;
  return DefinitionValue(printer, key).value.value_or(0);
}

}  // namespace

std::int32_t ReadModelCode(HANDLE printer) {
  if (printer == nullptr) return 0;
  if (const auto stored = StoredDescription(printer)) return stored->DrVer;
  return DefinitionValue(printer, u"DrVer").value.value_or(kFallbackModelCode);
}

std::int32_t ReadFinisherAlwaysPresentKey(HANDLE printer) {
  return ReadKeyOrZero(printer, &PrinterDescription::FinisherAlwaysPresent, u"FinisherAlwaysPresent");
}

std::int32_t ReadJobInfInDmKey(HANDLE printer) {
  return ReadKeyOrZero(printer, &PrinterDescription::JobInfInDM, u"JobInfInDM");
}

std::int32_t ReadValidDevKey(HANDLE printer) {
  return ReadKeyOrZero(printer, &PrinterDescription::ValidDev, u"ValidDev");
}

BOOL ReadDefMaskKey(HANDLE printer, std::int32_t& mask) {
  if (const auto stored = StoredDescription(printer)) {
    mask = stored->DefMask;
    return TRUE;
  }
  const DefinitionLookup lookup = DefinitionValue(printer, u"DefMask");
  if (!lookup.readable) return FALSE;
  if (lookup.value) mask = *lookup.value;
  return TRUE;
}

std::int32_t ReadDefConfigLow(HANDLE printer) {
  const auto value = DefinitionValue(printer, u"DefConfig").value;
  return value ? static_cast<std::int32_t>(static_cast<std::uint32_t>(*value) & 0xFFFFu) : 0;
}

std::int32_t ReadDefConfigHigh(HANDLE printer) {
  const auto value = DefinitionValue(printer, u"DefConfig").value;
  return value ? static_cast<std::int32_t>(static_cast<std::uint32_t>(*value) >> 16) : 1;
}
