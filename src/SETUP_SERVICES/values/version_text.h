#pragma once
// The version record's text forms and order.

#include <string>

#include "base/wintypes.h"
#include "version_record.h"

// Reads "a.b.c.d": each part's leading decimal digits (at most three), missing parts 0, a text without "."
// 0.0.0.0. A null or empty text leaves the record as it is.
void ReadVersionText(const WCHAR* text, VersionRecord& version);

// -1 when `a` is older, 0 when equal, 1 when newer; the first part that differs decides.
int CompareVersionRecords(const VersionRecord& a, const VersionRecord& b);

// The short form: the parts up to the first 0 after the first part ("5.40" for 5.40.0.12), empty when the first
// part is 0; a part of 1000 or more is written "0".
std::u16string VersionRecordText(const VersionRecord& version);
