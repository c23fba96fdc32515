#include "entry/job_handoff_mapping.h"

#include <cstdint>
#include <cstring>

#include "base/mapping.h"
#include "base/time.h"
#include "base/winerror.h"
#include "entry/job_handoff_parse.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"

namespace {

constexpr std::u16string_view kLocalPrefix = u"Local\\";
// The longest text of JobMappingLines: a name of the longest kept length and a 20-digit handle value.
constexpr std::size_t kLongestLines = 13 + kJobDocumentNameMax + 1 + 18 + 20 + 1 + 17 + 9;
static_assert(kLongestLines < kJobMappingUnits, "the creator's lines leave room for the answer");

}  // namespace

std::optional<std::u16string> JobMappingName(HANDLE printer) {
  WCHAR keyName[100] = {};
  if (!CRegistryOperations(printer).GetPrinterKeyName(keyName) || keyName[0] == u'\0') return std::nullopt;
  return std::u16string(kLocalPrefix) + keyName;
}

std::u16string JobMappingLines(const char16_t* documentName, HANDLE handle, int printToFile) {
  std::u16string lines;
  if (documentName) {
    lines += u"DocumentName=";
    lines += std::u16string_view(documentName).substr(0, kJobDocumentNameMax);
    lines += u"\n";
  }
  lines += u"FileMappingHandle=" + UnsignedDecimalText(reinterpret_cast<std::uintptr_t>(handle)) + u"\n";
  lines += printToFile ? u"PrintToFile=TRUE\n" : u"NumJob=0\n";
  lines += u"STARTDOC\n";
  return lines;
}

HANDLE CreateJobMapping(const char16_t* name, SECURITY_ATTRIBUTES* attributes, const char16_t* documentName,
                        int printToFile) {
  HANDLE mapping = nullptr;
  for (int attempt = 0; attempt < kJobMappingAttempts && !mapping; ++attempt) {
    mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, attributes, PAGE_READWRITE, 0, kJobMappingBytes, name);
    if (!mapping) {
      DebugTrace("----->CreateJobMapping - CreateFileMapping failed: %u", static_cast<unsigned>(GetLastError()));
      return INVALID_HANDLE_VALUE;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      // Another document of the printer still holds a block of this name.
      CloseHandle(mapping);
      mapping = nullptr;
      Sleep(0);
    }
  }
  if (!mapping) {
    DebugTrace("----->CreateJobMapping - the block is in use by another document");
    return INVALID_HANDLE_VALUE;
  }
  void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, kJobMappingBytes);
  if (!view) {
    CloseHandle(mapping);
    return INVALID_HANDLE_VALUE;
  }
  std::memset(view, 0, kJobMappingBytes);
  const std::u16string lines = JobMappingLines(documentName, mapping, printToFile);
  std::memcpy(view, lines.data(), lines.size() * sizeof(char16_t));
  UnmapViewOfFile(view);
  return mapping;
}

std::u16string_view JobMappingText(const void* view) {
  const auto* units = static_cast<const char16_t*>(view);
  std::size_t length = 0;
  while (length < kJobMappingUnits && units[length] != u'\0') ++length;
  return std::u16string_view(units, length);
}

OpenedJobMapping::OpenedJobMapping(const std::u16string& name) {
  mapping_ = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name.c_str());
  if (mapping_) view_ = MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, kJobMappingBytes);
}

OpenedJobMapping::~OpenedJobMapping() {
  if (view_) UnmapViewOfFile(view_);
  if (mapping_) CloseHandle(mapping_);
}

std::optional<HANDLE> FindCreatorHandle(const OpenedJobMapping& mapping) {
  if (!mapping.view()) return std::nullopt;
  const auto named = ReadMappingHandle(JobMappingText(mapping.view()));
  if (!named) return std::nullopt;
  const auto creator = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(*named));
  // The handle that opened the block is no creator's.
  if (creator == mapping.handle() || !CompareObjectHandles(creator, mapping.handle())) return std::nullopt;
  return creator;
}

void ReleaseCreatorHandle(const std::u16string& name) {
  const OpenedJobMapping mapping(name);
  if (const auto creator = FindCreatorHandle(mapping)) CloseHandle(*creator);
}
