/*
 * Maps a model id to a picture resource and to a list-row image index through fixed sets of ids;
 * any id outside them gets 0 from both.
 */
#include "printer_list/model_pictures.h"

#include "printer_list/printer_list_ids.h"

UINT ModelPictureId(std::int32_t modelId) {
  switch (modelId) {
    case 1:
    case 2:
    case 3:
    case 15:
    case 23:
    case 25:
    case 26:
    case 27:
      return IDB_MODEL_COMPACT;
    case 4:
      return IDB_MODEL_SINGLE_ROLL;
    case 16:
    case 21:
      return IDB_MODEL_SCANNER_TOWER;
    case 19:
    case 24:
      return IDB_MODEL_PRODUCTION;
    default:
      // Ids 20 and everything below 1 or above 27 have no picture.
      return (modelId >= 5 && modelId <= 14) || modelId == 17 || modelId == 18 || modelId == 22 ? IDB_MODEL_COLOUR
                                                                                                 : 0;
  }
}

int ListImageOfModel(std::int32_t modelId) {
  // Example: 19 gives 1; 20 and 23 give 0.
  const bool colourIcon = modelId >= 5 && modelId <= 24 && modelId != 15 && modelId != 20 && modelId != 23;
  return colourIcon ? 1 : 0;
}
