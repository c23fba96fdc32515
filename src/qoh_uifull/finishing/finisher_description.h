#pragma once
// The text that describes a printer's stored configuration: advanced accounting, the feeds and the
// external finishers, one item a line, in the printer's language.

#include <cstdint>
#include <string>

#include "base/wintypes.h"
#include "settings/printer_configuration.h"

inline constexpr int kDescriptionChars = 500;  // the callers' buffer, terminator included

// What the text needs of the printer's definition besides the configuration.
struct DescriptionModel {
  std::int32_t modelCode = 14;
  std::int32_t jobInfoInDevMode = 0;
  std::int32_t finisherAlwaysPresent = 0;
};

DescriptionModel ReadDescriptionModel(HANDLE printer);

// The text for the configuration; the feed part only with `feeds` above 0, the finisher part only with
// `finishers` non-zero.
std::u16string ComposeFinisherDescription(const PrinterConfiguration& configuration, const DescriptionModel& model,
                                          int feeds, int finishers, int languageIndex, HANDLE printer);

// The printer's stored configuration (its initial values where nothing could be read).
PrinterConfiguration ReadStoredConfiguration(HANDLE printer);

// The description of the printer's stored configuration into a 500-character buffer, a longer text cut
// to 499 characters and its terminator; nothing for a null printer or buffer.
DLLEXPORT void GetFinisherDescr(HANDLE printer, int feeds, int finishers, WCHAR* description, unsigned languageIndex);
