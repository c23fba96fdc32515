#include "entry/value_names.h"

void SetValueNameIndex(int index, WCHAR* valueName) {
  if (!valueName || index < 0 || index > 99) return;
  valueName[6] = static_cast<WCHAR>(u'0' + index / 10);
  valueName[7] = static_cast<WCHAR>(u'0' + index % 10);
}

CString EncodeProfileKeyName(CString name) {
  CString key;
  for (int i = 0; i < name.GetLength(); ++i) {
    key += name[i];
    key += u'_';
  }
  return key;
}
