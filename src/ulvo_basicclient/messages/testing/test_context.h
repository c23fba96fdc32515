#pragma once
// A context prepared as the client prepares it, which reads from and writes to texts in memory instead of a
// connection, and is torn down as the client tears it down (objects, message memory, context).

#include <sstream>
#include <string>

#include "soap_context.h"

namespace ulvo::messages::testing {

class TestContext {
 public:
  TestContext();
  ~TestContext();
  TestContext(const TestContext&) = delete;
  TestContext& operator=(const TestContext&) = delete;

  soap* get() const { return context_; }
  soap* operator->() const { return context_; }
  operator soap*() const { return context_; }

  // The next read takes `text` as its input, from the start.
  void read_from(std::string text);
  // What is written from now on is kept, instead of what was kept before.
  void write_to_text();
  std::string written() const { return output_.str(); }

 private:
  soap* context_;
  std::istringstream input_;
  std::ostringstream output_;
};

}  // namespace ulvo::messages::testing
