#pragma once
// The job hand-off block: a named, page-file backed mapping of 4096 bytes ("Local\" + the printer's key
// name) that the start-document event fills with UTF-16 "key=value\n" lines for the outside hand-off
// program, which adds its answer lines to it; the post-start-document event reads it back.
//
// The creating process holds the mapping's handle from the start-document event to the post-start-document
// or abort event of the same document. The process's handle table keeps it, not this module's data, since
// the module is unloaded between the events. Only a block created and still held by this process counts as
// a hand-off.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/wintypes.h"

inline constexpr DWORD kJobMappingBytes = 4096;
inline constexpr std::size_t kJobMappingUnits = kJobMappingBytes / sizeof(char16_t);
// The document name's longest kept length.
inline constexpr std::size_t kJobDocumentNameMax = 299;
// Creations that find a block of the name in use before the hand-off is given up.
inline constexpr int kJobMappingAttempts = 6;

// "Local\" + key name; nothing when the printer has no key name.
std::optional<std::u16string> JobMappingName(HANDLE printer);

// The text the creator writes into a fresh block: "DocumentName=" (when a name is given; its first
// kJobDocumentNameMax characters),
// "FileMappingHandle=" with the handle value, "PrintToFile=TRUE" or "NumJob=0", and "STARTDOC", each
// ended by "\n".
std::u16string JobMappingLines(const char16_t* documentName, HANDLE handle, int printToFile);

// Creates the block and writes its lines (the rest of the 4096 bytes zero). INVALID_HANDLE_VALUE when
// every one of the kJobMappingAttempts creations found the name in use, or when the mapping or its view
// cannot be made.
HANDLE CreateJobMapping(const char16_t* name, SECURITY_ATTRIBUTES* attributes, const char16_t* documentName,
                        int printToFile);

// The block's text: its code units up to the first zero, never past its 4096 bytes.
std::u16string_view JobMappingText(const void* view);

// The block opened by name for reading and writing, its 4096 bytes mapped; both released with it.
class OpenedJobMapping {
 public:
  explicit OpenedJobMapping(const std::u16string& name);
  ~OpenedJobMapping();
  OpenedJobMapping(const OpenedJobMapping&) = delete;
  OpenedJobMapping& operator=(const OpenedJobMapping&) = delete;

  // Null when the block could not be opened or mapped.
  const void* view() const { return view_; }
  HANDLE handle() const { return mapping_; }

 private:
  HANDLE mapping_ = nullptr;
  void* view_ = nullptr;
};

// The creator's handle of the opened block when this process created the block and still holds it: the
// handle its "FileMappingHandle=" line names refers, in this process, to this very block. A handle value
// written by another process, or closed since, names nothing here or another object.
std::optional<HANDLE> FindCreatorHandle(const OpenedJobMapping& mapping);
// Closes this process's creator handle of the named block, if it holds one: the block then no longer hands
// anything off.
void ReleaseCreatorHandle(const std::u16string& name);
