#pragma once
// The tests of jivfykux1v6.dll load it as the client API does: by file name from a folder of the machine root,
// then its factory by name. The key provider hands out key material the harness made.

#include <filesystem>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "testing/machine_root_fixture.h"
#include "testing/test_keys.h"
#include "web_service_client.h"

namespace ulvo::client::testing {

inline constexpr char16_t kClientLibraryPath[] = u"C:\\ulvo\\jivfykux1v6.dll";

// The four items the test key provider hands out; a test sets them before it hands the provider over.
struct ProvidedKeys {
  Bytes public_key;
  Bytes signature;
  Bytes private_key;
  Bytes pass_phrase;
};

inline ProvidedKeys& provided_keys() {
  static ProvidedKeys keys;
  return keys;
}

inline int provide_test_keys(std::uint8_t* b0, std::uint32_t* l0, std::uint8_t* b1, std::uint32_t* l1, std::uint8_t* b2,
                             std::uint32_t* l2, std::uint8_t* b3, std::uint32_t* l3) {
  const ProvidedKeys& keys = provided_keys();
  const Bytes* items[] = {&keys.public_key, &keys.signature, &keys.private_key, &keys.pass_phrase};
  std::uint8_t* buffers[] = {b0, b1, b2, b3};
  std::uint32_t* lengths[] = {l0, l1, l2, l3};
  for (std::size_t i = 0; i < 4; ++i) {
    if (buffers[i]) {
      if (*lengths[i] < items[i]->size()) return 1;
      std::copy(items[i]->begin(), items[i]->end(), buffers[i]);
    }
    *lengths[i] = static_cast<std::uint32_t>(items[i]->size());
  }
  return 0;
}

// Key material of the harness's 1024-bit pair, with a readable signature.
inline ProvidedKeys harness_keys(const std::string& pass_phrase = kTestPassPhrase) {
  const TestKeyPair& pair = test_key_pair();
  const std::string signature = "client-signature";
  return {pair.public_der, Bytes(signature.begin(), signature.end()), pair.private_pem, pass_phrase_item(pass_phrase)};
}

class ClientLibraryTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    const auto target = winplat::map_path(kClientLibraryPath);
    ASSERT_TRUE(target);
    std::filesystem::create_directories(target->parent_path());
    std::filesystem::copy_file(winplat::testing::output_dir() / "jivfykux1v6.dll", *target,
                               std::filesystem::copy_options::overwrite_existing);
    module_ = LoadLibraryW(kClientLibraryPath);
    ASSERT_NE(module_, nullptr);
    get_class_ = reinterpret_cast<UxGetClassFn>(GetProcAddress(module_, "GetClass"));
    ASSERT_NE(get_class_, nullptr);
  }
  void TearDown() override {
    for (UX* client : clients_) client->Release();
    provided_keys() = {};
    if (module_) FreeLibrary(module_);
  }

  // A new client, released at the end of the test unless the test releases it (then call forget).
  UX& new_client() {
    UX* client = get_class_();
    EXPECT_NE(client, nullptr);
    clients_.push_back(client);
    return *client;
  }
  void release(UX& client) {
    std::erase(clients_, &client);
    client.Release();
  }

  // A client holding the harness's key material.
  UX& client_with_keys(const ProvidedKeys& keys = harness_keys()) {
    provided_keys() = keys;
    UX& client = new_client();
    EXPECT_EQ(client.SetKeyProvider(provide_test_keys), 0);
    return client;
  }

 private:
  HMODULE module_ = nullptr;
  UxGetClassFn get_class_ = nullptr;
  std::vector<UX*> clients_;
};

// Logs in on the controller at 127.0.0.1 (port 80 of the port map) with language 0, country 0, unit 0.
inline int login(UX& client, const std::string& host = "127.0.0.1", std::int32_t port = 80, std::int32_t language = 0,
                 std::int32_t country = 0, std::int32_t unit = 0) {
  return client.Login("TestClient", host, port, language, country, unit);
}

}  // namespace ulvo::client::testing
