// The process environment. The host environment is the store (so child processes inherit every change);
// the standard Windows variables are answered from the machine root where the host lacks them.

#include "base/environment.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/memory_blocks.h"
#include "base/seams.h"
#include "base/text_buffers.h"
#include "base/winplat.h"

extern char** environ;

namespace {

struct Variable {
  std::u16string name;
  std::u16string value;
};

std::mutex environment_mutex;

bool is_windows_path(std::u16string_view value) {
  const bool drive = value.size() >= 3 && ((value[0] | 0x20) >= u'a' && (value[0] | 0x20) <= u'z') &&
                     value[1] == u':' && (value[2] == u'\\' || value[2] == u'/');
  return drive || value.starts_with(u"\\\\");
}

struct StandardVariable {
  const char16_t* name;
  std::function<std::u16string()> value;
  bool needs_windows_path;  // a host value that is no Windows path is replaced
};

const std::vector<StandardVariable>& standard_variables() {
  static const std::vector<StandardVariable> variables = {
      {u"TEMP", winplat::temp_folder, true},
      {u"TMP", winplat::temp_folder, true},
      {u"SystemRoot", winplat::windows_folder, true},
      {u"windir", winplat::windows_folder, true},
      {u"SystemDrive", [] { return std::u16string(u"C:"); }, false},
      {u"ProgramFiles", [] { return std::u16string(u"C:\\Program Files"); }, true},
      {u"COMPUTERNAME", winplat::computer_name, false},
      {u"USERNAME", winplat::seams::user_name, false},
  };
  return variables;
}

const StandardVariable* standard_variable(std::u16string_view name) {
  for (const auto& variable : standard_variables()) {
    if (winplat::equal_ignoring_case(variable.name, name)) return &variable;
  }
  return nullptr;
}

// The host's entries; the caller holds environment_mutex.
std::vector<Variable> host_variables() {
  std::vector<Variable> variables;
  for (char** entry = environ; entry && *entry; ++entry) {
    const char* eq = std::strchr(*entry, '=');
    if (!eq || eq == *entry) continue;
    variables.push_back({winplat::from_utf8(std::string_view(*entry, eq - *entry)), winplat::from_utf8(eq + 1)});
  }
  return variables;
}

// A host value as Windows sees it; nothing when the standard variable's own value stands instead.
std::optional<std::u16string> windows_value(const Variable& host) {
  const StandardVariable* standard = standard_variable(host.name);
  if (standard && standard->needs_windows_path && !is_windows_path(host.value)) return std::nullopt;
  return host.value;
}

// The whole environment as Windows sees it.
std::vector<Variable> windows_environment() {
  std::vector<Variable> variables;
  {
    std::lock_guard lock(environment_mutex);
    variables = host_variables();
  }
  for (auto& variable : variables) {
    if (!windows_value(variable)) variable.value = standard_variable(variable.name)->value();
  }
  for (const auto& standard : standard_variables()) {
    const bool present = std::any_of(variables.begin(), variables.end(), [&](const Variable& v) {
      return winplat::equal_ignoring_case(v.name, standard.name);
    });
    if (!present) variables.push_back({standard.name, standard.value()});
  }
  return variables;
}

std::optional<std::u16string> lookup(std::u16string_view name) {
  if (name.empty()) return std::nullopt;
  {
    std::lock_guard lock(environment_mutex);
    for (const auto& variable : host_variables()) {
      if (!winplat::equal_ignoring_case(variable.name, name)) continue;
      if (auto value = windows_value(variable)) return value;
      break;
    }
  }
  if (const StandardVariable* standard = standard_variable(name)) return standard->value();
  return std::nullopt;
}

std::u16string expand(std::u16string_view text) {
  std::u16string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find(u'%', pos);
    const std::size_t close = open == std::u16string_view::npos ? open : text.find(u'%', open + 1);
    if (close == std::u16string_view::npos) {
      out += text.substr(pos);
      break;
    }
    out += text.substr(pos, open - pos);
    const auto value = lookup(text.substr(open + 1, close - open - 1));
    // An unknown name stays as written, percent signs included.
    out += value ? *value : text.substr(open, close - open + 1);
    pos = close + 1;
  }
  return out;
}

}  // namespace

WINBASEAPI DWORD WINAPI GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size) {
  const auto value = name ? lookup(name) : std::nullopt;
  if (!value) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  if (value->empty()) SetLastError(ERROR_SUCCESS);  // tells an empty value from a missing one
  return winplat::copy_or_size<WCHAR>(*value, buffer, size);
}

WINBASEAPI DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  const auto value = name ? lookup(winplat::from_cp1252(name)) : std::nullopt;
  if (!value) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  if (value->empty()) SetLastError(ERROR_SUCCESS);
  return winplat::copy_or_size<char>(winplat::to_cp1252(*value), buffer, size);
}

WINBASEAPI BOOL WINAPI SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value) {
  const std::u16string_view wanted = name ? name : u"";
  if (wanted.empty() || wanted.find(u'=') != std::u16string_view::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(environment_mutex);
  // One entry per name whatever its case: an existing spelling is kept.
  std::string spelling = winplat::to_utf8(wanted);
  for (const auto& variable : host_variables()) {
    if (!winplat::equal_ignoring_case(variable.name, wanted)) continue;
    spelling = winplat::to_utf8(variable.name);
    unsetenv(spelling.c_str());
  }
  if (value) setenv(spelling.c_str(), winplat::to_utf8(value).c_str(), 1);
  return TRUE;
}

WINBASEAPI DWORD WINAPI ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR destination, DWORD size) {
  if (!source) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string expanded = expand(source);
  const auto needed = static_cast<DWORD>(expanded.size() + 1);
  if (destination && size >= needed) std::copy(expanded.c_str(), expanded.c_str() + needed, destination);
  return needed;
}

WINBASEAPI LPWCH WINAPI GetEnvironmentStringsW(void) {
  std::u16string block;
  for (const auto& variable : windows_environment()) block += variable.name + u"=" + variable.value + u'\0';
  block += u'\0';
  if (block.size() == 1) block += u'\0';
  auto* out = static_cast<WCHAR*>(winplat::memory::allocate(block.size() * sizeof(WCHAR), false, false));
  if (!out) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::copy(block.begin(), block.end(), out);
  return out;
}

WINBASEAPI BOOL WINAPI FreeEnvironmentStringsW(LPWCH block) {
  if (block && winplat::memory::release(block)) return TRUE;
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
