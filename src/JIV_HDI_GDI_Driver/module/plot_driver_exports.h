#pragma once
// The plot driver's only export: the host makes the driver's device with it and deletes the device through
// its virtual destructor. Null when memory is exhausted.

#include "cad/gdi_plotter_device.h"

DLLEXPORT GDI_Plotter_Device* HD_Create_Plotter_Device();
