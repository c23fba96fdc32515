#pragma once
// The string ids under which a medium that the printer reported is shown.

#include "backchannel_records.h"
#include "base/wintypes.h"

// By the media type code, with the variants of model codes 22, 23, 25 and 27; 7604 "Unknown type" for a
// null medium or an unlisted code.
UINT GetMediaTypeTextId(const MediaEntry* media, int modelCode);

// By the media size code (`rollId`); 7603 "Unknown size" for a null medium or an unlisted code.
UINT GetMediaSizeTextId(const MediaEntry* media);
