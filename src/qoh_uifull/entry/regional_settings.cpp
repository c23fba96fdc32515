// CRegionalSettingsAPI: every operation reads and writes the printer's data afresh; only the last series
// states and the caller's module handle stay in the object.

#include "entry/regional_settings.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/memory.h"
#include "entry/devmode_exports.h"
#include "entry/language_table.h"
#include "entry/printer_helpers.h"
#include "settings/driver_devmode.h"
#include "settings/language_bits.h"
#include "settings/registry_operations.h"
#include "settings/ui_def_record.h"
#include "ui/afxwin.h"

namespace {

constexpr int kMillimetres = 0;
constexpr int kInches = 1;
constexpr DWORD kLanguageBytes = 12;

static_assert(sizeof(LanguageSetting) == kLanguageBytes);

// Where one series lives in the DEVMODE, in "Filter" and in the definition record.
struct SeriesPlace {
  std::int32_t DriverDevMode::*devMode;
  std::int32_t PaperFilter::*filter;
  std::int32_t UiDefRecord::*offer;
};
constexpr SeriesPlace kSeriesPlaces[kRegionalSeriesCount] = {
    {&DriverDevMode::IsoA, &PaperFilter::isoA, &UiDefRecord::IsoA},
    {&DriverDevMode::IsoB, &PaperFilter::isoB, &UiDefRecord::IsoB},
    {&DriverDevMode::Ansi, &PaperFilter::ansi, &UiDefRecord::Ansi},
    {&DriverDevMode::Archi, &PaperFilter::architectural, &UiDefRecord::Archi},
    {&DriverDevMode::Jis, &PaperFilter::jis, &UiDefRecord::Jis},
    {&DriverDevMode::Japan, &PaperFilter::japan, &UiDefRecord::Japan},
};

// A printer's default DEVMODE from a LocalAlloc'd info block; null when the block holds none of this
// driver's. The block is freed with the object.
template <typename Info>
class DefaultDevMode {
 public:
  DefaultDevMode(HANDLE printer, int (*read)(HANDLE, Info**)) { read_ = read(printer, &info_) != 0; }
  ~DefaultDevMode() { LocalFree(info_); }
  DefaultDevMode(const DefaultDevMode&) = delete;
  DefaultDevMode& operator=(const DefaultDevMode&) = delete;

  bool Read() const { return read_; }
  DriverDevMode* Get() const {
    if (!info_ || !IsDriverDefaultDevMode(info_->pDevMode)) return nullptr;
    return reinterpret_cast<DriverDevMode*>(info_->pDevMode);
  }

 private:
  Info* info_ = nullptr;
  bool read_ = false;
};
using GlobalDevMode = DefaultDevMode<PRINTER_INFO_8W>;
using UserDevMode = DefaultDevMode<PRINTER_INFO_9W>;

class CRegionalSettingsAPI final : public IRegionalSettingsAPI {
 public:
  explicit CRegionalSettingsAPI(HANDLE printer) : printer_(printer) {}
  virtual ~CRegionalSettingsAPI() = default;

  int GetUnits(int* units) override {
    if (!units) return kRegionalBadArgument;
    const GlobalDevMode global(printer_, GetPrinterInfo8);
    if (!global.Get()) return kRegionalUnreadable;
    *units = global.Get()->UnitsMM == 1 ? kMillimetres : kInches;
    return kRegionalOk;
  }

  int SetUnits(int units) override {
    if (units != kMillimetres && units != kInches) return kRegionalBadArgument;
    const std::int32_t metric = units == kMillimetres ? 1 : 0;
    return UpdateRegional([metric](DriverDevMode& devMode, LanguageSetting& language, std::int32_t user[3]) {
      devMode.UnitsMM = metric;
      language.metric = metric;
      user[1] = metric;
    });
  }

  int GetLanguage(int* regionalIndex) override {
    if (!regionalIndex) return kRegionalBadArgument;
    const GlobalDevMode global(printer_, GetPrinterInfo8);
    if (!global.Get()) return kRegionalUnreadable;
    *regionalIndex = DriverToRegionalLanguage(global.Get()->LanguageIndex);
    return kRegionalOk;
  }

  int SetLanguage(int regionalIndex) override {
    if (regionalIndex < 0 || regionalIndex > 19) return kRegionalBadArgument;
    const int driverIndex = RegionalToDriverLanguage(regionalIndex);
    return UpdateRegional([driverIndex](DriverDevMode& devMode, LanguageSetting& language, std::int32_t user[3]) {
      devMode.LanguageIndex = driverIndex;
      language.bit = LanguageTable[static_cast<std::size_t>(driverIndex)].bit;
      user[0] = driverIndex;
    });
  }

  int GetPageSizeFilter(int states[kRegionalSeriesCount]) override {
    if (!states) return kRegionalBadArgument;
    UiDefRecord record{};
    if (!GetUIDefFile(printer_, &record)) return kRegionalUnreadable;
    const GlobalDevMode global(printer_, GetPrinterInfo8);
    if (!global.Get()) return kRegionalUnreadable;
    for (int i = 0; i < kRegionalSeriesCount; ++i) {
      const SeriesPlace& place = kSeriesPlaces[i];
      const std::int32_t value = global.Get()->*place.devMode;
      states[i] = record.*place.offer == 0 || (value != kSeriesOff && value != kSeriesOn) ? kSeriesNotOffered : value;
    }
    return kRegionalOk;
  }

  int SetPageSizeFilter(const int states[kRegionalSeriesCount]) override {
    if (!states) return kRegionalBadArgument;
    if (std::any_of(states, states + kRegionalSeriesCount,
                    [](int state) { return state < kSeriesOff || state > kSeriesNotOffered; })) {
      return kRegionalBadArgument;
    }
    std::copy_n(states, kRegionalSeriesCount, states_);
    if (std::none_of(states_, states_ + kRegionalSeriesCount, [](int state) { return state == kSeriesOn; })) {
      return kRegionalBadArgument;
    }
    const GlobalDevMode global(printer_, GetPrinterInfo8);
    const UserDevMode user(printer_, GetPrinterInfo9);
    CRegistryOperations store(printer_);
    std::int32_t stored[7];
    DWORD size = sizeof stored;
    if (!global.Read() || !user.Read() || !store.ReadPaperFilter(stored, &size)) return kRegionalUnreadable;
    PaperFilter filter;
    std::memcpy(&filter, stored, sizeof filter);
    for (int i = 0; i < kRegionalSeriesCount; ++i) {
      // The stored values are shown flags: a series the printer does not offer stays hidden.
      const std::int32_t shown = states_[i] == kSeriesOn ? 1 : 0;
      const SeriesPlace& place = kSeriesPlaces[i];
      if (global.Get()) global.Get()->*place.devMode = shown;
      if (user.Get()) user.Get()->*place.devMode = shown;
      filter.*place.filter = shown;
    }
    store.WritePrinterValue(u"Filter", &filter, REG_BINARY, sizeof filter);
    if (global.Get()) SetGlobalDefaultDevMode(printer_, &global.Get()->dmPublic);
    if (user.Get()) SetUserDefaultDevMode(printer_, &user.Get()->dmPublic);
    return kRegionalOk;
  }

  HMODULE GetModule() override { return module_; }
  void SetModule(HMODULE module) override { module_ = module; }
  void Release() override { delete this; }

 private:
  // Reads the global default DEVMODE and "Language", lets `change` set its values in both and in the
  // user's settings, and writes all three back.
  template <typename Change>
  int UpdateRegional(Change change) {
    const GlobalDevMode global(printer_, GetPrinterInfo8);
    CRegistryOperations store(printer_);
    LanguageSetting language{};
    DWORD size = sizeof language;
    if (!global.Get() || !store.ReadPrinterValue(u"Language", &language, REG_BINARY, &size)) {
      return kRegionalUnreadable;
    }
    std::int32_t user[3];
    store.ReadUserSettings(user);  // the defaults stay when the user has none
    change(*global.Get(), language, user);
    store.WritePrinterValue(u"Language", &language, REG_BINARY, sizeof language);
    SetGlobalDefaultDevMode(printer_, &global.Get()->dmPublic);
    store.WriteUserSettings(user);
    return kRegionalOk;
  }

  HANDLE printer_;
  HMODULE module_ = nullptr;
  int states_[kRegionalSeriesCount] = {2, 2, 2, 2, 2, 2};
};

}  // namespace

DLLEXPORT IRegionalSettingsAPI* createRegionalSettingAPI(HANDLE printer) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return new (std::nothrow) CRegionalSettingsAPI(printer);
}
