#pragma once
// A DEVMODE handed in from outside (an application's, the printer's) copied into a whole driver record:
// never more than the record says it holds (dmSize + dmDriverExtra) nor than the caller's buffer has,
// the rest zero. The rules then read every private field without running past a short record.

#include <cstddef>
#include <memory>

#include "settings/driver_devmode.h"

// Null for a null source or short memory; `available` bounds the bytes read (the source's buffer).
std::unique_ptr<DriverDevMode> BoundedDevModeCopy(const DEVMODEW* source, std::size_t available);
