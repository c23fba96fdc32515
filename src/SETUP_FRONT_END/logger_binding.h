#pragma once
// The front end's binding to the setup log writer: Logger.dll's "Log_LogObject" and the product number of the
// log file. Every line is offered to the writer with its level; the writer decides what it writes.

#include <cstdint>
#include <string>
#include <string_view>

#include "logging/log_binding.h"

class LoggerBinding {
 public:
  LoggerBinding() = default;
  ~LoggerBinding();
  LoggerBinding(const LoggerBinding&) = delete;
  LoggerBinding& operator=(const LoggerBinding&) = delete;

  // Loads "Logger.dll" from the folder (with or without its closing backslash; by its bare name when the folder
  // is empty) and looks up the writer;
  // without the module or the export nothing is logged.
  void Load(std::u16string_view folder);
  // Offers a line at a level (0 always written, 1 only at a raised log level); the writer's error is ignored.
  void Write(std::u16string_view text, std::int32_t level = 0) const;

  LogObjectFunction m_pfnLogObject = nullptr;
  HMODULE m_hLogger = nullptr;
  std::int32_t m_nProduct = 0;  // the log file of product 0
};

// The lines of levels 0 and 1.
inline constexpr std::int32_t kLineAlways = 0;
inline constexpr std::int32_t kLineAdvanced = 1;

// The decimal text of a number, for lines that show an error.
std::u16string DecimalText(std::int32_t number);
