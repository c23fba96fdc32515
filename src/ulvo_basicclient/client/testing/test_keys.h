#pragma once
// Key material for the tests, made fresh by the harness with libcrypto (no key is kept in the tree): RSA key
// pairs with the private key as encrypted PEM text in either form a provider may hand over, and the public
// key as DER SubjectPublicKeyInfo.

#include <cstdint>
#include <string>
#include <vector>

namespace ulvo::client::testing {

using Bytes = std::vector<std::uint8_t>;

// The pass phrase the harness encrypts private keys under.
inline constexpr char kTestPassPhrase[] = "Velmora";

enum class PemForm {
  traditional,  // "BEGIN RSA PRIVATE KEY" with DES-EDE3-CBC in its Proc-Type and DEK-Info headers
  pkcs8,        // "BEGIN ENCRYPTED PRIVATE KEY"
};

struct TestKeyPair {
  Bytes public_der;   // SubjectPublicKeyInfo
  Bytes private_pem;  // encrypted under kTestPassPhrase
};

// A new pair of `bits` (made once per program and size, then handed out again).
const TestKeyPair& test_key_pair(int bits = 1024, PemForm form = PemForm::traditional, int instance = 0);

// The pass phrase as a provider hands it: its text and one zero byte.
Bytes pass_phrase_item(const std::string& text = kTestPassPhrase);

// Encrypts with OAEP (SHA-1, MGF1-SHA-1) for the pair's public key; decrypts with its private key.
Bytes oaep_encrypt(const TestKeyPair& pair, const Bytes& plain);
Bytes oaep_decrypt(const TestKeyPair& pair, const Bytes& cipher);

}  // namespace ulvo::client::testing
