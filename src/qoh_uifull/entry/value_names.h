#pragma once
// Registry names built from data: the entry names of numbered lists and the key names of profiles.

#include "base/wintypes.h"
#include "ui/afxstr.h"

// Writes the index as two decimal digits into characters 6 and 7 of a value name such as "EB762_00".
// Indexes outside 0..99 and a null name leave the name as it is.
void SetValueNameIndex(int index, WCHAR* valueName);

// Every character of the name followed by "_" ("Test" gives "T_e_s_t_"): a profile's key name.
CString EncodeProfileKeyName(CString name);
