#pragma once
// CUiDefinition fills a caller's printer description for one printer: the family reset, the stored
// description or the definition file, the printer's acquired information, and the lists derived from
// them. Callers build one on the stack for each load.

#include <cstdint>
#include <string>

#include "base/wintypes.h"
#include "settings/printer_description.h"

// The status of a load while it runs, and after the printer update step replaced the description.
inline constexpr std::int32_t kLoadUnderWay = -1;
inline constexpr std::int32_t kDescriptionReplaced = 100;
// What ReadUserDescriptionStatus answers when the user has no current copy of the description.
inline constexpr LONG kNoUserDescription = 2;

class CUiDefinition {
 public:
  // Binds to the printer and the caller's description (neither is owned).
  CUiDefinition(HANDLE printer, PrinterDescription* description);
  // Loads the description of the given model with the printer's acquired state: the alternate reset,
  // the stored description, the user's copy, the printer update step (its status into *updateStatus),
  // the delivery options, and the accounting state of the printer's server. When the update step
  // replaced the description, the user's copy is rewritten and, when the user had none, holderMode is
  // given and ColAvCopy is set, a fresh default DEVMODE becomes the user's default (2 into *holderMode).
  CUiDefinition(HANDLE printer, PrinterDescription* description, std::int32_t modeValue, std::int32_t* updateStatus,
                std::int32_t* holderMode, std::int32_t modelCode, std::int32_t updateMode);
  // Lets go of the two texts of the printer update step.
  virtual ~CUiDefinition();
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
  // When the definition marks the stored copies valid (ValidDev): the alternate reset, the stored
  // description and the user's copy, then the delivery options with default; answers 1 when the user's
  // copy was used. Otherwise Load and 0.
  BOOL LoadChecked(BOOL withMedia, BOOL withAcquired);
  // The description FillDefaults works from: the model's alternate reset, the stored description without
  // media, the user's copy (or, without one, the printer update step), the delivery options with default.
  void LoadFromPrinterModel();
  // Runs the printer update step on a scratch copy; answers its status, or kDescriptionReplaced after
  // the copy replaced the description. The update step of this system changes nothing and answers 1.
  std::int32_t UpdateFromPrinter(std::int32_t updateMode);
  // Asks the accounting DLL's "IsAccountingEnabled" whether the host has accounting on; 1 with the flag
  // unchanged when the module or the entry is missing.
  static int QueryAccountingModule(HANDLE printer, const WCHAR* host, std::int32_t* enabled);

  std::int32_t Mode() const { return mode_; }
  std::int32_t Status() const { return status_; }
  // The two texts handed to the printer update step.
  std::u16string text1;
  std::u16string text2;

 private:
  // Colour modes and short-edge rotation after the update step replaced the description, and the user's
  // copy of the result.
  void RefreshReplacedDescription();

  HANDLE printer_;
  PrinterDescription* description_;
  std::int32_t mode_ = 0;    // handed to the printer update step
  std::int32_t status_ = 0;  // kLoadUnderWay during a load, kDescriptionReplaced after a replacement
};
