// The template store behind the Templates dialog: the list of stored templates, storing (with the question
// before one is overwritten), reading into the working data and deleting. Each registry access goes through
// a settings store made for that one operation.

#include <cstring>
#include <vector>

#include "entry/value_names.h"
#include "profiles/profiles_dialog.h"
#include "settings/registry_operations.h"

namespace {

constexpr std::int32_t kOverwriteQuestionText = 3118;
constexpr std::int32_t kTemplatesText = 3117;
constexpr std::int32_t kDeleteQuestionText = 3115;

enum ProfileKind { kWriteProfile = 1, kDeleteProfile = 2, kReadProfile = 3 };
enum StampValueKind { kStampDefinition = 0, kStampPosition = 1, kStampFont = 3, kStampFontSize = 4 };

// The registry key name of a template; the default template is read by its own name.
CString ProfileKeyName(const CString& name) { return name == kDefaultProfileName ? name : EncodeProfileKeyName(name); }

}  // namespace

void CProfiles::FillList() {
  list_.AddString(kDefaultProfileName);
  CRegistryOperations store(context_->printer);
  std::u16string name;
  std::u16string keyPath;
  if (!store.FirstProfileName(&name, &keyPath)) return;
  do {
    list_.AddString(name.c_str());
  } while (store.NextProfileName(&name));
}

int CProfiles::FindProfile(const CString& name) const { return list_.FindStringExact(-1, name); }

int CProfiles::SaveProfileAs(const CString& name, const DriverDevMode& settings) {
  currentName_ = EncodeProfileKeyName(name);
  int added = LB_ERR;
  if (FindProfile(name) != LB_ERR) {
    if (MessageBox(Text(kOverwriteQuestionText), Text(kTemplatesText), MB_YESNO) != IDYES) {
      return kProfileOverwriteDeclined;
    }
    // The new values are written over the stored ones, the settings first: a failed write may leave the new
    // settings with the rest of the old template (its stamp record), never no template.
  } else {
    added = list_.AddString(name);
    if (added < 0) return kProfileNameRefused;
  }
  const auto* bytes = reinterpret_cast<const BYTE*>(&settings);
  std::vector<BYTE> record(bytes, bytes + kStoredDevModeSize);
  CRegistryOperations store(context_->printer);
  const LONG result =
      store.ProfileOperation(kWriteProfile, currentName_, context_->description->StampExist, &stamp_, record.data());
  if (result == ERROR_SUCCESS) return kProfileStored;
  // The list shows only what was stored; the store itself removes a key that its failed write made.
  if (added >= 0) list_.DeleteString(static_cast<UINT>(added));
  ShowProfileError(static_cast<int>(result) << 16, name);
  return kProfileWriteFailed;
}

LONG CProfiles::ReadWorkingProfile(const CString& name) {
  const CString keyName = ProfileKeyName(name);
  DriverDevMode read = working_;
  StampSettings stamp = stamp_;
  const LONG result = CRegistryOperations(context_->printer)
                          .ProfileOperation(kReadProfile, keyName, 0, &stamp, reinterpret_cast<BYTE*>(&read));
  if (result != ERROR_SUCCESS) return result;
  currentName_ = keyName;
  working_ = read;
  stamp_ = stamp;
  return ERROR_SUCCESS;
}

void CProfiles::DeleteProfile(int position) {
  if (MessageBox(currentName_, Text(kDeleteQuestionText), MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  // The store encodes the plain name itself.
  if (CRegistryOperations(context_->printer).ProfileOperation(kDeleteProfile, currentName_, 0, nullptr, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  list_.DeleteString(static_cast<UINT>(position));
  SelectFirstWhenNone();
}

void CProfiles::FillStampFromPrinter() {
  std::memset(&stamp_, 0, sizeof stamp_);
  CRegistryOperations store(context_->printer);
  SetTextField(stamp_.StText, store.ReadStampText());
  stamp_.StDefDef = store.ReadStampValue(kStampDefinition);
  stamp_.StPosDef = store.ReadStampValue(kStampPosition);
  stamp_.StFontNList = store.ReadStampValue(kStampFont);
  stamp_.StFontDef = store.ReadStampValue(kStampFontSize);
}
