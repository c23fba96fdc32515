#pragma once
// The package services' reads of an INF file through the Setup API. Every read starts by clearing the
// service's last error and leaves kPackageLineMissing when a needed line cannot be found or read.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/wintypes.h"
#include "setup/setupapi.h"

// An INF file of the Windows 4 style, open while this lives.
class OpenInfFile {
 public:
  explicit OpenInfFile(const WCHAR* path);
  ~OpenInfFile();
  OpenInfFile(const OpenInfFile&) = delete;
  OpenInfFile& operator=(const OpenInfFile&) = delete;

  bool IsOpen() const { return inf_ != INVALID_HANDLE_VALUE; }
  // Memory ran out while the file was read (its texts can grow large through string tokens).
  bool OutOfMemory() const { return openError_ == ERROR_NOT_ENOUGH_MEMORY; }
  // The file is there, but another program holds it, or the caller may not read it: a later open may succeed.
  bool UnreadableForNow() const;
  HINF Handle() const { return inf_; }

 private:
  HINF inf_;
  DWORD openError_;
};

// One line of a section: its key (empty when it has none) and its text (the fields after "=" joined by ",").
struct InfLine {
  std::u16string key;
  std::u16string text;
};

class InfReader {
 public:
  InfReader(HINF inf, std::int32_t& lastError) : inf_(inf), lastError_(lastError) {}

  // The text of the first line of the section with the key; an empty key reads the section's first line.
  std::optional<std::u16string> Value(const std::u16string& section, const std::u16string& key);
  // Every line of the section in order; a section without lines cannot be read.
  std::optional<std::vector<InfLine>> Lines(const std::u16string& section);

 private:
  std::optional<std::u16string> LineText(const INFCONTEXT& context);
  std::optional<std::u16string> Key(const INFCONTEXT& context);
  std::nullopt_t Missing();

  HINF inf_;
  std::int32_t& lastError_;
};
