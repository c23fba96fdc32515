/*
 * Builds a PaperSeriesFilter from a flag block, a DriverDevMode or a PrinterDescription, and
 * decides for one series flag whether its sizes pass. Both Of overloads copy the same seven fields
 * in the struct's member order. Passes reads only the six standard-series flags and never looks at
 * iso.
 */
#include "sheet/paper_series_filter.h"

#include "settings/driver_devmode.h"
#include "settings/printer_description.h"
#include "sheet/page_size_entry.h"

PaperSeriesFilter PaperSeriesFilter::FromBlock(const std::int32_t* block4, std::int32_t japan, std::int32_t isoA,
                                               std::int32_t isoB) {
  PaperSeriesFilter filter;
  // Without a block, iso, ansi, archi and jis keep their default 0, so those series are hidden.
  if (block4) {
    filter.iso = block4[0];
    filter.ansi = block4[1];
    filter.archi = block4[2];
    filter.jis = block4[3];
  }
  filter.japan = japan;
  filter.isoA = isoA;
  filter.isoB = isoB;
  return filter;
}

PaperSeriesFilter PaperSeriesFilter::Of(const DriverDevMode& d) {
  return {d.Iso, d.Ansi, d.Archi, d.Jis, d.Japan, d.IsoA, d.IsoB};
}

PaperSeriesFilter PaperSeriesFilter::Of(const PrinterDescription& p) {
  return {p.Iso, p.Ansi, p.Archi, p.Jis, p.Japan, p.IsoA, p.IsoB};
}

bool PaperSeriesFilter::Passes(std::uint16_t series) const {
  switch (series) {
    case kSeriesIsoA: return isoA != 0;
    case kSeriesAnsi: return ansi != 0;
    case kSeriesJis: return jis != 0;
    case kSeriesArchitectural: return archi != 0;
    case kSeriesJapan: return japan != 0;
    case kSeriesIsoB: return isoB != 0;
    default: return false;
  }
}
