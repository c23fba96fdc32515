/*
 * Holds one plotter's meta capabilities, capabilities, configuration and class factory as counted
 * holders, making the meta capabilities, configuration and factory on first need. DevmodeConfigure
 * copies a DEVMODE into the configuration. It then has the factory make the
 * resolution/colour/memory settings and, when defaults are asked for, a validator that sets them.
 * validate_res_color_mem runs a fresh validator's check on the same settings. Kit new answers null
 * instead of throwing, so each lazy step tests what it got.
 */
#include "cad/ht_plotter_definition.h"

#include <cstring>

#include "base/modules.h"
#include "cad/ht_class_factory.h"

HT_GDI_Plotter_Definition::HT_GDI_Plotter_Definition(HT_Ptr<HT_Error_Handler> errors) : errors_(std::move(errors)) {}

HT_GDI_Plotter_Definition::~HT_GDI_Plotter_Definition() = default;

bool HT_GDI_Plotter_Definition::initialize() {
  // Out of kit memory, new answers null, meta_ stays null and initialize reports false.
  if (!meta_) meta_ = new HT_Meta_Capabilities;
  return static_cast<bool>(meta_);
}

void HT_GDI_Plotter_Definition::set_plotter_capabilities(HT_Ptr<HT_GDI_Plotter_Capabilities> capabilities) {
  capabilities_ = std::move(capabilities);
}

void HT_GDI_Plotter_Definition::set_plotter_configuration(HT_Ptr<HT_GDI_Plotter_Configuration> configuration) {
  configuration_ = std::move(configuration);
}

void HT_GDI_Plotter_Definition::set_meta_capabilities(HT_Ptr<HT_Meta_Capabilities> meta) { meta_ = std::move(meta); }

HT_Ptr<HT_GDI_Plotter_Class_Factory> HT_GDI_Plotter_Definition::class_factory() {
  if (!factory_) factory_ = createClassFactory();
  return factory_;
}

void HT_GDI_Plotter_Definition::set_class_factory(HT_Ptr<HT_GDI_Plotter_Class_Factory> factory) {
  factory_ = std::move(factory);
}

bool HT_GDI_Plotter_Definition::DevmodeConfigure(const DEVMODEW* devmode, bool set_defaults) {
  if (!configuration_) configuration_ = new HT_GDI_Plotter_Configuration;
  if (!configuration_) return false;
  // Cleared first, so a null devmode leaves the bytes empty, which stands for the printer's own
  // DEVMODE.
  configuration_->devmode.clear();
  if (devmode) {
    // The copy covers the public part (dmSize bytes) and the driver's private part after it;
    // dmSize 220 and dmDriverExtra 16 copy 236 bytes.
    const std::size_t size = std::size_t{devmode->dmSize} + devmode->dmDriverExtra;
    configuration_->devmode.resize(size);
    std::memcpy(configuration_->devmode.data(), devmode, size);
  }
  HT_Ptr<HT_GDI_Plotter_Class_Factory> factory = class_factory();
  if (!factory) return false;
  // Existing settings are kept, so reconfiguring without defaults changes only the DEVMODE bytes.
  if (!configuration_->res_color_mem) configuration_->res_color_mem = factory->HD_Create_ResColorMem_Configuration();
  if (!configuration_->res_color_mem) return false;
  if (set_defaults) {
    HT_Ptr<HT_GDI_ResColorMem_Validator> validator = factory->HD_Create_ResColorMem_Validator(this);
    if (!validator) return false;
    validator->set_ISM_max_mem_to_default(*configuration_->res_color_mem);
    validator->set_OLE_max_mem_to_default(*configuration_->res_color_mem);
  }
  return true;
}

HT_GDI_Plotter_Class_Factory* HT_GDI_Plotter_Definition::createClassFactory() {
  return new HT_GDI_Plotter_Class_Factory(this);
}

bool HT_GDI_Plotter_Definition::getDriverPathName(std::u16string& path) {
  return getDriverPathName(path, GetGDIResourceHandle());
}

bool HT_GDI_Plotter_Definition::getDriverPathName(std::u16string& path, HMODULE module) {
  WCHAR buffer[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(module, buffer, MAX_PATH);
  // A length of MAX_PATH means the name was cut short, so it fails just like a length of 0.
  if (length == 0 || length >= MAX_PATH) return false;
  path.assign(buffer, length);
  return true;
}

std::u16string HT_GDI_Plotter_Definition::getDriverDescription() { return u"GDI plotter driver"; }

bool HT_GDI_Plotter_Definition::validate_res_color_mem() {
  HT_Ptr<HT_GDI_Plotter_Class_Factory> factory = class_factory();
  if (!factory || !configuration_ || !configuration_->res_color_mem) return false;
  HT_Ptr<HT_GDI_ResColorMem_Validator> validator = factory->HD_Create_ResColorMem_Validator(this);
  if (!validator) return false;
  // With the mark set, the validator replaces out-of-range levels but leaves unset ones at 0, as
  // the validation test's cases show. Clearing it afterwards restores the validator's usual
  // behaviour.
  validator->set_update_mark(true);
  validator->validate(*configuration_->res_color_mem);
  validator->set_update_mark(false);
  return true;
}
