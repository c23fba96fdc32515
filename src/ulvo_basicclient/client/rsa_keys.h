#pragma once
// The RSA side of the key exchange: the client's private key, read from encrypted PEM text, decrypts the
// session id the controller encrypted for the client; the controller's public key, read from the DER
// SubjectPublicKeyInfo of its login answer, encrypts the session token. Both with OAEP over SHA-1 (MGF1 with
// SHA-1), through OpenSSL's EVP interface.
//
// Size protocol of both cipher operations: called with an output length smaller than needed, they answer 0
// with the needed length and write nothing; called again with that much room, they write and set the length to
// the bytes written. Without the key in question they copy the input unchanged (the form of a client that holds
// no key material, or of a controller that sends no key).

#include <openssl/types.h>

#include <cstdint>
#include <memory>

namespace ulvo::client {

class UxRsaKeys {
 public:
  // The pass phrase counts up to its first zero byte and never past its length. A key that cannot be read
  // (wrong pass phrase, unreadable text, not RSA) leaves the private key absent.
  UxRsaKeys(const std::uint8_t* pem, std::uint32_t pem_length, const std::uint8_t* pass_phrase,
            std::uint32_t pass_phrase_length);

  // Replaces the controller's key: 0 when the bytes hold an RSA public key, else 1 and no key.
  int LoadServerKey(const std::uint8_t* der, std::uint32_t length);

  // With the controller's key (copy mode without it). 0 or 1.
  int PublicEncrypt(const std::uint8_t* input, std::uint32_t input_length, std::uint8_t* output,
                    std::uint32_t& output_length) const;
  // With the client's private key (copy mode without it). 0 or 1.
  int PrivateDecrypt(const std::uint8_t* input, std::uint32_t input_length, std::uint8_t* output,
                     std::uint32_t& output_length) const;

  bool has_private_key() const { return private_key_ != nullptr; }
  bool has_server_key() const { return server_key_ != nullptr; }

 private:
  struct KeyFree {
    void operator()(EVP_PKEY* key) const;
  };
  using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

  Key private_key_;
  Key server_key_;
};

}  // namespace ulvo::client
