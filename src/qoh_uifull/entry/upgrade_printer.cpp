#include "entry/upgrade_printer.h"

#include <array>
#include <cstring>
#include <memory>

#include "base/memory.h"
#include "entry/printer_event_handle.h"
#include "entry/printer_helpers.h"
#include "entry/regional_settings.h"
#include "settings/debug_trace.h"
#include "settings/driver_devmode.h"
#include "settings/registry_operations.h"
#include "ui/afxwin.h"

namespace {

constexpr DWORD kUpgradeLevel = 1;
constexpr DWORD kFilterBytes = sizeof(PaperFilter);
constexpr std::size_t kHostChars = 300;

struct InfoBlock {
  void operator()(PRINTER_INFO_8W* info) const { LocalFree(info); }
};

// The printer's global default DEVMODE when it is one of this driver's, with ISO A and ISO B following
// its ISO flag and written back; null when it cannot be read.
std::unique_ptr<PRINTER_INFO_8W, InfoBlock> UpgradeGlobalDefault(HANDLE printer) {
  PRINTER_INFO_8W* block = nullptr;
  GetPrinterInfo8(printer, &block);
  std::unique_ptr<PRINTER_INFO_8W, InfoBlock> info(block);
  if (!info || !IsDriverDefaultDevMode(info->pDevMode)) return nullptr;
  auto* devMode = reinterpret_cast<DriverDevMode*>(info->pDevMode);
  devMode->IsoA = devMode->Iso;
  devMode->IsoB = devMode->Iso;
  SetGlobalDefaultDevMode(printer, info->pDevMode);
  return info;
}

// "Filter" in its current 28 bytes: the stored one (the older 20-byte form gets ISO A and ISO B from its
// ISO flag), else one built from the global default DEVMODE; nothing without either.
void UpgradePaperFilter(CRegistryOperations& store, const PRINTER_INFO_8W* globalDefault) {
  PaperFilter filter;
  std::int32_t stored[7];
  static_assert(sizeof stored == sizeof filter);
  DWORD size = 0;
  if (store.ReadPaperFilter(stored, &size)) {
    std::memcpy(&filter, stored, sizeof filter);
    if (size < kFilterBytes) filter.isoA = filter.isoB = filter.iso;
  } else if (globalDefault) {
    const auto& d = *reinterpret_cast<const DriverDevMode*>(globalDefault->pDevMode);
    filter = {d.Iso, d.Ansi, d.Jis, d.Archi, d.Japan, d.Iso, d.Iso};
  } else {
    return;
  }
  store.WritePrinterValue(u"Filter", &filter, REG_BINARY, kFilterBytes);
}

}  // namespace

DLLEXPORT BOOL DrvUpgradePrinter(DWORD level, DRIVER_UPGRADE_INFO_1W* info) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->DrvUpgradePrinter MFC call");
  if (level != kUpgradeLevel || !info) return TRUE;
  const EventPrinter printer(info->pPrinterName, PRINTER_ALL_ACCESS);
  if (!printer) return TRUE;
  CRegistryOperations store(printer.get());
  const auto globalDefault = UpgradeGlobalDefault(printer.get());
  UpgradePaperFilter(store, globalDefault.get());
  std::array<WCHAR, kHostChars> host{};
  const bool haveHost = store.ReadPrinterHostValue(host.data(), sizeof host) && host[0] != u'\0';
  store.InitializePrinterStore(1, haveHost ? host.data() : nullptr);
  return TRUE;
}
