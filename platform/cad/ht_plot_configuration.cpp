/*
 * Out-of-line destructors of the plot configuration types, and the list of choices the
 * resolution/colour/memory capabilities have withdrawn.
 */
#include "cad/ht_plot_configuration.h"

#include <algorithm>

HT_Meta_Capabilities::~HT_Meta_Capabilities() = default;

HT_ResColorMem_Capabilities::~HT_ResColorMem_Capabilities() = default;

void HT_ResColorMem_Capabilities::set_choice(int offered, int choice) {
  // Erasing first keeps each choice at most once, so withdrawing twice or offering after a
  // withdrawal leaves a consistent list.
  std::erase(withdrawn_, choice);
  if (offered == 0) withdrawn_.push_back(choice);
}

bool HT_ResColorMem_Capabilities::offers(int choice) const {
  return std::find(withdrawn_.begin(), withdrawn_.end(), choice) == withdrawn_.end();
}

HT_GDI_Plotter_Capabilities::~HT_GDI_Plotter_Capabilities() = default;

HT_ResColorMem_Configuration::~HT_ResColorMem_Configuration() = default;

HT_GDI_Plotter_Configuration::~HT_GDI_Plotter_Configuration() = default;
