// The fold-program request over the framework's internet session classes.

#include "finishing/fold_program_download_request.h"

#include <memory>
#include <string>

#include "finishing/fold_program_download_text.h"
#include "settings/registry_operations.h"
#include "ui/afxinet.h"

namespace {

constexpr int kPrinterDataAlone = 1;

// Reads the body to its end into `body`; false as soon as it would grow above the limit.
bool ReadBody(CHttpFile& request, std::string& body) {
  char piece[8192];
  while (const UINT got = request.Read(piece, sizeof piece)) {
    if (body.size() + got > kFoldProgramBodyLimit) return false;
    body.append(piece, got);
  }
  return true;
}

}  // namespace

CString GetFoldProgramHost(HANDLE printer) {
  WCHAR host[128] = {};
  CRegistryOperations(printer).ReadPrinterHost(host, kPrinterDataAlone);
  return host;
}

CString GetFoldProgramPath() { return u"/eip/skorn/query/printer-monitoring/finishing-units"; }

bool DownloadFoldPrograms(const CString& host, CString& answer) {
  std::string body;
  try {
    // The agent is the module's application name; the answer is never taken from a cache.
    CInternetSession session(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS, nullptr, nullptr, 0);
    const std::unique_ptr<CHttpConnection> connection(
        session.GetHttpConnection(host, INTERNET_FLAG_RELOAD, INTERNET_DEFAULT_HTTP_PORT));
    const std::unique_ptr<CHttpFile> request(connection->OpenRequest(
        u"GET", GetFoldProgramPath(), nullptr, 1, nullptr, u"HTTP/1.0", INTERNET_FLAG_RELOAD));
    request->SendRequest();
    if (!ReadBody(*request, body)) return false;
    request->Close();
    connection->Close();
    session.Close();
  } catch (CInternetException* failure) {
    failure->Delete();
    return false;
  }
  AppendFoldProgramBody(body, answer);
  return true;
}
