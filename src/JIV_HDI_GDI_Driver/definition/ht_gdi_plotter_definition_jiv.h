#pragma once
// The plot driver's plotter definition, class factory and validator: its own capabilities loader, and
// default image quality levels from the printer driver.

#include "cad/ht_class_factory.h"

class HT_GDI_Plotter_Definition_Jiv : public HT_GDI_Plotter_Definition {
 public:
  using HT_GDI_Plotter_Definition::HT_GDI_Plotter_Definition;
  ~HT_GDI_Plotter_Definition_Jiv() override;

  // The kit's configuring; then, where the host's quality levels apply, the driver's default levels (with
  // `set_defaults`) and one validation of the settings. Answers the kit's answer.
  bool DevmodeConfigure(const DEVMODEW* devmode, bool set_defaults) override;
  HT_GDI_Plotter_Class_Factory* createClassFactory() override;
  // This library's own file.
  bool getDriverPathName(std::u16string& path) override;
  std::u16string getDriverDescription() override;
};

class HT_GDI_Plotter_Class_Factory_Jiv : public HT_GDI_Plotter_Class_Factory {
 public:
  using HT_GDI_Plotter_Class_Factory::HT_GDI_Plotter_Class_Factory;
  ~HT_GDI_Plotter_Class_Factory_Jiv() override;

  GDI_Caps_Loader* HD_Create_Caps_Loader(HT_Ptr<HT_Error_Handler> errors) override;
  HT_GDI_ResColorMem_Validator* HD_Create_ResColorMem_Validator(HT_GDI_Plotter_Definition* definition) override;
};

// Quality defaults from the printer driver: its default levels where the host's levels apply, 0 where the
// driver defines the quality, 6 when the printer cannot be asked.
class HT_GDI_ResColorMem_Validator_Jiv : public HT_GDI_ResColorMem_Validator {
 public:
  using HT_GDI_ResColorMem_Validator::HT_GDI_ResColorMem_Validator;
  ~HT_GDI_ResColorMem_Validator_Jiv() override;

  void set_ISM_max_mem_to_default(HT_ResColorMem_Configuration& settings) override;
  void set_OLE_max_mem_to_default(HT_ResColorMem_Configuration& settings) override;
};
