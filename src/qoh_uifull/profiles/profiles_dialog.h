#pragma once
// CProfiles: the "Templates" dialog of the User preferences page. It lists the user's profiles of the
// printer (named copies of the sheet's stored settings with a stamp record, kept in the user's registry),
// stores the sheet's current settings under a new name, deletes, applies, imports and exports them. The
// dialog owns the working settings and the working stamp record that every read, import and export fills.
// Apply changes the sheet's DEVMODE and the printer's stamp values and ends the dialog with IDOK.

#include <cstdint>

#include "profiles/custom_size_entry.h"
#include "settings/driver_devmode.h"
#include "sheet/property_sheet_context.h"
#include "sheet/stamp_settings.h"
#include "ui/afxwin.h"

// The profile that stands for the printer's default settings ("DefConfig"); never stored as a profile.
inline constexpr char16_t kDefaultProfileName[] = u"Jiv Config";
// Names that the user types are at most this long.
inline constexpr int kProfileNameChars = 20;
// dmPaperSize of the first entry of the sheet's paper-size list (PaperList 0).
inline constexpr std::int32_t kFirstListPaperSize = 258;

// What SaveProfileAs answers.
enum ProfileStoreResult {
  kProfileStored = 1,
  kProfileOverwriteDeclined = 2,  // the name exists and the user answered No
  kProfileNameRefused = 3,        // the list would not take the name
  kProfileWriteFailed = 4,        // the registry refused; the error dialog was shown, the list is as before
};

class CProfiles : public CDialog {
 public:
  explicit CProfiles(CWnd* parent);

  // The caller sets the sheet's context before DoModal.
  void SetContext(PropertySheetContext* context) { context_ = context; }

  const DriverDevMode& workingSettings() const { return working_; }
  const StampSettings& workingStamp() const { return stamp_; }

  // Stores `settings` (its stored form) and the working stamp record under `name` (as typed, or a file's
  // name), asking before a profile of the same name (letter case ignored) is overwritten.
  int SaveProfileAs(const CString& name, const DriverDevMode& settings);
  // Reads the profile `name` (plain; "Jiv Config" reads the printer's defaults) into the working settings and
  // the working stamp record, and makes it the current name. A Windows code, 0 when read; on failure the
  // working data are as before.
  LONG ReadWorkingProfile(const CString& name);
  // The selected entry's text; empty when nothing is selected.
  CString SelectedProfileName() const;
  // The error dialog over this dialog, with an error code (1000..1023, or a Windows error shifted left by
  // 16 bits) and an optional text it shows.
  void ShowProfileError(int errorCode, const CString& insert = CString()) const;
  // The language of the sheet's settings, which texts and number formats follow.
  int LanguageIndex() const;

 protected:
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  // The Apply button (IDOK): reads the selected profile and applies it to the sheet.
  void OnOK();

  afx_msg void OnSaveCurrent();
  afx_msg void OnDelete();
  afx_msg void OnClose();
  afx_msg void OnSelchangeList();
  // Import (3097) and Export (3098): the profile file, in profiles/profile_file_dialog.cpp.
  afx_msg void OnImport();
  afx_msg void OnExport();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  void UpdateDeleteButton();
  void SelectFirstWhenNone();
  void DeleteProfile(int position);
  // The name's list position (letter case ignored), LB_ERR when absent.
  int FindProfile(const CString& name) const;
  void FillStampFromPrinter();
  // Apply's steps on the working settings, then into the sheet's DEVMODE and the printer's stamp values.
  void UpdateThickLines();
  void SetStandardPageSize();
  void MergeIntoSheet();
  void WriteStampToPrinter();

  // Page size on apply (profiles/profile_page_size.cpp): a profile's custom size against the printer's
  // limits, the standard sizes and the two custom size lists.
  void ApplyProfilePageSize();
  CustomSizeEntry MakeProfileSizeEntry() const;
  int ReconcileProfileSize(const CustomSizeEntry& entry, CustomSizeEntry* localList, CustomSizeEntry* sharedList,
                           int* foundInShared);
  void SetSizeFrom(const CustomSizeEntry& entry);
  CString SizeText(const CustomSizeEntry& entry) const;
  void WarnSizeOutOfRange(const CustomSizeEntry& entry);
  void WarnSizeNameTaken(const CustomSizeEntry& entry);
  void WarnLocalListFull(const CustomSizeEntry& entry);
  int AskReplaceSize(const CustomSizeEntry& entry, const CustomSizeEntry& existing, int foundInShared);
  void WriteReconciledLists(const CustomSizeEntry& entry, CustomSizeEntry* localList, CustomSizeEntry* sharedList,
                            int foundInShared);
  CString Text(std::int32_t textId) const;

  PropertySheetContext* context_ = nullptr;
  // Working data: the stored form (first 3416 bytes) is what profiles hold; the rest stays zero.
  DriverDevMode working_{};
  StampSettings stamp_{};
  CString currentName_;
  int localCount_ = 0;
  int sharedCount_ = 0;
  CListBox list_;
};
