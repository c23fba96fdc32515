#include "soap_context.h"

// The runtime library refers to the table by this name, so it stays visible.
#pragma GCC visibility push(default)
struct Namespace namespaces[] = {
#include "namespace_rows.inc"
    {nullptr, nullptr, nullptr, nullptr}};
#pragma GCC visibility pop

namespace ulvo::messages {
namespace {

// Bytes of input between two counts: at most a quarter as many names or ids (` a=""` each) come in between,
// and they stay cheap.
constexpr ULONG64 kCountStep = 4096;

bool beyond_attribute_bound(const soap& context) {
  std::size_t names = 0;
  for (const struct soap_attribute* attribute = context.attributes; attribute; attribute = attribute->next) {
    if (++names > kMaxAttributeNames) return true;
  }
  return false;
}

bool beyond_id_bound(const soap& context) {
  std::size_t ids = 0;
  for (const struct soap_ilist* const bucket : context.iht) {
    for (const struct soap_ilist* id = bucket; id; id = id->next) {
      if (++ids > kMaxIds) return true;
    }
  }
  return false;
}

// Counts when this piece of input crosses a step, whether the runtime added the piece to its count before or
// after the call.
int check_received_piece(soap* context, const char* /*piece*/, std::size_t size) {
  const ULONG64 count = context->count;
  const bool crosses_step = size >= kCountStep || count / kCountStep != (count + size) / kCountStep ||
                            (count >= size && count / kCountStep != (count - size) / kCountStep);
  if (!crosses_step) return SOAP_OK;
  if (beyond_attribute_bound(*context))
    return soap_set_receiver_error(context, "too many attribute names in the answer", nullptr, SOAP_SYNTAX_ERROR);
  if (beyond_id_bound(*context))
    return soap_set_receiver_error(context, "too many ids in the answer", nullptr, SOAP_SYNTAX_ERROR);
  return SOAP_OK;
}

}  // namespace

void prepare_call_context(soap& context) {
  soap_set_namespaces(&context, namespaces);
  soap_set_mode(&context, SOAP_C_UTFSTRING);
  soap_clr_mode(&context, SOAP_XML_STRICT);
  context.fpreparerecv = check_received_piece;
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
