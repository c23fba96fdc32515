/*
 * Cuts INF texts into pieces, picks the architecture-decorated section names, and checks and joins
 * package-relative paths. The view-returning helpers point into their argument, so their results
 * live only as long as the caller's text.
 */
#include "package/inf_texts.h"

#include <algorithm>

std::u16string TextOrEmpty(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// With no comma, find gives npos, and substr(0, npos) keeps the whole text.
std::u16string_view BeforeFirstComma(std::u16string_view text) { return text.substr(0, text.find(u',')); }

std::optional<std::u16string_view> AfterFirstComma(std::u16string_view text) {
  const std::size_t comma = text.find(u',');
  if (comma == std::u16string_view::npos) return std::nullopt;
  return text.substr(comma + 1);
}

std::u16string_view AfterLastComma(std::u16string_view text) {
  const std::size_t comma = text.rfind(u',');
  return comma == std::u16string_view::npos ? std::u16string_view() : text.substr(comma + 1);
}

// There is always at least one part: empty text gives one empty part, and "a,,b" gives "a", "",
// "b".
std::vector<std::u16string_view> SplitAt(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::u16string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

bool Contains(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}

ManufacturerLine::ManufacturerLine(std::u16string_view text) : modelsSection(BeforeFirstComma(text)) {
  if (const auto rest = AfterFirstComma(text)) decorations = std::u16string(*rest);
}

std::int32_t ManufacturerLine::PackageArchitecture() const {
  // A plain "NTx86" anywhere after the first comma makes the package x86, even when "NTamd64" is
  // also named.
  return !decorations || Contains(*decorations, u"NTx86") ? kX86 : kX64;
}

bool ManufacturerLine::DecoratedForX86(std::int32_t architecture) const {
  // Undecorated models serve every architecture; the x86 section's fallback to the plain one reads them.
  return architecture == kX86 || !decorations;
}

std::u16string ManufacturerLine::DecoratedModelsSection(std::int32_t architecture) const {
  // Example: "Models" with decorations gives "Models.NTamd64" for x64. Without decorations it
  // gives "Models.NTx86", which may fall back to "Models".
  return modelsSection + (DecoratedForX86(architecture) ? u".NTx86" : u".NTamd64");
}

SourceDiskSection SourceDiskSectionOf(std::u16string_view base, std::int32_t architecture) {
  // Only x86 gets the plain section as a fallback.
  if (architecture == kX64) return {std::u16string(base) + u".amd64", std::nullopt};
  return {std::u16string(base) + u".x86", std::u16string(base)};
}

bool IsPathWithinPackage(std::u16string_view path) {
  // ":" refuses drive prefixes such as "C:" as well as stream names.
  if (path.find_first_of(u"*?:") != std::u16string_view::npos) return false;
  if (path.starts_with(u'\\') || path.starts_with(u'/')) return false;
  // Windows drops trailing dots and blanks of a component, so ". ." and "..." climb as ".." does.
  const auto climbs = [](std::u16string_view component) {
    // ".." and ". ." climb; "." and an empty component do not, since fewer than two dots are
    // counted.
    return component.find_first_not_of(u". ") == std::u16string_view::npos &&
           std::count(component.begin(), component.end(), u'.') >= 2;
  };
  for (const std::u16string_view part : SplitAt(path, u'\\')) {
    for (const std::u16string_view component : SplitAt(part, u'/')) {
      if (climbs(component)) return false;
    }
  }
  return true;
}

std::u16string PackageFilePath(std::u16string_view packageFolder, std::u16string_view diskPath,
                               std::u16string_view fileName) {
  std::u16string path(packageFolder);
  for (const std::u16string_view part : {diskPath, fileName}) {
    // No second "\" is added after a part that already ends in one, and an empty folder gets no
    // leading "\". An empty disk path gives "C:\pkg\a.dll".
    if (!path.empty() && path.back() != u'\\') path += u'\\';
    path += part;
  }
  return path;
}

std::u16string_view FolderOf(std::u16string_view path) {
  // Only "\" separates here; "/" is kept as part of the name.
  const std::size_t slash = path.rfind(u'\\');
  return slash == std::u16string_view::npos ? std::u16string_view() : path.substr(0, slash);
}

std::u16string_view NameOf(std::u16string_view path) {
  const std::size_t slash = path.rfind(u'\\');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}
