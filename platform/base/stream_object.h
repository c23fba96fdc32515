#pragma once
// A kernel object read and written as a byte stream: anonymous pipes and descriptors a child inherits.
// ReadFile and WriteFile hand such handles to these calls.

#include "base/handles.h"

namespace winplat {

class WINPLAT_VISIBLE StreamObject : public HandleObject {
 public:
  // Reads up to `size` bytes into `buffer`, blocking until at least one is there. On failure (end of a pipe
  // whose writers are gone: ERROR_BROKEN_PIPE) the Win32 last error is set and false returned.
  virtual bool read(void* buffer, DWORD size, DWORD& done) = 0;
  // Writes all `size` bytes; a pipe without readers fails with ERROR_NO_DATA.
  virtual bool write(const void* data, DWORD size, DWORD& done) = 0;
};

}  // namespace winplat
