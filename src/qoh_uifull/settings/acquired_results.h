#pragma once
// The user-interface DLL's side of a query's result record: its initial state (nothing acquired yet), and
// copying and freeing its three heap parts (the feeders with their media, the media list, the roll-size
// list). Copies and frees use LocalAlloc/LocalFree; a component's own memory is never freed here.

#include "backchannel_records.h"

void InitBackchannelResults(BackchannelConnectionOut* record);
void InitFinisherBlock(FinisherBlock* block);
void InitAccountingBlock(AccountingBlock* block);
void InitParkboxBlock(ParkboxBlock* block);
void InitFeedersBlock(O_CFeedConfig* block);
void InitPrinterStatusBlock(PrinterStatusBlock* block);
void InitPrinterInfoBlock(PrinterInfoBlock* block);
void InitMediaEntryList(MediaEntryList* list);
void InitRollSizeEntryList(RollSizeEntryList* list);

void FreeFeedersBlock(O_CFeedConfig* block);
void FreeMediaEntryList(MediaEntryList* list);
void FreeRollSizeEntryList(RollSizeEntryList* list);
// Frees all three heap parts of a result record.
void FreeBackchannelResults(BackchannelConnectionOut* record);

// Deep copies into an empty destination part; an allocation failure leaves an empty part (or a feeder
// without media), never a count without an array.
void CopyFeedersBlock(const O_CFeedConfig* source, O_CFeedConfig* destination);
void CopyMediaEntryList(const MediaEntryList* source, MediaEntryList* destination);
void CopyRollSizeEntryList(const RollSizeEntryList* source, RollSizeEntryList* destination);
