#include "testing/soap_exchange.h"

namespace winplat::testing {

HttpReply soap_reply(std::string envelope, int status) {
  HttpReply reply;
  reply.status = status;
  reply.headers.emplace_back("Content-Type", "text/xml; charset=utf-8");
  reply.body = std::move(envelope);
  return reply;
}

std::optional<std::string> soap_action(const HttpRequest& request) {
  std::optional<std::string> action = request.header("SOAPAction");
  if (action && action->size() >= 2 && action->front() == '"' && action->back() == '"')
    action = action->substr(1, action->size() - 2);
  return action;
}

}  // namespace winplat::testing
