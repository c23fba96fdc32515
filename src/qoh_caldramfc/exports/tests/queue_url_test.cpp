// Where a queue URL points: host, port and path with query, for http URLs only.

#include <gtest/gtest.h>

#include <optional>

#include "base/winplat.h"
#include "exports/queue_url.h"

namespace {

// The scheme matches in any case. The port defaults to 80. The path defaults to "/", and a bare
// query becomes "/?q". A fragment is dropped. User info, a missing host, a port of 0, a port above
// 65535, and an empty or non-digit port all give no address.
TEST(QueueUrl, HostPortAndPathOfHttpUrls) {
  const struct {
    const char16_t* url;
    std::optional<HttpAddress> address;
  } cases[] = {
      {u"http://queues.test/a/b?c=d", HttpAddress{u"queues.test", 80, u"/a/b?c=d"}},
      {u"HTTP://queues.test:8080", HttpAddress{u"queues.test", 8080, u"/"}},
      {u"http://10.0.0.5:65535?q", HttpAddress{u"10.0.0.5", 65535, u"/?q"}},
      {u"http://queues.test/a#part", HttpAddress{u"queues.test", 80, u"/a"}},
      {u"https://queues.test/a", std::nullopt},
      {u"ftp://queues.test/a", std::nullopt},
      {u"queues.test/a", std::nullopt},
      {u"http://", std::nullopt},
      {u"http:///a", std::nullopt},
      {u"http://user@queues.test/a", std::nullopt},
      {u"http://queues.test:0/a", std::nullopt},
      {u"http://queues.test:65536/a", std::nullopt},
      {u"http://queues.test:8o/a", std::nullopt},
      {u"http://queues.test:/a", std::nullopt},
  };
  // Fields are compared only when an address is expected and found. The URL is printed as UTF-8 to
  // name the failing case.
  for (const auto& c : cases) {
    const std::optional<HttpAddress> address = SplitHttpUrl(c.url);
    ASSERT_EQ(address.has_value(), c.address.has_value()) << winplat::to_utf8(c.url);
    if (!address) continue;
    EXPECT_EQ(address->host, c.address->host) << winplat::to_utf8(c.url);
    EXPECT_EQ(address->port, c.address->port) << winplat::to_utf8(c.url);
    EXPECT_EQ(address->path, c.address->path) << winplat::to_utf8(c.url);
  }
}

}  // namespace
