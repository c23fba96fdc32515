// The definition file as the driver reads it for every parse: read, descramble and parse a 60 KB
// definition, beside a plain read of the same file into memory and a copy of its bytes as the baselines,
// and each step on its own. The goal: the whole within ten times the plain read.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "settings/decrypt_encrypt.h"
#include "settings/definition_file.h"
#include "settings/description_lists.h"
#include "settings/description_parse.h"
#include "settings/model_defaults.h"
#include "settings/scramble_table.h"
#include "settings/tag_index.h"

namespace {

namespace fs = std::filesystem;

// Both the text built below and the byte counts that the plain read, file read, index and
// full-path benchmarks report use this size, so their bytes per second compare directly.
constexpr std::size_t kDefinitionBytes = 60 * 1024;
constexpr char16_t kDefinitionPath[] = u"C:\\bench\\plotter.def";

// A definition of realistic keys followed by option groups up to 60 KB, 8-bit as on disk.
std::string DefinitionText() {
  std::string text =
      "<DrVer>18</DrVer>\n<FWMax>1067</FWMax>\n<FLMax>150000</FLMax>\n<RotAv>1</RotAv>\n<RotNum>3</RotNum>\n"
      "<RotVal>0</RotVal>\n<RotVal1>1</RotVal1>\n<RotVal2>2</RotVal2>\n<ColAv>1</ColAv>\n<ColNum>2</ColNum>\n"
      "<ColVal>1</ColVal>\n<ColVal1>3</ColVal1>\n<QualAv>1</QualAv>\n<QualListSize>3</QualListSize>\n"
      "<MSrcAv>1</MSrcAv>\n<MSrcNum>3</MSrcNum>\n<MSrcVal>1</MSrcVal>\n<MSrcVal1>2</MSrcVal1>\n<MSrcVal3>38</"
      "MSrcVal3>\n"
      "<FinAv>1</FinAv>\n<FinisherAlwaysPresent>22</FinisherAlwaysPresent>\n";
  // Each pass appends one group (an Av tag, a Num tag of 4 and four Val tags) and checks the size
  // only afterwards, so the last group runs past kDefinitionBytes.
  for (int group = 0; text.size() < kDefinitionBytes; ++group) {
    const std::string name = "Opt" + std::to_string(group);
    text += "<" + name + "Av>1</" + name + "Av>\n<" + name + "Num>4</" + name + "Num>\n";
    for (int i = 0; i < 4; ++i)
      text += "<" + name + "Val" + std::to_string(i) + ">" + std::to_string(i) + "</" + name + "Val" +
              std::to_string(i) + ">\n";
  }
  // Cuts that overshoot so the text is exactly kDefinitionBytes long, which may end partway
  // through the last group's tags.
  text.resize(kDefinitionBytes);
  return text;
}

// A machine root of its own with the scrambled definition in it.
class DefinitionFixture {
 public:
  // Only the clear text is built in the initializer list; root_ is set in the body.
  DefinitionFixture() : clear_(DefinitionText()) {
    // The process id in the directory name keeps benchmark processes running at the same time from
    // sharing one root.
    root_ = fs::temp_directory_path() / ("definition_bench_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "c" / "bench");
    ::setenv("WINPLAT_ROOT", root_.c_str(), 1);
    // The scrambled copy is scrambled in place, and clear_ stays as it was.
    scrambled_ = clear_;
    ScrambleBlocks(reinterpret_cast<std::uint8_t*>(scrambled_.data()), scrambled_.size());
    // Binary mode writes the bytes unchanged, and the temporary stream is closed at the end of
    // this statement, so the file is complete before the constructor returns.
    std::ofstream(root_ / "c" / "bench" / "plotter.def", std::ios::binary) << scrambled_;
  }
  ~DefinitionFixture() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const std::string& scrambled() const { return scrambled_; }
  fs::path file() const { return root_ / "c" / "bench" / "plotter.def"; }

 private:
  fs::path root_;
  std::string clear_;
  std::string scrambled_;
};

// A function-local static is built on the first call only and destroyed at exit, so the directory
// and the environment variable are set up once for every benchmark.
DefinitionFixture& Fixture() {
  static DefinitionFixture fixture;
  return fixture;
}

void ParseInto(PrinterDescription& description, const std::u16string& text) {
  // Resetting DrVer and applying the model defaults before each parse, then calling
  // FreeDescriptionLists after it, lets every iteration start from the same description.
  description.DrVer = 0;
  ApplyGeneralModelDefaults(description);
  ParsePrinterDescription(description, text, nullptr, TRUE);
  FreeDescriptionLists(description);
}

void BM_CopySameBytes(benchmark::State& state) {
  const std::string& bytes = Fixture().scrambled();
  std::vector<char> copy(bytes.size());
  // DoNotOptimize and ClobberMemory keep the compiler from dropping or hoisting the memcpy out of
  // the loop.
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CopySameBytes);

// Open, size, read and close the same file with the system's own calls.
void BM_PlainReadSameFile(benchmark::State& state) {
  // Fixture() writes the file before the path is taken.
  const std::string path = Fixture().file().string();
  std::vector<char> bytes;
  for (auto _ : state) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    ::fstat(descriptor, &info);
    // The file size never changes, so the vector only allocates on the first iteration.
    bytes.resize(static_cast<std::size_t>(info.st_size));
    benchmark::DoNotOptimize(::read(descriptor, bytes.data(), bytes.size()));
    ::close(descriptor);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDefinitionBytes));
}
BENCHMARK(BM_PlainReadSameFile);

void BM_Descramble(benchmark::State& state) {
  // This copies the scrambled bytes, so the repeated in-place transform never touches the
  // fixture's string.
  std::string bytes = Fixture().scrambled();
  CDecryptEncrypt scrambler;
  for (auto _ : state) {
    scrambler.TransformBuffer(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Descramble);

void BM_ReadDefinitionFile(benchmark::State& state) {
  // Calling Fixture() first makes sure the file is written and WINPLAT_ROOT is set before any
  // timed read.
  Fixture();
  std::u16string text;
  for (auto _ : state) {
    // The same text string is reused on every iteration.
    benchmark::DoNotOptimize(ReadDefinitionFileAt(kDefinitionPath, text));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDefinitionBytes));
}
BENCHMARK(BM_ReadDefinitionFile);

void BM_IndexTags(benchmark::State& state) {
  Fixture();
  std::u16string text;
  // The file is read once outside the loop, so only building the index is timed; FindOpening keeps
  // the index in use.
  ReadDefinitionFileAt(kDefinitionPath, text);
  for (auto _ : state) {
    const TagIndex index(text);
    benchmark::DoNotOptimize(index.FindOpening(u"DrVer"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDefinitionBytes));
}
BENCHMARK(BM_IndexTags);

void BM_Parse(benchmark::State& state) {
  Fixture();
  std::u16string text;
  ReadDefinitionFileAt(kDefinitionPath, text);
  // make_unique puts the description on the heap, and it is reused on every iteration.
  auto description = std::make_unique<PrinterDescription>();
  for (auto _ : state) {
    ParseInto(*description, text);
    benchmark::DoNotOptimize(description->DrVer);
  }
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_ReadDescrambleAndParse(benchmark::State& state) {
  Fixture();
  auto description = std::make_unique<PrinterDescription>();
  std::u16string text;
  for (auto _ : state) {
    // Read, descramble and parse are all inside the loop; this is the whole that is compared with
    // BM_PlainReadSameFile.
    ReadDefinitionFileAt(kDefinitionPath, text);
    ParseInto(*description, text);
    benchmark::DoNotOptimize(description->DrVer);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDefinitionBytes));
}
BENCHMARK(BM_ReadDescrambleAndParse)->Unit(benchmark::kMillisecond);

}  // namespace
