#pragma once
// What every record operation shares: the service interface fetched from the class's services root (with
// its log line and error code 35 when there is none), the service objects released when the operation is
// done with them, and the texts copied out of them.

#include <cstdint>
#include <memory>
#include <string>

#include "logging/setup_log.h"
#include "records/record_binding.h"
#include "records/setup_error_codes.h"
#include "version_record.h"

// The service of the binding's root through `getter`; null after logging `noServices` (no root) or
// `noInterface` (the root makes none) and setting `errorCode` to 35.
template <typename Service>
Service* FetchService(const RecordBinding& binding, Service* (ISetupServices::*getter)(), const char16_t* noServices,
                      const char16_t* noInterface, std::int32_t& errorCode) {
  if (!binding.m_pServices) {
    SetupLog(binding.m_pLogger, kLogAdvanced, noServices);
    errorCode = kSetupErrorGeneralFailure;
    return nullptr;
  }
  Service* service = (binding.m_pServices->*getter)();
  if (!service) {
    SetupLog(binding.m_pLogger, kLogAdvanced, noInterface);
    errorCode = kSetupErrorGeneralFailure;
  }
  return service;
}

// An object a service handed out, released through its own Release.
template <typename Object>
struct ReleaseObject {
  void operator()(Object* object) const { object->Release(); }
};
template <typename Object>
using Released = std::unique_ptr<Object, ReleaseObject<Object>>;

// A service's text; empty for none.
inline std::u16string TextOf(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// "a.b.c.d".
std::u16string VersionText(const VersionRecord& version);

// Walks a list the services handed out, from its first item; `visit` takes each item.
template <typename ServiceList, typename Visit>
void ForEachServiceItem(ServiceList* list, Visit visit) {
  const std::int32_t count = list->GetCount();
  for (std::int32_t position = 0; position < count; ++position) {
    if (auto* item = list->GetAt(position)) visit(item);
  }
}
