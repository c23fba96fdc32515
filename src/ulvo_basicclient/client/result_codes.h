#pragma once
// How the outcome of one service call becomes the client's result code.

#include "web_service_client.h"

namespace ulvo::client {

// 0 stays 0; the runtime's TCP error (no connection) is 5; its HTTP error and an HTTP 404 are 4; every other
// failure (a SOAP fault, a malformed answer, no context, a time-out while reading) is 1.
inline int result_of_call(int soap_error) {
  constexpr int kSoapTcpError = 28;
  constexpr int kSoapHttpError = 29;
  constexpr int kHttpNotFound = 404;
  if (soap_error == 0) return UX_OK;
  if (soap_error == kSoapTcpError) return UX_TCP_ERROR;
  if (soap_error == kSoapHttpError || soap_error == kHttpNotFound) return UX_HTTP_ERROR;
  return UX_FAILURE;
}

}  // namespace ulvo::client
