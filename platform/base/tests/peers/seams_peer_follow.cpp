// Test peer: answers commands on its standard input, one line each, until its input ends:
//   "seen <probe>"      -> what this process sees of the seam
//   "set <probe> on|off" -> switches the seam, then "done"

#include <iostream>
#include <sstream>
#include <string>

#include "../seam_probes.h"

int main() {
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream words(line);
    std::string command, name, state;
    words >> command >> name >> state;
    const auto* probe = winplat::testing::find_probe(name);
    if (!probe) return 2;
    if (command == "seen") {
      std::cout << probe->seen() << std::endl;
    } else if (command == "set") {
      probe->set(state == "on");
      std::cout << "done" << std::endl;
    } else {
      return 2;
    }
  }
  return 0;
}
