/*
 * Maps each of the three product kinds to the key the setup stores its values under and to the
 * product's display name. Both lookups switch on the same constants, so a kind known to one is
 * known to the other.
 */
#include "products.h"

const char16_t* GetProductGuid(std::int32_t product) {
  switch (product) {
    case kProductFyk:
      return u"{3597d6bd-0e73-11d5-ab8a-00d0b7a62d54}";
    case kProductPs3:
      return u"{0C0825B4-F023-46A3-B74C-734F8BC640F8}";
    case kProductFyk2:
      return u"{879EBBD4-5CC7-49e8-A590-A390D34C9F1D}";
    default:
      return nullptr;
  }
}

const char16_t* GetProductName(std::int32_t product) {
  switch (product) {
    case kProductFyk:
      return u"Jiv FYK";
    case kProductPs3:
      return u"Jiv PS3";
    case kProductFyk2:
      return u"Jiv FYK2";
    default:
      return nullptr;
  }
}
