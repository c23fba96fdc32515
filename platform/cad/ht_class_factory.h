#pragma once
// The class factory of a plotter definition and the validators it makes. The factory makes a new object for
// every request; a plug-in derives its own to make its own loader and validators.

#include "cad/ht_plotter_definition.h"

class GDI_Caps_Loader;

// Keeps the resolution/colour/memory settings within what the kit can plot. While the update mark is set
// (the settings are being changed on purpose) only values outside the range of quality levels are replaced;
// otherwise a level not yet set gets its default too.
class WINPLAT_VISIBLE HT_GDI_ResColorMem_Validator : public HT_Counted_Object {
 public:
  explicit HT_GDI_ResColorMem_Validator(HT_Ptr<HT_GDI_Plotter_Definition> definition);
  ~HT_GDI_ResColorMem_Validator() override;

  void validate(HT_ResColorMem_Configuration& settings);
  // The raster-image (ISM) and OLE quality defaults with their memory pairs.
  virtual void set_ISM_max_mem_to_default(HT_ResColorMem_Configuration& settings);
  virtual void set_OLE_max_mem_to_default(HT_ResColorMem_Configuration& settings);

  bool update_mark() const { return update_mark_; }
  void set_update_mark(bool marked) { update_mark_ = marked; }
  const HT_Ptr<HT_GDI_Plotter_Definition>& definition() const { return definition_; }

 private:
  HT_Ptr<HT_GDI_Plotter_Definition> definition_;
  bool update_mark_ = false;
};

// Checks a whole plot configuration: makes missing settings and runs the resolution/colour/memory validator.
class WINPLAT_VISIBLE HT_GDI_Plotter_Validator : public HT_Counted_Object {
 public:
  explicit HT_GDI_Plotter_Validator(HT_Ptr<HT_GDI_Plotter_Definition> definition);
  ~HT_GDI_Plotter_Validator() override;
  // False when the definition has no configuration or settings cannot be made.
  bool validate();

 private:
  HT_Ptr<HT_GDI_Plotter_Definition> definition_;
};

class WINPLAT_VISIBLE HT_GDI_Plotter_Class_Factory : public HT_Counted_Object {
 public:
  // `definition` owns the factory; the factory does not hold it.
  explicit HT_GDI_Plotter_Class_Factory(HT_GDI_Plotter_Definition* definition);
  ~HT_GDI_Plotter_Class_Factory() override;

  // Each answers a new object, null when out of memory.
  virtual GDI_Caps_Loader* HD_Create_Caps_Loader(HT_Ptr<HT_Error_Handler> errors);
  virtual HT_ResColorMem_Configuration* HD_Create_ResColorMem_Configuration();
  virtual HT_GDI_ResColorMem_Validator* HD_Create_ResColorMem_Validator(HT_GDI_Plotter_Definition* definition);
  virtual HT_GDI_Plotter_Validator* HD_Create_Plotter_Validator(HT_GDI_Plotter_Definition* definition);

  HT_GDI_Plotter_Definition* definition() const { return definition_; }

 private:
  HT_GDI_Plotter_Definition* definition_;
};
