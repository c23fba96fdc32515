/*
 * Feeds a gSOAP context from in-memory text: read_from sets the receive hook to a static function
 * that finds this object through the context's user pointer, and write_to_text sends output to a
 * string stream.
 */
#include "testing/test_context.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ulvo::messages::testing {

TestContext::TestContext() : context_(new_call_context()) {
  if (!context_) throw std::runtime_error("no gSOAP context");
}

TestContext::~TestContext() {
  soap_destroy(context_);
  soap_end(context_);
  soap_free(context_);
}

void TestContext::read_from(std::string text) {
  input_ = std::move(text);
  unread_from_ = 0;
  context_->user = this;
  context_->frecv = receive_from_input;
}

void TestContext::write_to_text() {
  output_.str({});
  context_->os = &output_;
}

// 0 tells the runtime that the text has ended.
std::size_t TestContext::receive_from_input(soap* context, char* buffer, std::size_t size) {
  TestContext& self = *static_cast<TestContext*>(context->user);
  // Gives what is left, up to size: with 10 bytes left and a 4096-byte buffer it gives 10, and the
  // next read gives 0.
  const std::size_t taken = std::min(size, self.input_.size() - self.unread_from_);
  std::memcpy(buffer, self.input_.data() + self.unread_from_, taken);
  self.unread_from_ += taken;
  return taken;
}

}  // namespace ulvo::messages::testing
