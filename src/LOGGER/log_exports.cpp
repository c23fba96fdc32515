// The flat exports: each call makes a writer of its own, so the environment is read anew every time.

#include "logger.h"

DLLEXPORT UINT WINAPI Log_LogObject(int product, LPCWSTR text, int level, int* error) {
  if (error) *error = 0;
  CLogCreator creator;
  creator.SetProduct(product);
  const UINT written = creator.Should_I_Log(level) ? creator.LogObject(text) : 0;
  if (written == 0 && error) *error = static_cast<int>(creator.GetLastLogError());
  return written;
}

DLLEXPORT int WINAPI Log_Should_I_Log(int level, int) { return CLogCreator().Should_I_Log(level); }

DLLEXPORT int WINAPI Log_GetLogLevel(int) { return CLogCreator().GetLogLevel(); }
