#include "settings/printer_description.h"

#include <cstring>

bool HasCurrentVersionText(const PrinterDescription& description) {
  return std::memcmp(description.VersionText, kDescriptionVersionText, sizeof kDescriptionVersionText) == 0;
}

void WriteVersionText(PrinterDescription& description) {
  std::memcpy(description.VersionText, kDescriptionVersionText, sizeof kDescriptionVersionText);
}
