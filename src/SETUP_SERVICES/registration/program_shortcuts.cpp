// The product's start-menu folder with its shortcuts.

#include "base/files.h"
#include "com/objbase.h"
#include "com/shlobj.h"
#include "registration_places.h"
#include "system/system_services.h"

// Makes "<Jiv folder>\<product>\<shortcutName>.lnk", which starts target with the optional
// arguments, after creating both folders; a folder that cannot be made is reported as
// kSystemNoRights.
HRESULT CSystemServices::CreateProgramShortcut(const WCHAR* productName, const std::u16string& shortcutName,
                                               const std::u16string& target, const WCHAR* arguments) {
  const auto jivFolder = StartMenuJivFolder();
  const std::u16string folder = jivFolder ? *jivFolder + u"\\" + productName : std::u16string();
  if (!jivFolder || !EnsureFolder(*jivFolder) || !EnsureFolder(folder)) {
    lastError_ = kSystemNoRights;
    return E_FAIL;
  }
  // COM is started for this call alone; the link object and its file interface are released before
  // CoUninitialize ends it.
  CoInitialize(nullptr);
  IShellLinkW* link = nullptr;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    reinterpret_cast<void**>(&link));
  if (SUCCEEDED(result)) {
    link->SetPath(target.c_str());
    if (arguments) link->SetArguments(arguments);
    link->SetDescription(kSetupDescription);
    IPersistFile* file = nullptr;
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(result)) {
      // result holds the HRESULT of the last step that ran, so a failed QueryInterface or Save
      // reaches the caller.
      result = file->Save((folder + u"\\" + shortcutName + u".lnk").c_str(), TRUE);
      file->Release();
    }
    link->Release();
  }
  CoUninitialize();
  return result;
}

// Removes the product's start-menu folder, then the Jiv folder once GetFolderSize finds nothing in
// it; nothing happens when the common programs folder cannot be read.
void CSystemServices::RemoveProgramShortcuts(const WCHAR* productName) {
  const auto jivFolder = StartMenuJivFolder();
  if (!jivFolder) return;
  // Shortcuts that are gone already are no failure: the last error stays as it was.
  const std::int32_t lastError = lastError_;
  DeleteFolder((*jivFolder + u"\\" + productName).c_str());
  // The "Jiv" folder stays while another product's shortcuts are below it.
  if (GetFolderSize(jivFolder->c_str()) == 0) RemoveDirectoryW(jivFolder->c_str());
  lastError_ = lastError;
}
