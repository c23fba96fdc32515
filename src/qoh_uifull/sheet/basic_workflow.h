#pragma once
// The "Document workflow" group of the Basic page: the "To Inbox" box for printers with a simple inbox, or for
// Parkbox printers the inbox name combo (1033) with the names used before, "Direct Print" and the link to the
// inbox page. Writes `ToInbox`, `DirPrint`, `ParkName` and `LogUser` and keeps the user's history of names.

#include <cstddef>
#include <cstdint>
#include <string>

#include "sheet/inbox_name_history.h"
#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

class CBasicWorkflow {
 public:
  // As the page starts: the user's name (and with inbox names the stored ones) into the combo.
  void Start(CWnd& page, PropertySheetContext& context);
  // Shows, enables and checks the group's controls from the printer's inbox support and defaults.
  // `host`: the printer's host (none shows no Parkbox controls); `keepSelection`: leave the combo's choice.
  void UpdateWorkflowGroup(CWnd& page, PropertySheetContext& context, const CString& host, bool keepSelection);
  // Leaving the page with inbox names: the combo's name (or the user's) into `ParkName`, and into the history.
  void SaveParkName(CWnd& page, PropertySheetContext& context);
  // At OK (and Apply in user-default mode): stores the history when it holds a name besides the user's.
  void SaveParkNameHistory(PropertySheetContext& context);
  // The first item whose text is exactly `name`, -1 for none; selected when `select`.
  int SelectParkName(CWnd& page, std::u16string_view name, bool select);
  // After a profile was applied: the combo shows the DEVMODE's `ParkName` again.
  void ShowDevModeParkName(CWnd& page, PropertySheetContext& context);
  // The combo's text into the inbox name buffer, with a job ticket and inbox names.
  void ReadBackInboxName(CWnd& page, PropertySheetContext& context);

  // Notifications of the inbox name combo.
  void OnSetfocusParkName(CWnd& page, PropertySheetContext& context);
  void OnKillfocusParkName(CWnd& page);
  // The page marks itself changed after it.
  void OnEditchangeParkName(CWnd& page, PropertySheetContext& context);
  void OnCloseupParkName(CWnd& page);

  // The Windows user name, at most 20 characters: the name the Defaults button selects.
  const std::u16string& UserName() const { return userName_; }

 private:
  void LoadParkNameHistory(CWnd& page, PropertySheetContext& context);
  void AddParkNameToHistory(CWnd& page, const std::u16string& name);
  // Closes the open list, keeping the typed text and where the caret was.
  void CloseParkNameDropDown(CWnd& page, const std::u16string& text);
  // Whether a stored name (or the user's) begins with the typed text.
  bool HistoryHasNameStartingWith(const std::u16string& text) const;

  std::u16string userName_;
  std::u16string inboxName_;    // the inbox name buffer
  std::u16string currentName_;  // the name last typed or loaded
  InboxNameSlots history_;
  std::size_t historyCount_ = 0;
  DWORD keptSelectionEnd_ = 0;
};
