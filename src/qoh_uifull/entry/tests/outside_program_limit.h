#pragma once
// Tests shorten the driver's time limit on outside programs through its machine setting.

#include <gtest/gtest.h>

#include "base/wintypes.h"
#include "registry/registry.h"

namespace entry_test {

inline void SetOutsideProgramTimeout(DWORD milliseconds) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nimbel\\Jiv Fyk", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(key, u"OutsideProgramTimeout", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&milliseconds),
                           sizeof milliseconds),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

}  // namespace entry_test
