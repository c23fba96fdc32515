#pragma once
// The Windows Internet calls for HTTP: a root handle, a connection to a server and its requests, with Windows'
// values and result codes. They stand on libcurl: opening a handle touches no network; a send resolves the
// server through the machine root's hosts map, connects through its port map (never through a proxy, whatever
// the environment says) and waits only within the machine root's network bounds. Closing a request, or a handle
// above it, from another thread ends its send or read at once.

#include "base/winerror.h"
#include "base/wintypes.h"

typedef LPVOID HINTERNET;
typedef HINTERNET* LPHINTERNET;
typedef WORD INTERNET_PORT;

// ---- Opening ---------------------------------------------------------------------------------------
// Every access type connects directly here.
#define INTERNET_OPEN_TYPE_PRECONFIG 0
#define INTERNET_OPEN_TYPE_DIRECT 1
#define INTERNET_OPEN_TYPE_PROXY 3
#define INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY 4
#define PRE_CONFIG_INTERNET_ACCESS INTERNET_OPEN_TYPE_PRECONFIG
#define LOCAL_INTERNET_ACCESS INTERNET_OPEN_TYPE_DIRECT
#define CERN_PROXY_INTERNET_ACCESS INTERNET_OPEN_TYPE_PROXY

#define INTERNET_SERVICE_FTP 1
#define INTERNET_SERVICE_GOPHER 2
#define INTERNET_SERVICE_HTTP 3

#define INTERNET_INVALID_PORT_NUMBER 0
#define INTERNET_DEFAULT_HTTP_PORT 80

// Request flags. There is no cache here, so the cache flags change nothing.
#define INTERNET_FLAG_RELOAD 0x80000000u
#define INTERNET_FLAG_EXISTING_CONNECT 0x20000000u
#define INTERNET_FLAG_NO_CACHE_WRITE 0x04000000u
#define INTERNET_FLAG_DONT_CACHE INTERNET_FLAG_NO_CACHE_WRITE
#define INTERNET_FLAG_KEEP_CONNECTION 0x00400000u
#define INTERNET_FLAG_NO_AUTO_REDIRECT 0x00200000u  // a redirect is answered as it is
#define INTERNET_FLAG_NO_COOKIES 0x00080000u
#define INTERNET_FLAG_HYPERLINK 0x00000400u
#define INTERNET_FLAG_NO_UI 0x00000200u
#define INTERNET_FLAG_PRAGMA_NOCACHE 0x00000100u  // sends "Pragma: no-cache"

// ---- Queries ---------------------------------------------------------------------------------------
#define HTTP_QUERY_LAST_MODIFIED 11
#define HTTP_QUERY_STATUS_CODE 19
#define HTTP_QUERY_LOCATION 33
#define HTTP_QUERY_HEADER_MASK 0x0000FFFFu
#define HTTP_QUERY_MODIFIER_FLAGS_MASK 0xF0000000u
#define HTTP_QUERY_FLAG_SYSTEMTIME 0x40000000u  // the value as a SYSTEMTIME (UTC)
#define HTTP_QUERY_FLAG_NUMBER 0x20000000u      // the value as a DWORD

#define HTTP_STATUS_OK 200
#define HTTP_STATUS_MOVED 301
#define HTTP_STATUS_REDIRECT 302
#define HTTP_STATUS_REDIRECT_METHOD 303
#define HTTP_STATUS_NOT_MODIFIED 304
#define HTTP_STATUS_REDIRECT_KEEP_VERB 307
#define HTTP_STATUS_PERMANENT_REDIRECT 308
#define HTTP_STATUS_NOT_FOUND 404
#define HTTP_STATUS_SERVER_ERROR 500

// ---- Errors ----------------------------------------------------------------------------------------
#define INTERNET_ERROR_BASE 12000
#define ERROR_INTERNET_OUT_OF_HANDLES 12001L
#define ERROR_INTERNET_TIMEOUT 12002L
#define ERROR_INTERNET_INTERNAL_ERROR 12004L
#define ERROR_INTERNET_NAME_NOT_RESOLVED 12007L
#define ERROR_INTERNET_OPERATION_CANCELLED 12017L
#define ERROR_INTERNET_INCORRECT_HANDLE_TYPE 12018L
#define ERROR_INTERNET_INCORRECT_HANDLE_STATE 12019L
#define ERROR_INTERNET_CANNOT_CONNECT 12029L
#define ERROR_INTERNET_CONNECTION_ABORTED 12030L
#define ERROR_INTERNET_CONNECTION_RESET 12031L
#define ERROR_HTTP_HEADER_NOT_FOUND 12150L
#define ERROR_HTTP_INVALID_SERVER_RESPONSE 12152L
#define ERROR_HTTP_INVALID_HEADER 12153L
#define ERROR_HTTP_INVALID_QUERY_REQUEST 12154L
#define ERROR_HTTP_REDIRECT_FAILED 12156L  // beyond five redirects, or to another scheme than http

// ---- Calls -----------------------------------------------------------------------------------------
// Proxy names and bypass lists are never used; the context values are kept for no callback.
WINBASEAPI HINTERNET WINAPI InternetOpenW(LPCWSTR agent, DWORD access_type, LPCWSTR proxy, LPCWSTR proxy_bypass,
                                          DWORD flags);
// Only the HTTP service. The server is a name of the hosts map or a numeric address (IPv6 with or without
// brackets, a zone after "%"); it is resolved when a request is sent. User name and password are not used.
WINBASEAPI HINTERNET WINAPI InternetConnectW(HINTERNET internet, LPCWSTR server_name, INTERNET_PORT server_port,
                                             LPCWSTR user_name, LPCWSTR password, DWORD service, DWORD flags,
                                             DWORD_PTR context);
// Verb GET when null; version "HTTP/1.0", else HTTP/1.1.
WINBASEAPI HINTERNET WINAPI HttpOpenRequestW(HINTERNET connect, LPCWSTR verb, LPCWSTR object_name, LPCWSTR version,
                                             LPCWSTR referrer, LPCWSTR* accept_types, DWORD flags,
                                             DWORD_PTR context);
// Sends the request and waits for the answer's head. `headers_length` counts characters (-1: up to the
// terminator); a header given here replaces the default of that name. Requests carry no body here.
WINBASEAPI BOOL WINAPI HttpSendRequestW(HINTERNET request, LPCWSTR headers, DWORD headers_length, LPVOID optional,
                                        DWORD optional_length);
// The status code, Last-Modified or Location of the answer; as text, or with the number or time flag.
WINBASEAPI BOOL WINAPI HttpQueryInfoW(HINTERNET request, DWORD info_level, LPVOID buffer, LPDWORD buffer_length,
                                      LPDWORD index);
// The next bytes of the body as they come; 0 bytes at its end.
WINBASEAPI BOOL WINAPI InternetReadFile(HINTERNET file, LPVOID buffer, DWORD bytes_to_read, LPDWORD bytes_read);
// Closes the handle and every handle opened under it, ending what they are doing.
WINBASEAPI BOOL WINAPI InternetCloseHandle(HINTERNET internet);
