#pragma once
// What a driver package is made of: its platforms, its identity and the deliberate faults that make the
// broken packages the setup's tests read.

#include <filesystem>
#include <string>
#include <vector>

namespace driver_package {

enum class Layout { x86, x64, multi };            // single-platform x86 or x64, or both in one package
enum class Family { fyk, fyk2, postscript, other };  // told by the first disk's description

struct PackageSpec {
  Layout layout = Layout::x64;
  Family family = Family::fyk;
  std::vector<std::string> models;  // model names; each gets USB, LPT and plain hardware ids
  std::string version;              // stamped into jivfykid.dll and written into DriverVer; empty: as built
  std::string date = "01/15/2026";  // DriverVer date, month/day/year
  std::string driver_ver;           // the whole DriverVer value when not empty (date and version unused there)

  // Deliberate faults.
  std::string inf_class = "Printer";
  bool provider = true;
  bool amd64_catalog = true;  // a multi-platform package without it names only the x86 catalog
  bool oem_urls = true;
  bool lptenum_ids = true;
  bool data_section = false;                 // the four main files in a section of their own (not a fault)
  std::vector<std::string> unlisted_files;   // copied but missing from the source-disk files
  std::vector<std::string> missing_files;    // listed but not copied into the package

  std::filesystem::path deliverables;  // the build's output folder
  std::filesystem::path definition;    // the definition file (the driver's data file)
  std::filesystem::path inf_template;
  std::filesystem::path output;        // the package folder, made afresh
  // Files other than jivfykid.dll are written as small stand-ins holding their name instead of being copied,
  // for tests that read packages but load none of their driver files.
  bool stand_ins = false;
};

// Writes the package; throws std::runtime_error naming what went wrong.
void write_package(const PackageSpec& spec);

}  // namespace driver_package
