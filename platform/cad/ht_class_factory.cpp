/*
 * Each factory method returns a new object made with new. The plotter validator fetches the
 * definition's configuration and factory, and creates the resolution/colour/memory settings
 * through the factory when they are missing. It then has a factory-made settings validator reset
 * any quality level out of range to the kit's default.
 */
#include "cad/ht_class_factory.h"

#include "cad/gdi_caps_loader.h"

namespace {

// The kit's own defaults: the middle quality for raster images, the coarsest for embedded objects.
constexpr std::uint8_t kDefaultRasterQuality = 4;
constexpr std::uint8_t kDefaultOleQuality = 6;

bool InRange(std::uint8_t level, bool unset_allowed) {
  // A level from 0 to kMaxQualityLevel is in range, but 0 counts only when an unset level is
  // allowed.
  return level <= kMaxQualityLevel && (unset_allowed || level != 0);
}

}  // namespace

HT_GDI_ResColorMem_Validator::HT_GDI_ResColorMem_Validator(HT_Ptr<HT_GDI_Plotter_Definition> definition)
    : definition_(std::move(definition)) {}

HT_GDI_ResColorMem_Validator::~HT_GDI_ResColorMem_Validator() = default;

void HT_GDI_ResColorMem_Validator::validate(HT_ResColorMem_Configuration& settings) {
  // The update mark decides whether a level of 0 may stay: with the mark clear, 0 is replaced by
  // the default.
  if (!InRange(settings.raster_quality, update_mark_)) set_ISM_max_mem_to_default(settings);
  if (!InRange(settings.ole_quality, update_mark_)) set_OLE_max_mem_to_default(settings);
}

void HT_GDI_ResColorMem_Validator::set_ISM_max_mem_to_default(HT_ResColorMem_Configuration& settings) {
  // The quality and both words of its memory pair are reset together.
  settings.raster_quality = kDefaultRasterQuality;
  settings.raster_memory_pair[0] = 1;
  settings.raster_memory_pair[1] = 5;
}

void HT_GDI_ResColorMem_Validator::set_OLE_max_mem_to_default(HT_ResColorMem_Configuration& settings) {
  settings.ole_quality = kDefaultOleQuality;
  settings.ole_memory_pair[0] = 1;
  settings.ole_memory_pair[1] = 6;
}

HT_GDI_Plotter_Validator::HT_GDI_Plotter_Validator(HT_Ptr<HT_GDI_Plotter_Definition> definition)
    : definition_(std::move(definition)) {}

HT_GDI_Plotter_Validator::~HT_GDI_Plotter_Validator() = default;

bool HT_GDI_Plotter_Validator::validate() {
  // Each missing piece ends validation with false, before any setting is touched.
  if (!definition_) return false;
  HT_Ptr<HT_GDI_Plotter_Configuration> configuration = definition_->plotter_configuration();
  HT_Ptr<HT_GDI_Plotter_Class_Factory> factory = definition_->class_factory();
  if (!configuration || !factory) return false;
  // Settings are made only when absent, so existing ones are checked rather than replaced.
  if (!configuration->res_color_mem) configuration->res_color_mem = factory->HD_Create_ResColorMem_Configuration();
  if (!configuration->res_color_mem) return false;
  // The settings validator comes from the factory on every call, so a plug-in's factory decides
  // which validator runs. A new validator starts with its update mark clear.
  HT_Ptr<HT_GDI_ResColorMem_Validator> validator = factory->HD_Create_ResColorMem_Validator(definition_.get());
  if (!validator) return false;
  validator->validate(*configuration->res_color_mem);
  return true;
}

// The factory stores only the raw pointer to its definition.
HT_GDI_Plotter_Class_Factory::HT_GDI_Plotter_Class_Factory(HT_GDI_Plotter_Definition* definition)
    : definition_(definition) {}

HT_GDI_Plotter_Class_Factory::~HT_GDI_Plotter_Class_Factory() = default;

GDI_Caps_Loader* HT_GDI_Plotter_Class_Factory::HD_Create_Caps_Loader(HT_Ptr<HT_Error_Handler> errors) {
  return new GDI_Caps_Loader(std::move(errors));
}

HT_ResColorMem_Configuration* HT_GDI_Plotter_Class_Factory::HD_Create_ResColorMem_Configuration() {
  return new HT_ResColorMem_Configuration;
}

HT_GDI_ResColorMem_Validator* HT_GDI_Plotter_Class_Factory::HD_Create_ResColorMem_Validator(
    HT_GDI_Plotter_Definition* definition) {
  return new HT_GDI_ResColorMem_Validator(definition);
}

HT_GDI_Plotter_Validator* HT_GDI_Plotter_Class_Factory::HD_Create_Plotter_Validator(
    HT_GDI_Plotter_Definition* definition) {
  return new HT_GDI_Plotter_Validator(definition);
}
