/*
 * BackchannelConnection clears the last error, runs Query, and turns an out-of-memory exception
 * into kBackchannelNoMemory. Query checks the address and fills a heap parameter record with the
 * query flags, the timeout, the module folder and the library names. It reads the package's model
 * list when an INF path is given, then makes one call of the component through
 * CallBackchannelLibrary. Any status but 8 ends in a mapped error; status 8 goes to PrinterOf,
 * which checks the model against the list and builds the printer from the answer and from the
 * fields the component wrote into the record. innerError_ is set only when the model list fails,
 * and no call clears it.
 */
#include "backchannel/backchannel_services.h"

#include <memory>
#include <new>

#include "backchannel/backchannel_errors.h"
#include "backchannel/backchannel_library.h"
#include "backchannel/record_texts.h"
#include "package/owned_value.h"
#include "package/package_services.h"
#include "system/services_library.h"
#include "version_text.h"

namespace {

// Status 8 is the component's success; Query hands any other status to BackchannelStatusError.
constexpr int kStatusSuccess = 8;
constexpr std::uint32_t kQueryTimeoutMs = 10000;
// The component's host buffer holds 127 characters and the terminator.
constexpr std::size_t kHostBufferChars = 128;

}  // namespace

// A linear search of 22 rows, each code listed once: code 23 gives model 25, while codes absent
// from the table, such as 10, 11 and 12, give 0.
std::int32_t MapBackchannelModel(std::int32_t typeCode) {
  struct Row {
    std::int32_t typeCode;
    std::int32_t modelId;
  };
  static constexpr Row kRows[] = {{1, 1},   {2, 2},   {16, 3},  {23, 25}, {18, 4},  {3, 5},   {4, 6},   {5, 7},
                                  {6, 8},   {7, 9},   {8, 10},  {9, 11},  {13, 15}, {14, 16}, {19, 21}, {17, 19},
                                  {22, 24}, {20, 22}, {15, 20}, {21, 23}, {24, 26}, {25, 27}};
  for (const Row& row : kRows) {
    if (row.typeCode == typeCode) return row.modelId;
  }
  return 0;
}

std::int32_t BackchannelStatusError(int status) {
  switch (status) {
    case 0: return kBackchannelNoAnswer;
    case 1: return kBackchannelOffline;
    case 2: return kBackchannelModelNotSupported;
    case 3: return kBackchannelRefused;
    case 4: return kBackchannelModelDiffers;
    case 5: return kBackchannelAccountingFailed;
    case 6: return kBackchannelFailed;
    case 7: return kBackchannelTimedOut;
    case 9: return kBackchannelUnnamedStatus;
    case 10: return kBackchannelProtocolNotSupported;
    case 11: return kBackchannelNoMemory;
    case 12: return kBackchannelNameResolution;
    case 14: return kBackchannelNetworkNotReady;
    default: return kBackchannelNoError;
  }
}

IConnectedPrinter* CBackchannelServices::BackchannelConnection(const WCHAR* address, const WCHAR* infPath) {
  lastError_ = kBackchannelNoError;
  try {
    return Query(address, infPath);
  } catch (const std::bad_alloc&) {
    lastError_ = kBackchannelNoMemory;
    return nullptr;
  }
}

IConnectedPrinter* CBackchannelServices::Query(const WCHAR* address, const WCHAR* infPath) {
  // A 127-character address passes and fills the 128-character host buffer with its terminator;
  // 128 or more is refused here rather than cut short by SetRecordText.
  if (!address || !*address || std::char_traits<char16_t>::length(address) >= kHostBufferChars) {
    lastError_ = kBackchannelNoAddress;
    return nullptr;
  }
  auto in = std::make_unique<BackchannelConnectionInX86>();
  in->queryFlags = queryFlags_;
  in->timeoutMs = kQueryTimeoutMs;
  const auto folder = ServicesLibraryFolder();
  if (!folder) {
    lastError_ = kBackchannelNoLibraryFolder;
    return nullptr;
  }
  // The backslash serves twice: CallBackchannelLibrary appends the DLL name directly, and the
  // component gets the same text as its module folder.
  const std::u16string moduleFolder = *folder + u"\\";
  SetRecordText(in->moduleFolder, moduleFolder);
  SetRecordText(in->rpcLibraryName, u"jivbckmi.dll");
  SetRecordText(in->networkLibraryName, u"jivbcnet.dll");

  Owned<IModelList> models;
  if (infPath) {
    CPackageServices packages;
    models.reset(packages.GetModelList(infPath, 0));
    if (!models) {
      lastError_ = kBackchannelNoPackageModels;
      innerError_ = packages.GetLastError();
      return nullptr;
    }
  }
  // The record goes by reference: PrinterOf later reads the reachability answer, the IPv6 zone and
  // the RPC path field that the component wrote into it.
  const BackchannelAnswer answer = CallBackchannelLibrary(moduleFolder, address, *in);
  if (answer.status != kStatusSuccess) {
    lastError_ = BackchannelStatusError(answer.status);
    return nullptr;
  }
  return PrinterOf(address, *in, answer.typeCode, answer.release, models.get());
}

IConnectedPrinter* CBackchannelServices::PrinterOf(const WCHAR* address, const BackchannelConnectionInX86& in,
                                                   std::int32_t typeCode, const std::u16string& release,
                                                   IModelList* models) {
  const std::int32_t modelId = MapBackchannelModel(typeCode);
  if (models && !ListHoldsModel(models, modelId)) {
    lastError_ = kBackchannelModelNotInPackage;
    return nullptr;
  }
  Owned<CConnectedPrinter> printer(new CConnectedPrinter());
  printer->SetAddress(address);
  const std::u16string ipv4 = RecordText(in.reachabilityAnswer);
  if (!ipv4.empty()) {
    printer->SetIpAddress(ipv4.c_str());
    printer->SetIpV4(true);
  }
  const std::u16string zone = RecordText(in.ipv6Zone);
  // A nonempty zone wins over the IPv4 text: with both set, the printer keeps the IP address but
  // its IPv4 flag ends false.
  if (!zone.empty()) {
    printer->SetZone(zone.c_str());
    printer->SetIpV4(false);
  }
  if (queryFlags_ != 0) {
    printer->SetModelId(modelId);
    VersionRecord version{};
    ReadVersionText(release.c_str(), version);
    printer->SetRelease(version);
    // The RPC path field stays 0 when the web service answered.
    printer->SetBackchannelKind(in.rpcPathWorked == 0 ? 1 : 0);
  }
  return printer.release();
}
