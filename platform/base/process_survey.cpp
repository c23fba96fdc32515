#include "base/process_survey.h"

#include "base/psapi.h"

namespace winplat {

std::optional<std::vector<DWORD>> survey_process_ids() {
  std::vector<DWORD> ids(1024);
  DWORD bytes = 0;
  if (!EnumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes)) return std::nullopt;
  ids.resize(bytes / sizeof(DWORD));
  return ids;
}

std::u16string process_program_name(HANDLE process) {
  HMODULE first = nullptr;
  DWORD needed = 0;
  WCHAR name[MAX_PATH] = {};
  if (!EnumProcessModules(process, &first, sizeof first, &needed)) return {};
  return GetModuleBaseNameW(process, first, name, MAX_PATH) ? name : u"";
}

}  // namespace winplat
