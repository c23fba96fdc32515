#pragma once
// The printer the settings benchmarks measure, in a machine root of the benchmark process's own.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/scramble_table.h"
#include "spooler/winspool.h"
#include "testing/test_printers.h"

namespace bench_printer {

inline constexpr char16_t kDefinitionPath[] = u"C:\\staging\\plotter.def";

// A machine root named after the benchmark and the process, made current; the caller removes it.
inline std::filesystem::path StartMachineRoot(const std::string& benchmark) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / (benchmark + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "c" / "staging");
  ::setenv("WINPLAT_ROOT", root.c_str(), 1);
  return root;
}

// "Bench Plotter 1", whose driver's data file is the definition scrambled as drivers ship it; null when the
// spooler refuses.
inline HANDLE AddPrinter(const std::filesystem::path& root, std::string definition) {
  const std::filesystem::path staging = root / "c" / "staging";
  ScrambleBlocks(reinterpret_cast<std::uint8_t*>(definition.data()), definition.size());
  std::ofstream(staging / "plotter.def", std::ios::binary) << definition;
  std::ofstream(staging / "plotgfx.dll", std::ios::binary) << "graphics";
  std::ofstream(staging / "plotui.dll", std::ios::binary) << "interface";
  winplat::testing::add_test_driver(
      {u"Bench Plotter", u"C:\\staging\\plotgfx.dll", kDefinitionPath, u"C:\\staging\\plotui.dll"},
      APD_COPY_NEW_FILES);
  return winplat::testing::add_test_printer(u"Bench Plotter 1", u"Bench Plotter");
}

}  // namespace bench_printer
