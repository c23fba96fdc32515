// ValidateServer of the loaded library: the address asked through the backchannel component beside it (a
// stand-in that answers as told), with no query but the connection.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "interfaces/port_services.h"
#include "loaded_services.h"
#include "ports/port_services_class.h"

namespace pellam_test {
namespace {

namespace fs = std::filesystem;

// The host-side path of a file in C:\Setup, where the loaded library and the component beside it
// live.
fs::path SetupFile(const char* name) { return *winplat::map_path(kSetupFolder) / name; }

class PortServerCheckTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    // The services_ member is built before SetUp runs, so C:\Setup already exists when the
    // component is copied beside Pellam.dll.
    fs::copy_file(fs::path(PELLAM_FIXTURES) / "jivbccom.dll", SetupFile("jivbccom.dll"));
    ASSERT_NE(services_.root(), nullptr);
    ports_ = services_.root()->GetIPortServices();
    ASSERT_NE(ports_, nullptr);
  }
  // What the component was given for the last query, by key.
  static std::map<std::string, std::string> Given() {
    // Parses the key=value lines the component wrote; lines without '=' are skipped, and a
    // repeated key keeps its last value.
    std::map<std::string, std::string> given;
    std::ifstream file(SetupFile("given.txt"));
    for (std::string line; std::getline(file, line);) {
      const std::size_t equals = line.find('=');
      if (equals != std::string::npos) given[line.substr(0, equals)] = line.substr(equals + 1);
    }
    // The record is removed after reading, so a query that writes nothing yields an empty map
    // instead of the previous record.
    fs::remove(SetupFile("given.txt"));
    return given;
  }

  LoadedServices services_;
  IPortServices* ports_ = nullptr;
};

TEST_F(PortServerCheckTest, TheControllersAddressIsTheOneAskedOrHandedBack) {
  // 13 characters of "plotter-hall." plus 36 x's make a 49-character address, long enough to
  // trigger the too-long error.
  const std::u16string address49 = u"plotter-hall." + std::u16string(36, u'x');
  struct Case {
    const char* what;
    std::u16string address;
    const char* status;
    const char* ipv4;
    bool answered;
    std::uint8_t same;
    const char* handedBack;
    std::int32_t error;
  };
  const Case cases[] = {
      {"the same address", u"10.1.2.3", "8", "10.1.2.3", true, 1, nullptr, kPortNoError},
      {"a name", u"plotter-hall", "8", "10.1.2.3", true, 0, "10.1.2.3", kPortNoError},
      {"a controller without an IPv4 address", u"plotter-hall", "8", "", true, 0, nullptr, kPortNoError},
      {"an address too long for a port", address49, "8", "10.1.2.3", true, 0, "10.1.2.3", kPortHostTooLong},
      {"no answer", u"plotter-hall", "0", "", false, 9, nullptr, kPortServerUnreachable},
      {"offline", u"plotter-hall", "1", "", false, 9, nullptr, kPortMissingArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The answer file is truncated and rewritten before each query, so the component replies only
    // with this case's status and IPv4 text.
    std::ofstream(SetupFile("answer.txt"), std::ios::trunc) << "status=" << c.status << "\nipv4=" << c.ipv4 << "\n";
    // Both failing cases expect 9, the value set here, so a failed query must leave the flag
    // unwritten.
    std::uint8_t same = 9;
    IString* handedBack = nullptr;
    // When the answer differs from the address asked, it is handed back; even a too-long address
    // is answered and handed back, with only the error telling them apart.
    EXPECT_EQ(ports_->ValidateServer(c.address.c_str(), &same, &handedBack), c.answered);
    EXPECT_EQ(same, c.same);
    EXPECT_EQ(handedBack ? winplat::to_utf8(handedBack->GetText()) : "(none)", c.handedBack ? c.handedBack : "(none)");
    if (handedBack) handedBack->Release();
    EXPECT_EQ(ports_->GetLastError(), c.error);
    // operator[] yields an empty string when the key is missing, so a query that recorded nothing
    // fails this check too.
    EXPECT_EQ(Given()["flags"], "0") << "nothing is asked but the connection";
  }
}

}  // namespace
}  // namespace pellam_test
