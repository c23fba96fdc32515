#pragma once
// The throw-away setup context of the developer test entries: the distribution's fixed folders, install mode,
// language 18, with the acquisitions a session makes before its first page.

#include <memory>

#include "context/setup_context.h"

// Where the test entries expect the setup distribution: the setup folder with the services library, and the
// driver packages of both architectures below it.
inline constexpr char16_t kTestSetupFolder[] = u"C:\\Setup";
inline constexpr char16_t kTestx86Inf[] = u"C:\\Setup\\x86\\oemsetup.inf";
inline constexpr char16_t kTestx64Inf[] = u"C:\\Setup\\x64\\oemsetup.inf";

// A context over those folders with its acquisitions made (failed ones leave their parts empty); null only
// when it cannot be allocated.
std::unique_ptr<CSetupContext> BuildTestContext();
