#pragma once
// The client key material of the web-service login: four items (the client's public key, the client signature,
// the client's encrypted private key and its pass phrase) in one file of the component's folder, sealed with
// the platform's data protection in machine scope, so that every printing user's process and the spooler can
// unseal it. A deployment's setup provisions the file; nothing of the material is compiled in or traced.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct UlvoKeyMaterial {
  using Item = std::vector<std::uint8_t>;
  // In the provider's order: public key (DER), signature, private key (encrypted PEM), pass phrase (with its
  // terminating zero byte).
  std::array<Item, 4> items;

  UlvoKeyMaterial() = default;
  UlvoKeyMaterial(const UlvoKeyMaterial&) = delete;
  UlvoKeyMaterial& operator=(const UlvoKeyMaterial&) = delete;
  UlvoKeyMaterial(UlvoKeyMaterial&& other) noexcept = default;
  UlvoKeyMaterial& operator=(UlvoKeyMaterial&& other) noexcept = default;
  // The bytes are overwritten before they are freed.
  ~UlvoKeyMaterial();
};

// Seals the material into the file (replacing it); false when it cannot be sealed or written.
bool ProvisionUlvoKeyMaterial(const std::u16string& filePath, const UlvoKeyMaterial& material);

// The material of the file; every item empty when the file is missing, unreadable, altered or malformed.
UlvoKeyMaterial ReadUlvoKeyMaterial(const std::u16string& filePath);

// The component's key provider (UlvoKeyProviderFn): hands out the material that the calling thread made
// current with ScopedUlvoKeyMaterial, with each item's size as its length; without current material every
// length is 0, so the login carries no keys.
int UlvoKeyProvider(std::uint8_t* publicKey, std::uint32_t* publicKeyLength, std::uint8_t* signature,
                    std::uint32_t* signatureLength, std::uint8_t* privateKey, std::uint32_t* privateKeyLength,
                    std::uint8_t* passPhrase, std::uint32_t* passPhraseLength);

// Makes material current on the calling thread for its scope: the web-service client asks the provider
// during the client API's Initialize, on this thread.
class ScopedUlvoKeyMaterial {
 public:
  explicit ScopedUlvoKeyMaterial(const UlvoKeyMaterial& material);
  ~ScopedUlvoKeyMaterial();
  ScopedUlvoKeyMaterial(const ScopedUlvoKeyMaterial&) = delete;
  ScopedUlvoKeyMaterial& operator=(const ScopedUlvoKeyMaterial&) = delete;

 private:
  const UlvoKeyMaterial* previous_;
};
