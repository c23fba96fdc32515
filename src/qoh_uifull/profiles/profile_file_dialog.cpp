// The Profiles dialog's Export and Import buttons: a profile file of the working settings, and a file's
// profile stored under the file's name.

#include <vector>

#include "base/winerror.h"
#include "profiles/profile_file.h"
#include "profiles/profiles_dialog.h"
#include "profiles/settings_file_transfer.h"

namespace {

constexpr UINT kExportTitleId = 3123;  // "Export template"
constexpr UINT kImportTitleId = 3124;  // "Import template"
constexpr std::int32_t kDefaultNameText = 3138;  // "Cannot overwrite Jiv Config"
constexpr std::int32_t kAttentionText = 3057;

}  // namespace

void CProfiles::OnExport() {
  currentName_.Empty();
  const CString selected = SelectedProfileName();
  if (!selected.IsEmpty()) {
    // A file of whatever the working settings happen to hold would pass for the selected profile.
    const LONG error = ReadWorkingProfile(selected);
    if (error != ERROR_SUCCESS) {
      ShowProfileError(static_cast<int>(static_cast<unsigned>(error) << 16));
      return;
    }
  }
  const TransferFileOwner owner{m_hWnd, LanguageIndex(), context_->printer, &context_->languageModule};
  TransferFilter filter;
  BuildTransferFilter(owner, kProfileFileKind, filter);
  const std::u16string chosen = ChooseTransferFile(owner, kProfileFileKind, true, kExportTitleId, filter);
  if (chosen.empty()) return;
  const std::int32_t model = context_->description != nullptr ? context_->description->DrVer : 0;
  // Built before the file is created, so that a failure here leaves no file behind.
  const std::vector<BYTE> file = BuildProfileFile(working_, stamp_, model);
  ExportTransferFile(owner, WithTransferExtension(chosen, kProfileFileKind), file, kProfileHeaderBytes);
}

void CProfiles::OnImport() {
  const TransferFileOwner owner{m_hWnd, LanguageIndex(), context_->printer, &context_->languageModule};
  TransferFilter filter;
  BuildTransferFilter(owner, kProfileFileKind, filter);
  const std::u16string path = ChooseTransferFile(owner, kProfileFileKind, false, kImportTitleId, filter);
  if (path.empty()) return;
  // The default template's name is never read as a stored template: refused as the Save settings dialog does.
  const CString name(TransferFileTitle(path).c_str());
  if (name.CompareNoCase(kDefaultProfileName) == 0) {
    MessageBox(Text(kDefaultNameText), Text(kAttentionText), MB_ICONERROR);
    return;
  }
  std::vector<BYTE> file;
  const DWORD readError = ReadTransferFile(path, file);
  if (readError == ERROR_FILE_TOO_LARGE) {
    ShowProfileError(kProfileInvalidError);
    return;
  }
  if (readError != ERROR_SUCCESS) return;
  const ProfileReadEnvironment environment = ReadProfileEnvironment(context_->printer, context_->description);
  const ProfileImportResult result = ImportProfileBytes(file, environment, context_->printer, working_, stamp_);
  if (result.outcome == ProfileImportOutcome::Refused) ShowProfileError(result.errorCode);
  if (result.outcome != ProfileImportOutcome::Imported) return;
  SaveProfileAs(name, working_);
}
