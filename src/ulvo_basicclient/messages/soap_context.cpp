#include "soap_context.h"

// The runtime library refers to the table by this name, so it stays visible.
#pragma GCC visibility push(default)
struct Namespace namespaces[] = {
#include "namespace_rows.inc"
    {nullptr, nullptr, nullptr, nullptr}};
#pragma GCC visibility pop

namespace ulvo::messages {

void prepare_call_context(soap& context) {
  soap_set_namespaces(&context, namespaces);
  soap_set_mode(&context, SOAP_C_UTFSTRING);
  soap_clr_mode(&context, SOAP_XML_STRICT);
  context.recv_maxlength = kMaxAnswerBytes;
  context.maxlength = kMaxTextBytes;
  context.maxlevel = kMaxNesting;
  context.maxoccurs = kMaxListEntries;
  context.connect_timeout = kConnectTimeoutSeconds;
  context.send_timeout = kSendTimeoutSeconds;
  context.recv_timeout = kReceiveTimeoutSeconds;
  context.transfer_timeout = kTransferTimeoutSeconds;
}

soap* new_call_context() {
  soap* context = soap_new();
  if (context) prepare_call_context(*context);
  return context;
}

}  // namespace ulvo::messages
