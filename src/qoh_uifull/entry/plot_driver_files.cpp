/*
 * Decides whether a drawing program's plot-driver file needs refreshing by comparing version
 * resources. The first matching file in the host folder gives the installed file version and
 * special build. The driver folder is then searched for a file with that same file version, and
 * its special build is compared with the installed one. A version that cannot be read leaves the
 * answer Current.
 */
#include "entry/plot_driver_files.h"

#include <optional>

#include "base/files.h"
#include "entry/version_string.h"

namespace {

constexpr char16_t kPlotDriverPattern[] = u"\\jivgdi*.hdi";

struct PlotDriverVersion {
  std::u16string fileVersion;
  std::u16string specialBuild;
};

PlotDriverVersion VersionOf(const std::u16string& file) {
  return {GetVersionString(file.c_str(), u"FileVersion"), GetVersionString(file.c_str(), u"SpecialBuild")};
}

// The special build of the first plot-driver file of the folder whose file version is exactly `fileVersion`.
std::optional<std::u16string> SpecialBuildOfVersion(const std::u16string& folder, const std::u16string& fileVersion) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((folder + kPlotDriverPattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::u16string> specialBuild;
  do {
    const PlotDriverVersion shipped = VersionOf(folder + u"\\" + found.cFileName);
    // The search stops at the first file whose file version matches; files with other versions are
    // read and passed over.
    if (shipped.fileVersion == fileVersion) specialBuild = shipped.specialBuild;
  } while (!specialBuild && FindNextFileW(search, &found));
  FindClose(search);
  return specialBuild;
}

}  // namespace

HostPlotDriver CheckHostPlotDriver(const std::u16string& hostDriverFolder, const std::u16string& driverFolder) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((hostDriverFolder + kPlotDriverPattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    // A missing folder reports ERROR_PATH_NOT_FOUND. Any other failure, such as no matching file,
    // counts as Missing.
    return GetLastError() == ERROR_PATH_NOT_FOUND ? HostPlotDriver::FolderMissing : HostPlotDriver::Missing;
  }
  FindClose(search);
  const PlotDriverVersion installed = VersionOf(hostDriverFolder + u"\\" + found.cFileName);
  if (installed.fileVersion == kVersionUnavailable || installed.specialBuild == kVersionUnavailable) {
    return HostPlotDriver::Current;
  }
  const std::optional<std::u16string> shipped = SpecialBuildOfVersion(driverFolder, installed.fileVersion);
  // The special builds compare as strings, character by character. When no shipped file has the
  // installed file version, the result stays Current.
  const bool newer = shipped && *shipped != kVersionUnavailable && *shipped > installed.specialBuild;
  return newer ? HostPlotDriver::Outdated : HostPlotDriver::Current;
}
