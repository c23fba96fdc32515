#pragma once
// The fifteen bound operations as a table, for the tests that write their requests and call them: each
// builds its request as the client would (the facade's four as it fills them, the others with members of
// every kind), writes it or calls it, and sums up what it read of the answer.

#include <stdsoap2.h>

#include <string>
#include <vector>

namespace ulvo::messages::testing {

struct CallResult {
  int error = SOAP_OK;
  std::string summary;  // a member of the answer, to tell that the answer was read
};

struct Operation {
  std::string name;            // "login"
  std::string service_path;    // "/ulvo/LoginService"
  std::string action;          // the SOAPAction sent
  std::string request_body;    // the request element, written by hand without whitespace
  std::string answer_body;     // an answer element the controller might send
  std::string answer_summary;  // what the call sums up from that answer
  // Writes the request's envelope to the context's output stream, without a connection.
  int (*send)(soap* context);
  // Calls the operation at `endpoint`, reading the answer.
  CallResult (*call)(soap* context, const char* endpoint);
};

const std::vector<Operation>& bound_operations();

}  // namespace ulvo::messages::testing
