#pragma once
// The web-service path end to end: the module folder C:\bc holds the real reachability DLL, the client API
// and the web-service client with a key-material file provisioned from the harness's keys; the printer is the
// client's fake controller, found through port 80 of the machine root's port map.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "backchannel_test_support.h"
#include "client_library_fixture.h"
#include "controller_peer.h"
#include "web_service/ulvo_key_material.h"

namespace backchannel_test {

inline const std::u16string kKeyFile = std::u16string(kModuleFolder) + u"\\jivfykcom.key";

inline void PlaceModule(const std::string& deliverable) {
  const auto target = winplat::map_path(std::u16string(kModuleFolder) + u"\\" + Wide(deliverable));
  ASSERT_TRUE(target);
  fs::create_directories(target->parent_path());
  fs::copy_file(winplat::testing::output_dir() / deliverable, *target, fs::copy_options::overwrite_existing);
}

// The harness's key material as the provisioning step writes it.
inline UlvoKeyMaterial HarnessKeyMaterial() {
  const ulvo::client::testing::ProvidedKeys keys = ulvo::client::testing::harness_keys();
  UlvoKeyMaterial material;
  material.items = {keys.public_key, keys.signature, keys.private_key, keys.pass_phrase};
  return material;
}

class UlvoQueryTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    for (const char* module : {"jivfyknet.dll", "jivfykulvo.dll", "jivfykux1v6.dll"}) PlaceModule(module);
    ASSERT_TRUE(ProvisionUlvoKeyMaterial(kKeyFile, HarnessKeyMaterial()));
    winplat::trace::enable(true);
  }

  // Every traced line of the test, one after the other.
  static std::u16string TracedText() {
    std::u16string text;
    for (const std::u16string& line : winplat::trace::read_all()) text += line;
    return text;
  }

  // The records of a query of the printer at 127.0.0.1 as the user-interface DLL prepares them.
  static QueryRecords Records(std::uint32_t flags, std::uint32_t timeoutMs = 20000) {
    QueryRecords records(u"127.0.0.1", flags, timeoutMs);
    SetFieldText(records.in.networkLibraryName, u"jivfyknet.dll");
    return records;
  }
};

}  // namespace backchannel_test
