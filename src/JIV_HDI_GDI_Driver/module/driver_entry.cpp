// The one export the host binds. The driver keeps no per-thread state and looks its module up by address
// (module/module_handle.h), so it needs no entry point of its own.

#include "device/gdi_plotter_device_jiv.h"
#include "module/plot_driver_exports.h"

GDI_Plotter_Device* HD_Create_Plotter_Device() { return new GDI_Plotter_Device_Jiv; }
