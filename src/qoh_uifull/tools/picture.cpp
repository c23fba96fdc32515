// picture: turns a picture drawn as text (see picture_art.h) into an icon or bitmap file.
//   picture SOURCE OUTPUT      OUTPUT ending in ".ico" gives an icon, in ".bmp" a 24-bit bitmap

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "picture_art.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: picture SOURCE OUTPUT.ico|OUTPUT.bmp\n");
    return 2;
  }
  const std::string output = argv[2];
  const bool icon = output.ends_with(".ico");
  if (!icon && !output.ends_with(".bmp")) {
    std::fprintf(stderr, "picture: %s is neither .ico nor .bmp\n", argv[2]);
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  if (!input) {
    std::fprintf(stderr, "picture: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  std::vector<std::uint8_t> file;
  try {
    const picture::Picture art = picture::ParsePicture(source);
    file = icon ? picture::IconFile(art) : picture::BitmapFile(art);
  } catch (const picture::PictureError& error) {
    std::fprintf(stderr, "%s: error: %s\n", argv[1], error.what());
    return 1;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "picture: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
