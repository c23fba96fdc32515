/*
 * Each constant is a string id that ConfigurationText looks up in the printer's language, and
 * CDeviceSettings pairs many of them with controls in its text table.
 */
#pragma once
// The string ids of the printer configuration's texts (the catalogue's rows).

#include "base/wintypes.h"

inline constexpr UINT kTextAdvancedAccounting = 3200;
inline constexpr UINT kTextOn = 3248;
inline constexpr UINT kTextOff = 3249;
inline constexpr UINT kTextFeedDefinition = 6174;
// Holds one %d, which FeedConfigurationText fills with the roll count; when trays are nonzero it
// appends the tray format after " - ", so the arguments go rolls then trays, as in "2 roll(s) - 1
// tray(s)".
inline constexpr UINT kTextRolls = 3325;  // "%d roll(s)"
inline constexpr UINT kTextTrays = 3324;  // "%d tray(s)"
inline constexpr UINT kTextExternalFinishers = 3151;
inline constexpr UINT kTextIntegratedReceivingTray = 3167;
inline constexpr UINT kTextTwoTrayStacker = 3232;
inline constexpr UINT kTextLowerOutputTray = 3288;
inline constexpr UINT kTextLowerReceivingTray = 11001;
inline constexpr UINT kTextCopyDeliveryTray = 3152;
inline constexpr UINT kTextTopDeliveryTray = 3217;
inline constexpr UINT kTextVornFolder = 6326;
inline constexpr UINT kTextJivFold = 6327;
inline constexpr UINT kTextFolder = 3153;
inline constexpr UINT kTextNonIntegrated = 6670;
inline constexpr UINT kTextFullFoldCapable = 6671;
inline constexpr UINT kTextNarrowFolding = 6672;
inline constexpr UINT kTextSwitchableCrossfold = 6673;
inline constexpr UINT kTextFirstFoldOnly = 3160;
inline constexpr UINT kTextReinforcementUnit = 3154;
inline constexpr UINT kTextBelts = 3155;
inline constexpr UINT kTextPunchingUnit = 3156;
inline constexpr UINT kTextNumberOfBelts = 3323;
inline constexpr UINT kTextNone = 6297;
inline constexpr UINT kTextAccounting = 6187;
inline constexpr UINT kTextNumberOfFeeds = 6175;
// Becomes the window title, because the text table's row with control 0 carries it.
inline constexpr UINT kTextConfigurationTitle = 7481;
// This id and the next three label the back-channel group, its two boxes and the options group.
inline constexpr UINT kTextBackChannelGroup = 10201;
inline constexpr UINT kTextAutoUpdate = 10202;
inline constexpr UINT kTextLockOptions = 10203;
inline constexpr UINT kTextPrinterOptions = 10204;
inline constexpr UINT kTextOk = 4001;
inline constexpr UINT kTextCancel = 3100;
inline constexpr UINT kTextConnect = 3202;
inline constexpr UINT kTextHostPrompt = 7482;
inline constexpr UINT kTextEnterPrinterName = 3140;
inline constexpr UINT kTextError = 3141;
