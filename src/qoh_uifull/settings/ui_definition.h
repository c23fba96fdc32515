#pragma once
// CUiDefinition fills a caller's printer description for one printer: the family reset, the stored
// description or the definition file, the printer's acquired information, and the lists derived from
// them. Callers build one on the stack for each load.

#include <cstdint>

#include "base/wintypes.h"
#include "settings/printer_description.h"

class CUiDefinition {
 public:
  // Binds to the printer and the caller's description (neither is owned).
  CUiDefinition(HANDLE printer, PrinterDescription* description);
  virtual ~CUiDefinition() = default;
  CUiDefinition(const CUiDefinition&) = delete;
  CUiDefinition& operator=(const CUiDefinition&) = delete;

  // General reset, the full description (with the media list when withMedia), the acquired merge when
  // withAcquired, then the delivery options, the short-edge rotation and the colour modes. Answers 1, or
  // the merge's answer. The description's heap parts must have been released by the caller.
  BOOL Load(BOOL withMedia, BOOL withAcquired);
  // Load with the acquired merge for the given model code.
  BOOL LoadForModel(std::int32_t modeValue, std::int32_t modelCode, BOOL withMedia);
  // General reset, then the full description without media.
  void Reload();

  std::int32_t Mode() const { return mode_; }

 private:
  HANDLE printer_;
  PrinterDescription* description_;
  std::int32_t mode_ = 0;  // handed to the printer update step
};
