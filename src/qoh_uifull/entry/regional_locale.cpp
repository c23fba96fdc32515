// The first page-size series of a new printer by the user's nation, and the two language numberings.

#include <algorithm>
#include <initializer_list>

#include "base/locale.h"
#include "entry/language_table.h"
#include "entry/regional_settings.h"

namespace {

constexpr int kRegionalLanguages = 20;
constexpr int kDriverLatin = 18;

bool OneOf(int geoId, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), geoId) != ids.end(); }

}  // namespace

int DriverToRegionalLanguage(int driverIndex) {
  if (!IsLanguageIndex(driverIndex) || driverIndex == kDriverLatin) return 0;
  return driverIndex > kDriverLatin ? driverIndex - 1 : driverIndex;
}

int RegionalToDriverLanguage(int regionalIndex) {
  if (regionalIndex < 0 || regionalIndex >= kRegionalLanguages) return 0;
  return regionalIndex >= kDriverLatin ? regionalIndex + 1 : regionalIndex;
}

int GetUserNationGeoId() { return GetUserGeoID(GEOCLASS_NATION); }

void DefaultPageSizeFilterForGeoId(PaperFilter* filter, int geoId) {
  if (!filter) return;
  *filter = PaperFilter{};
  if (OneOf(geoId, {12, 193})) {
    filter->iso = filter->isoA = filter->isoB = filter->architectural = 1;
  } else if (OneOf(geoId, {21, 84, 94, 191, 223})) {
    filter->iso = filter->isoA = filter->architectural = 1;
  } else if (OneOf(geoId, {45, 61})) {
    filter->iso = filter->isoA = filter->isoB = 1;
  } else if (OneOf(geoId, {75, 77, 122, 134, 167, 176, 177, 215, 217, 242})) {
    filter->iso = filter->isoA = 1;
  } else if (geoId == 244) {
    filter->ansi = filter->architectural = 1;
  } else {
    filter->iso = filter->ansi = filter->architectural = filter->jis = filter->japan = 1;
  }
}
