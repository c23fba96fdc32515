/*
 * Binds the front end to Logger.dll's writer. Load finds the module in a folder and looks up its
 * export. Write passes each line to that export with the product number and level. The destructor
 * frees the module.
 */
#include "logger_binding.h"

#include <string>

#include "base/modules.h"

LoggerBinding::~LoggerBinding() {
  if (m_hLogger) FreeLibrary(m_hLogger);
}

void LoggerBinding::Load(std::u16string_view folder) {
  std::u16string path(folder);
  // An empty folder stays empty here, so the module is loaded by its bare name.
  if (!path.empty() && path.back() != u'\\') path += u'\\';
  path += u"Logger.dll";
  m_hLogger = LoadLibraryW(path.c_str());
  if (m_hLogger) m_pfnLogObject = reinterpret_cast<LogObjectFunction>(GetProcAddress(m_hLogger, "Log_LogObject"));
  m_nProduct = 0;
}

void LoggerBinding::Write(std::u16string_view text, std::int32_t level) const {
  if (!m_pfnLogObject) return;
  const std::u16string line(text);
  int error = 0;
  m_pfnLogObject(m_nProduct, line.c_str(), level, &error);
}

std::u16string DecimalText(std::int32_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}
