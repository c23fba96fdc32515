// The shell's link object, a system class served by the platform as "shell32.dll".

#include <new>
#include <string>

#include "base/files.h"
#include "com/com_frame.h"
#include "com/com_object.h"
#include "com/shell_link_file.h"
#include "com/shlobj.h"

namespace winplat::com {
namespace {

// Gives E_FAIL when no error code was set, because HRESULT_FROM_WIN32(0) would be S_OK and would
// report a failure as success.
HRESULT last_error_result() {
  const DWORD error = GetLastError();
  return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

// Created or replaced whole, shared with nobody while it is written.
HRESULT write_link_file(const std::u16string& file_name, const std::string& bytes) {
  // Share mode 0 keeps other opens out while writing, and CREATE_ALWAYS truncates an existing file
  // so that no tail of an older, longer link remains.
  const HANDLE file =
      CreateFileW(file_name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return last_error_result();
  DWORD written = 0;
  // A write that returns success but stores fewer bytes than asked also counts as a failure; then
  // no error code may be set, and the result is E_FAIL.
  const bool complete = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size();
  const HRESULT result = complete ? S_OK : last_error_result();
  // The result is taken before CloseHandle, so the close cannot change the last error the result
  // came from; the handle is closed on both paths.
  CloseHandle(file);
  return result;
}

class ShellLink final : public ComObject<IShellLinkW, IPersistFile> {
 public:
  HRESULT SetDescription(LPCWSTR description) override { return set(link_.description, description); }
  HRESULT SetArguments(LPCWSTR arguments) override { return set(link_.arguments, arguments); }
  HRESULT SetPath(LPCWSTR file) override { return set(link_.target, file); }

  HRESULT GetClassID(CLSID* class_id) override {
    if (!class_id) return E_POINTER;
    *class_id = CLSID_ShellLink;
    return S_OK;
  }
  HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  HRESULT Save(LPCOLESTR file_name, BOOL remember) override {
    // A null name saves to the remembered file; while none is remembered, the target is empty and
    // the call gives E_INVALIDARG.
    const std::u16string target = file_name ? std::u16string(file_name) : own_file_;
    if (target.empty()) return E_INVALIDARG;
    const HRESULT result = write_link_file(target, shell_link_bytes(link_));
    if (FAILED(result)) return result;
    // Only a save to the link's own file (remember set, or a null name) updates the remembered
    // name and clears the dirty flag; a save to another name without remember leaves both as they
    // were.
    if (remember || !file_name) {
      own_file_ = target;
      dirty_ = false;
    }
    return S_OK;
  }
  HRESULT SaveCompleted(LPCOLESTR) override { return S_OK; }

 private:
  void* find_interface(REFIID iid) override {
    // IUnknown answers with the IShellLinkW base, so identity queries through either interface
    // give the same pointer.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IShellLinkW)) return static_cast<IShellLinkW*>(this);
    if (IsEqualIID(iid, IID_IPersistFile)) return static_cast<IPersistFile*>(this);
    return nullptr;
  }

  // Shared by all three setters: a null text gives E_INVALIDARG and leaves the field and the dirty
  // flag untouched; any other text, even one equal to the old text, marks the link dirty.
  HRESULT set(std::u16string& field, LPCWSTR text) {
    if (!text) return E_INVALIDARG;
    field = text;
    dirty_ = true;
    return S_OK;
  }

  ShellLinkContents link_;
  std::u16string own_file_;
  bool dirty_ = false;
};

HRESULT create_shell_link(REFIID iid, void** object) {
  // With the nothrow form, a failed allocation becomes E_OUTOFMEMORY instead of an exception.
  auto* link = new (std::nothrow) ShellLink;
  if (!link) return E_OUTOFMEMORY;
  const HRESULT hr = link->QueryInterface(iid, object);
  link->Release();
  return hr;
}

// The call runs during this file's static initialisation and adds the entry to the system class
// table; the bool only gives the call a place to run.
[[maybe_unused]] const bool kRegistered = register_system_class(
    {u"ShellLink", CLSID_ShellLink, u"shell32.dll", u"Shortcut", create_shell_link});

}  // namespace
}  // namespace winplat::com
