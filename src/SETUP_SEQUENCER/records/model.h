#pragma once
// A printer model of a driver package, and the package's owned list of them.

#include <cstdint>
#include <string>

#include "records/record_list.h"

class CModel {
 public:
  CModel() = default;
  CModel(std::u16string name, std::int32_t modelId) : m_strName(std::move(name)), m_nModelId(modelId) {}
  CModel(const CModel&) = default;
  CModel& operator=(const CModel&) = default;

  virtual std::int32_t GetModelId() const { return m_nModelId; }
  virtual const std::u16string& GetName() const { return m_strName; }
  virtual ~CModel() = default;

  std::u16string m_strName;
  std::int32_t m_nModelId = 0;
};

class CModelList final : public CRecordList<CModel> {
 public:
  // The model of exactly this name and id, or null.
  CModel* Find(const std::u16string& name, std::int32_t modelId);
};

// The name of the listed model with this id; empty without a list or such a model.
std::u16string ModelNameOf(const CModelList* models, std::int32_t modelId);
