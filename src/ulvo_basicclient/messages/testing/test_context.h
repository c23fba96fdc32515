#pragma once
// A context prepared as the client prepares it, which reads from and writes to texts in memory instead of a
// connection, and is torn down as the client tears it down (objects, message memory, context). A text to read
// comes in through the runtime's receive hook, as the client's connection does; until one is given, calls go
// over the runtime's own connections.

#include <cstddef>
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

  // The next read takes `text` as its input, from the start, instead of a connection.
  void read_from(std::string text);
  // The next read takes the text last given to read_from again, from the start.
  void rewind_input() { unread_from_ = 0; }
  // What is written from now on is kept, instead of what was kept before.
  void write_to_text();
  std::string written() const { return output_.str(); }

 private:
  static std::size_t receive_from_input(soap* context, char* buffer, std::size_t size);

  soap* context_;
  std::string input_;
  std::size_t unread_from_ = 0;
  std::ostringstream output_;
};

}  // namespace ulvo::messages::testing
