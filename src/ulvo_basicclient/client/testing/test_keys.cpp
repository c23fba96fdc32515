/*
 * Makes RSA key pairs for tests, with the public key as DER SubjectPublicKeyInfo and the private
 * key as pass-phrase-encrypted PEM, in the two forms the client must read. It also runs OAEP with
 * SHA-1 and MGF1-SHA-1, the settings the client uses, so tests can encrypt what the client
 * decrypts and decrypt what it encrypts. Pairs are cached per bits, form and instance behind a
 * mutex, and every failure throws std::runtime_error.
 */
#include "test_keys.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <tuple>

namespace ulvo::client::testing {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
  void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Context = std::unique_ptr<EVP_PKEY_CTX, ContextFree>;

// The data pointer refers to the BIO's own buffer, so the bytes are copied out before the BIO is
// freed.
Bytes bio_bytes(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return Bytes(data, data + size);
}

// Generating a key is slow, which is why test_key_pair caches each result.
TestKeyPair make_pair(int bits, PemForm form) {
  const Key key(EVP_RSA_gen(static_cast<unsigned>(bits)));
  if (!key) throw std::runtime_error("no RSA key");
  TestKeyPair pair;
  unsigned char* der = nullptr;
  // i2d_PUBKEY allocates `der` itself; it is copied into the pair and then freed with
  // OPENSSL_free.
  const int der_length = i2d_PUBKEY(key.get(), &der);
  if (der_length <= 0) throw std::runtime_error("no DER public key");
  pair.public_der.assign(der, der + der_length);
  OPENSSL_free(der);

  const std::unique_ptr<BIO, BioFree> pem(BIO_new(BIO_s_mem()));
  // The cast only fits the API's non-const parameter. `sizeof - 1` gives the phrase length without
  // its terminator, which needs kTestPassPhrase to be an array rather than a pointer.
  auto* pass = reinterpret_cast<unsigned char*>(const_cast<char*>(kTestPassPhrase));
  const int pass_length = static_cast<int>(sizeof kTestPassPhrase - 1);
  // The traditional form is encrypted with triple DES and the PKCS#8 form with AES-256-CBC, so the
  // client's reader is tested on both encodings.
  const int written = form == PemForm::traditional
                          ? PEM_write_bio_PrivateKey_traditional(pem.get(), key.get(), EVP_des_ede3_cbc(), pass,
                                                                 pass_length, nullptr, nullptr)
                          : PEM_write_bio_PKCS8PrivateKey(pem.get(), key.get(), EVP_aes_256_cbc(), kTestPassPhrase,
                                                          pass_length, nullptr, nullptr);
  if (written != 1) throw std::runtime_error("no PEM private key");
  pair.private_pem = bio_bytes(pem.get());
  return pair;
}

// Any failing setup step throws, so callers always get a ready context.
Context oaep_context(EVP_PKEY* key, bool encrypting) {
  Context context(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
  if (!context || (encrypting ? EVP_PKEY_encrypt_init(context.get()) : EVP_PKEY_decrypt_init(context.get())) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_OAEP_PADDING) <= 0 ||
      EVP_PKEY_CTX_set_rsa_oaep_md(context.get(), EVP_sha1()) <= 0 ||
      EVP_PKEY_CTX_set_rsa_mgf1_md(context.get(), EVP_sha1()) <= 0) {
    throw std::runtime_error("no OAEP context");
  }
  return context;
}

// One encryption or decryption: asked for the size first, then made.
Bytes run_oaep(const Context& context, decltype(&EVP_PKEY_encrypt) operation, const Bytes& input, const char* failure) {
  // The first call with a null output gives an upper bound; the second sets the actual size, e.g.
  // 256 and then the shorter plain text when decrypting with a 2048-bit key.
  std::size_t size = 0;
  operation(context.get(), nullptr, &size, input.data(), input.size());
  Bytes output(size);
  if (operation(context.get(), output.data(), &size, input.data(), input.size()) <= 0)
    throw std::runtime_error(failure);
  output.resize(size);
  return output;
}

}  // namespace

// `instance` gives tests separate pairs of the same size and form. The returned references stay
// valid because std::map nodes never move once inserted.
const TestKeyPair& test_key_pair(int bits, PemForm form, int instance) {
  static std::mutex mutex;
  static std::map<std::tuple<int, PemForm, int>, TestKeyPair> made;
  std::lock_guard lock(mutex);
  const auto key = std::make_tuple(bits, form, instance);
  auto found = made.find(key);
  if (found == made.end()) found = made.emplace(key, make_pair(bits, form)).first;
  return found->second;
}

// The trailing zero matches the client constructor, which stops the pass phrase at its first zero
// byte.
Bytes pass_phrase_item(const std::string& text) {
  Bytes item(text.begin(), text.end());
  item.push_back(0);
  return item;
}

Bytes oaep_encrypt(const TestKeyPair& pair, const Bytes& plain) {
  const unsigned char* cursor = pair.public_der.data();
  const Key key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(pair.public_der.size())));
  return run_oaep(oaep_context(key.get(), true), EVP_PKEY_encrypt, plain, "OAEP encryption failed");
}

Bytes oaep_decrypt(const TestKeyPair& pair, const Bytes& cipher) {
  const std::unique_ptr<BIO, BioFree> pem(
      BIO_new_mem_buf(pair.private_pem.data(), static_cast<int>(pair.private_pem.size())));
  // With no callback, libcrypto takes the last argument as a zero-terminated pass phrase.
  const Key key(PEM_read_bio_PrivateKey(pem.get(), nullptr, nullptr, const_cast<char*>(kTestPassPhrase)));
  if (!key) throw std::runtime_error("the test key does not read");
  return run_oaep(oaep_context(key.get(), false), EVP_PKEY_decrypt, cipher, "OAEP decryption failed");
}

}  // namespace ulvo::client::testing
