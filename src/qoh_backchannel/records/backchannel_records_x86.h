#pragma once
// The records of one printer query of the x86 backchannel jivbccom.dll, the contract between it and the setup
// services: the parameters (BackchannelConnectionInX86) and the results (BackchannelConnectionOutX86) with
// their list elements. The layout is the one of a 32-bit build, byte for byte: where that build holds a pointer
// these records hold a 4-byte address word, a handle that only the component resolves (0 is null). Callers
// copy inline fields only and hand the record back to RemoteDelete.

#include <cstddef>
#include <cstdint>

#include "backchannel_records.h"

// A pointer of the 32-bit layout: 0, or a word the component issued.
using AddressWord = std::uint32_t;

// Which questions a query asks (BackchannelConnectionInX86::queryFlags); 0 asks for the reachability test only.
enum BackchannelQueryFlagsX86 : std::uint32_t {
  QueryX86Finisher = 0x001,
  QueryX86Feeders = 0x002,
  QueryX86Parkbox = 0x004,
  QueryX86PrinterInfo = 0x008,
  QueryX86PrinterStatus = 0x010,
  QueryX86MediaTypes = 0x020,
  QueryX86Accounting = 0x040,  // an RPC answer of 65537 also starts the download
  QueryX86WholeDownload = 0x080,  // the download keeps the whole text, not only the ticket element
  QueryX86Stamp = 0x200,
};

// The accounting answer at OUT+256.
enum AccountingAvailability : std::int32_t {
  AccountingUnknown = 0,
  AccountingAvailable = 0x10001,          // RPC path; starts the download
  AdvancedAccountingAvailable = 0x10002,  // web-service path, and printer types 16 and 21
  AccountingNotAvailable = 0x10004,
};

// The answers of a query that ran the accounting-definition download.
enum HttpBackchannelCode : std::int32_t {
  HttpAddressNotValid = 0x10001,
  HttpNoHandle = 0x10002,
  HttpSendFailed = 0x10003,
  HttpStatusNotOk = 0x10004,
  HttpNotChanged = 0x10005,
  HttpDone = 0x10006,
};

struct BackchannelConnectionInX86 {
  std::uint32_t queryFlags;           // BackchannelQueryFlagsX86
  std::uint32_t timeoutMs;            // accepted 2000 to 45000
  std::int32_t expectedPrinterType;   // 0: no expectation
  std::int32_t webServicePathWorked;  // in and out
  std::int32_t rpcPathWorked;         // in and out
  std::int32_t httpOnly;              // 1: the query runs the download alone
  std::uint8_t reserved24[4];
  char16_t moduleFolder[260];
  char16_t rpcLibraryName[17];
  char16_t networkLibraryName[17];
  char16_t ipv6Zone[4];             // written by the reachability test
  char16_t reachabilityAnswer[16];  // written by the reachability test: the IPv4 address text
};
static_assert(offsetof(BackchannelConnectionInX86, queryFlags) == 0);
static_assert(offsetof(BackchannelConnectionInX86, timeoutMs) == 4);
static_assert(offsetof(BackchannelConnectionInX86, expectedPrinterType) == 8);
static_assert(offsetof(BackchannelConnectionInX86, webServicePathWorked) == 12);
static_assert(offsetof(BackchannelConnectionInX86, rpcPathWorked) == 16);
static_assert(offsetof(BackchannelConnectionInX86, httpOnly) == 20);
static_assert(offsetof(BackchannelConnectionInX86, reserved24) == 24);
static_assert(offsetof(BackchannelConnectionInX86, moduleFolder) == 28);
static_assert(offsetof(BackchannelConnectionInX86, rpcLibraryName) == 548);
static_assert(offsetof(BackchannelConnectionInX86, networkLibraryName) == 582);
static_assert(offsetof(BackchannelConnectionInX86, ipv6Zone) == 616);
static_assert(offsetof(BackchannelConnectionInX86, reachabilityAnswer) == 624);
static_assert(sizeof(BackchannelConnectionInX86) == 656);

// A reason of the printer status: category and code.
using StatusReasonPair = StatusReason;
static_assert(offsetof(StatusReasonPair, category) == 0);
static_assert(offsetof(StatusReasonPair, code) == 4);
static_assert(sizeof(StatusReasonPair) == 8);

// MediaEntry (backchannel_records.h) has the same 532-byte layout in both builds and holds no pointer.

struct FeederEntryX86 {
  std::int32_t kind;  // 1 roll, 2 tray, 3 other feed
  std::int32_t subKind;
  std::int32_t state;      // 1 loaded, 2 opened, 3 empty, 0 unknown
  std::int32_t feedValue;  // RPC path; -1 otherwise
  std::int32_t runningNumber;
  AddressWord media;  // the entry's own MediaEntry, or 0
};
static_assert(offsetof(FeederEntryX86, kind) == 0);
static_assert(offsetof(FeederEntryX86, subKind) == 4);
static_assert(offsetof(FeederEntryX86, state) == 8);
static_assert(offsetof(FeederEntryX86, feedValue) == 12);
static_assert(offsetof(FeederEntryX86, runningNumber) == 16);
static_assert(offsetof(FeederEntryX86, media) == 20);
static_assert(sizeof(FeederEntryX86) == 24);

struct O_CFeedConfigX86 {
  std::int32_t rolls;
  std::int32_t trays;
  std::int32_t thirdKind;  // RPC path
  AddressWord entries;     // an array of words, each naming a FeederEntryX86
  std::int32_t entryCount;
};
static_assert(offsetof(O_CFeedConfigX86, rolls) == 0);
static_assert(offsetof(O_CFeedConfigX86, trays) == 4);
static_assert(offsetof(O_CFeedConfigX86, thirdKind) == 8);
static_assert(offsetof(O_CFeedConfigX86, entries) == 12);
static_assert(offsetof(O_CFeedConfigX86, entryCount) == 16);
static_assert(sizeof(O_CFeedConfigX86) == 20);

// The finisher block's words by offset: the 64-bit words 5, 6 and 7 sit here at 6, 7 and 5.
struct FinisherBlockX86 {
  std::int32_t words[12];  // word 7 is -1 until a query fills it
};
static_assert(sizeof(FinisherBlockX86) == 48);

struct BackchannelConnectionOutX86 {
  char16_t hostUsed[128];
  std::int32_t accountingAvailability;  // AccountingAvailability
  std::uint32_t textStampLow;           // Last-Modified of the downloaded text as a FILETIME; in and out
  std::uint32_t textStampHigh;
  AddressWord headerText;         // 8-bit text, zero-terminated
  AddressWord configurationText;  // 8-bit text, zero-terminated
  std::int32_t headerLength;      // bytes without the terminator
  std::int32_t configurationLength;
  FinisherBlockX86 finisher;
  std::int32_t parkboxDestination;     // RPC path; 2 when not answered
  std::int32_t parkboxWebDestination;  // web-service path; 3 when not answered
  std::int32_t printerState;
  AddressWord reasons;  // an array of words, each naming a StatusReasonPair
  std::int32_t reasonCount;
  std::int32_t inkBlack;  // 0xFFFF when not delivered
  std::int32_t inkCyan;
  std::int32_t inkMagenta;
  std::int32_t inkYellow;
  std::int32_t printerType;
  char16_t controllerVersion[24];
  std::int32_t margin;           // 0xFFFF when not delivered
  std::int32_t featureFlags[4];  // -1 each until the web-service path sets them
  std::int32_t rpcInfoValue;     // -1 when not delivered
  O_CFeedConfigX86 feeders;
  AddressWord mediaTypes;  // an array of words, each naming a MediaEntry
  std::int32_t mediaTypeCount;
  std::int32_t stampAvailable;  // kept by RemoteDelete
};
static_assert(offsetof(BackchannelConnectionOutX86, hostUsed) == 0);
static_assert(offsetof(BackchannelConnectionOutX86, accountingAvailability) == 256);
static_assert(offsetof(BackchannelConnectionOutX86, textStampLow) == 260);
static_assert(offsetof(BackchannelConnectionOutX86, textStampHigh) == 264);
static_assert(offsetof(BackchannelConnectionOutX86, headerText) == 268);
static_assert(offsetof(BackchannelConnectionOutX86, configurationText) == 272);
static_assert(offsetof(BackchannelConnectionOutX86, headerLength) == 276);
static_assert(offsetof(BackchannelConnectionOutX86, configurationLength) == 280);
static_assert(offsetof(BackchannelConnectionOutX86, finisher) == 284);
static_assert(offsetof(BackchannelConnectionOutX86, parkboxDestination) == 332);
static_assert(offsetof(BackchannelConnectionOutX86, parkboxWebDestination) == 336);
static_assert(offsetof(BackchannelConnectionOutX86, printerState) == 340);
static_assert(offsetof(BackchannelConnectionOutX86, reasons) == 344);
static_assert(offsetof(BackchannelConnectionOutX86, reasonCount) == 348);
static_assert(offsetof(BackchannelConnectionOutX86, inkBlack) == 352);
static_assert(offsetof(BackchannelConnectionOutX86, inkCyan) == 356);
static_assert(offsetof(BackchannelConnectionOutX86, inkMagenta) == 360);
static_assert(offsetof(BackchannelConnectionOutX86, inkYellow) == 364);
static_assert(offsetof(BackchannelConnectionOutX86, printerType) == 368);
static_assert(offsetof(BackchannelConnectionOutX86, controllerVersion) == 372);
static_assert(offsetof(BackchannelConnectionOutX86, margin) == 420);
static_assert(offsetof(BackchannelConnectionOutX86, featureFlags) == 424);
static_assert(offsetof(BackchannelConnectionOutX86, rpcInfoValue) == 440);
static_assert(offsetof(BackchannelConnectionOutX86, feeders) == 444);
static_assert(offsetof(BackchannelConnectionOutX86, mediaTypes) == 464);
static_assert(offsetof(BackchannelConnectionOutX86, mediaTypeCount) == 468);
static_assert(offsetof(BackchannelConnectionOutX86, stampAvailable) == 472);
static_assert(sizeof(BackchannelConnectionOutX86) == 476);
