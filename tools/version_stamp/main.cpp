// verstamp: rewrites the version resource of a built module, so that tests make packages of two versions from
// the same built files.
//   verstamp FILE VERSION [PRODUCT-VERSION]
// VERSION ("a.b.c.d") becomes the file version and, without PRODUCT-VERSION, the product version too: in the
// fixed part and in every "FileVersion" and "ProductVersion" text.

#include <cstdio>

#include "stamp_file.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: verstamp FILE VERSION [PRODUCT-VERSION]\n");
    return 2;
  }
  const auto file_version = version_stamp::parse_version(argv[2]);
  const auto product_version = version_stamp::parse_version(argc == 4 ? argv[3] : argv[2]);
  if (!file_version || !product_version) {
    std::fprintf(stderr, "verstamp: a version is four numbers up to 65535 joined by dots, as 5.2.0.17\n");
    return 2;
  }
  try {
    version_stamp::stamp_file(argv[1], *file_version, *product_version);
  } catch (const version_stamp::StampError& error) {
    std::fprintf(stderr, "verstamp: %s\n", error.what());
    return 1;
  }
  return 0;
}
