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
  // The four items in the order the provider hands them: public key, signature, private key, pass
  // phrase.
  std::array<Bytes, 4> items;
  int fail_on_call = 0;           // 1 or 2: that call answers non-zero
  std::uint32_t grow_item_0 = 0;  // the fill call reports item 1 this much longer than its buffer
  // Raised before the check against fail_on_call, so the first call is number 1 and a fail_on_call
  // of 0 never matches.
  int calls = 0;
};
// The provider is a plain function pointer with no context argument, so the running case reaches
// it through this pointer, which ScriptedProvider sets and clears.
ProviderScript* script = nullptr;

// A call with null buffers only reports each item's length. A call with buffers copies each item
// and answers 1 as soon as a buffer is shorter than its item, leaving the earlier items copied.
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
  // Only when the first buffer is given. The size call therefore reports true lengths, and only
  // the fill call claims more bytes than it wrote, as in the row with 5.
  if (b0) *l0 += script->grow_item_0;
  return 0;
}

// Points script at one case for the lifetime of a run. Copying is deleted so that a single
// destructor clears the pointer.
class ScriptedProvider {
 public:
  explicit ScriptedProvider(ProviderScript& s) { script = &s; }
  ~ScriptedProvider() { script = nullptr; }
  ScriptedProvider(const ScriptedProvider&) = delete;
  ScriptedProvider& operator=(const ScriptedProvider&) = delete;
};

Bytes bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(KeyMaterial, ProvidersAndWhatTheyLeave) {
  // bytes("pass\0") goes through a std::string built from a C string, which ends at the first
  // zero, so this item holds the four bytes of pass.
  const std::array<Bytes, 4> complete{bytes("DER"), bytes("SIG"), bytes("-----PEM-----"), bytes("pass\0")};
  struct Case {
    const char* name;
    ProviderScript script;
    KeyFetch fetch;
    int calls;
  };
  // An item of length zero stops the fetch after the size call, so it ends incomplete after one
  // call. A fill call that fails or reports a longer item than it was given ends as failed after
  // two.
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
    // A copy, because the rows are const and the provider counts calls into its script.
    ProviderScript run = test.script;
    const ScriptedProvider provider(run);
    KeyMaterial material;
    // Filled before the fetch, so the else branch shows that any outcome short of fetched empties
    // every item, even one that held data.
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

// Clearing keeps each item's storage, so what it held can be read back: zeros only. A secret shortened in
// place loses the bytes it drops in the same way.
TEST(KeyMaterial, ClearingAndShorteningWipeWhatTheyDrop) {
  KeyMaterial material;
  material.public_key = Bytes(40, 0x11);
  material.signature = Bytes(50, 0x22);
  material.private_key = Bytes(600, 0x33);
  material.pass_phrase = Bytes(20, 0x44);
  const std::array<const Bytes*, 4> items{&material.public_key, &material.signature, &material.private_key,
                                          &material.pass_phrase};
  std::array<const std::uint8_t*, 4> storage{};
  std::array<std::size_t, 4> sizes{};
  for (std::size_t i = 0; i < items.size(); ++i) {
    storage[i] = items[i]->data();
    sizes[i] = items[i]->size();
  }
  material.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(items[i]->empty());
    ASSERT_EQ(items[i]->data(), storage[i]);
    EXPECT_TRUE(std::all_of(storage[i], storage[i] + sizes[i], [](std::uint8_t b) { return b == 0; }));
  }

  // The text is long enough to sit in heap storage rather than inside the string object, so the
  // pointer taken here still names the bytes that wipe must zero.
  std::string pass_phrase = "a pass phrase long enough to leave the string's own buffer";
  const char* text = pass_phrase.data();
  const std::size_t length = pass_phrase.size();
  wipe(pass_phrase);
  EXPECT_TRUE(std::all_of(text, text + length, [](char c) { return c == 0; }));

  Bytes session_id(64, 0x55);
  // Of 64 bytes of 0x55 the first 10 stay, and the 54 bytes dropped after them must read as zeros
  // in the same storage.
  shorten_wiping(session_id, 10);
  ASSERT_EQ(session_id.size(), 10u);
  EXPECT_EQ(session_id.front(), 0x55);
  EXPECT_TRUE(std::all_of(session_id.data() + 10, session_id.data() + 64, [](std::uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace ulvo::client
