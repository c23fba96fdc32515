// A second process for the helper-count tests: writes "<processors> <helpers>" as this process sees them
// (its affinity, control group and the machine root's limit) into the file named by its argument.

#include <fstream>

#include "raster/row_workers.h"
#include "raster/usable_processors.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ofstream out(argv[1]);
  out << UsableProcessors() << ' ' << RowWorkers::SuitableHelpers() << '\n';
  return out ? 0 : 1;
}
