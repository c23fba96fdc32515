#pragma once
// The root's four managers. Each keeps the web-service client the root held when it was made (null before
// Initialize: its operations then ask nothing and answer as a client that is not logged in would).

#include "controller_client_api.h"

namespace ulvo::api {

// Each returns null when memory is short. Ended with DeleteManager.
CSessionManager* NewSessionManager(UX* client);
CMediaManager* NewMediaManager(UX* client);
CPrinterInformationManager* NewPrinterInformationManager(UX* client);
CFinisherManager* NewFinisherManager(UX* client);

void DeleteManager(CSessionManager* manager);
void DeleteManager(CMediaManager* manager);
void DeleteManager(CPrinterInformationManager* manager);
void DeleteManager(CFinisherManager* manager);

}  // namespace ulvo::api
