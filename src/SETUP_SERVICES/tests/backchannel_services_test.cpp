// The backchannel services as the installer reaches them through the loaded library, with a stand-in of the
// x86 backchannel component beside it that answers as each test says and notes what it was given; and one
// connection-only query through the real component.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "backchannel/backchannel_errors.h"
#include "backchannel/backchannel_services.h"
#include "copied_package.h"
#include "loaded_services.h"
#include "package/package_services.h"
#include "net/network_seams.h"

namespace pellam_test {
namespace {

namespace fs = std::filesystem;

// Flattens a VersionRecord in major, minor, build, revision order, so a whole release can be
// checked with one EXPECT_EQ and printed in full when it differs.
std::vector<int> PartsOf(const VersionRecord& version) {
  return {version.major, version.minor, version.build, version.revision};
}

class BackchannelServicesTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    fs::copy_file(fs::path(PELLAM_FIXTURES) / "jivbccom.dll", SetupFile("jivbccom.dll"));
    ASSERT_NE(services_.root(), nullptr);
    service_ = services_.root()->GetIBackchannelServices();
    ASSERT_NE(service_, nullptr);
  }

  // Maps kSetupFolder to its place under the test's machine root and appends the file name.
  static fs::path SetupFile(const char* name) { return *winplat::map_path(kSetupFolder) / name; }

  // The stand-in's answer to the next query.
  static void Answer(const std::map<std::string, std::string>& answer) {
    std::ofstream file(SetupFile("answer.txt"), std::ios::trunc);
    for (const auto& [key, value] : answer) file << key << "=" << value << "\n";
  }

  // What the stand-in was given, by key, with the number of RemoteDelete calls under "RemoteDelete".
  static std::map<std::string, std::string> Given() {
    // A line with '=' sets that key, and a later duplicate wins. A line without '=' counts only if
    // it is exactly "RemoteDelete". For example, the lines host=plotter.test, RemoteDelete and
    // RemoteDelete give {host: plotter.test, RemoteDelete: "2"}.
    std::map<std::string, std::string> given;
    std::ifstream file(SetupFile("given.txt"));
    int deletes = 0;
    for (std::string line; std::getline(file, line);) {
      const std::size_t equals = line.find('=');
      if (equals == std::string::npos) {
        // The bool comparison adds 1 or 0.
        deletes += line == "RemoteDelete";
      } else {
        given[line.substr(0, equals)] = line.substr(equals + 1);
      }
    }
    // The count is added only when it is nonzero. When given.txt is absent the stream reads
    // nothing, so a run with no query yields an empty map, which the address and package tests
    // rely on.
    if (deletes) given["RemoteDelete"] = std::to_string(deletes);
    // Removing the file makes the next Given see only the queries made after this one.
    fs::remove(SetupFile("given.txt"));
    return given;
  }

  LoadedServices services_;
  // The fixture borrows this pointer from the root and never releases it.
  IBackchannelServices* service_ = nullptr;
};

TEST_F(BackchannelServicesTest, TheRootMakesTheServiceOnce) {
  // A second call to the root hands back the same pointer, and a new service starts with last
  // error 0.
  EXPECT_EQ(services_.root()->GetIBackchannelServices(), service_);
  EXPECT_EQ(service_->GetLastError(), 0);
}

TEST_F(BackchannelServicesTest, EveryStatusButSuccessGivesItsLastError) {
  struct Case {
    int status;
    std::int32_t lastError;
  };
  // Each row maps a status to the expected last error; for example, 11 gives 2. Status 8 is
  // missing because the other tests use it for an answer that yields a printer. Statuses 13 and 99
  // still fail the query but leave last error 0.
  const Case cases[] = {{0, 5},  {1, 6},   {2, 7},   {3, 8},  {4, 9},  {5, 10}, {6, 11}, {7, 12},
                        {9, 14}, {10, 15}, {11, 2},  {12, 16}, {13, 0}, {14, 17}, {99, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Answer({{"status", std::to_string(c.status)}, {"type", "23"}, {"release", "9.0"}});
    EXPECT_EQ(service_->BackchannelConnection(u"plotter.test", nullptr), nullptr);
    EXPECT_EQ(service_->GetLastError(), c.lastError);
    // Even a failed query calls RemoteDelete exactly once.
    EXPECT_EQ(Given()["RemoteDelete"], "1");
  }
}

TEST_F(BackchannelServicesTest, TheQueryAsksForThePrinterInformationFromTheSetupFolder) {
  Answer({{"status", "8"}, {"type", "23"}, {"release", "9.0.1.2"}, {"ipv4", "10.1.2.3"}});
  IConnectedPrinter* printer = service_->BackchannelConnection(u"plotter.test", nullptr);
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(service_->GetLastError(), 0);
  // With no package the service passes flags 8, a timeout of 10000, the setup folder with a
  // trailing backslash and the two library names. A connection-only instance passes flags 0.
  EXPECT_EQ(Given(), (std::map<std::string, std::string>{{"host", "plotter.test"},
                                                         {"flags", "8"},
                                                         {"timeout", "10000"},
                                                         {"expected", "0"},
                                                         {"web", "0"},
                                                         {"rpc", "0"},
                                                         {"folder", "c:\\setup\\"},
                                                         {"rpclib", "jivbckmi.dll"},
                                                         {"netlib", "jivbcnet.dll"},
                                                         {"out_type", "0"},
                                                         {"out_release", "Unknown"},
                                                         {"RemoteDelete", "1"}}));
  EXPECT_EQ(printer->GetModelId(), 25);
  EXPECT_EQ(PartsOf(*printer->GetRelease()), (std::vector<int>{9, 0, 1, 2}));
  // The address is the one that was asked for, not the answer's ipv4 text.
  EXPECT_EQ(std::u16string(printer->GetAddress()), u"plotter.test");
  EXPECT_EQ(std::u16string(printer->GetIpAddress()), u"10.1.2.3");
  EXPECT_EQ(printer->IsIpV4Address(), 1);
  // Kind 1 here comes from an answer without an "rpc" key.
  EXPECT_EQ(printer->GetBackchannelKind(), 1);
  printer->Release();
}

TEST_F(BackchannelServicesTest, TheAddressTextsAndThePathTheComponentWritesBack) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> answer;
    const char16_t* ipAddress;  // null: none
    std::uint8_t ipV4;
    std::int32_t kind;
  };
  // Only rpc=1 gives kind 0. A zone key clears the IPv4 flag but keeps the address text. With no
  // ipv4 key, GetIpAddress is null and the flag is 0.
  const Case cases[] = {
      {"web service, IPv4", {{"ipv4", "10.1.2.3"}, {"rpc", "0"}}, u"10.1.2.3", 1, 1},
      {"RPC path", {{"ipv4", "10.1.2.3"}, {"rpc", "1"}}, u"10.1.2.3", 1, 0},
      {"a zone clears the IPv4 flag", {{"ipv4", "10.1.2.3"}, {"zone", "7"}}, u"10.1.2.3", 0, 1},
      {"no address text", {{"zone", "7"}}, nullptr, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::string> answer = c.answer;
    answer["status"] = "8";
    answer["type"] = "1";
    Answer(answer);
    IConnectedPrinter* printer = service_->BackchannelConnection(u"fe80::1", nullptr);
    ASSERT_NE(printer, nullptr);
    if (c.ipAddress) {
      ASSERT_NE(printer->GetIpAddress(), nullptr);
      EXPECT_EQ(std::u16string(printer->GetIpAddress()), c.ipAddress);
    } else {
      EXPECT_EQ(printer->GetIpAddress(), nullptr);
    }
    EXPECT_EQ(printer->IsIpV4Address(), c.ipV4);
    EXPECT_EQ(printer->GetBackchannelKind(), c.kind);
    printer->Release();
  }
}

TEST_F(BackchannelServicesTest, TypeCodesMapToModelIds) {
  // Each pair is a type code and its model id; for example, 16 gives 3 and 23 gives 25. Codes with
  // no mapping (0, 10, 11, 12, 26, -1) still give a printer, with model 0.
  const std::pair<int, std::int32_t> rows[] = {
      {1, 1},   {2, 2},   {16, 3},  {23, 25}, {18, 4},  {3, 5},   {4, 6},   {5, 7},   {6, 8},   {7, 9},  {8, 10},
      {9, 11},  {13, 15}, {14, 16}, {19, 21}, {17, 19}, {22, 24}, {20, 22}, {15, 20}, {21, 23}, {24, 26}, {25, 27},
      {0, 0},   {10, 0},  {11, 0},  {12, 0},  {26, 0},  {-1, 0}};
  for (const auto& [typeCode, modelId] : rows) {
    SCOPED_TRACE(typeCode);
    Answer({{"status", "8"}, {"type", std::to_string(typeCode)}});
    IConnectedPrinter* printer = service_->BackchannelConnection(u"plotter.test", nullptr);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->GetModelId(), modelId);
    printer->Release();
  }
}

TEST_F(BackchannelServicesTest, WithAPackageOnlyItsModelsAreAccepted) {
  // The package holds the models 7 and 25.
  const std::u16string inf = CopiedPackageInf("discovery");
  Answer({{"status", "8"}, {"type", "23"}});
  IConnectedPrinter* printer = service_->BackchannelConnection(u"plotter.test", inf.c_str());
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(printer->GetModelId(), 25);
  printer->Release();

  Answer({{"status", "8"}, {"type", "1"}});
  // Type 1 (model 1) is not in the package, so no printer comes back.
  EXPECT_EQ(service_->BackchannelConnection(u"plotter.test", inf.c_str()), nullptr);
  EXPECT_EQ(service_->GetLastError(), kBackchannelModelNotInPackage);

  // A package that cannot be read: no query, and the package services' error kept.
  Given();
  constexpr char16_t kNoPackage[] = u"C:\\packages\\none\\oemsetup.inf";
  EXPECT_EQ(service_->BackchannelConnection(u"plotter.test", kNoPackage), nullptr);
  EXPECT_EQ(service_->GetLastError(), kBackchannelNoPackageModels);
  // An in-process instance repeats the call, so its InnerError can be compared with the package
  // services' own error for the same path.
  CBackchannelServices inProcess;
  EXPECT_EQ(inProcess.BackchannelConnection(u"plotter.test", kNoPackage), nullptr);
  CPackageServices packages;
  EXPECT_EQ(packages.GetModelList(kNoPackage, 0), nullptr);
  EXPECT_NE(packages.GetLastError(), 0);
  EXPECT_EQ(inProcess.InnerError(), packages.GetLastError());
  EXPECT_TRUE(Given().empty());
}

TEST_F(BackchannelServicesTest, AConnectionOnlyInstanceAsksNothingAndReportsNoModel) {
  // Argument 0 makes the instance connection-only. It passes flags 0 and reports model, release
  // and kind as zero even though the answer gives type 23 and a release. The IP text still comes
  // through.
  CBackchannelServices connectionOnly(0);
  Answer({{"status", "8"}, {"type", "23"}, {"release", "9.0.1.2"}, {"ipv4", "10.1.2.3"}});
  IConnectedPrinter* printer = connectionOnly.BackchannelConnection(u"plotter.test", nullptr);
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(Given()["flags"], "0");
  EXPECT_EQ(printer->GetModelId(), 0);
  EXPECT_EQ(PartsOf(*printer->GetRelease()), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(printer->GetBackchannelKind(), 0);
  EXPECT_EQ(std::u16string(printer->GetIpAddress()), u"10.1.2.3");
  printer->Release();
}

TEST_F(BackchannelServicesTest, AddressesThatTheComponentCannotTakeAreRefusedWithoutAQuery) {
  Answer({{"status", "8"}, {"type", "1"}});
  // 127 characters is the longest address accepted. 128, null and empty are refused with
  // kBackchannelNoAddress before any query.
  const std::u16string longest(127, u'a');
  const std::u16string tooLong(128, u'a');
  struct Case {
    const WCHAR* address;
    bool queried;
  };
  for (const Case& c : {Case{nullptr, false}, Case{u"", false}, Case{tooLong.c_str(), false},
                        Case{longest.c_str(), true}}) {
    // The trace shows the address length, or -1 for null.
    SCOPED_TRACE(c.address ? std::char_traits<char16_t>::length(c.address) : -1);
    IConnectedPrinter* printer = service_->BackchannelConnection(c.address, nullptr);
    EXPECT_EQ(printer != nullptr, c.queried);
    EXPECT_EQ(service_->GetLastError(), c.queried ? 0 : kBackchannelNoAddress);
    if (printer) printer->Release();
    const auto given = Given();
    EXPECT_EQ(!given.empty(), c.queried);
    if (c.queried) {
      // The host reaches the component unchanged, as UTF-8.
      EXPECT_EQ(given.at("host"), winplat::to_utf8(longest));
    }
  }
}

TEST_F(BackchannelServicesTest, AMissingComponentGivesEleven) {
  fs::remove(SetupFile("jivbccom.dll"));
  EXPECT_EQ(service_->BackchannelConnection(u"plotter.test", nullptr), nullptr);
  EXPECT_EQ(service_->GetLastError(), kBackchannelFailed);
}

TEST_F(BackchannelServicesTest, TheRealComponentAnswersAConnectionOnlyQuery) {
  fs::remove(SetupFile("jivbccom.dll"));
  for (const char* module : {"jivbccom.dll", "jivbcnet.dll"}) {
    fs::copy_file(winplat::testing::output_dir() / module, SetupFile(module));
  }
  winplat::seams::map_host("plotter.test", {"127.0.0.9"});
  CBackchannelServices connectionOnly(0);
  IConnectedPrinter* printer = connectionOnly.BackchannelConnection(u"plotter.test", nullptr);
  // Prints the last error when no printer comes back.
  ASSERT_NE(printer, nullptr) << connectionOnly.GetLastError();
  EXPECT_EQ(std::u16string(printer->GetAddress()), u"plotter.test");
  EXPECT_EQ(std::u16string(printer->GetIpAddress()), u"127.0.0.9");
  EXPECT_EQ(printer->IsIpV4Address(), 1);
  EXPECT_EQ(printer->GetModelId(), 0);
  printer->Release();
}

}  // namespace
}  // namespace pellam_test
