/*
 * Fills KeyMaterial from the provider callback in two calls: first with null buffers to learn the
 * four lengths, then with buffers of those sizes. Every failure path wipes the material, so no
 * partial secret survives.
 */
#include "key_material.h"

#include <array>
#include <new>

namespace ulvo::client {

void KeyMaterial::clear() {
  wipe(public_key);
  wipe(signature);
  wipe(private_key);
  wipe(pass_phrase);
}

KeyFetch fetch_key_material(UlvoKeyProviderFn provider, KeyMaterial& material) {
  material.clear();
  if (!provider) return KeyFetch::failed;
  std::array<std::uint32_t, 4> lengths{};
  // The provider must return 0. Of the four items, only the pass phrase may be announced empty.
  if (provider(nullptr, &lengths[0], nullptr, &lengths[1], nullptr, &lengths[2], nullptr, &lengths[3]) != 0)
    return KeyFetch::failed;
  if (lengths[0] == 0 || lengths[1] == 0 || lengths[2] == 0) return KeyFetch::incomplete;

  const std::array<std::vector<std::uint8_t>*, 4> items{&material.public_key, &material.signature,
                                                        &material.private_key, &material.pass_phrase};
  try {
    // A throwing resize is caught, and the catch wipes whatever items were already sized.
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->resize(lengths[i]);
  } catch (const std::bad_alloc&) {
    material.clear();
    return KeyFetch::failed;
  }
  // Kept to compare against the lengths the second call writes back: an announced 256 that comes
  // back as 300 fails.
  const auto given = lengths;
  if (provider(items[0]->data(), &lengths[0], items[1]->data(), &lengths[1], items[2]->data(), &lengths[2],
               items[3]->data(), &lengths[3]) != 0) {
    material.clear();
    return KeyFetch::failed;
  }
  // An item may come out shorter than announced, never longer than its buffer.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (lengths[i] > given[i]) {
      material.clear();
      return KeyFetch::failed;
    }
    // The unused tail is zeroed before the item is trimmed.
    shorten_wiping(*items[i], lengths[i]);
  }
  if (material.public_key.empty() || material.signature.empty() || material.private_key.empty()) {
    material.clear();
    return KeyFetch::incomplete;
  }
  return KeyFetch::fetched;
}

}  // namespace ulvo::client
