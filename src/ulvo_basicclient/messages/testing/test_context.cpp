#include "testing/test_context.h"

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
  input_.clear();
  input_.str(std::move(text));
  context_->is = &input_;
}

void TestContext::write_to_text() {
  output_.str({});
  context_->os = &output_;
}

}  // namespace ulvo::messages::testing
