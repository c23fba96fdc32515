#include "model.h"

bool IsSameModel(const CModel& a, const CModel& b) {
  return a.modelId_ == b.modelId_ && TextsMatch(a.name_.Get(), b.name_.Get()) &&
         TextsMatch(a.installSection_.Get(), b.installSection_.Get()) &&
         TextsMatch(a.hardwareId_.Get(), b.hardwareId_.Get());
}
