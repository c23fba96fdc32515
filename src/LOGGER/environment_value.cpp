#include "environment_value.h"

#include <new>

#include "base/environment.h"

EnvironmentRead read_environment_value(LPCWSTR name, std::unique_ptr<WCHAR[]>& value) {
  DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  while (size != 0) {
    value.reset(new (std::nothrow) WCHAR[size]());
    if (!value) return EnvironmentRead::no_memory;
    const DWORD length = GetEnvironmentVariableW(name, value.get(), size);
    if (length < size) return EnvironmentRead::read;
    // Another thread made the value longer between the two calls: read it again at its new size.
    size = length;
  }
  return EnvironmentRead::unset;
}
