/*
 * Copies the stored bytes raw and skips a copy onto itself.
 */
#include "sheet/stored_form_copy.h"

#include <cstring>

void CopyStoredForm(const DriverDevMode& from, DriverDevMode& to) {
  if (&from == &to) return;
  std::memcpy(static_cast<void*>(&to), &from, kStoredDevModeSize);
}
