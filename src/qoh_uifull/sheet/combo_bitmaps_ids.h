#pragma once
// The bitmaps the option combos draw: markers before items and the media sources' pictures, each with its
// mask.

#define IDB_DEFAULT_MARKER 135
#define IDB_DEFAULT_MARKER_MASK 139
#define IDB_DEFAULT_MARKER_DISABLED 177
#define IDB_MEDIA_TRAY 166
#define IDB_MEDIA_ROLL 168
#define IDB_MEDIA_MANUAL_FEED 486
#define IDB_MEDIA_ROLL_MASK 173
#define IDB_MEDIA_TRAY_MASK 175
#define IDB_MEDIA_MANUAL_FEED_MASK 3447
#define IDB_LOADED_MEDIA_MARKER 3445
#define IDB_LOADED_MEDIA_MARKER_MASK 3446
