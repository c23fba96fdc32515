#include "entry/backchannel_status_report.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "backchannel_records.h"
#include "entry/dialog_requests.h"
#include "entry/own_module.h"
#include "entry/printer_helpers.h"
#include "entry/translated_string.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"

namespace {

enum class Inserts { None, Host, HostAndDriverName, NoMemoryText };

struct StatusError {
  std::initializer_list<int> statuses;
  int errorCode;
  Inserts inserts;
  bool offersCheckBox;
  bool storesTick;  // a tick at OK turns automatic updates off for the user
};

constexpr UINT kNoMemoryTextId = 6554;
constexpr int kProductKindDriver = 1;

const StatusError kStatusErrors[] = {
    {{StatusNoHost}, 1000, Inserts::Host, true, true},
    {{StatusOffline, StatusModelNotSupported}, 1004, Inserts::Host, true, true},
    {{StatusRefused}, 1005, Inserts::None, true, false},
    {{StatusModelDiffers}, 1009, Inserts::HostAndDriverName, false, false},
    {{StatusHelperFailed}, 1011, Inserts::Host, true, true},
    {{StatusProtocolNotSupported}, 1008, Inserts::None, true, true},
    {{StatusNoParameter}, 1015, Inserts::NoMemoryText, true, true},
    {{StatusNameServiceTemporary}, 1001, Inserts::None, true, true},
    {{StatusOutOfResources}, 1002, Inserts::None, true, false},
    {{StatusNetworkUnreachable}, 1003, Inserts::None, true, false},
};
const StatusError kOtherStatusError = {{}, 1016, Inserts::Host, true, true};

const StatusError& ErrorOfStatus(int status) {
  const auto* row = std::find_if(std::begin(kStatusErrors), std::end(kStatusErrors), [status](const StatusError& r) {
    return std::find(r.statuses.begin(), r.statuses.end(), status) != r.statuses.end();
  });
  return row != std::end(kStatusErrors) ? *row : kOtherStatusError;
}

void FillInserts(ErrorDialogRequest& request, Inserts inserts, const CString& host, int languageIndex,
                 HANDLE printer) {
  switch (inserts) {
    case Inserts::None:
      return;
    case Inserts::Host:
      request.firstInsert = host.str();
      return;
    case Inserts::HostAndDriverName: {
      CString driverName;
      GetPrinterDriverNameText(driverName, printer);
      request.firstInsert = host.str();
      request.secondInsert = driverName.str();
      return;
    }
    case Inserts::NoMemoryText: {
      CString text;
      LoadTranslatedStringOnce(text, kNoMemoryTextId, languageIndex, printer);
      request.firstInsert = text.str();
      return;
    }
  }
}

}  // namespace

void ReportBackchannelStatus(int status, const CString& host, int fromConnectionExport, int languageIndex,
                             HANDLE printer, HWND parent) {
  DebugTrace("----->ReportBackchannelStatus call - status %d", status);
  const StatusError& error = ErrorOfStatus(status);
  ErrorDialogRequest request;
  request.parent = parent;
  request.errorCode = error.errorCode;
  request.productKind = kProductKindDriver;
  request.languageIndex = languageIndex;
  request.printer = printer;
  request.resourceModule = OwnModule();
  FillInserts(request, error.inserts, host, languageIndex, printer);
  request.checkBoxOffer = fromConnectionExport == 0 && error.offersCheckBox ? 1 : 0;
  const DialogAnswer answer = CurrentDialogs().ShowErrorMessage(request);
  if (answer.result == IDOK && error.storesTick && fromConnectionExport == 0 && answer.checkState == 1) {
    CRegistryOperations(printer).StoreUserUpdatePolicy(1);
  }
}
