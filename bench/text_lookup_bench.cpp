// Text lookups as the pages make them: by string id through a language DLL that the caller keeps loaded
// (the cache), beside the fallback to the user-interface DLL's own table and a lookup of its own that
// finds the language DLL the module holds (the goal: within twice the cached lookup).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/files.h"
#include "base/modules.h"
#include "base/winplat.h"
#include "entry/held_language_dlls.h"
#include "entry/translated_string.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGerman = 3;
// Ids the German DLL holds (the language names and the media types that stand only in the language DLLs).
constexpr std::array<UINT, 8> kTranslatedIds = {6142, 6145, 6151, 6157, 7067, 7070, 7213, 7219};
// Ids it leaves to the own English table.
constexpr std::array<UINT, 8> kFallbackIds = {3058, 3059, 6035, 6069, 7080, 7603, 18030, 18042};

// A machine root of its own whose spooler folder (no printer given) holds the German DLL.
class LanguageFixture {
 public:
  LanguageFixture() {
    root_ = fs::temp_directory_path() / ("text_lookup_bench_" + std::to_string(::getpid()));
    fs::create_directories(root_);
    ::setenv("WINPLAT_ROOT", root_.c_str(), 1);
    std::array<WCHAR, 300> system{};
    GetSystemDirectoryW(system.data(), 300);
    const auto folder = winplat::map_path(std::u16string(system.data()));
    const fs::path spool = *folder / "spool" / "drivers" / "w32x86" / "3";
    fs::create_directories(spool);
    fs::copy_file(fs::path(WINPLAT_OUTPUT_DIR) / "jivfyklde.dll", spool / "jivfyklde.dll");
  }
  ~LanguageFixture() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

 private:
  fs::path root_;
};

LanguageFixture& Fixture() {
  static LanguageFixture fixture;
  return fixture;
}

template <std::size_t N>
void LookupThroughCache(benchmark::State& state, const std::array<UINT, N>& ids) {
  Fixture();
  HMODULE cache = nullptr;
  CString text;
  std::size_t next = 0;
  for (auto _ : state) {
    LoadTranslatedString(text, ids[next], kGerman, nullptr, &cache);
    benchmark::DoNotOptimize(text.GetString());
    next = (next + 1) % N;
  }
  if (cache) FreeLibrary(cache);
  state.SetItemsProcessed(state.iterations());
}

void BM_CachedLanguageDll(benchmark::State& state) { LookupThroughCache(state, kTranslatedIds); }
BENCHMARK(BM_CachedLanguageDll);

void BM_CachedLanguageDllFallingBackToOwnTable(benchmark::State& state) { LookupThroughCache(state, kFallbackIds); }
BENCHMARK(BM_CachedLanguageDllFallingBackToOwnTable);

void BM_OwnTableOnly(benchmark::State& state) {
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadOwnString(kFallbackIds[next]).GetLength());
    next = (next + 1) % kFallbackIds.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OwnTableOnly);

void BM_LookupThroughTheHeldLanguageDll(benchmark::State& state) {
  Fixture();
  CString text;
  std::size_t next = 0;
  for (auto _ : state) {
    LoadTranslatedStringOnce(text, kTranslatedIds[next], kGerman, nullptr);
    benchmark::DoNotOptimize(text.GetString());
    next = (next + 1) % kTranslatedIds.size();
  }
  ReleaseHeldLanguageDlls();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupThroughTheHeldLanguageDll);

}  // namespace
