#pragma once
// The services library as the installer binds it: copied into C:\Setup with both builds of the process-stop
// tool beside it, loaded, and its root at hand. Processes that the tool or a test starts in the root are
// ended again with EndRootProcesses.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/process.h"
#include "base/psapi.h"
#include "base/sync.h"
#include "base/winplat.h"
#include "setup_services.h"
#include "testing/machine_root_fixture.h"

namespace pellam_test {

inline constexpr char16_t kSetupFolder[] = u"C:\\Setup";

class LoadedServices {
 public:
  LoadedServices() {
    const std::filesystem::path folder = *winplat::map_path(kSetupFolder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(winplat::testing::output_dir() / "Pellam.dll", folder / "Pellam.dll");
    // The tools find the platform library beside their real files, so they are linked, not copied.
    for (const char* tool : {"Pellamkl64.exe", "Pellamkl86.exe"}) {
      std::filesystem::create_symlink(winplat::testing::output_dir() / tool, folder / tool);
    }
    module_ = LoadLibraryW((std::u16string(kSetupFolder) + u"\\Pellam.dll").c_str());
    EXPECT_NE(module_, nullptr);
    const auto getClass = module_ ? reinterpret_cast<GetClassFunction>(GetProcAddress(module_, "GetClass")) : nullptr;
    root_ = getClass ? getClass() : nullptr;
    EXPECT_NE(root_, nullptr);
  }
  ~LoadedServices() {
    if (root_) root_->Release();
    if (module_) FreeLibrary(module_);
  }
  LoadedServices(const LoadedServices&) = delete;
  LoadedServices& operator=(const LoadedServices&) = delete;

  ISystemServices* system() { return root_ ? root_->GetISystemServices() : nullptr; }
  ISetupServices* root() { return root_; }

  // Puts another program in the place of a tool build.
  static void ReplaceTool(const char* tool, const std::filesystem::path& program) {
    const std::filesystem::path link = *winplat::map_path(kSetupFolder) / tool;
    std::filesystem::remove(link);
    std::filesystem::create_symlink(program, link);
  }

 private:
  HMODULE module_ = nullptr;
  ISetupServices* root_ = nullptr;
};

// The base names of the root's processes other than this one.
inline std::vector<std::u16string> RootProcessNames() {
  DWORD ids[1024];
  DWORD bytes = 0;
  std::vector<std::u16string> names;
  if (!EnumProcesses(ids, sizeof ids, &bytes)) return names;
  for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
    if (ids[i] == GetCurrentProcessId()) continue;
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]);
    if (!process) continue;
    WCHAR name[MAX_PATH] = {};
    if (GetModuleBaseNameW(process, nullptr, name, MAX_PATH)) names.emplace_back(name);
    CloseHandle(process);
  }
  return names;
}

// Ends every process of the root but this one.
inline void EndRootProcesses() {
  DWORD ids[1024];
  DWORD bytes = 0;
  if (!EnumProcesses(ids, sizeof ids, &bytes)) return;
  for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
    if (ids[i] == GetCurrentProcessId()) continue;
    const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, ids[i]);
    if (!process) continue;
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 10000);
    CloseHandle(process);
  }
}

}  // namespace pellam_test
