#pragma once
// The device's action table: the operations a plug-in puts in place of the kit's own, by action id. An entry
// names the function, the object it works for (its owner) and a word of data; a disabled entry leaves the
// action to the kit.

#include <optional>
#include <vector>

#include "cad/ht_rendition.h"

inline constexpr int kActionDrawDcImage = 89;
inline constexpr int kActionDrawDciImage = 91;

// The arguments of an image action: a DC image comes with `point`, a DCI image with `dci_point`.
struct HT_Image_Action {
  HT_Renderer_Data* renderer = nullptr;
  const HT_Rendition* rendition = nullptr;
  HT_Point point;
  HT_DCI_Point dci_point;
  const HT_Shared_Image* image = nullptr;
};

using HT_Action_Function = void (*)(void* owner, void* data, const HT_Image_Action& action);

struct HT_Action {
  int id = 0;
  HT_Action_Function function = nullptr;
  void* owner = nullptr;
  void* data = nullptr;
  bool enabled = false;
};

class WINPLAT_VISIBLE HT_Action_Table {
 public:
  // Puts the entry in place of any earlier one of its id.
  void install(const HT_Action& action);
  // The enabled entry of an id, if any.
  std::optional<HT_Action> find(int id) const;
  // Runs the enabled entry of the id; false when there is none.
  bool run(int id, const HT_Image_Action& action) const;

 private:
  std::vector<HT_Action> actions_;
};
