#pragma once
// CQueueCapsParser: the one place that maps a dialog control of the property pages to the option list
// the printer description offers for it (count, values, default) and turns each value into the text id
// and icon the list shows. It reads the description, the DEVMODE and the printer through the property
// sheet context it is bound to and never changes them.

#include <cstdint>
#include <span>

#include "base/wintypes.h"
#include "settings/option_tables.h"
#include "ui/afxstr.h"

struct PropertySheetContext;

class CQueueCapsParser {
 public:
  CQueueCapsParser() = default;
  explicit CQueueCapsParser(PropertySheetContext* context) : context_(context) {}
  virtual ~CQueueCapsParser() = default;
  CQueueCapsParser(const CQueueCapsParser&) = default;
  CQueueCapsParser& operator=(const CQueueCapsParser&) = default;

  void SetContext(PropertySheetContext* context) { context_ = context; }

  // How many entries the control's list offers; kind matters only for the fold configuration (3468).
  // A count beyond its list's room is answered as that room. 0 for unknown controls and an unbound parser.
  std::int32_t GetOptionCount(std::int32_t control, std::int32_t kind) const;
  // Writes the value at the index (when value is given) and answers its text id (-1 when the value has
  // no text). An index outside the list's room, an unknown control and an unbound parser answer 0 and
  // write nothing.
  std::int32_t GetOptionAt(std::int32_t control, std::int32_t index, std::int32_t* value) const;
  std::int32_t GetDefaultOption(std::int32_t control) const;
  // 1 when the printer's default (9999) is among the values the list offers.
  BOOL HasPrinterDefaultValue(std::int32_t control) const;
  // The icon of the value: the grey one while the job prints grey; 133 for a value without a row.
  std::int32_t GetOptionIcon(std::int32_t control, std::int32_t value) const;

  // The names below are in the job's language (language 0 without a DEVMODE), loaded through the
  // context's language module; empty when the name has no text or the index lies outside its list.

  // The name of the media source at the index of the description's source list, by the number its name
  // holds; the name table has 72 rows.
  CString GetMediaSourceText(std::int32_t index);
  static std::int32_t GetMediaSourceTableCount();
  // The name of media type MTypeVal[index] through the general media-type table, or through the tables of
  // model codes 22 and 27, 23 and 25; each sets *flag (when given) to 0.
  CString GetMediaTypeText(std::int32_t index, std::int32_t* flag);
  CString GetMediaTypeTextModel22(std::int32_t index, std::int32_t* flag);
  CString GetMediaTypeTextModel23(std::int32_t index, std::int32_t* flag);
  CString GetMediaTypeTextModel25(std::int32_t index, std::int32_t* flag);
  // The name and the printer's key of a media id of the general media-type table.
  CString GetMediaTypeTextById(std::int32_t mediaId);
  static CString FindMediaTypeKey(std::int32_t mediaId);

 private:
  CString Translated(std::int32_t textId);
  CString MediaTypeTextOfModel(std::span<const MediaNameRow> rows, std::int32_t index, std::int32_t* flag);
  // MTypeVal[index], or nothing for an index outside the list's room or without a description.
  bool MediaTypeValue(std::int32_t index, std::int32_t& value) const;

  PropertySheetContext* context_ = nullptr;
};
