#pragma once
// The developer's look at the regional settings dialog without an installation: a dummy printer of a model
// with a media page, no driver library.

#include <cstdint>

void TestRegionalSettingsDialog(std::int32_t language, std::int32_t showFamilies);
