#pragma once
// A session of the operator on a controller model, for the tests of the data families: the library
// initialised, the controller serving the model's members, connected and logged in.

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "kmi_library_fixture.h"

namespace kmi_tests {

class KmiSessionTest : public KmiLibraryTest {
 protected:
  void SetUp() override {
    KmiLibraryTest::SetUp();
    provision_service_credential();
    ASSERT_EQ(kmi.KmiInit(), 0);
  }

  // Starts the controller with these model members (version 221 unless they name one) and logs in.
  void open(const std::string& members) {
    controller_ = std::make_unique<Controller>(members);
    ASSERT_EQ(controller_->failure(), "");
    ASSERT_EQ(kmi.KmiConnect(&connection_, u"127.0.0.1", u"FYK DRIVER", 0), 0);
    ASSERT_EQ(kmi.KmiLogin(&session_, connection_, u"operator", u"op"), 0);
  }

  // The journal's last line of a procedure; empty when there is none.
  std::string last_call(int procedure) const {
    const auto lines = controller_->calls(procedure);
    return lines.empty() ? std::string() : lines.back();
  }

  // The numbers the controller model gave the connection and the operator's session (the service's login took
  // 2001), as its journal shows them; the library's own numbers are what callers see.
  static std::string controller_connection() { return "1001"; }
  static std::string controller_session() { return "2002"; }

  std::unique_ptr<Controller> controller_;
  std::uint32_t connection_ = 0;
  std::int32_t session_ = 0;
};

// Value buffers for an attribute call: one of 1024 characters per id, filled with '#' so that what the library
// leaves alone shows, and a status per id preset to -1.
struct Buffers {
  explicit Buffers(std::size_t count) : values(count), statuses(count, -1) {
    for (auto& value : values) {
      value.fill(u'#');
      pointers.push_back(value.data());
    }
  }
  std::int32_t integer(std::size_t i) const {
    std::int32_t integer;
    std::memcpy(&integer, values[i].data(), sizeof integer);
    return integer;
  }
  void set_integer(std::size_t i, std::int32_t integer) { std::memcpy(values[i].data(), &integer, sizeof integer); }
  // Up to the NUL, or the whole buffer when it has none.
  std::u16string text(std::size_t i) const {
    const auto& value = values[i];
    return {value.begin(), std::find(value.begin(), value.end(), u'\0')};
  }
  bool untouched(std::size_t i) const { return values[i][0] == u'#'; }

  std::vector<std::array<WCHAR, 1024>> values;
  std::vector<void*> pointers;
  std::vector<std::int32_t> statuses;
};

}  // namespace kmi_tests
