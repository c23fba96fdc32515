#pragma once
// The four items of key material the caller's key provider hands the client once per client object: the
// client's public key (DER) and signature, which the login request carries, and the client's encrypted private
// key (PEM text) with its pass phrase, from which the RSA key object is built.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "web_service_client.h"

namespace ulvo::client {

// Overwrites the bytes with zeros, then clears them: memory that held a secret is given back without it.
template <typename Secret>
void wipe(Secret& bytes) {
  auto* data = reinterpret_cast<volatile unsigned char*>(bytes.data());
  for (std::size_t i = 0; i < bytes.size() * sizeof(*bytes.data()); ++i) data[i] = 0;
  bytes.clear();
}

// Shortens `bytes` to `length`, wiping the bytes it drops.
template <typename Secret>
void shorten_wiping(Secret& bytes, std::size_t length) {
  if (length >= bytes.size()) return;
  auto* data = reinterpret_cast<volatile unsigned char*>(bytes.data());
  for (std::size_t i = length * sizeof(*bytes.data()); i < bytes.size() * sizeof(*bytes.data()); ++i) data[i] = 0;
  bytes.resize(length);
}

struct KeyMaterial {
  std::vector<std::uint8_t> public_key;
  std::vector<std::uint8_t> signature;
  std::vector<std::uint8_t> private_key;
  std::vector<std::uint8_t> pass_phrase;

  // Wipes every item (the private key and its pass phrase are secrets).
  void clear();
};

enum class KeyFetch {
  failed,      // no provider, a provider that failed, or no memory for the items: the material stays empty
  incomplete,  // the provider has no public key, signature or private key: the material stays empty
  fetched,     // all four items are in place
};

// Asks the provider for the sizes, then for the items. Material held before is dropped first.
KeyFetch fetch_key_material(UlvoKeyProviderFn provider, KeyMaterial& material);

}  // namespace ulvo::client
