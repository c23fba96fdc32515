#pragma once
// The sequencer's short text of a version: what the wizard shows of a driver package's version.

#include <string>

#include "version_record.h"

// The numbers in order joined by ".", ending after the fourth or before the first that is 0, each number of
// 1000 or more written as "0"; empty when the first number is 0. So 6.1.0.5 reads "6.1" and 12.1500.3.1
// reads "12.0.3.1".
std::u16string DottedVersionText(const VersionRecord& version);
