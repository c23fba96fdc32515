/*
 * Builds the path of a file that lies beside the loaded user-interface DLL. It keeps the DLL's
 * path up to its last backslash and appends a file name chosen by kind.
 */
#include "entry/module_paths.h"

#include <string>

#include "entry/own_module.h"

namespace {

const char16_t* ModuleFileName(int kind) {
  switch (kind) {
    case kAccountingModule:
      return u"jivfykxml.dll";
    case kSoapModule:
      return u"jivfyksoap.dll";
    case kProductInfoModule:
      return u"jivfykid.dll";
    case kDriverDirectory:
      return u"";
    default:
      return nullptr;
  }
}

}  // namespace

int GetDriverModulePath(CString& path, int kind) {
  const char16_t* fileName = ModuleFileName(kind);
  if (fileName == nullptr) return 0;
  const std::u16string modulePath = UiModulePath();
  const std::size_t slash = modulePath.rfind(u'\\');
  if (slash == std::u16string::npos) return 0;
  // The directory kind cuts before the backslash and appends an empty name, so it has no closing
  // backslash.
  const std::size_t keep = kind == kDriverDirectory ? slash : slash + 1;
  path = CString(modulePath.substr(0, keep) + fileName);
  return 1;
}
