/*
 * Holds two optional RSA keys, the client's private key read once at construction and the
 * controller's public key loaded later, and runs OAEP with SHA-1 digests through them. Both cipher
 * calls share one flow: with their key they go through run_oaep, and without it through
 * copy_through, which keeps the same size protocol. A caller makes one call to learn the needed
 * length and a second with that much room. The libcrypto objects are held by unique pointers whose
 * deleters free them, so every early return releases them.
 */
#include "rsa_keys.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "key_material.h"

namespace ulvo::client {
namespace {

// Hands libcrypto the pass phrase when the PEM text asks for one.
int give_pass_phrase(char* buffer, int size, int /*writing*/, void* pass_phrase) {
  // Copies at most `size` bytes and returns the count, which libcrypto takes as the pass phrase
  // length; a 12-byte phrase with a 1024-byte buffer gives 12.
  const auto& text = *static_cast<const std::string*>(pass_phrase);
  const int length = static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(size)));
  std::memcpy(buffer, text.data(), static_cast<std::size_t>(length));
  return length;
}

// A null key counts as not RSA, so one test covers both a failed parse and a key of another type.
bool is_rsa(const EVP_PKEY* key) { return key && EVP_PKEY_is_a(key, "RSA"); }

struct ContextFree {
  void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};

// OAEP with SHA-1 and MGF1-SHA-1 by `key`, under the size protocol.
int run_oaep(EVP_PKEY* key, bool encrypting, const std::uint8_t* input, std::uint32_t input_length,
             std::uint8_t* output, std::uint32_t& output_length) {
  // The modulus size in bytes, e.g. 256 for a 2048-bit key; the room check uses it for decryption
  // too, although the plain text comes out shorter.
  const int key_size = EVP_PKEY_get_size(key);
  if (key_size <= 0) return 1;
  // The size query comes before the null-output test, so a first call with a null output and
  // length 0 answers 0 with the needed length.
  if (output_length < static_cast<std::uint32_t>(key_size)) {
    output_length = static_cast<std::uint32_t>(key_size);
    return 0;
  }
  // A null input is accepted only with a zero length.
  if (!output || (!input && input_length != 0)) return 1;
  const std::unique_ptr<EVP_PKEY_CTX, ContextFree> context(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
  if (!context) return 1;
  // The && chain stops at the first setup step that fails; padding and both digests can only be
  // set after the init call.
  const bool ready = (encrypting ? EVP_PKEY_encrypt_init(context.get()) : EVP_PKEY_decrypt_init(context.get())) > 0 &&
                     EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_OAEP_PADDING) > 0 &&
                     EVP_PKEY_CTX_set_rsa_oaep_md(context.get(), EVP_sha1()) > 0 &&
                     EVP_PKEY_CTX_set_rsa_mgf1_md(context.get(), EVP_sha1()) > 0;
  if (!ready) return 1;
  // On entry libcrypto reads `written` as the room in `output`, and on success replaces it with
  // the bytes actually written.
  std::size_t written = output_length;
  const int done = encrypting ? EVP_PKEY_encrypt(context.get(), output, &written, input, input_length)
                              : EVP_PKEY_decrypt(context.get(), output, &written, input, input_length);
  if (done <= 0) return 1;
  output_length = static_cast<std::uint32_t>(written);
  return 0;
}

// Without a key the bytes pass unchanged, under the same size protocol.
int copy_through(const std::uint8_t* input, std::uint32_t input_length, std::uint8_t* output,
                 std::uint32_t& output_length) {
  // With 5 input bytes and an output length of 0, this answers 0 with the length set to 5; the
  // second call then copies the 5 bytes.
  if (output_length < input_length) {
    output_length = input_length;
    return 0;
  }
  // Empty input needs no pointers and succeeds with a length of 0.
  if (input_length != 0) {
    if (!input || !output) return 1;
    std::memcpy(output, input, input_length);
  }
  output_length = input_length;
  return 0;
}

}  // namespace

void UxRsaKeys::KeyFree::operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }

UxRsaKeys::UxRsaKeys(const std::uint8_t* pem, std::uint32_t pem_length, const std::uint8_t* pass_phrase,
                     std::uint32_t pass_phrase_length) {
  // Any early return here leaves private_key_ empty, so PrivateDecrypt falls back to copying.
  if (!pem || pem_length == 0 || !pass_phrase) return;
  // Building the std::string can throw; catching everything keeps construction from failing and
  // leaves the object without a key.
  try {
    // Bytes "abc\0xyz" with length 7 give the pass phrase "abc".
    const auto* pass_end = std::find(pass_phrase, pass_phrase + pass_phrase_length, std::uint8_t{0});
    std::string pass(pass_phrase, pass_end);
    // BIO_new_mem_buf takes an int length, so longer text is clamped to INT32_MAX.
    BIO* text = BIO_new_mem_buf(pem, static_cast<int>(std::min<std::uint32_t>(pem_length, INT32_MAX)));
    Key key(text ? PEM_read_bio_PrivateKey(text, nullptr, give_pass_phrase, &pass) : nullptr);
    BIO_free(text);
    // The pass phrase copy is wiped as soon as the read is done, whether or not a key came out.
    wipe(pass);
    // A key that is not RSA stays in `key` and is freed when it goes out of scope.
    if (is_rsa(key.get())) private_key_ = std::move(key);
  } catch (...) {
    // A key that cannot be read leaves the object without one.
  }
}

int UxRsaKeys::LoadServerKey(const std::uint8_t* der, std::uint32_t length) {
  // The old key is dropped first, so a failed load leaves no server key instead of the previous
  // one.
  server_key_.reset();
  if (!der || length == 0) return 1;
  const unsigned char* cursor = der;
  // d2i_PUBKEY moves `cursor` forward, which is why a copy of `der` is passed.
  Key key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(length)));
  if (!is_rsa(key.get())) return 1;
  server_key_ = std::move(key);
  return 0;
}

int UxRsaKeys::PublicEncrypt(const std::uint8_t* input, std::uint32_t input_length, std::uint8_t* output,
                             std::uint32_t& output_length) const {
  if (!server_key_) return copy_through(input, input_length, output, output_length);
  return run_oaep(server_key_.get(), true, input, input_length, output, output_length);
}

int UxRsaKeys::PrivateDecrypt(const std::uint8_t* input, std::uint32_t input_length, std::uint8_t* output,
                              std::uint32_t& output_length) const {
  if (!private_key_) return copy_through(input, input_length, output, output_length);
  return run_oaep(private_key_.get(), false, input, input_length, output, output_length);
}

}  // namespace ulvo::client
