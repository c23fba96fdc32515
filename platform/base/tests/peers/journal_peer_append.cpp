// Test peer: appends entries to the machine root's journal of effects.
// Argument: <count>. Appends that many "Peer" entries, numbered in their "index" detail, then prints "done".

#include <iostream>
#include <string>

#include "base/journal.h"
#include "base/winplat.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int count = std::stoi(argv[1]);
  for (int i = 0; i < count; ++i) {
    winplat::journal::append({"Peer", {{"index", winplat::from_utf8(std::to_string(i))},
                                       {"text", u"tab\there, line\nbreak, 100% \u00e9"}}});
  }
  std::cout << "done" << std::endl;
  return 0;
}
