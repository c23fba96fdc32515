#pragma once
// The installer's view of a new printer's regional settings: units, the language of the driver's texts
// and the page-size series the paper lists offer, read and written in the printer's two default
// DEVMODEs, printer data ("Language", "Filter") and the user's settings. Also the locale helpers with
// which the printer-initialise event picks a new printer's first units and series.

#include <cstdint>

#include "base/wintypes.h"

// Results of the operations.
inline constexpr int kRegionalOk = 0;
inline constexpr int kRegionalBadArgument = 1;
inline constexpr int kRegionalUnreadable = 2;

// Page-size series in the order of every six-value array of the interface, and their states.
enum RegionalSeries { kSeriesIsoA, kSeriesIsoB, kSeriesAnsi, kSeriesArchitectural, kSeriesJis, kSeriesJapan };
inline constexpr int kRegionalSeriesCount = 6;
inline constexpr int kSeriesOff = 0;
inline constexpr int kSeriesOn = 1;
inline constexpr int kSeriesNotOffered = 2;

// The interface in its slot order; the installer binds to it through the vtable.
class IRegionalSettingsAPI {
 public:
  virtual int GetUnits(int* units) = 0;  // 0 millimetres, 1 inches
  virtual int SetUnits(int units) = 0;
  virtual int GetLanguage(int* regionalIndex) = 0;  // 0..19: the driver's languages without "la"
  virtual int SetLanguage(int regionalIndex) = 0;
  virtual int GetPageSizeFilter(int states[kRegionalSeriesCount]) = 0;
  virtual int SetPageSizeFilter(const int states[kRegionalSeriesCount]) = 0;
  virtual HMODULE GetModule() = 0;
  virtual void SetModule(HMODULE module) = 0;
  virtual void Release() = 0;  // deletes the object

 protected:
  ~IRegionalSettingsAPI() = default;
};

// A new object on the printer (kept open by the caller while it uses the object); null when it cannot
// be allocated.
DLLEXPORT IRegionalSettingsAPI* createRegionalSettingAPI(HANDLE printer);

// The installer's language numbering and the driver's: 0..17 are the same, regional 18 is the driver's
// 19 ("ru") and 19 the driver's 20 ("ko"). The driver's 18 ("la") and unknown indexes show as 0.
int DriverToRegionalLanguage(int driverIndex);
int RegionalToDriverLanguage(int regionalIndex);  // unknown indexes give 0

// The seven values of printer data "Filter" (byte 0 the general ISO flag of the older form, then ANSI,
// JIS, Architectural, Japan, ISO A, ISO B).
struct PaperFilter {
  std::int32_t iso;
  std::int32_t ansi;
  std::int32_t jis;
  std::int32_t architectural;
  std::int32_t japan;
  std::int32_t isoA;
  std::int32_t isoB;
};
static_assert(offsetof(PaperFilter, iso) == 0 && offsetof(PaperFilter, ansi) == 4);
static_assert(offsetof(PaperFilter, jis) == 8 && offsetof(PaperFilter, architectural) == 12);
static_assert(offsetof(PaperFilter, japan) == 16 && offsetof(PaperFilter, isoA) == 20);
static_assert(offsetof(PaperFilter, isoB) == 24 && sizeof(PaperFilter) == 28);

// GetUserGeoID(GEOCLASS_NATION).
int GetUserNationGeoId();
// The "Filter" of a new printer in the nation.
void DefaultPageSizeFilterForGeoId(PaperFilter* filter, int geoId);
