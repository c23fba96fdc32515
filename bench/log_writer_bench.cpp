// Lines per second through the setup log writer (Log_LogObject: environment read, exclusive open, free-space
// check, four writes, flush and close per line), with one and four threads, beside a plain append of the same
// bytes (open for appending, one write, close).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/environment.h"
#include "base/winplat.h"
#include "logger.h"
#include "testing/machine_root_fixture.h"

namespace {

constexpr char16_t kText[] = u"Step InstallDriver succeeded: driver installed for environment Windows x64";
// The prefix's 21 units, the text and CR LF, as the writer puts them in the file.
constexpr std::size_t kLineUnits = 21 + std::size(kText) - 1 + 2;

// One machine root for the whole program, so that every thread writes the same log.
const winplat::testing::FreshMachineRoot& machine_root() {
  static const winplat::testing::FreshMachineRoot root;
  return root;
}

std::filesystem::path temp_folder() {
  machine_root();
  WCHAR folder[260] = {};
  GetEnvironmentVariableW(u"TEMP", folder, 260);
  const auto host = winplat::map_path(folder);
  std::filesystem::create_directories(*host);
  return *host;
}

void log_object(benchmark::State& state) {
  temp_folder();
  for (auto _ : state) {
    int error = 0;
    if (Log_LogObject(0, kText, 0, &error) == 0) state.SkipWithError("a line was dropped");
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * kLineUnits * sizeof(WCHAR));
}
BENCHMARK(log_object)->Threads(1)->Threads(4)->UseRealTime();

void plain_append(benchmark::State& state) {
  const std::string file = (temp_folder() / "plain_append.log").string();
  const std::u16string line = u"12/13/26- 19:21:31 - " + std::u16string(kText) + u"\r\n";
  for (auto _ : state) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0 || write(fd, line.data(), line.size() * sizeof(char16_t)) < 0) state.SkipWithError("append failed");
    if (fd >= 0) close(fd);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * kLineUnits * sizeof(WCHAR));
}
BENCHMARK(plain_append)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace
