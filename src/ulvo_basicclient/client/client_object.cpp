#include "client_object.h"

#include <new>

#include "feature_table.h"

// The exported class: its constructors only install its table of operations, its assignment copies nothing.
UX::UX() = default;
UX::UX(const UX& /*other*/) {}
UX& UX::operator=(const UX& /*other*/) { return *this; }

extern "C" __attribute__((visibility("default"))) UX* GetClass() { return new (std::nothrow) ulvo::client::UX1; }

namespace ulvo::client {

UX1::UX1() = default;

UX1::~UX1() {
  wipe(session_id_);
  FreeKeyMaterial();
}

void UX1::Release() {
  if (logged_in_) Logout();
  FreeKeyMaterial();
  delete this;
}

void UX1::FreeKeyMaterial() {
  key_material_.clear();
  keys_.reset();
}

int UX1::SetKeyProvider(UlvoKeyProviderFn provider) {
  // New keys would leave the session's token without the controller's key, in clear on the wire.
  if (logged_in_) return UX_FAILURE;
  FreeKeyMaterial();
  token_form_ = false;
  switch (fetch_key_material(provider, key_material_)) {
    case KeyFetch::failed:
      return UX_FAILURE;
    case KeyFetch::incomplete:
      return UX_OK;
    case KeyFetch::fetched:
      break;
  }
  const Bytes& pem = key_material_.private_key;
  const Bytes& pass = key_material_.pass_phrase;
  keys_ = std::make_unique<UxRsaKeys>(pem.data(), static_cast<std::uint32_t>(pem.size()), pass.data(),
                                      static_cast<std::uint32_t>(pass.size()));
  token_form_ = true;
  return UX_OK;
}

bool UX1::IsFeatureSupported(std::int32_t feature) { return feature_supported(feature, server_version_); }

std::string UX1::endpoint(const char* service_path) const { return "http://" + host_ + ":" + port_ + service_path; }

}  // namespace ulvo::client
