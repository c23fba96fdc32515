#pragma once
// The names the package services ask an INF file for, and the pieces they cut its texts into.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Architectures as the services number them.
inline constexpr std::int32_t kPackageOwnArchitecture = 0;
inline constexpr std::int32_t kX86 = 1;
inline constexpr std::int32_t kX64 = 2;

// A value object's text (null when absent) as a string.
std::u16string TextOrEmpty(const char16_t* text);

// The text before the first "," (all of it when it has none).
std::u16string_view BeforeFirstComma(std::u16string_view text);
// The text after the first ","; nothing when it has none.
std::optional<std::u16string_view> AfterFirstComma(std::u16string_view text);
// The text after the last "," (empty when it has none).
std::u16string_view AfterLastComma(std::u16string_view text);
// The text cut at every `separator`.
std::vector<std::u16string_view> SplitAt(std::u16string_view text, char16_t separator);
bool Contains(std::u16string_view text, std::u16string_view part);

// The first line of [Manufacturer]: the models section's name, optionally followed by "," and decorations.
struct ManufacturerLine {
  std::u16string modelsSection;
  std::optional<std::u16string> decorations;

  explicit ManufacturerLine(std::u16string_view text);
  // A single-platform package's architecture: x86 without decorations or when they name "NTx86", else x64.
  std::int32_t PackageArchitecture() const;
  // The models section of an architecture: x86 models where the line names no decoration.
  std::u16string DecoratedModelsSection(std::int32_t architecture) const;
  bool DecoratedForX86(std::int32_t architecture) const;
};

// A source-disk section ("SOURCEDISKSNAMES" or "SOURCEDISKSFILES") decorated for an architecture, and the
// plain section that stands in for a missing x86 one.
struct SourceDiskSection {
  std::u16string decorated;
  std::optional<std::u16string> fallback;
};
SourceDiskSection SourceDiskSectionOf(std::u16string_view base, std::int32_t architecture);

// Whether a disk path or file name taken from an INF file names one place inside the package folder: no
// wildcard, no drive or root prefix (nor any ":"), no ".." component.
bool IsPathWithinPackage(std::u16string_view path);
// Where a package's file lies: the package folder, the disk's path and the file's name, each joined by "\".
std::u16string PackageFilePath(std::u16string_view packageFolder, std::u16string_view diskPath,
                               std::u16string_view fileName);
// The folder of an INF path: the text before its last "\" (empty when it has none).
std::u16string_view FolderOf(std::u16string_view path);
// The text after the last "\" (all of it when it has none).
std::u16string_view NameOf(std::u16string_view path);
