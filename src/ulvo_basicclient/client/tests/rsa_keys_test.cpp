// The RSA key object: reading the client's private key in both PEM forms and with the pass phrase as the
// provider hands it, the controller's DER key, OAEP both ways under the size protocol, and copy mode.

#include "rsa_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/test_keys.h"

namespace ulvo::client {
namespace {

using testing::Bytes;
using testing::PemForm;
using testing::test_key_pair;
using testing::TestKeyPair;

// Checks the RSA key object through its size protocol. The client's private key is read from PEM,
// in the traditional or PKCS#8 form, with a pass phrase that ends at its zero byte. The
// controller's public key is loaded from DER. `run_sized` makes the two calls each operation
// needs: a size query, then a call with a buffer of that size. A key that failed to read or load
// leaves the object in copy mode, where both directions return the input as it is.
Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Hands the buffers over as raw pointers with 32-bit lengths, which is how the constructor takes
// them.
UxRsaKeys keys_of(const Bytes& pem, const Bytes& pass) {
  return UxRsaKeys(pem.data(), static_cast<std::uint32_t>(pem.size()), pass.data(),
                   static_cast<std::uint32_t>(pass.size()));
}

// Decrypts under the size protocol: one call for the size, one for the bytes.
struct Outcome {
  // Starts at -1 so that a result code the call never wrote cannot pass for success (0).
  int size_result = -1;
  std::uint32_t size = 0;
  int result = -1;
  Bytes bytes;
};

// The size query answers the buffer size needed, not the output size. For example, a 1024-bit key
// answers 128, and decrypting "session-4711" then sets the length to 12, to which the bytes are
// cut.
template <typename Operation>
Outcome run_sized(Operation operation, const Bytes& input) {
  Outcome outcome;
  std::uint32_t length = 0;
  outcome.size_result = operation(input.data(), static_cast<std::uint32_t>(input.size()), nullptr, length);
  outcome.size = length;
  // Fills the buffer with 0xEE so that bytes the call did not write stay visible.
  outcome.bytes.assign(length, 0xEE);
  outcome.result = operation(input.data(), static_cast<std::uint32_t>(input.size()), outcome.bytes.data(), length);
  // On failure the bytes keep the queried size, so they show what, if anything, was written.
  if (outcome.result == 0) outcome.bytes.resize(length);
  return outcome;
}

Outcome decrypt(const UxRsaKeys& keys, const Bytes& input) {
  // Forwards the four arguments to the member, so `run_sized` serves both directions alike.
  return run_sized([&](auto&&... args) { return keys.PrivateDecrypt(args...); }, input);
}

Outcome encrypt(const UxRsaKeys& keys, const Bytes& input) {
  return run_sized([&](auto&&... args) { return keys.PublicEncrypt(args...); }, input);
}

TEST(RsaKeys, PrivateKeysReadAsTheProviderHandsThem) {
  const Bytes pass = testing::pass_phrase_item();
  Bytes truncated_pem = test_key_pair().private_pem;
  truncated_pem.resize(truncated_pem.size() / 2);
  Bytes pass_without_zero = text_bytes(testing::kTestPassPhrase);
  Bytes pass_with_tail = pass;
  for (const char c : std::string("tail")) pass_with_tail.push_back(static_cast<std::uint8_t>(c));
  // Ends inside the pass phrase, before its zero byte, so the key cannot be read.
  const Bytes pass_cut_short(pass.begin(), pass.begin() + 4);
  struct Case {
    const char* name;
    const TestKeyPair& pair;
    Bytes pem;
    Bytes pass;
    bool read;
    // A key that read answers its modulus size, 128 or 256. Copy mode answers the input's own 32
    // bytes.
    std::uint32_t size;  // the decrypted size the size query answers for a 32-byte ciphertext
  };
  const TestKeyPair& traditional = test_key_pair(1024, PemForm::traditional);
  const TestKeyPair& pkcs8 = test_key_pair(1024, PemForm::pkcs8);
  const TestKeyPair& large = test_key_pair(2048, PemForm::traditional);
  const Case cases[] = {
      {"traditional DES-EDE3-CBC", traditional, traditional.private_pem, pass, true, 128},
      {"encrypted PKCS#8", pkcs8, pkcs8.private_pem, pass, true, 128},
      {"2048 bits", large, large.private_pem, pass, true, 256},
      {"pass phrase without its zero byte", traditional, traditional.private_pem, pass_without_zero, true, 128},
      {"bytes after the zero byte", traditional, traditional.private_pem, pass_with_tail, true, 128},
      {"length ends inside the pass phrase", traditional, traditional.private_pem, pass_cut_short, false, 32},
      {"wrong pass phrase", traditional, traditional.private_pem, testing::pass_phrase_item("Velmorb"), false, 32},
      {"truncated PEM", traditional, truncated_pem, pass, false, 32},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const UxRsaKeys keys = keys_of(test.pem, test.pass);
    EXPECT_EQ(keys.has_private_key(), test.read);
    const Bytes session_id = text_bytes("session-4711");
    // An unread key has nothing to decrypt with, so a 32-byte filler goes in and must come back
    // unchanged.
    const Bytes cipher = test.read ? testing::oaep_encrypt(test.pair, session_id) : Bytes(32, 0x5A);
    const Outcome outcome = decrypt(keys, cipher);
    // Both calls succeed even without a key, because copy mode is a success rather than an error.
    EXPECT_EQ(outcome.size_result, 0);
    EXPECT_EQ(outcome.size, test.size);
    EXPECT_EQ(outcome.result, 0);
    // A key that did not read leaves copy mode: the bytes come through as they are.
    EXPECT_EQ(outcome.bytes, test.read ? session_id : cipher);
  }
}

// A null PEM, a PEM of length 0 or a null pass phrase each leave no private key.
TEST(RsaKeys, MissingPemOrPassPhraseLeavesNoPrivateKey) {
  const Bytes& pem = test_key_pair().private_pem;
  const Bytes pass = testing::pass_phrase_item();
  EXPECT_FALSE(UxRsaKeys(nullptr, 0, pass.data(), 8).has_private_key());
  EXPECT_FALSE(UxRsaKeys(pem.data(), 0, pass.data(), 8).has_private_key());
  EXPECT_FALSE(UxRsaKeys(pem.data(), static_cast<std::uint32_t>(pem.size()), nullptr, 0).has_private_key());
}

TEST(RsaKeys, ACiphertextMadeForAnotherKeyFailsAndLeavesTheLength) {
  const TestKeyPair& client = test_key_pair(1024, PemForm::traditional, 0);
  const TestKeyPair& other = test_key_pair(1024, PemForm::traditional, 1);
  const UxRsaKeys keys = keys_of(client.private_pem, testing::pass_phrase_item());
  ASSERT_TRUE(keys.has_private_key());
  const Bytes cipher = testing::oaep_encrypt(other, text_bytes("session"));
  // Starts with a length that fits, so a failure that wrote a length would show.
  std::uint32_t length = 128;
  Bytes out(length);
  // A ciphertext for another key answers 1, and the length stays at 128.
  EXPECT_EQ(keys.PrivateDecrypt(cipher.data(), static_cast<std::uint32_t>(cipher.size()), out.data(), length), 1);
  EXPECT_EQ(length, 128u);
}

TEST(RsaKeys, ControllerKeysEncryptForTheirOwner) {
  const TestKeyPair& controller = test_key_pair(1024, PemForm::traditional, 2);
  const TestKeyPair& large = test_key_pair(2048, PemForm::traditional);
  Bytes truncated = controller.public_der;
  truncated.pop_back();
  struct Case {
    const char* name;
    Bytes der;
    int load;
    const TestKeyPair* owner;  // null: the key did not load and encryption copies
    std::uint32_t size;        // for a 40-byte plain text
  };
  // Loading answers 0 or 1. Truncated DER, no bytes and PEM text are all refused; the key is then
  // absent and encryption copies the 40 bytes.
  const Case cases[] = {
      {"1024 bits", controller.public_der, 0, &controller, 128},
      {"2048 bits", large.public_der, 0, &large, 256},
      {"truncated DER", truncated, 1, nullptr, 40},
      {"no bytes", {}, 1, nullptr, 40},
      {"PEM text in place of DER", controller.private_pem, 1, nullptr, 40},
  };
  const Bytes plain = text_bytes("session-4711:012345678901234567890123456");
  // Guards the 40 in the size column against a change to the text above.
  ASSERT_EQ(plain.size(), 40u);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    UxRsaKeys keys(nullptr, 0, nullptr, 0);
    EXPECT_EQ(keys.LoadServerKey(test.der.data(), static_cast<std::uint32_t>(test.der.size())), test.load);
    EXPECT_EQ(keys.has_server_key(), test.owner != nullptr);
    const Outcome outcome = encrypt(keys, plain);
    EXPECT_EQ(outcome.size_result, 0);
    EXPECT_EQ(outcome.size, test.size);
    ASSERT_EQ(outcome.result, 0);
    if (test.owner) {
      EXPECT_EQ(outcome.bytes.size(), test.size);
      // OAEP output is random from call to call, so it is checked by decrypting with the owner's
      // private key.
      EXPECT_EQ(testing::oaep_decrypt(*test.owner, outcome.bytes), plain);
    } else {
      EXPECT_EQ(outcome.bytes, plain);
    }
  }
}

TEST(RsaKeys, AFailedLoadDropsTheKeyLoadedBefore) {
  UxRsaKeys keys(nullptr, 0, nullptr, 0);
  const Bytes& der = test_key_pair().public_der;
  ASSERT_EQ(keys.LoadServerKey(der.data(), static_cast<std::uint32_t>(der.size())), 0);
  // The first ten bytes of a valid DER key are refused, and the key loaded just before is gone.
  EXPECT_EQ(keys.LoadServerKey(der.data(), 10), 1);
  EXPECT_FALSE(keys.has_server_key());
}

TEST(RsaKeys, OaepTakesAtMostTheModulusLessFortyTwoBytes) {
  UxRsaKeys keys(nullptr, 0, nullptr, 0);
  const Bytes& der = test_key_pair().public_der;
  ASSERT_EQ(keys.LoadServerKey(der.data(), static_cast<std::uint32_t>(der.size())), 0);
  // A 1024-bit modulus is 128 bytes, and 128 less 42 gives 86, the longest plain text that fits.
  const Outcome fitting = encrypt(keys, Bytes(86, 'x'));
  EXPECT_EQ(fitting.result, 0);
  const Outcome too_long = encrypt(keys, Bytes(87, 'x'));
  // The size query does not check the input length. Only the encrypting call refuses the 87 bytes,
  // with 1.
  EXPECT_EQ(too_long.size_result, 0);
  EXPECT_EQ(too_long.result, 1);
}

TEST(RsaKeys, SizeQueriesWriteNothing) {
  UxRsaKeys keys(nullptr, 0, nullptr, 0);
  const Bytes plain(20, 'p');
  Bytes out(1, 0xEE);
  // A length of 0 makes the call a size query even when a buffer is passed.
  std::uint32_t length = 0;
  // Copy mode first, then with a 1024-bit controller key.
  EXPECT_EQ(keys.PublicEncrypt(plain.data(), 20, out.data(), length), 0);
  EXPECT_EQ(length, 20u);
  const Bytes& der = test_key_pair().public_der;
  ASSERT_EQ(keys.LoadServerKey(der.data(), static_cast<std::uint32_t>(der.size())), 0);
  length = 0;
  EXPECT_EQ(keys.PublicEncrypt(plain.data(), 20, out.data(), length), 0);
  EXPECT_EQ(length, 128u);
  // The buffer's 0xEE survives the size query, so nothing was written.
  EXPECT_EQ(out[0], 0xEE);
}

}  // namespace
}  // namespace ulvo::client
