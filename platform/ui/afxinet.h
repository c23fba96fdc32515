#pragma once
// The framework's internet session classes over the Windows Internet calls: a session, its HTTP connections
// and their requests. A failing step throws a CInternetException (by pointer, for the catcher to Delete) with
// the internet error code.

#include "net/wininet.h"
#include "ui/afxwin.h"

class WINPLAT_VISIBLE CInternetException : public CException {
 public:
  CInternetException(DWORD_PTR context, DWORD error) : m_dwContext(context), m_dwError(error) {}

  DWORD_PTR m_dwContext;
  DWORD m_dwError;
};

// Throws a CInternetException with the error, or with the thread's last error when it is 0.
[[noreturn]] WINPLAT_VISIBLE void AfxThrowInternetException(DWORD_PTR context, DWORD error = 0);

class CHttpConnection;

class WINPLAT_VISIBLE CInternetSession : public CObject {
 public:
  // The agent is the application name of the module state in force when none is given.
  explicit CInternetSession(LPCTSTR agent = nullptr, DWORD_PTR context = 1,
                            DWORD access_type = PRE_CONFIG_INTERNET_ACCESS, LPCTSTR proxy_name = nullptr,
                            LPCTSTR proxy_bypass = nullptr, DWORD flags = 0);
  ~CInternetSession() override;
  CInternetSession(const CInternetSession&) = delete;
  CInternetSession& operator=(const CInternetSession&) = delete;

  // The caller deletes the connection, before the session.
  CHttpConnection* GetHttpConnection(LPCTSTR server, INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER,
                                     LPCTSTR user_name = nullptr, LPCTSTR password = nullptr);
  CHttpConnection* GetHttpConnection(LPCTSTR server, DWORD flags, INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER,
                                     LPCTSTR user_name = nullptr, LPCTSTR password = nullptr);
  virtual void Close();

  operator HINTERNET() const { return m_hSession; }  // NOLINT: as the framework's converts
  DWORD_PTR GetContext() const { return m_dwContext; }

 protected:
  DWORD_PTR m_dwContext;
  HINTERNET m_hSession = nullptr;
};

class WINPLAT_VISIBLE CInternetConnection : public CObject {
 public:
  ~CInternetConnection() override;
  CInternetConnection(const CInternetConnection&) = delete;
  CInternetConnection& operator=(const CInternetConnection&) = delete;

  virtual void Close();
  operator HINTERNET() const { return m_hConnection; }  // NOLINT: as the framework's converts
  CInternetSession* GetSession() const { return m_pSession; }
  CString GetServerName() const { return m_strServerName; }
  DWORD_PTR GetContext() const { return m_dwContext; }

 protected:
  // Connects for the service; throws on failure.
  CInternetConnection(CInternetSession* session, LPCTSTR server, INTERNET_PORT port, LPCTSTR user_name,
                      LPCTSTR password, DWORD service, DWORD flags, DWORD_PTR context);

  CInternetSession* m_pSession;
  CString m_strServerName;
  DWORD_PTR m_dwContext;
  HINTERNET m_hConnection = nullptr;
};

class CHttpFile;

class WINPLAT_VISIBLE CHttpConnection : public CInternetConnection {
 public:
  enum { HTTP_VERB_POST = 0, HTTP_VERB_GET = 1, HTTP_VERB_HEAD = 2, HTTP_VERB_PUT = 3, HTTP_VERB_DELETE = 5 };

  CHttpConnection(CInternetSession* session, LPCTSTR server, DWORD flags,
                  INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER, LPCTSTR user_name = nullptr,
                  LPCTSTR password = nullptr, DWORD_PTR context = 1);

  // The caller deletes the request, before the connection.
  CHttpFile* OpenRequest(LPCTSTR verb, LPCTSTR object_name, LPCTSTR referrer = nullptr, DWORD_PTR context = 1,
                         LPCTSTR* accept_types = nullptr, LPCTSTR version = nullptr,
                         DWORD flags = INTERNET_FLAG_EXISTING_CONNECT);
  CHttpFile* OpenRequest(int verb, LPCTSTR object_name, LPCTSTR referrer = nullptr, DWORD_PTR context = 1,
                         LPCTSTR* accept_types = nullptr, LPCTSTR version = nullptr,
                         DWORD flags = INTERNET_FLAG_EXISTING_CONNECT);
};

class WINPLAT_VISIBLE CInternetFile : public CObject {
 public:
  ~CInternetFile() override;
  CInternetFile(const CInternetFile&) = delete;
  CInternetFile& operator=(const CInternetFile&) = delete;

  // The next bytes as they come, 0 at the end; throws on failure.
  virtual UINT Read(void* buffer, UINT count);
  virtual void Close();
  operator HINTERNET() const { return m_hFile; }  // NOLINT: as the framework's converts
  DWORD_PTR GetContext() const { return m_dwContext; }

 protected:
  CInternetFile(HINTERNET file, DWORD_PTR context) : m_hFile(file), m_dwContext(context) {}

  HINTERNET m_hFile;
  DWORD_PTR m_dwContext;
};

class WINPLAT_VISIBLE CHttpFile : public CInternetFile {
 public:
  CHttpFile(HINTERNET file, DWORD_PTR context) : CInternetFile(file, context) {}

  // Sends the request with the headers (their length counted when 0); throws on failure.
  BOOL SendRequest(LPCTSTR headers = nullptr, DWORD headers_length = 0, LPVOID optional = nullptr,
                   DWORD optional_length = 0);
  BOOL SendRequest(const CString& headers, LPVOID optional = nullptr, DWORD optional_length = 0);
  // The answer's status; FALSE, without throwing, when it cannot be had.
  BOOL QueryInfoStatusCode(DWORD& status_code) const;
};
