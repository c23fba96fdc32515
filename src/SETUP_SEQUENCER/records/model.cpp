#include "records/model.h"

CModel* CModelList::Find(const std::u16string& name, std::int32_t modelId) {
  return FindIf([&](const CModel& model) { return model.m_strName == name && model.m_nModelId == modelId; });
}
