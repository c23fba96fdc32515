#pragma once
// The four items of key material the caller's key provider hands the client once per client object: the
// client's public key (DER) and signature, which the login request carries, and the client's encrypted private
// key (PEM text) with its pass phrase, from which the RSA key object is built.

#include <cstdint>
#include <vector>

#include "web_service_client.h"

namespace ulvo::client {

struct KeyMaterial {
  std::vector<std::uint8_t> public_key;
  std::vector<std::uint8_t> signature;
  std::vector<std::uint8_t> private_key;
  std::vector<std::uint8_t> pass_phrase;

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
