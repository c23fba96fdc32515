#pragma once
// What stands for a printer model: the picture of the printer description, the icon of a list row.

#include <cstdint>

#include "base/wintypes.h"

// The bitmap resource of the model's picture; 0 for a model without one.
UINT ModelPictureId(std::int32_t modelId);

// The image of a model's row in the wizard windows' lists: 1 (icon 291) for the models 5 to 24 except 15, 20
// and 23, else 0 (icon 292).
int ListImageOfModel(std::int32_t modelId);
