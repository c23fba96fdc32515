#pragma once
// The value of an environment variable in a buffer of its own, without throwing: the logger runs inside its
// callers and must not fail them when memory runs short.

#include <memory>

#include "base/wintypes.h"

enum class EnvironmentRead { unset, read, no_memory };

// On `read`, `value` holds the terminated text.
EnvironmentRead read_environment_value(LPCWSTR name, std::unique_ptr<WCHAR[]>& value);
