/*
 * Holds the two fixed lookup tables for queue status names and queue setting values, together with
 * linear searches over them. Each search walks the rows in order and stops at the first match, so
 * row order decides which row wins where names or codes repeat. A row's fixed array goes through
 * FieldText before the exact, case-sensitive comparison. The lookups take any span of rows, so
 * they work on these tables or on any others with the same layout.
 */
#include "store/queue_tables.h"

#include "settings/field_text.h"

// The reasons carry 999; the states their own codes (3 and 4 belong to no row).
const std::array<StatusReasonRow, 33> StatusReasonTable = {{
    {u"GetErrorReason1", 3190, 999},
    {u"GetErrorReason2", 3193, 999},
    {u"GetWarningReason1", 3191, 999},
    {u"GetWarningReason2", 3192, 999},
    {u"ID_ErrorReason_DoorOpen", 3261, 999},
    {u"ID_ErrorReason_OutOfMemory", 3262, 999},
    {u"ID_ErrorReason_Fatal", 3263, 999},
    {u"ID_ErrorReason_ServiceRequested", 3264, 999},
    {u"ID_ErrorReason_SpoolFull", 3265, 999},
    {u"ID_ErrorReason_SetMemFull", 3266, 999},
    {u"ID_ErrorReason_Other", 3267, 999},
    {u"ID_ErrorReason_ReplaceCassette", 3268, 999},
    {u"ID_ErrorReason_NoToner", 3269, 999},
    {u"ID_ErrorReason_PaperJam", 3270, 999},
    {u"ID_ErrorReason_PaperOut", 3271, 999},
    {u"ID_ErrorReason_Checking", 3272, 999},
    {u"ID_WarningReason_ShuttingDown", 3273, 999},
    {u"ID_WarningReason_Programming", 3274, 999},
    {u"ID_WarningReason_Adjusting", 3275, 999},
    {u"ID_WarningReason_Calibrating", 3276, 999},
    {u"ID_WarningReason_Other", 3277, 999},
    {u"ID_WarningReason_PrinterStatusOffline", 3278, 999},
    {u"ID_Status_Idle", 3258, 0},
    {u"ID_Status_Running", 3258, 1},
    {u"ID_Status_Stopped", 3257, 2},
    {u"ID_Status_ServerError", 3289, 5},
    {u"ID_Status_QueueHeld", 3290, 6},
    {u"ID_Status_PrinterError", 3313, 7},
    {u"ID_Status_PrinterOffline", 3188, 8},
    {u"ID_Status_PrinterMediaMismatch", 3291, 9},
    {u"ID_Status_PrinterWaitingOnMedia", 3292, 10},
    {u"ID_Status_QueueReady", 3189, 11},
    {u"ID_Status_PrinterConfigurationError", 3312, 12},
}};

// Several names share a code within one setting. Four delivery belt names map to 7, and three
// image orientation names have -1. LookupCapabilityName returns the first such row, so 7 under
// ID_Delivery gives ID_Delivery_Belt, and reordering rows changes the name returned.
const std::array<CapabilityValueRow, 53> CapabilityValueTable = {{
    {u"ID_Alignment_TopCenter", 1, u"ID_Alignment"},
    {u"ID_Alignment_Left", 3, u"ID_Alignment"},
    {u"ID_Alignment_TopLeft", 0, u"ID_Alignment"},
    {u"ID_Alignment_BottomLeft", 6, u"ID_Alignment"},
    {u"ID_Alignment_Center", 4, u"ID_Alignment"},
    {u"ID_Alignment_BottomCenter", 7, u"ID_Alignment"},
    {u"ID_Alignment_Right", 5, u"ID_Alignment"},
    {u"ID_Alignment_TopRight", 2, u"ID_Alignment"},
    {u"ID_Alignment_BottomRight", 8, u"ID_Alignment"},
    {u"ID_Alignment_Auto", -1, u"ID_Alignment"},
    {u"ID_ImageOrientation_None", 0, u"ID_ImageOrientation"},
    {u"ID_ImageOrientation_90", 1, u"ID_ImageOrientation"},
    {u"ID_ImageOrientation_180", 2, u"ID_ImageOrientation"},
    {u"ID_ImageOrientation_270", 3, u"ID_ImageOrientation"},
    {u"ID_ImageOrientation_MakePortrait", -1, u"ID_ImageOrientation"},
    {u"ID_ImageOrientation_MakeLandscape", -1, u"ID_ImageOrientation"},
    {u"ID_ImageOrientation_MatchCAD", -1, u"ID_ImageOrientation"},
    {u"ID_ColorMode_GrayScale", 1, u"ID_ColorMode"},
    {u"ID_ColorModeGrayScale", 1, u"ID_ColorMode"},
    {u"ID_ColorMode_Color", 0, u"ID_ColorMode"},
    {u"ID_ColorMode_ContinuousTone", 0, u"ID_ColorMode"},
    {u"ID_ContentType_Any", 2, u"ID_ContentType"},
    {u"ID_ContentType_All", 2, u"ID_ContentType"},
    {u"ID_ContentType_LineArt", 1, u"ID_ContentType"},
    {u"ID_ContentType_ImageScreenshot", 3, u"ID_ContentType"},
    {u"ID_ContentType_Text", 0, u"ID_ContentType"},
    {u"ID_QualityMode_Normal", 1, u"ID_QualityMode"},
    {u"ID_QualityMode_High", 2, u"ID_QualityMode"},
    {u"ID_QualityMode_Draft", 0, u"ID_QualityMode"},
    {u"ID_Duplex_None", 0, u"ID_Duplex"},
    {u"ID_Duplex_ShortEdge", 2, u"ID_Duplex"},
    {u"ID_Duplex_LongEdge", 1, u"ID_Duplex"},
    {u"ID_OrientationPreference_MediaSaving", 4, u"ID_OrientationPreference"},
    {u"ID_OrientationPreference_Productive", 5, u"ID_OrientationPreference"},
    {u"ID_OrientationPreference_None", 8, u"ID_OrientationPreference"},
    {u"ID_CutMethod_ToStandardSize", 0, u"ID_CutMethod"},
    {u"ID_CutMethod_ToDrawingSize", 1, u"ID_CutMethod"},
    {u"ID_CADOrientation_Standard", 0, u"ID_CADOrientation"},
    {u"ID_CADOrientation_Ericsson", 1, u"ID_CADOrientation"},
    {u"ID_CADOrientation_Afnor", 2, u"ID_CADOrientation"},
    {u"ID_FinishingOption_BindingEdge", 1, u"ID_FinishingOption"},
    {u"ID_FinishingOption_None", 0, u"ID_FinishingOption"},
    {u"ID_FinishingOption_PunchedBindingEdge", 2, u"ID_FinishingOption"},
    {u"ID_FinishingOption_Reinforce", 3, u"ID_FinishingOption"},
    {u"ID_Delivery_CDT", 4, u"ID_Delivery"},
    {u"ID_Delivery_IRT", 5, u"ID_Delivery"},
    {u"ID_Delivery_HVS", 8, u"ID_Delivery"},
    {u"ID_Delivery_LOT", 9, u"ID_Delivery"},
    {u"ID_Delivery_Stacker", 6, u"ID_Delivery"},
    {u"ID_Delivery_Belt", 7, u"ID_Delivery"},
    {u"ID_Delivery_AnyBelt", 7, u"ID_Delivery"},
    {u"ID_Delivery_LowerBelt", 7, u"ID_Delivery"},
    {u"ID_Delivery_UpperBelt", 7, u"ID_Delivery"},
}};

BOOL LookupStatusReason(std::span<const StatusReasonRow> table, std::u16string name, std::int32_t& status) {
  // A missing status must never read as one of the table's states.
  if (name.empty()) return FALSE;
  // The search matches on name only. For example, "ID_ErrorReason_PaperJam" gives 999 and
  // "ID_Status_QueueHeld" gives 6. Idle and Running share text id 3258 but still give 0 and 1.
  for (const StatusReasonRow& row : table) {
    // FieldText makes the fixed array comparable. The match is exact, so "id_status_idle" finds
    // nothing.
    if (FieldText(row.name) == name) {
      status = row.statusCode;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL LookupCapabilityValue(std::span<const CapabilityValueRow> table, std::u16string valueName, std::int32_t& value) {
  // Searches every category. For example, "ID_Duplex_LongEdge" gives 1 and
  // "ID_ImageOrientation_MatchCAD" gives -1.
  for (const CapabilityValueRow& row : table) {
    if (FieldText(row.valueName) == valueName) {
      value = row.value;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL LookupCapabilityName(std::span<const CapabilityValueRow> table, std::int32_t value, std::u16string category,
                          std::u16string& valueName) {
  for (const CapabilityValueRow& row : table) {
    // Code and category must both match, so 1 under ID_Duplex gives ID_Duplex_LongEdge and never a
    // row of another setting with code 1.
    if (row.value == value && FieldText(row.category) == category) {
      // assign replaces the whole output. When no row matches, the output is left as it was.
      valueName.assign(FieldText(row.valueName));
      return TRUE;
    }
  }
  return FALSE;
}
