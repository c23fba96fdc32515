#pragma once
// A plotter definition: what the host keeps of one plotter (its capabilities and the plot configuration) and
// the class factory that makes the objects reading and checking them. A plug-in derives its own definition
// to put its own factory, description and DEVMODE handling in place.

#include <string>

#include "cad/ht_error.h"
#include "cad/ht_plot_configuration.h"
#include "spooler/winspool.h"

class HT_GDI_Plotter_Class_Factory;

class WINPLAT_VISIBLE HT_GDI_Plotter_Definition : public HT_Counted_Object {
 public:
  explicit HT_GDI_Plotter_Definition(HT_Ptr<HT_Error_Handler> errors);
  ~HT_GDI_Plotter_Definition() override;

  // Gives the definition the meta capabilities it names the printer by; false when out of memory.
  bool initialize();
  void set_plotter_capabilities(HT_Ptr<HT_GDI_Plotter_Capabilities> capabilities);
  void set_plotter_configuration(HT_Ptr<HT_GDI_Plotter_Configuration> configuration);
  const HT_Ptr<HT_GDI_Plotter_Capabilities>& plotter_capabilities() const { return capabilities_; }
  const HT_Ptr<HT_GDI_Plotter_Configuration>& plotter_configuration() const { return configuration_; }
  // The printer and its driver (empty texts before initialize).
  HT_Ptr<HT_Meta_Capabilities> meta_capabilities() const { return meta_; }
  void set_meta_capabilities(HT_Ptr<HT_Meta_Capabilities> meta);
  const HT_Ptr<HT_Error_Handler>& error_handler() const { return errors_; }

  // The factory, made by createClassFactory on first use; null when that fails.
  HT_Ptr<HT_GDI_Plotter_Class_Factory> class_factory();
  void set_class_factory(HT_Ptr<HT_GDI_Plotter_Class_Factory> factory);

  // Takes a DEVMODE into the plot configuration (a copy of `devmode`, or the printer's own when null) and,
  // with `set_defaults`, gives the resolution/colour/memory settings their defaults; false when no plot
  // configuration can be made.
  virtual bool DevmodeConfigure(const DEVMODEW* devmode, bool set_defaults);
  virtual HT_GDI_Plotter_Class_Factory* createClassFactory();
  // The file the host records as the plotter's driver: the kit's GDI library.
  virtual bool getDriverPathName(std::u16string& path);
  virtual std::u16string getDriverDescription();

  // Checks the resolution/colour/memory settings once with the factory's validator, its update mark set
  // during the check; false without a configuration or validator.
  bool validate_res_color_mem();

 protected:
  // The path of `module`.
  static bool getDriverPathName(std::u16string& path, HMODULE module);

 private:
  HT_Ptr<HT_Error_Handler> errors_;
  HT_Ptr<HT_Meta_Capabilities> meta_;
  HT_Ptr<HT_GDI_Plotter_Capabilities> capabilities_;
  HT_Ptr<HT_GDI_Plotter_Configuration> configuration_;
  HT_Ptr<HT_GDI_Plotter_Class_Factory> factory_;
};
