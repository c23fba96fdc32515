/*
 * Sorts a printer's model code into one of three groups and, from that group and a few description
 * fields, builds the Image page's per-control text ids and help topics and picks the resolutions
 * tied to the quality. ImagePageTextRows and ImagePageHelpRows both start from ImageModelGroupOf,
 * so moving a model to another group changes its labels and its help together. The two resolution
 * helpers choose between the same 600 and 300 values.
 */
#include "sheet/image_page_tables.h"

#include <initializer_list>

#include "sheet/image_page_ids.h"
#include "sheet/own_combo.h"

namespace {

constexpr std::int32_t kHighResolution = 600;
constexpr std::int32_t kLowResolution = 300;

// Linear search of a short literal list; an empty list answers false.
bool OneOf(std::int32_t value, std::initializer_list<std::int32_t> values) {
  for (const std::int32_t v : values) {
    if (v == value) return true;
  }
  return false;
}

// Models of group B whose quality label reads "Print mode".
bool PrintModeModel(std::int32_t model) { return OneOf(model, {26, 29}); }
// Models of group B with the catalogue's help topics.
bool CatalogueHelpModel(std::int32_t model) { return OneOf(model, {18, 26, 28, 29, 30}); }

// Group A always gets 6203 and group B gets 6557 only for models 26 and 29; group C falls past the
// switch, where a poster-capable printer wins over the model list, e.g. model 25 without poster
// gives 6209.
std::int32_t QualityLabel(const PrinterDescription& d, ImageModelGroup group) {
  switch (group) {
    case ImageModelGroup::kFirstModel: return 6203;
    case ImageModelGroup::kQuality: return PrintModeModel(d.DrVer) ? 6557 : 6203;
    case ImageModelGroup::kOther: break;
  }
  if (d.PosterAv != 0) return 3247;
  return OneOf(d.DrVer, {22, 25, 27}) ? 6209 : 6205;
}

}  // namespace

// Model 1 is group A, the nine listed codes are group B, and every other code, unknown ones
// included, is group C.
ImageModelGroup ImageModelGroupOf(std::int32_t modelCode) {
  if (modelCode == 1) return ImageModelGroup::kFirstModel;
  if (OneOf(modelCode, {8, 15, 18, 21, 23, 26, 28, 29, 30})) return ImageModelGroup::kQuality;
  return ImageModelGroup::kOther;
}

// Only group A has a separate resolution label, which moves the content label to 6205; e.g. model
// 25 without poster yields colour, content 6204, quality 6209, the five shared rows, then stamping
// and toner saving.
std::vector<DialogTextRow> ImagePageTextRows(const PrinterDescription& d) {
  const ImageModelGroup group = ImageModelGroupOf(d.DrVer);
  const bool firstModel = group == ImageModelGroup::kFirstModel;
  std::vector<DialogTextRow> rows = {{IDC_IMAGE_COLOUR_LABEL, 3086}};
  if (firstModel) rows.push_back({IDC_IMAGE_RESOLUTION_LABEL, 6204});
  rows.push_back({IDC_IMAGE_CONTENT_LABEL, firstModel ? 6205 : 6204});
  rows.push_back({IDC_IMAGE_QUALITY_LABEL, QualityLabel(d, group)});
  rows.insert(rows.end(), {{IDC_IMAGE_DATA_GROUP, 3316},
                           {IDC_IMAGE_DATA_TEXT, 3317},
                           {IDC_IMAGE_COLOUR_SETTINGS, 6207},
                           {IDC_IMAGE_DATA_MORE, 6201},
                           {IDC_IMAGE_DEFAULTS, 3074}});
  if (group == ImageModelGroup::kOther) {
    rows.insert(rows.end(), {{IDC_IMAGE_STAMPING, 6286}, {IDC_IMAGE_TONER_SAVING, 6600}});
  } else {
    rows.insert(rows.end(), {{IDC_IMAGE_COLOUR_FEEL_LABEL, 10154}, {IDC_IMAGE_ENHANCE, 10155}});
  }
  return rows;
}

std::vector<ControlHelpRow> ImagePageHelpRows(const PrinterDescription& d) {
  const ImageModelGroup group = ImageModelGroupOf(d.DrVer);
  const bool catalogue = group == ImageModelGroup::kQuality && CatalogueHelpModel(d.DrVer);
  std::vector<ControlHelpRow> rows = {{IDC_IMAGE_COLOUR, u"M026381"}};
  switch (group) {
    case ImageModelGroup::kFirstModel:
      rows.insert(rows.end(), {{IDC_IMAGE_QUALITY, u"M026387"}, {IDC_IMAGE_CONTENT, u"M026384"}});
      break;
    case ImageModelGroup::kQuality:
      rows.push_back(catalogue ? ControlHelpRow{IDC_IMAGE_QUALITY, u"M116511"}
                               : ControlHelpRow{IDC_IMAGE_QUALITY, u"M026387"});
      rows.push_back({IDC_IMAGE_CONTENT, u"M026383"});
      break;
    case ImageModelGroup::kOther:
      rows.push_back(d.PosterAv != 0 ? ControlHelpRow{IDC_IMAGE_QUALITY, u"M059526"}
                                     : ControlHelpRow{IDC_IMAGE_QUALITY, u"M026384"});
      rows.push_back({IDC_IMAGE_CONTENT, u"M026383"});
      break;
  }
  rows.insert(rows.end(), {{IDC_IMAGE_COLOUR_SETTINGS, u"M026392"},
                           {IDC_IMAGE_DEFAULTS, u"M028595"},
                           {IDC_IMAGE_DATA_MORE, u"M026389"}});
  // Group B models outside the catalogue list get colour-feel and enhance help instead of
  // resolution help; e.g. model 8 has no resolution row and no stamping row, while model 18 has
  // both.
  const bool plainQualityModel = group == ImageModelGroup::kQuality && !catalogue;
  if (!plainQualityModel) rows.push_back({IDC_IMAGE_RESOLUTION, u"M026383"});
  if (plainQualityModel) {
    rows.insert(rows.end(), {{IDC_IMAGE_COLOUR_FEEL, u"M064193"}, {IDC_IMAGE_ENHANCE, u"M064193"}});
  }
  if (catalogue || group == ImageModelGroup::kOther) rows.push_back({IDC_IMAGE_STAMPING, u"M059531"});
  return rows;
}

// Every group A and B code has a branch here, so only group C answers none; e.g. model 18 with
// quality 5 gives 600, with quality 3 gives 300, and model 23 gives 600 at any quality.
std::optional<std::int32_t> AutomaticResolutionIcon(std::int32_t modelCode, std::int32_t quality) {
  const auto highWhen = [&](std::initializer_list<std::int32_t> qualities) {
    return OneOf(quality, qualities) ? kHighResolution : kLowResolution;
  };
  if (OneOf(modelCode, {1, 8, 15, 21})) return highWhen({2});
  if (OneOf(modelCode, {18, 28, 30})) return highWhen({5});
  if (modelCode == 23) return kHighResolution;
  if (OneOf(modelCode, {26, 29})) return highWhen({11, 12});
  return std::nullopt;
}

// A set resolution passes through; an unset one takes 600 for qualities 2, 5, 11 or 12 whatever
// the model, e.g. quality 11 gives 600 and quality 3 gives 300.
std::int16_t PrintedResolution(std::int32_t resolution, std::int32_t quality) {
  if (resolution != kUnsetOption) return static_cast<std::int16_t>(resolution);
  return static_cast<std::int16_t>(OneOf(quality, {2, 5, 11, 12}) ? kHighResolution : kLowResolution);
}
