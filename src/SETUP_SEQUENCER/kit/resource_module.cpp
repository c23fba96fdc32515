/*
 * Uses the sequencer library's resources when that library is loaded, else the program's own
 * module.
 */
#include "kit/resource_module.h"

HMODULE SetupResourceModule() {
  if (HMODULE sequencer = GetModuleHandleW(u"Velnor.dll")) return sequencer;
  return GetModuleHandleW(nullptr);
}
