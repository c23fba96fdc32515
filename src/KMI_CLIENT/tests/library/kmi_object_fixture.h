#pragma once
// A session of the object API on a controller model, for the tests of instances, enumerations, transactions and
// events: a connection started over TCP/IP and the operator's session on it, ended before the library goes.

#include <cstring>
#include <string>

#include "kmi_library_fixture.h"

namespace kmi_tests {

class KmiObjectTest : public KmiLibraryTest {
 protected:
  void TearDown() override {
    if (connection_) kmi.KmiDisconnection(static_cast<std::uint32_t>(connection_));
    KmiLibraryTest::TearDown();
  }

  // Starts the controller with these model members and opens the session.
  void open(const std::string& members) {
    controller_ = std::make_unique<Controller>(members, Controller::Local::none);
    ASSERT_EQ(controller_->failure(), "");
    WCHAR data[1024] = {};
    ASSERT_EQ(kmi.KmiStartConnection(u"127.0.0.1", u"OBJECT CLIENT", data, &connection_, 0), 0);
    ASSERT_EQ(kmi.KmiStartSession(static_cast<std::uint32_t>(connection_), u"operator", u"op", 0, &session_), 0);
  }

  std::string last_call(int procedure) const {
    const auto lines = controller_->calls(procedure);
    return lines.empty() ? std::string() : lines.back();
  }

  std::uint32_t session() const { return static_cast<std::uint32_t>(session_); }
  // The numbers the controller model gave the connection and the session, as its journal shows them; the
  // library's own numbers are what callers see.
  static std::string controller_connection() { return "1001"; }
  static std::string controller_session() { return "2001"; }

  std::unique_ptr<Controller> controller_;
  std::int32_t connection_ = 0;
  std::int32_t session_ = 0;
};

// Records of each kind, as a caller fills them.
inline KmiAttributeValue integer_value(std::int32_t integer, std::int32_t high = 0) {
  KmiAttributeValue value{};
  value.integer = integer;
  value.high_integer = high;
  return value;
}
inline KmiAttributeValue text_value(const std::u16string& text) {
  KmiAttributeValue value{};
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 1023), value.text);
  return value;
}
inline KmiAttributeValue reference_value(std::int32_t a, std::int32_t b, std::int32_t c) {
  KmiAttributeValue value{};
  value.reference = {a, b, c};
  return value;
}
inline KmiAttributeValue pair_value(std::int32_t a, std::int32_t b) {
  KmiAttributeValue value{};
  value.pair = {a, b};
  return value;
}

// Whether two records hold the same bytes.
inline bool same_record(const KmiAttributeValue& a, const KmiAttributeValue& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace kmi_tests
