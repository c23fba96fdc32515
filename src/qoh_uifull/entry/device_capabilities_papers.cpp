// The paper indices of the device capabilities, over the printer's paper list for the caller's series filter.

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/memory.h"
#include "entry/device_capabilities.h"
#include "entry/device_capabilities_answers.h"
#include "entry/printer_helpers.h"
#include "gdi/wingdi.h"
#include "sheet/page_size.h"
#include "sheet/page_size_entry.h"

namespace {

constexpr std::size_t kPaperNameChars = 64;
// Papers are coded by their list position: paper i answers as 258 + i.
constexpr WORD kFirstPaperCode = 258;  // DMPAPER_USER + 2: the first paper of the list
constexpr std::int64_t kThousandthsPerTenth = 100;

// Thousandths of a millimetre to tenths, rounded.
LONG ToTenths(std::int32_t thousandths) {
  // Rounds half up for non-negative values. Example: 12345 becomes (12345 + 50) / 100 = 123
  // tenths, and 12350 becomes 124.
  return static_cast<LONG>((thousandths + kThousandthsPerTenth / 2) / kThousandthsPerTenth);
}

// The unit family of a paper for the plot driver: its standard series, else 100 + the units (101
// millimetres, 100 inches) for custom sizes, printer-reported media and ISO B.
std::int32_t UnitFamily(std::int32_t series, std::int32_t units) {
  // Example: a custom size with units 1 (millimetres) answers 101, and with units 0 answers 100.
  switch (series) {
    case kSeriesIsoA:
    case kSeriesJis:
      return 1;
    case kSeriesAnsi:
    case kSeriesArchitectural:
      return 2;
    case kSeriesJapan:
      return 64;
    default:
      return 100 + units;
  }
}

// Unlike the other paper indices, this one does its own null-output check and returns the bare
// count.
DWORD AnswerUnitFamilies(const CPageSize& papers, HANDLE printer, std::int32_t* output, const DEVMODEW* devMode) {
  if (!output) return static_cast<DWORD>(papers.GetCount());
  // Without a DEVMODE of this driver the user's own units decide (millimetres when the user has none).
  const DriverDevMode* own = OwnDriverDevMode(devMode);
  // UnitsMM of the caller's own DEVMODE wins over the user's stored units.
  const std::int32_t units = own ? own->UnitsMM : ReadUserSettingsOrDefaults(printer).units;
  for (std::int32_t i = 0; i < papers.GetCount(); ++i) output[i] = UnitFamily(papers.GetSeriesFlag(i), units);
  return static_cast<DWORD>(papers.GetCount());
}

// The slots are 64 characters each, in list order. A name is cut to 63 characters and the rest of
// its slot is zeroed, so every slot ends in a NUL.
void WritePaperNames(const CPageSize& papers, WCHAR* output) {
  for (std::int32_t i = 0; i < papers.GetCount(); ++i) {
    const std::u16string name = papers.GetName(i);
    WCHAR* slot = output + static_cast<std::size_t>(i) * kPaperNameChars;
    const std::size_t length = std::min(name.size(), kPaperNameChars - 1);
    std::fill_n(std::copy_n(name.begin(), length, slot), kPaperNameChars - length, u'\0');
  }
}

// The default filter turns all four series on, Japan and printer media off, and ISO A and ISO B
// on.
void SetDefaultFilter(int filter[4], int* japan, int* media, int* isoA, int* isoB) {
  std::fill_n(filter, 4, 1);
  *japan = 0;
  *media = 0;
  *isoA = 1;
  *isoB = 1;
}

// Copies the eight series switches straight from the DEVMODE's stored fields.
void SetFilterOf(const DriverDevMode& d, int filter[4], int* japan, int* media, int* isoA, int* isoB) {
  filter[0] = d.Iso;
  filter[1] = d.Ansi;
  filter[2] = d.Archi;
  filter[3] = d.Jis;
  *japan = d.Japan;
  *media = d.Media;
  *isoA = d.IsoA;
  *isoB = d.IsoB;
}

}  // namespace

void GetPaperFilter(HANDLE printer, int filter[4], const DEVMODEW* devMode, int* japan, int* media, int* isoA,
                    int* isoB) {
  // The defaults are set first, so every early return leaves a complete filter.
  SetDefaultFilter(filter, japan, media, isoA, isoB);
  // A given DEVMODE that is not this driver's keeps the defaults. The printer's DEVMODE is
  // consulted only when the caller gave none.
  if (devMode) {
    if (const DriverDevMode* own = OwnDriverDevMode(devMode)) SetFilterOf(*own, filter, japan, media, isoA, isoB);
    return;
  }
  PRINTER_INFO_9W* info = nullptr;
  // When the printer's info cannot be read, the defaults stand. A successful read is released with
  // LocalFree.
  if (!GetPrinterInfo9(printer, &info) || !info) return;
  if (const DriverDevMode* own = OwnDriverDevMode(info->pDevMode)) {
    SetFilterOf(*own, filter, japan, media, isoA, isoB);
  }
  LocalFree(info);
}

// The list is rebuilt from the printer on every call, so the count and the names match the same
// filter.
int GetPaperNames(WCHAR* output, HANDLE printer, const int filter[4], int japan, int media, int isoA, int isoB) {
  const CPageSize papers(printer, filter, japan, media, isoA, isoB);
  if (output) WritePaperNames(papers, output);
  return papers.GetCount();
}

DWORD AnswerPaperCapability(HANDLE printer, WORD capability, void* output, const DEVMODEW* devMode) {
  int filter[4];
  int japan = 0, media = 0, isoA = 0, isoB = 0;
  GetPaperFilter(printer, filter, devMode, &japan, &media, &isoA, &isoB);
  // The list is built before the null-output check, so a size query gets the same count the data
  // call writes.
  const CPageSize papers(printer, filter, japan, media, isoA, isoB);
  const auto count = static_cast<DWORD>(papers.GetCount());
  if (capability == IDSYSPAPERUNIT) {
    return AnswerUnitFamilies(papers, printer, static_cast<std::int32_t*>(output), devMode);
  }
  if (!output) return count;
  switch (capability) {
    case DC_PAPERS: {
      auto* codes = static_cast<WORD*>(output);
      // The count is that of the list, so each code matches its name slot by position.
      for (DWORD i = 0; i < count; ++i) codes[i] = static_cast<WORD>(kFirstPaperCode + i);
      break;
    }
    case DC_PAPERSIZE: {
      // Widths and lengths are stored in thousandths of a millimetre and answered in tenths.
      auto* sizes = static_cast<POINT*>(output);
      for (std::int32_t i = 0; i < papers.GetCount(); ++i) {
        sizes[i].x = ToTenths(papers.GetWidth(i));
        sizes[i].y = ToTenths(papers.GetLength(i));
      }
      break;
    }
    // DC_MEDIAREADY answers with the same names and count as DC_PAPERNAMES.
    default:  // DC_PAPERNAMES, DC_MEDIAREADY
      WritePaperNames(papers, static_cast<WCHAR*>(output));
      break;
  }
  return count;
}
