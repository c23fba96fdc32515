/*
 * Builds a model's identity from its id and its three texts after FoldedText.
 */
#include "model.h"

CModel::Identity IdentityOf(const CModel& model) {
  return {model.modelId_, FoldedText(model.name_.Get()), FoldedText(model.installSection_.Get()),
          FoldedText(model.hardwareId_.Get())};
}
