// The printer-initialisation event: the settings store of a new printer, its language (from the
// installer's location tag, else the user's interface language), units and paper series, and, for a
// printer the installer tagged, its host and one query of the printer.

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "base/locale.h"
#include "base/memory.h"
#include "entry/connection_caller_token.h"
#include "entry/printer_connection.h"
#include "entry/printer_event.h"
#include "entry/printer_event_handle.h"
#include "entry/printer_event_language.h"
#include "entry/printer_event_location.h"
#include "entry/printer_helpers.h"
#include "entry/regional_settings.h"
#include "settings/debug_trace.h"
#include "settings/language_bits.h"
#include "settings/metric_locale.h"
#include "settings/printer_description.h"
#include "settings/registry_operations.h"

namespace {

constexpr int kQueryTimeoutMs = 10000;
constexpr std::size_t kHostChars = 300;

// Sets the default language and units of the stored description, when there is one.
void StoreDescriptionLanguage(CRegistryOperations& store, std::int32_t index, std::int32_t metric) {
  auto description = std::make_unique<PrinterDescription>();
  if (!store.ReadStoredDescription(description.get())) return;
  description->DefLang = index;
  description->DefUnits = metric;
  store.WritePrinterValue(u"4650F", description.get(), REG_BINARY, sizeof(PrinterDescription));
}

// The language, units and paper series a new printer starts with.
void StoreRegionalValues(CRegistryOperations& store, const PrinterLanguage& language) {
  std::int32_t user[3];
  store.ReadUserSettings(user);  // its defaults stay when the user has none
  const std::int32_t metric = IsMetricLocale() ? 1 : 0;
  PaperFilter filter;
  DefaultPageSizeFilterForGeoId(&filter, GetUserNationGeoId());
  store.WritePrinterValue(u"Filter", &filter, REG_BINARY, sizeof filter);

  const std::int32_t userSettings[3] = {language.index, metric, user[2]};
  store.WriteUserSettings(userSettings);
  const LanguageSetting stored{language.bit, metric, user[2]};
  store.WritePrinterValue(u"Language", &stored, REG_BINARY, sizeof stored);
  StoreDescriptionLanguage(store, language.index, metric);
}

// The printer's first configuration and one query of the printer, for the host the installer named
// (none: the query finds the host itself).
void ConnectTaggedPrinter(CRegistryOperations& store, const std::u16string& host, const PrinterLanguage& language) {
  store.CreateInitialConfiguration(host.empty() ? nullptr : host.c_str());
  std::array<WCHAR, kHostChars> hostBuffer{};
  host.copy(hostBuffer.data(), kHostChars - 1);
  DoPrinterConnection(kQueryTimeoutMs, 0, hostBuffer.data(), kConnectionCallerToken, language.index, store.printer,
                      nullptr);
}

struct InfoBlock {
  void operator()(PRINTER_INFO_2W* info) const { LocalFree(info); }
};

}  // namespace

BOOL InitializePrinterSettings(LPCWSTR printerName) {
  DebugTrace("----->DrvPrinterEvent MFC call");
  DebugTrace("----->DrvPrinterEvent call ---- PRINTER_EVENT_INITIALIZE");
  const EventPrinter printer(printerName, PRINTER_ALL_ACCESS);
  if (!printer) return TRUE;
  CRegistryOperations store(printer.get());
  store.InitializePrinterStore(0, nullptr);

  PRINTER_INFO_2W* block = nullptr;
  if (!GetPrinterInfo2(printer.get(), &block) || !block) return FALSE;
  const std::unique_ptr<PRINTER_INFO_2W, InfoBlock> info(block);
  if (!info->pLocation) return TRUE;
  const std::u16string_view location = info->pLocation;

  const std::optional<std::u16string> languageTag = FindLocationTagValue(location, kLanguageTagKey);
  const PrinterLanguage language =
      languageTag ? LanguageForTagValue(*languageTag) : LanguageForUiLanguage(GetUserDefaultUILanguage());
  StoreRegionalValues(store, language);
  store.EnsureDefaultConfig(0);

  const std::optional<std::u16string> hostTag = FindLocationTagValue(location, kHostTagKey);
  if (languageTag || hostTag) ConnectTaggedPrinter(store, hostTag.value_or(u""), language);
  return TRUE;
}
