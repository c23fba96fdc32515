#pragma once
// What the printer reported (the stored acquired information) and the administrator's configuration,
// merged into a printer description.

#include <cstdint>

#include "backchannel_records.h"
#include "base/wintypes.h"
#include "settings/printer_configuration.h"
#include "settings/printer_description.h"

// The reads of the settings store that the merge needs; each answers 0 on success and nonzero on failure.
class AcquiredInformationStore {
 public:
  virtual ~AcquiredInformationStore() = default;
  virtual int ReadPrinterConfiguration(PrinterConfiguration* configuration) = 0;
  virtual int ReadUserUpdatePolicy(std::int32_t* policy) = 0;
  // The host of the stored information, 128 characters with the terminator; allUsers 1 reads the
  // printer's copy, 0 the user's.
  virtual int ReadPrinterHost(WCHAR* host, int allUsers) = 0;
  virtual int ReadAcquiredInformation(BackchannelConnectionOut* record, int allUsers) = 0;
};

// Fills the acquired media lists from the media the printer reported (names, keys and flags), releasing
// any lists the description held. An empty report leaves no lists.
void ApplyAcquiredMediaTypes(PrinterDescription& description, const MediaEntryList& mediaTypes);

// Merges the acquired information (when the printer has a backchannel and it can be read) or else the
// configuration into the description: feeds (and with withMedia the media-source list), folder and
// finisher states, accounting, Parkbox, the colour-feel gate, acquired media and margins. Answers 1.
BOOL MergeAcquiredInformation(PrinterDescription& description, HANDLE printer, BOOL withMedia,
                              AcquiredInformationStore& store);
