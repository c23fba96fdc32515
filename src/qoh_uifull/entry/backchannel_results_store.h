#pragma once
// What a successful printer query leaves in the settings store: the results that its query flags asked
// for, the host, and in the administrative context the printer's configuration refreshed from them.

#include <cstdint>

#include "backchannel_records.h"
#include "settings/registry_operations.h"
#include "ui/afxstr.h"

// The integrated folder's option word that the finisher block describes (0, 3, 7, 15, 19, 39 or 47).
std::int32_t FinisherFoldMask(const FinisherBlock& finisher);

// Printer types whose advanced accounting is always available and enabled.
bool HasFixedAdvancedAccounting(std::int32_t printerTypeCode);

// Takes the feeds, the finisher and the accounting of the results into the stored printer configuration.
// A locked configuration of a printer that had a host before stays as it is; a printer without a host
// before gets automatic updates and no lock. 0 when stored or left alone, 1 when the store failed.
int RefreshAdministrativeConfiguration(CRegistryOperations& store, const BackchannelConnectionOut& results,
                                       bool hostStoredBefore);

// Stores each part of the results that `queryFlags` asked for, in a fixed order, and always the host.
// 0 when every store succeeded, else 1 (the stores after a failure still run).
int StoreQueryResults(CRegistryOperations& store, const BackchannelConnectionOut& results, int queryFlags,
                      const CString& host, int allUsers);
