#pragma once
// The head of an HTTP answer, gathered from the lines libcurl hands over as they arrive: the status and the
// fields of the final head (an interim 1xx head is dropped, and so are the trailer lines after a chunked body).

#include <optional>
#include <string>
#include <string_view>
#include "base/wintypes.h"
#include "net/http_fields.h"

namespace winplat::net {

class HttpResponseHead {
 public:
  // One line as received, line end included; the empty line ends a head.
  void add_line(std::string_view line);
  bool complete() const { return complete_; }

  int status() const { return status_; }
  // The value of the index-th field of that name (names compare case-blind), without surrounding blanks.
  std::optional<std::string> field(std::string_view name, std::size_t index = 0) const;

 private:
  int status_ = 0;
  HttpFields fields_;
  bool complete_ = false;
};

// An HTTP date (the IMF form, RFC 850's or asctime's) as a UTC SYSTEMTIME; nothing when it is none.
std::optional<SYSTEMTIME> parse_http_date(const std::string& text);

}  // namespace winplat::net
