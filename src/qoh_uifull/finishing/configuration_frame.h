#pragma once
// What the four printer configuration dialogs share, held by their common base (CPrinterConfigurationDialog):
// the printer's stored configuration with the working copies its controls edit, the results of the last
// printer query, the back-channel group with its lock rules, the feed list, the texts, the icons, the
// context help and the write at OK.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "backchannel_records.h"
#include "base/wintypes.h"
#include "entry/help_display.h"
#include "settings/printer_configuration.h"
#include "settings/printer_description.h"
#include "ui/afxwin.h"

class CDeviceCombo;

// One row of a dialog's text table: the control (0 the dialog's title) and its text's string id.
struct ControlTextRow {
  int controlId;
  UINT stringId;
};

class ConfigurationFrame {
 public:
  explicit ConfigurationFrame(CDialog& dialog);
  ~ConfigurationFrame();
  ConfigurationFrame(const ConfigurationFrame&) = delete;
  ConfigurationFrame& operator=(const ConfigurationFrame&) = delete;

  // Set before the dialog is shown.
  HANDLE printer = nullptr;
  int languageIndex = 0;
  std::u16string helpPath;

  // The query results, the stored configuration, the description, the working copies and the host.
  void Read();
  const PrinterDescription& description() const { return *description_; }
  const BackchannelConnectionOut& acquired() const { return acquired_; }
  bool HasHost() const { return acquired_.hostUsed[0] != u'\0'; }
  // The printer's reported finisher word (see the query record's finisher status).
  std::int32_t Reported(int word) const { return acquired_.finisherStatus.words[word]; }

  PrinterConfiguration configuration{};
  FeedConfig feeds{};
  FinisherOptions finisher{};

  // Sets the texts of the rows; `lookup` gives a string id's text, an empty one leaves the template's.
  void SetTexts(std::span<const ControlTextRow> rows, const std::function<std::u16string(UINT)>& lookup);
  // Fills the feed list from the working copy and the reported feeds.
  void FillFeedList(CDeviceCombo& list);
  // A feed selection goes into the working copy.
  void TakeFeedSelection(const CDeviceCombo& list);

  // The back-channel boxes and the lock icon from the working flags.
  void ShowBackChannelState();
  // A click of the lock box; `applyLock` enables the dialog's options by the new state.
  void OnLockClicked(const std::function<void()>& applyLock);
  // A click of the automatic-update box: clearing it locks the options.
  void OnAutoUpdateClicked(const std::function<void()>& applyLock);
  bool Locked() const { return configuration.lockOptions != 0; }

  void EnableControls(std::span<const int> ids, bool enable);
  void ShowControls(std::span<const int> ids, bool show);
  void Check(int id, bool checked);
  bool Checked(int id) const;
  // Shows the icon in the picture control, or hides the control for icon 0.
  void ShowIcon(int controlId, UINT iconId);

  // The icon of a unit the printer reported: grey when the unit is a fixed part of the model.
  static UINT UnitIcon(bool fixedPart);
  // The folder icon 3359: shown for a folder the printer reported (a Vorn folder when `vornOnly`) that the
  // model can carry.
  void ShowFolderIcon(bool vornOnly);
  // Advanced accounting (3399 to 3401): the label and box shown when `shown`, the box editable when the
  // printer reported the feature and a host is known, the icon by the working flag.
  void ShowAccounting(bool shown);
  void ShowAccountingIcon();
  // A click of the box: the working flag and the icon follow it.
  void OnAccountingClicked();

  // The media-type and roll-size lists of the query results, which the dialogs do not use.
  void FreeAcquiredLists();

  // OK: the working copies go into the configuration, which is written. A failed write is shown in the error
  // dialog owned by this one; the answer is then false and the dialog stays open.
  bool StoreConfiguration();

  void ShowContextHelp(CWnd* window, std::span<const ControlHelpRow> rows);
  void ShowRequestedHelp(const HELPINFO* info, std::span<const ControlHelpRow> rows);

 private:
  CDialog& dialog_;
  std::unique_ptr<PrinterDescription> description_;
  BackchannelConnectionOut acquired_{};
};
