// SetupOpenInfFileW and the calls that read lines and fields of an open INF file.

#include <memory>
#include <mutex>
#include <new>
#include <set>

#include "base/winplat.h"
#include "setup/inf_file.h"
#include "setup/setupapi.h"

namespace {

using winplat::inf::Document;
using winplat::inf::Line;

// The object behind each HINF; the handle value is this object's address.
struct OpenInf {
  Document document;
};

// The handles handed out and not closed, so that a stale or foreign handle is refused.
struct OpenInfs {
  std::mutex mutex;
  std::set<const OpenInf*> handles;
};

OpenInfs& open_infs() {
  static auto* infs = new OpenInfs;  // may be used from static destructors
  return *infs;
}

// Returns the handle only while it is still recorded. The set lookup compares addresses only, so
// an unknown or closed handle is not dereferenced here.
const OpenInf* checked(const void* handle) {
  OpenInfs& infs = open_infs();
  std::lock_guard lock(infs.mutex);
  return infs.handles.count(static_cast<const OpenInf*>(handle)) ? static_cast<const OpenInf*>(handle) : nullptr;
}

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// A bare file name is looked for where Windows keeps INF files: the INF folder, then the system folder.
std::u16string inf_path(std::u16string_view name) {
  // A slash, backslash or colon marks a path, which is used as given. A bare name found in neither
  // folder is returned as is, leaving the open to fail on it.
  if (name.find_first_of(u"\\/:") != std::u16string_view::npos) return std::u16string(name);
  for (const std::u16string& folder : {winplat::windows_folder() + u"\\inf", winplat::system_folder()}) {
    std::u16string candidate = folder + u"\\" + std::u16string(name);
    std::error_code ec;
    // A candidate counts only if it maps to a host path that is a regular file. The error_code
    // overload keeps the check from throwing.
    if (const auto host = winplat::map_path(candidate); host && std::filesystem::is_regular_file(*host, ec)) {
      return candidate;
    }
  }
  return std::u16string(name);
}

// The line a context names, or null (last error set).
const Line* context_line(const INFCONTEXT* context) {
  const OpenInf* inf = context ? checked(context->Inf) : nullptr;
  if (!inf) {
    // A null context is a parameter error; a context naming no open handle is a handle error.
    SetLastError(context ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Both indices are bounds-checked, so a context out of range fails instead of reading past the
  // vectors.
  if (context->Section >= inf->document.section_count() ||
      context->Line >= inf->document.section(context->Section).lines.size()) {
    SetLastError(static_cast<DWORD>(ERROR_LINE_NOT_FOUND));
    return nullptr;
  }
  return &inf->document.section(context->Section).lines[context->Line];
}

// Size first: a null buffer asks the size, a short one fails.
BOOL answer_text(const std::u16string& text, PWSTR buffer, DWORD size, PDWORD required) {
  // The size counts the terminating zero: a text of 5 characters needs 6.
  const auto needed = static_cast<DWORD>(text.size() + 1);
  if (required) *required = needed;
  if (!buffer) {
    // A null buffer with a nonzero size is refused. Null with size 0 only reports the size through
    // required.
    if (size != 0) return fail(ERROR_INVALID_PARAMETER);
    SetLastError(NO_ERROR);
    return TRUE;
  }
  if (size < needed) return fail(ERROR_INSUFFICIENT_BUFFER);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = u'\0';
  SetLastError(NO_ERROR);
  return TRUE;
}

std::u16string_view view(PCWSTR text) {
  return text ? std::u16string_view(text, winplat::wide_length(text)) : std::u16string_view();
}

}  // namespace

// Zeroed first so it reads 0 on every failure but a parse error.
WINBASEAPI HINF WINAPI SetupOpenInfFileW(PCWSTR FileName, PCWSTR InfClass, DWORD InfStyle, UINT* ErrorLine) {
  if (ErrorLine) *ErrorLine = 0;
  if (!FileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // Only Windows 4 style files are read here.
  if (!(InfStyle & INF_STYLE_WIN4)) {
    SetLastError(static_cast<DWORD>(ERROR_WRONG_INF_STYLE));
    return INVALID_HANDLE_VALUE;
  }
  DWORD error = NO_ERROR;
  UINT error_line = 0;
  auto document = winplat::inf::open_win4(inf_path(view(FileName)), error, error_line);
  if (!document) {
    if (ErrorLine) *ErrorLine = error_line;
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  // With a class given, the Version section needs a Class line whose text matches it ignoring
  // case. A file without one is a mismatch.
  if (InfClass) {
    const Line* inf_class = document->find_line(u"Version", u"Class");
    if (!inf_class || !winplat::equal_ignoring_case(inf_class->text(), view(InfClass))) {
      SetLastError(static_cast<DWORD>(ERROR_CLASS_MISMATCH));
      return INVALID_HANDLE_VALUE;
    }
  }
  // The handle is handed out only once it is recorded; memory running out is an error, not an exception.
  try {
    auto inf = std::make_unique<OpenInf>(OpenInf{std::move(*document)});
    OpenInfs& infs = open_infs();
    std::lock_guard lock(infs.mutex);
    // Recorded before release, so if insert throws bad_alloc the unique_ptr still frees the
    // object.
    infs.handles.insert(inf.get());
    SetLastError(NO_ERROR);
    return inf.release();
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
}

WINBASEAPI VOID WINAPI SetupCloseInfFile(HINF InfHandle) {
  OpenInfs& infs = open_infs();
  // Removed under the lock but deleted after it, so checked() no longer finds the handle and the
  // destructor runs without the mutex. An unknown or already closed handle is ignored.
  std::unique_lock lock(infs.mutex);
  const auto found = infs.handles.find(static_cast<const OpenInf*>(InfHandle));
  if (found == infs.handles.end()) return;
  const OpenInf* inf = *found;
  infs.handles.erase(found);
  lock.unlock();
  delete inf;
}

WINBASEAPI BOOL WINAPI SetupFindFirstLineW(HINF InfHandle, PCWSTR Section, PCWSTR Key, PINFCONTEXT Context) {
  if (!Section || !Context) return fail(ERROR_INVALID_PARAMETER);
  const OpenInf* inf = checked(InfHandle);
  if (!inf) return fail(ERROR_INVALID_HANDLE);
  const auto section = inf->document.find_section(view(Section));
  if (!section) return fail(static_cast<DWORD>(ERROR_SECTION_NOT_FOUND));
  // A null or empty Key gives the section's first line.
  const auto line = inf->document.find_line_index(*section, view(Key));
  if (!line) return fail(static_cast<DWORD>(ERROR_LINE_NOT_FOUND));
  *Context = {InfHandle, InfHandle, static_cast<UINT>(*section), static_cast<UINT>(*line)};
  SetLastError(NO_ERROR);
  return TRUE;
}

WINBASEAPI BOOL WINAPI SetupFindNextLine(const INFCONTEXT* ContextIn, PINFCONTEXT ContextOut) {
  if (!ContextOut) return fail(ERROR_INVALID_PARAMETER);
  // context_line checks the handle and indices and sets the last error. checked is then called
  // again only to reach the document.
  if (!context_line(ContextIn)) return FALSE;
  const OpenInf* inf = checked(ContextIn->Inf);
  // Steps only within the same section; from its last line it fails rather than moving on to the
  // next section.
  if (ContextIn->Line + 1 >= inf->document.section(ContextIn->Section).lines.size()) {
    return fail(static_cast<DWORD>(ERROR_LINE_NOT_FOUND));
  }
  *ContextOut = *ContextIn;
  ++ContextOut->Line;
  SetLastError(NO_ERROR);
  return TRUE;
}

WINBASEAPI BOOL WINAPI SetupGetLineTextW(const INFCONTEXT* Context, HINF InfHandle, PCWSTR Section, PCWSTR Key,
                                         PWSTR ReturnBuffer, DWORD ReturnBufferSize, PDWORD RequiredSize) {
  INFCONTEXT found{};
  if (!Context) {
    // Without a context, the line is found from handle, section and key, as SetupFindFirstLineW
    // finds it.
    if (!SetupFindFirstLineW(InfHandle, Section, Key, &found)) return FALSE;
    Context = &found;
  }
  const Line* line = context_line(Context);
  if (!line) return FALSE;
  return answer_text(line->text(), ReturnBuffer, ReturnBufferSize, RequiredSize);
}

WINBASEAPI BOOL WINAPI SetupGetStringFieldW(const INFCONTEXT* Context, DWORD FieldIndex, PWSTR ReturnBuffer,
                                            DWORD ReturnBufferSize, PDWORD RequiredSize) {
  const Line* line = context_line(Context);
  if (!line) return FALSE;
  // Field 0 is the key and fields 1 to size are the values, so an index equal to size names the
  // last field.
  if (FieldIndex > line->fields.size()) return fail(ERROR_INVALID_PARAMETER);
  // A line without a key answers field 0 with empty text.
  const std::u16string& text = FieldIndex == 0 ? line->key.value_or(std::u16string()) : line->fields[FieldIndex - 1];
  return answer_text(text, ReturnBuffer, ReturnBufferSize, RequiredSize);
}
