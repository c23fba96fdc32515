#pragma once
// The records of one printer query: the parameters the caller hands the backchannel component
// (BackchannelConnectionIn) and the results it gets back (BackchannelConnectionOut), with their heap
// elements. Separately built modules exchange them, so every field sits at a fixed offset of the 64-bit
// layout: little-endian, explicit widths, UTF-16 texts ending in a zero character.

#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(sizeof(void*) == 8, "the query records are laid out for 64-bit pointers");

// A pointer field of the records. The result record is 548 bytes with pointers at offsets that are
// multiples of 8 but a size that is not, so its pointers are kept as 8 plain bytes: the records then
// need only 4-byte alignment and keep their exact sizes without packing pragmas.
template <class T>
struct RecordPointer {
  std::uint8_t bytes[8];

  T* get() const {
    T* pointer = nullptr;
    std::memcpy(&pointer, bytes, sizeof pointer);
    return pointer;
  }
  void set(T* pointer) { std::memcpy(bytes, &pointer, sizeof pointer); }
};

// Which questions a query asks (BackchannelConnectionIn::queryFlags); other bits are ignored.
enum BackchannelQueryFlags : std::uint32_t {
  QueryAccounting = 0x001,
  QueryAdvancedAccounting = 0x002,
  QueryFinisher = 0x004,
  QueryFeeders = 0x008,
  QueryParkbox = 0x010,
  QueryPrinterInfo = 0x020,
  QueryPrinterStatus = 0x040,
  QueryMediaTypes = 0x080,
  QueryRollSizes = 0x100,
  QueryStamp = 0x200,
};

// The answer of a query (the export's result and every backchannel operation's result).
enum BackchannelStatus : std::int32_t {
  StatusNoHost = 0,
  StatusOffline = 1,
  StatusModelNotSupported = 2,
  StatusRefused = 3,
  StatusModelDiffers = 4,
  StatusHelperFailed = 5,
  StatusFailure = 6,
  StatusTimeout = 7,
  StatusSuccess = 8,
  StatusProtocolNotSupported = 10,
  StatusNoParameter = 11,
  StatusNameServiceTemporary = 12,
  StatusOutOfResources = 13,
  StatusNetworkUnreachable = 14,
};

// The parameters of a query; zero-filled by the caller before it sets the fields.
struct BackchannelConnectionIn {
  std::int32_t webServicePathWorked;
  std::int32_t rpcPathWorked;
  char16_t ipv6Zone[4];
  std::int32_t storedValueA;  // carried untouched by the component
  std::int32_t storedValueB;
  std::int32_t expectedPrinterType;  // a printer type code; 0: no expectation
  std::uint32_t queryFlags;          // BackchannelQueryFlags
  std::uint32_t timeoutMs;           // accepted 2000 to 70000
  char16_t moduleFolder[260];
  char16_t rpcLibraryName[14];
  char16_t networkLibraryName[14];
  char16_t helperProgramName[14];
};
static_assert(offsetof(BackchannelConnectionIn, webServicePathWorked) == 0);
static_assert(offsetof(BackchannelConnectionIn, rpcPathWorked) == 4);
static_assert(offsetof(BackchannelConnectionIn, ipv6Zone) == 8);
static_assert(offsetof(BackchannelConnectionIn, storedValueA) == 16);
static_assert(offsetof(BackchannelConnectionIn, storedValueB) == 20);
static_assert(offsetof(BackchannelConnectionIn, expectedPrinterType) == 24);
static_assert(offsetof(BackchannelConnectionIn, queryFlags) == 28);
static_assert(offsetof(BackchannelConnectionIn, timeoutMs) == 32);
static_assert(offsetof(BackchannelConnectionIn, moduleFolder) == 36);
static_assert(offsetof(BackchannelConnectionIn, rpcLibraryName) == 556);
static_assert(offsetof(BackchannelConnectionIn, networkLibraryName) == 584);
static_assert(offsetof(BackchannelConnectionIn, helperProgramName) == 612);
static_assert(sizeof(BackchannelConnectionIn) == 640);

// One medium: an element of the media list, and what a feeder holds.
struct MediaEntry {
  std::int32_t rollId;  // 0 when unknown
  char16_t mediaTypeName[128];
  char16_t mediaDescription[128];
  std::int32_t mediaCode;
  std::int32_t mediaValue;
  std::uint8_t unused524[4];
  std::uint32_t flags;  // 0x1 allowed on the folder, 0x1000 allowed on the IRT unit
};
static_assert(offsetof(MediaEntry, rollId) == 0);
static_assert(offsetof(MediaEntry, mediaTypeName) == 4);
static_assert(offsetof(MediaEntry, mediaDescription) == 260);
static_assert(offsetof(MediaEntry, mediaCode) == 516);
static_assert(offsetof(MediaEntry, mediaValue) == 520);
static_assert(offsetof(MediaEntry, unused524) == 524);
static_assert(offsetof(MediaEntry, flags) == 528);
static_assert(sizeof(MediaEntry) == 532);
static_assert(alignof(MediaEntry) == 4, "media entries are packed back to back");

// One roll size of the controller.
struct RollSizeEntry {
  std::int32_t rollId;  // 0 when not found
  char16_t rollSizeName[128];
  char16_t rollSizeDescription[128];
};
static_assert(offsetof(RollSizeEntry, rollId) == 0);
static_assert(offsetof(RollSizeEntry, rollSizeName) == 4);
static_assert(offsetof(RollSizeEntry, rollSizeDescription) == 260);
static_assert(sizeof(RollSizeEntry) == 516);
static_assert(alignof(RollSizeEntry) == 4, "roll-size entries are packed back to back");

// One feed of the printer.
struct FeederEntry {
  std::int32_t kind;  // 1 roll, 2 tray, 3 manual feed, 0 unknown
  std::int32_t subKind;
  std::int32_t state;  // 1 loaded, 2 opened, 3 empty, 0 unknown
  std::int32_t runningNumber;
  RecordPointer<MediaEntry> media;  // the medium in this feeder, or null
  std::int32_t feedAttribute;
  std::uint8_t unused28[4];
};
static_assert(offsetof(FeederEntry, kind) == 0);
static_assert(offsetof(FeederEntry, subKind) == 4);
static_assert(offsetof(FeederEntry, state) == 8);
static_assert(offsetof(FeederEntry, runningNumber) == 12);
static_assert(offsetof(FeederEntry, media) == 16);
static_assert(offsetof(FeederEntry, feedAttribute) == 24);
static_assert(offsetof(FeederEntry, unused28) == 28);
static_assert(sizeof(FeederEntry) == 32);

// The feeds of the printer (the feed record).
struct O_CFeedConfig {
  std::int32_t rolls;
  std::int32_t trays;
  std::int32_t manualFeed;
  std::int32_t feederTotal;  // the length of feederEntries
  RecordPointer<FeederEntry> feederEntries;
};
static_assert(offsetof(O_CFeedConfig, rolls) == 0);
static_assert(offsetof(O_CFeedConfig, trays) == 4);
static_assert(offsetof(O_CFeedConfig, manualFeed) == 8);
static_assert(offsetof(O_CFeedConfig, feederTotal) == 12);
static_assert(offsetof(O_CFeedConfig, feederEntries) == 16);
static_assert(sizeof(O_CFeedConfig) == 24);

struct MediaEntryList {
  std::int32_t count;
  std::uint8_t unused4[4];
  RecordPointer<MediaEntry> entries;
};
static_assert(offsetof(MediaEntryList, count) == 0);
static_assert(offsetof(MediaEntryList, entries) == 8);
static_assert(sizeof(MediaEntryList) == 16);

struct RollSizeEntryList {
  std::int32_t count;
  std::uint8_t unused4[4];
  RecordPointer<RollSizeEntry> entries;
};
static_assert(offsetof(RollSizeEntryList, count) == 0);
static_assert(offsetof(RollSizeEntryList, entries) == 8);
static_assert(sizeof(RollSizeEntryList) == 16);

// Finisher and folder state: twelve words (word 6 is -1 until a query fills it).
struct FinisherBlock {
  std::int32_t words[12];
};
static_assert(sizeof(FinisherBlock) == 48);

struct AccountingBlock {
  std::int32_t accountingAvailable;
  std::int32_t advancedAccounting;  // 1 available, 0 not, 2 not determined
  char16_t accountingAnswer3[10];
  char16_t accountingAnswer2[10];
};
static_assert(offsetof(AccountingBlock, accountingAvailable) == 0);
static_assert(offsetof(AccountingBlock, advancedAccounting) == 4);
static_assert(offsetof(AccountingBlock, accountingAnswer3) == 8);
static_assert(offsetof(AccountingBlock, accountingAnswer2) == 28);
static_assert(sizeof(AccountingBlock) == 48);

struct ParkboxBlock {
  std::int32_t parkboxDestination;     // RPC path: 0, 1, or 2 when not answered
  std::int32_t parkboxWebDestination;  // web-service path: 0, 1, 2, or 3 without the feature
};
static_assert(offsetof(ParkboxBlock, parkboxDestination) == 0);
static_assert(offsetof(ParkboxBlock, parkboxWebDestination) == 4);
static_assert(sizeof(ParkboxBlock) == 8);

struct StatusReason {
  std::int32_t category;
  std::int32_t code;
};
static_assert(sizeof(StatusReason) == 8);

struct PrinterStatusBlock {
  std::int32_t state;
  StatusReason reasons[5];
  std::int32_t reasonCount;
  std::int32_t inkBlack;  // 0xFFFF when not delivered
  std::int32_t inkCyan;
  std::int32_t inkMagenta;
  std::int32_t inkYellow;
};
static_assert(offsetof(PrinterStatusBlock, state) == 0);
static_assert(offsetof(PrinterStatusBlock, reasons) == 4);
static_assert(offsetof(PrinterStatusBlock, reasonCount) == 44);
static_assert(offsetof(PrinterStatusBlock, inkBlack) == 48);
static_assert(offsetof(PrinterStatusBlock, inkCyan) == 52);
static_assert(offsetof(PrinterStatusBlock, inkMagenta) == 56);
static_assert(offsetof(PrinterStatusBlock, inkYellow) == 60);
static_assert(sizeof(PrinterStatusBlock) == 64);

struct PrinterInfoBlock {
  std::int32_t typeCode;
  char16_t controllerVersion[24];
  std::int32_t margin;        // 0xFFFF when not delivered
  std::int32_t rpcInfoValue;  // -1 when not delivered
  std::uint8_t unused60[4];
};
static_assert(offsetof(PrinterInfoBlock, typeCode) == 0);
static_assert(offsetof(PrinterInfoBlock, controllerVersion) == 4);
static_assert(offsetof(PrinterInfoBlock, margin) == 52);
static_assert(offsetof(PrinterInfoBlock, rpcInfoValue) == 56);
static_assert(sizeof(PrinterInfoBlock) == 64);

// The results of a query.
struct BackchannelConnectionOut {
  FinisherBlock finisherStatus;
  AccountingBlock accounting;
  ParkboxBlock parkbox;
  O_CFeedConfig feeders;
  PrinterStatusBlock printerStatus;
  PrinterInfoBlock printerInfo;
  MediaEntryList mediaTypes;
  RollSizeEntryList rollSizes;
  char16_t hostUsed[128];
  std::int32_t stampAvailable;
};
static_assert(offsetof(BackchannelConnectionOut, finisherStatus) == 0);
static_assert(offsetof(BackchannelConnectionOut, accounting) == 48);
static_assert(offsetof(BackchannelConnectionOut, parkbox) == 96);
static_assert(offsetof(BackchannelConnectionOut, feeders) == 104);
static_assert(offsetof(BackchannelConnectionOut, printerStatus) == 128);
static_assert(offsetof(BackchannelConnectionOut, printerInfo) == 192);
static_assert(offsetof(BackchannelConnectionOut, mediaTypes) == 256);
static_assert(offsetof(BackchannelConnectionOut, rollSizes) == 272);
static_assert(offsetof(BackchannelConnectionOut, hostUsed) == 288);
static_assert(offsetof(BackchannelConnectionOut, stampAvailable) == 544);
static_assert(sizeof(BackchannelConnectionOut) == 548);
