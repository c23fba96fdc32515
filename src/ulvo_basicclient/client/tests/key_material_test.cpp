// Fetching the key material from the caller's provider: the size call, the fill call and every way a provider
// can fall short.

#include "key_material.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace ulvo::client {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What the provider of a case does; the provider is a plain function, so it reads the case from here.
struct ProviderScript {
  std::array<Bytes, 4> items;
  int fail_on_call = 0;           // 1 or 2: that call answers non-zero
  std::uint32_t grow_item_0 = 0;  // the fill call reports item 1 this much longer than its buffer
  int calls = 0;
};
ProviderScript* script = nullptr;

int scripted_provider(std::uint8_t* b0, std::uint32_t* l0, std::uint8_t* b1, std::uint32_t* l1, std::uint8_t* b2,
                      std::uint32_t* l2, std::uint8_t* b3, std::uint32_t* l3) {
  ++script->calls;
  if (script->fail_on_call == script->calls) return 1;
  std::uint8_t* buffers[] = {b0, b1, b2, b3};
  std::uint32_t* lengths[] = {l0, l1, l2, l3};
  for (std::size_t i = 0; i < 4; ++i) {
    const Bytes& item = script->items[i];
    if (buffers[i]) {
      if (*lengths[i] < item.size()) return 1;
      std::memcpy(buffers[i], item.data(), item.size());
    }
    *lengths[i] = static_cast<std::uint32_t>(item.size());
  }
  if (b0) *l0 += script->grow_item_0;
  return 0;
}

class ScriptedProvider {
 public:
  explicit ScriptedProvider(ProviderScript& s) { script = &s; }
  ~ScriptedProvider() { script = nullptr; }
  ScriptedProvider(const ScriptedProvider&) = delete;
  ScriptedProvider& operator=(const ScriptedProvider&) = delete;
};

Bytes bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(KeyMaterial, ProvidersAndWhatTheyLeave) {
  const std::array<Bytes, 4> complete{bytes("DER"), bytes("SIG"), bytes("-----PEM-----"), bytes("pass\0")};
  struct Case {
    const char* name;
    ProviderScript script;
    KeyFetch fetch;
    int calls;
  };
  const Case cases[] = {
      {"complete", {complete}, KeyFetch::fetched, 2},
      {"size call fails", {complete, 1}, KeyFetch::failed, 1},
      {"fill call fails", {complete, 2}, KeyFetch::failed, 2},
      {"no public key", {{Bytes{}, complete[1], complete[2], complete[3]}}, KeyFetch::incomplete, 1},
      {"signature of length 0", {{complete[0], Bytes{}, complete[2], complete[3]}}, KeyFetch::incomplete, 1},
      {"no private key", {{complete[0], complete[1], Bytes{}, complete[3]}}, KeyFetch::incomplete, 1},
      {"item longer than its buffer", {complete, 0, 5}, KeyFetch::failed, 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ProviderScript run = test.script;
    const ScriptedProvider provider(run);
    KeyMaterial material;
    material.public_key = bytes("left over");
    EXPECT_EQ(fetch_key_material(scripted_provider, material), test.fetch);
    EXPECT_EQ(run.calls, test.calls);
    if (test.fetch == KeyFetch::fetched) {
      EXPECT_EQ(material.public_key, complete[0]);
      EXPECT_EQ(material.signature, complete[1]);
      EXPECT_EQ(material.private_key, complete[2]);
      EXPECT_EQ(material.pass_phrase, complete[3]);
    } else {
      EXPECT_TRUE(material.public_key.empty() && material.signature.empty() && material.private_key.empty() &&
                  material.pass_phrase.empty());
    }
  }
}

TEST(KeyMaterial, NoProviderFails) {
  KeyMaterial material;
  EXPECT_EQ(fetch_key_material(nullptr, material), KeyFetch::failed);
}

}  // namespace
}  // namespace ulvo::client
