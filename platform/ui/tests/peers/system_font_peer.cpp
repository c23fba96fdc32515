// Test peer: measures the system font of the desktop's device context and exits 0 when its height and
// character set are the ones given (arguments: height, character set); it names what it saw otherwise.

#include <iostream>
#include <string>

#include "gdi/wingdi.h"
#include "ui/winuser.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  HDC dc = GetDC(GetDesktopWindow());
  TEXTMETRICW tm{};
  const bool measured = dc && GetTextMetricsW(dc, &tm);
  ReleaseDC(GetDesktopWindow(), dc);
  if (measured && tm.tmHeight == std::stol(argv[1]) && tm.tmCharSet == std::stoi(argv[2])) return 0;
  std::cerr << "system font: height " << tm.tmHeight << ", character set " << int{tm.tmCharSet} << '\n';
  return 1;
}
