#pragma once
// The Image page's tables. The meaning of its two general combos (1022 and 1024), their labels and their help
// topics follow the printer's model code, in three groups: the first model (A), the models whose second combo
// is the quality (B), and all others (C).

#include <cstdint>
#include <optional>
#include <vector>

#include "entry/help_display.h"
#include "settings/printer_description.h"
#include "sheet/dialog_texts.h"

enum class ImageModelGroup {
  kFirstModel,  // A: resolution 1276, print content 1022, quality 1024
  kQuality,     // B: resolution 1022, quality 1024
  kOther,       // C: resolution 1022, poster mode or print content 1024 (when the template has the combo)
};

ImageModelGroup ImageModelGroupOf(std::int32_t modelCode);

// The control texts of the page, in the order the page sets them.
std::vector<DialogTextRow> ImagePageTextRows(const PrinterDescription& description);

// The context help of the page's controls; controls without a row have none.
std::vector<ControlHelpRow> ImagePageHelpRows(const PrinterDescription& description);

// The resolution whose icon stands for "Automatic" at the quality; none for models that show no such icon.
std::optional<std::int32_t> AutomaticResolutionIcon(std::int32_t modelCode, std::int32_t quality);

// The resolution the job is printed at: the chosen one, else 600 or 300 dpi by the quality.
std::int16_t PrintedResolution(std::int32_t resolution, std::int32_t quality);

// The topic of the page's Help button.
inline constexpr char16_t kImagePageHelpTopic[] = u"M026259";

// The colour mode that prints true black-and-white vectors, which has no colour adjustment.
inline constexpr std::int32_t kBlackAndWhiteVector = 2;
// The colour feel value that the enhanced colours apply to.
inline constexpr std::int32_t kEnhancedColourFeel = 2;
