// The internet session classes: each object owns one internet handle and closes it when closed or deleted.

#include "ui/afxinet.h"

#include "base/winplat.h"

namespace {

void close_handle(HINTERNET& handle) {
  if (handle) InternetCloseHandle(handle);
  handle = nullptr;
}

LPCTSTR verb_name(int verb) {
  switch (verb) {
    case CHttpConnection::HTTP_VERB_POST:
      return u"POST";
    case CHttpConnection::HTTP_VERB_HEAD:
      return u"HEAD";
    case CHttpConnection::HTTP_VERB_PUT:
      return u"PUT";
    case CHttpConnection::HTTP_VERB_DELETE:
      return u"DELETE";
    default:
      return u"GET";
  }
}

}  // namespace

void AfxThrowInternetException(DWORD_PTR context, DWORD error) {
  throw new CInternetException(context, error ? error : GetLastError());
}

CInternetSession::CInternetSession(LPCTSTR agent, DWORD_PTR context, DWORD access_type, LPCTSTR proxy_name,
                                   LPCTSTR proxy_bypass, DWORD flags)
    : m_dwContext(context) {
  m_hSession = InternetOpenW(agent ? agent : AfxGetAppName(), access_type, proxy_name, proxy_bypass, flags);
  if (!m_hSession) AfxThrowInternetException(context);
}

CInternetSession::~CInternetSession() { close_handle(m_hSession); }

void CInternetSession::Close() { close_handle(m_hSession); }

CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR server, INTERNET_PORT port, LPCTSTR user_name,
                                                     LPCTSTR password) {
  return new CHttpConnection(this, server, 0, port, user_name, password, m_dwContext);
}

CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR server, DWORD flags, INTERNET_PORT port,
                                                     LPCTSTR user_name, LPCTSTR password) {
  return new CHttpConnection(this, server, flags, port, user_name, password, m_dwContext);
}

CInternetConnection::CInternetConnection(CInternetSession* session, LPCTSTR server, INTERNET_PORT port,
                                         LPCTSTR user_name, LPCTSTR password, DWORD service, DWORD flags,
                                         DWORD_PTR context)
    : m_pSession(session), m_strServerName(server), m_dwContext(context) {
  m_hConnection = InternetConnectW(*session, server, port, user_name, password, service, flags, context);
  if (!m_hConnection) AfxThrowInternetException(context);
}

CInternetConnection::~CInternetConnection() { close_handle(m_hConnection); }

void CInternetConnection::Close() { close_handle(m_hConnection); }

CHttpConnection::CHttpConnection(CInternetSession* session, LPCTSTR server, DWORD flags, INTERNET_PORT port,
                                 LPCTSTR user_name, LPCTSTR password, DWORD_PTR context)
    : CInternetConnection(session, server, port, user_name, password, INTERNET_SERVICE_HTTP, flags, context) {}

CHttpFile* CHttpConnection::OpenRequest(LPCTSTR verb, LPCTSTR object_name, LPCTSTR referrer, DWORD_PTR context,
                                        LPCTSTR* accept_types, LPCTSTR version, DWORD flags) {
  const HINTERNET file =
      HttpOpenRequestW(m_hConnection, verb, object_name, version, referrer, accept_types, flags, context);
  if (!file) AfxThrowInternetException(context);
  return new CHttpFile(file, context);
}

CHttpFile* CHttpConnection::OpenRequest(int verb, LPCTSTR object_name, LPCTSTR referrer, DWORD_PTR context,
                                        LPCTSTR* accept_types, LPCTSTR version, DWORD flags) {
  return OpenRequest(verb_name(verb), object_name, referrer, context, accept_types, version, flags);
}

CInternetFile::~CInternetFile() { close_handle(m_hFile); }

UINT CInternetFile::Read(void* buffer, UINT count) {
  DWORD read = 0;
  if (!InternetReadFile(m_hFile, buffer, count, &read)) AfxThrowInternetException(m_dwContext);
  return read;
}

void CInternetFile::Close() { close_handle(m_hFile); }

BOOL CHttpFile::SendRequest(LPCTSTR headers, DWORD headers_length, LPVOID optional, DWORD optional_length) {
  if (headers && headers_length == 0) headers_length = static_cast<DWORD>(winplat::wide_length(headers));
  if (!HttpSendRequestW(m_hFile, headers, headers_length, optional, optional_length))
    AfxThrowInternetException(m_dwContext);
  return TRUE;
}

BOOL CHttpFile::SendRequest(const CString& headers, LPVOID optional, DWORD optional_length) {
  return SendRequest(headers, static_cast<DWORD>(headers.GetLength()), optional, optional_length);
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& status_code) const {
  DWORD length = sizeof status_code;
  return HttpQueryInfoW(m_hFile, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status_code, &length, nullptr);
}
