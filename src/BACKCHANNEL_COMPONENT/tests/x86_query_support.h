#pragma once
// Shared pieces of the x86 component's tests: the records of one query as the setup services prepare them, a
// machine root with the scripted three-argument reachability DLL in the module folder C:\bc, and the traced
// lines of a step.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/trace.h"
#include "base/winplat.h"
#include "driver/backchannel_exports.h"
#include "driver/query_texts.h"
#include "records/result_lists.h"
#include "testing/machine_root_fixture.h"

namespace x86_test {

namespace fs = std::filesystem;

inline constexpr char16_t kModuleFolder[] = u"C:\\bc\\";
// The printer the controller model answers for, mapped to the loopback address by the tests that query it.
inline constexpr char16_t kPrinterHost[] = u"printer.example";

inline std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The three records of one query.
struct QueryRecordsX86 {
  explicit QueryRecordsX86(const std::u16string& hostText, std::uint32_t flags = 0, std::uint32_t timeoutMs = 10000) {
    SetFieldText(host, hostText);
    in.queryFlags = flags;
    in.timeoutMs = timeoutMs;
    SetFieldText(in.moduleFolder, kModuleFolder);
    SetFieldText(in.rpcLibraryName, u"jivbckmi.dll");
    SetFieldText(in.networkLibraryName, u"pingtest3.dll");
    InitialiseResultRecord(out);
  }
  ~QueryRecordsX86() { RemoteDelete(&out); }
  QueryRecordsX86(const QueryRecordsX86&) = delete;
  QueryRecordsX86& operator=(const QueryRecordsX86&) = delete;

  int Run() { return BackchannelConnection(host, &in, &out); }
  std::u16string Host() const { return FieldText(host); }

  char16_t host[128] = {};
  BackchannelConnectionInX86 in{};
  BackchannelConnectionOutX86 out{};
};

// The text an address word of the result record names ("" for none).
inline std::string TextOf(AddressWord word) {
  const AddressedBlock block = ResolveAddressWord(word);
  return block.data ? std::string(static_cast<const char*>(block.data)) : std::string();
}

class X86QueryTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    const auto folder = winplat::map_path(kModuleFolder);
    ASSERT_TRUE(folder);
    fs::create_directories(*folder);
    fs::copy_file(winplat::testing::test_bin_dir() / "jivbccom_fixtures" / "pingtest3.dll", *folder / "pingtest3.dll",
                  fs::copy_options::overwrite_existing);
    winplat::trace::enable(true);
  }

  // The scripted reachability DLL's answer.
  void SetPing(int result, const std::string& answer = "", const std::string& zone = "") {
    std::ofstream(*winplat::map_path(u"C:\\bc\\ping.txt"))
        << "result=" << result << "\nanswer=" << answer << "\nzone=" << zone << "\n";
  }

  // The traced lines that begin with the prefix, without it.
  static std::vector<std::string> TracedWith(std::u16string_view prefix) {
    std::vector<std::string> lines;
    for (const std::u16string& line : winplat::trace::read_all()) {
      if (line.starts_with(prefix)) lines.push_back(Narrow(line.substr(prefix.size())));
    }
    return lines;
  }
};

}  // namespace x86_test
