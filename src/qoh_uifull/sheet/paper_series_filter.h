#pragma once
// Which paper series a page-size list offers; 1 shows a series, 0 hides it. `iso` is the general ISO
// flag of older records: it travels with the others but the lists consult isoA and isoB.

#include <cstdint>

struct DriverDevMode;
struct PrinterDescription;

struct PaperSeriesFilter {
  std::int32_t iso = 0;
  std::int32_t ansi = 0;
  std::int32_t archi = 0;
  std::int32_t jis = 0;
  std::int32_t japan = 0;
  std::int32_t isoA = 0;
  std::int32_t isoB = 0;

  // From the block {Iso, Ansi, Archi, Jis} and the three further flags; a null block hides its series.
  static PaperSeriesFilter FromBlock(const std::int32_t* block4, std::int32_t japan, std::int32_t isoA,
                                     std::int32_t isoB);
  static PaperSeriesFilter Of(const DriverDevMode& devMode);
  static PaperSeriesFilter Of(const PrinterDescription& description);

  // Whether a standard size of the series flag passes; any flag but the six standard series never does.
  bool Passes(std::uint16_t series) const;
};
