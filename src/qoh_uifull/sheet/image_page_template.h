#pragma once
// The template of the sheet's Image page, which depends on what the printer model offers.

#include "base/wintypes.h"
#include "settings/printer_description.h"

struct ImagePageTemplate {
  UINT templateId;
  bool withoutQualityControl;  // the template has no print-quality control
};

ImagePageTemplate ChooseImagePageTemplate(const PrinterDescription& description);
