// The setup services over 50 published driver packages: GetInstalledPackageList (every published INF read and
// parsed, the setup's ones listed) and CheckPackageIntegrity of each package (its INF read for the package, the
// models and each model's file list, and every file looked for). Beside them, one of the INF files read and
// parsed alone as often, the unit both are made of: listing should cost about that, a check a few times it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "package/package_services.h"
#include "setup/setupapi.h"
#include "testing/machine_root_fixture.h"

namespace {

constexpr int kPackages = 50;

// 50 copies of a built package in a fresh machine root, each INF made different by a comment so that each is
// published on its own.
class PublishedPackages {
 public:
  PublishedPackages() {
    for (int i = 0; i < kPackages; ++i) {
      const std::u16string folder = u"C:\\packages\\p" + winplat::from_utf8(std::to_string(i));
      const auto host = winplat::map_path(folder);
      std::filesystem::create_directories(host->parent_path());
      std::filesystem::copy(PACKAGE_FIXTURE, *host, std::filesystem::copy_options::recursive);
      std::ofstream(*host / "oemsetup.inf", std::ios::app) << "; package " << i << "\r\n";
      infs_.push_back(folder + u"\\oemsetup.inf");
      IPackage* package = services_.InstallPackage(infs_.back().c_str());
      if (!package) throw std::runtime_error("cannot publish a package");
      package->Release();
    }
  }

  CPackageServices& services() { return services_; }
  const std::vector<std::u16string>& infs() const { return infs_; }

 private:
  winplat::testing::FreshMachineRoot root_;
  CPackageServices services_;
  std::vector<std::u16string> infs_;
};

void ListInstalledPackages(benchmark::State& state) {
  PublishedPackages packages;
  for (auto _ : state) {
    IPackageList* list = packages.services().GetInstalledPackageList();
    if (!list || list->GetCount() != kPackages) state.SkipWithError("the packages are not listed");
    if (list) list->Release();
  }
  state.counters["packages"] = kPackages;
}
BENCHMARK(ListInstalledPackages)->Unit(benchmark::kMillisecond);

void CheckEveryPackage(benchmark::State& state) {
  PublishedPackages packages;
  for (auto _ : state) {
    for (const std::u16string& inf : packages.infs()) {
      IStringList* missing = nullptr;
      if (!packages.services().CheckPackageIntegrity(inf.c_str(), &missing)) {
        state.SkipWithError("a package is not sound");
        if (missing) missing->Release();
      }
    }
  }
  state.counters["packages"] = kPackages;
}
BENCHMARK(CheckEveryPackage)->Unit(benchmark::kMillisecond);

// The baseline: one of the INF files opened (read and parsed) and closed, 50 times.
void ReadAndParseOneInf(benchmark::State& state) {
  PublishedPackages packages;
  const std::u16string& inf = packages.infs().front();
  for (auto _ : state) {
    for (int i = 0; i < kPackages; ++i) {
      HINF handle = SetupOpenInfFileW(inf.c_str(), nullptr, INF_STYLE_WIN4, nullptr);
      if (handle == INVALID_HANDLE_VALUE) state.SkipWithError("the INF does not open");
      SetupCloseInfFile(handle);
    }
  }
  state.counters["packages"] = kPackages;
}
BENCHMARK(ReadAndParseOneInf)->Unit(benchmark::kMillisecond);

}  // namespace
