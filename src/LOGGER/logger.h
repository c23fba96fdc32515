#pragma once
// Logger.dll, the common setup log: one line per call, appended to a file in the user's temporary folder.
// Callers bind the flat exports at run time; the class is exported too, with the members declared here.
// Nothing is kept between calls: every object reads its configuration from the environment when it is made.

#include "base/wintypes.h"

// The level a text is offered with; it is written when it is at most the configured level.
using LOGLEVEL = INT;
// Whose log file: 0 the driver's, 1 the PostScript driver's; other values name no file.
using APPLICATION_TO_LOG = INT;

class WINPLAT_VISIBLE CLogCreator {
 public:
  // Reads the level from "JIV_SETUP_ADV_LOG" and the folder from "TEMP".
  CLogCreator();
  CLogCreator(const CLogCreator& other) = default;
  CLogCreator& operator=(const CLogCreator& other);

  void SetProduct(APPLICATION_TO_LOG product);
  // 0, 1 when "TEMP" could not be copied, or the error of the last failed open shifted left by 16 bits.
  ULONG GetLastLogError() const;
  int Should_I_Log(LOGLEVEL level) const;
  LOGLEVEL GetLogLevel() const;
  // The bytes written, 0 when nothing was.
  UINT LogObjectWithLevel(LPCWSTR text, LOGLEVEL level);
  UINT LogObject(LPCWSTR text);

 private:
  void GetSystemDateStr();
  void DecreaseFileSizeIfNeed(HANDLE file);

  WCHAR folder_[260];
  LOGLEVEL level_;
  WCHAR date_prefix_[25];
  DWORD last_log_error_;
  APPLICATION_TO_LOG product_;
};

// Log_LogObject: writes the text when the level passes; *error receives the last log error when nothing was
// written (0 otherwise).
DLLEXPORT UINT WINAPI Log_LogObject(int product, LPCWSTR text, int level, int* error);
DLLEXPORT int WINAPI Log_Should_I_Log(int level, int unused);
DLLEXPORT int WINAPI Log_GetLogLevel(int unused);

// The flat exports as their callers declare them.
using LogObjectFunction = UINT(WINAPI*)(int product, LPCWSTR text, int level, int* error);
using ShouldILogFunction = int(WINAPI*)(int level, int unused);
using GetLogLevelFunction = int(WINAPI*)(int unused);
