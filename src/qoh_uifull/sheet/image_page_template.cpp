/*
 * Picks the Image page's template by the first match of model 1, colour feel, then stamping, else
 * the default; only the stamping template is flagged as lacking the quality combo.
 */
#include "sheet/image_page_template.h"

namespace {

constexpr std::int32_t kFirstModel = 1;
constexpr UINT kFirstModelTemplate = 256;
constexpr UINT kColourFeelTemplate = 1308;
constexpr UINT kStampTemplate = 3332;
constexpr UINT kOwnTemplate = 107;

}  // namespace

ImagePageTemplate ChooseImagePageTemplate(const PrinterDescription& description) {
  if (description.DrVer == kFirstModel) return {kFirstModelTemplate, false};
  if (description.ColFeelAv != 0) return {kColourFeelTemplate, false};
  if (description.StampAv != 0) return {kStampTemplate, true};
  return {kOwnTemplate, false};
}
