/*
 * Finds a listed model by exact name and id, or looks up the first listed model's name by id
 * alone.
 */
#include "records/model.h"

CModel* CModelList::Find(const std::u16string& name, std::int32_t modelId) {
  return FindIf([&](const CModel& model) { return model.m_strName == name && model.m_nModelId == modelId; });
}

std::u16string ModelNameOf(const CModelList* models, std::int32_t modelId) {
  if (!models) return {};
  for (const CModel& model : *models) {
    if (model.GetModelId() == modelId) return model.GetName();
  }
  return {};
}
