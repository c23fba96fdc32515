// The controller's users against the controller model: the password check, users by name, single user values
// and a user's session list, with the checks before anything is sent.

#include <functional>

#include "kmi_session_fixture.h"

namespace kmi_tests {
namespace {

// User 12 is alice, with an integer and a text, and three session positions of which the second is refused.
std::string user_model() {
  // User 12's session list holds an object with a nonzero status in its second position;
  // SingleValuesAndTheSessionList expects that position to keep its -1 fill, so only status-0
  // positions are written.
  return "\"users\": {\"alice\": 12}, \"user_values\": {\"12\": {\"100\": 5, \"20100\": \"Alice\"}}, "
         "\"user_sessions\": {\"12\": [2001, {\"status\": 9}, 2003]}";
}

// Adds nothing to KmiSessionTest; the tests use its open, session_, last_call, controller_ and
// has_field.
class Users : public KmiSessionTest {};

TEST_F(Users, PasswordsAndNamesAreSentCountedWithTheirNul) {
  open(user_model());
  EXPECT_EQ(kmi.KmiUserCheckPassword(session_, u"operator", u"op"), 0);
  // The lengths count the terminating NUL: "operator" has 8 characters, so 9, and "op" has 2, so
  // 3. The password itself does not appear in the journal line.
  EXPECT_EQ(last_call(9), "9 session=" + controller_session() + " name=operator name_length=9 password_length=3");
  // The controller's refusal comes back unchanged as the result, not as a local error code.
  EXPECT_EQ(kmi.KmiUserCheckPassword(session_, u"operator", u"wrong"), 12) << "the controller's verdict";
  std::int32_t user = 0;
  EXPECT_EQ(kmi.KmiUserByName(session_, u"alice", &user), 0);
  EXPECT_EQ(user, 12);
  // "alice" has 5 characters plus the NUL, so 6.
  EXPECT_EQ(last_call(10), "10 session=" + controller_session() + " name=alice length=6");
  // bob is not in the model's users, and the find reports 5.
  EXPECT_EQ(kmi.KmiUserByName(session_, u"bob", &user), 5);

  // 128 characters with no room for the NUL; each case that uses it expects 10.
  const std::u16string too_long(128, u'p');
  struct Case {
    const char* name;
    std::function<int()> call;
    int expected;
  };
  // Every case expects 10 for a bad argument or 4 for an unknown session. "no output before the
  // name" passes an unknown session and still gets 10, so the argument checks run before the
  // session lookup.
  const Case cases[] = {
      {"a password of 128 characters",
       [&] { return kmi.KmiUserCheckPassword(session_, u"operator", too_long.c_str()); }, 10},
      {"a name of 128 characters", [&] { return kmi.KmiUserCheckPassword(session_, too_long.c_str(), u"op"); }, 10},
      {"no password", [&] { return kmi.KmiUserCheckPassword(session_, u"operator", nullptr); }, 10},
      {"a check on an unknown session", [&] { return kmi.KmiUserCheckPassword(session_ + 1, u"operator", u"op"); }, 4},
      {"no output before the name", [&] { return kmi.KmiUserByName(session_ + 1, nullptr, nullptr); }, 10},
      {"a name of 128 characters to find", [&] { return kmi.KmiUserByName(session_, too_long.c_str(), &user); }, 10},
      {"a find on an unknown session", [&] { return kmi.KmiUserByName(session_ + 1, u"alice", &user); }, 4},
  };
  // The journal size taken before the failing calls must match the size after them, which proves
  // none of them reached the controller.
  const std::size_t sent = controller_->journal().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.expected);
  }
  EXPECT_EQ(controller_->journal().size(), sent);
}

TEST_F(Users, SingleValuesAndTheSessionList) {
  open(user_model());
  std::int32_t value = -1;
  EXPECT_EQ(kmi.KmiUserGetInfoInt(session_, 12, 100, &value), 0);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(last_call(13), "13 session=" + controller_session() + " user=12 id=100");
  // The '#' fill means the u16string read below ends at "Alice" only if the call wrote a NUL after
  // it.
  WCHAR text[128];
  std::fill(std::begin(text), std::end(text), u'#');
  EXPECT_EQ(kmi.KmiUserGetInfoStr(session_, 12, 20100, text), 0);
  EXPECT_EQ(std::u16string(text), u"Alice");
  // The capacity sent is the array's 128 elements.
  EXPECT_TRUE(has_field(last_call(14), "capacity=128"));
  value = -1;
  // Id 101 is not in user 12's values; the 5 result leaves the output untouched.
  EXPECT_EQ(kmi.KmiUserGetInfoInt(session_, 12, 101, &value), 5);
  EXPECT_EQ(value, -1) << "nothing delivered";
  EXPECT_EQ(kmi.KmiUserGetInfoInt(session_, 12, 100, nullptr), 10);
  EXPECT_EQ(kmi.KmiUserGetInfoStr(session_ + 1, 12, 20100, text), 4);

  // The -1 fill shows which positions the call left unwritten.
  std::int32_t sessions[3] = {-1, -1, -1};
  EXPECT_EQ(kmi.KmiUserGetSessIdList(session_, 12, 3, sessions), 0);
  EXPECT_EQ(std::vector<std::int32_t>(sessions, sessions + 3), (std::vector<std::int32_t>{2001, -1, 2003}))
      << "only the positions with status 0";
  EXPECT_EQ(last_call(15), "15 session=" + controller_session() + " user=12 count=3");
  // The follow-up call 51 reports one instance with three integers, and zero texts and zero
  // characters.
  EXPECT_TRUE(has_field(last_call(51), "instances=1") && has_field(last_call(51), "integers=3") &&
              has_field(last_call(51), "texts=0") && has_field(last_call(51), "characters=0"))
      << last_call(51);
  // A zero count, a null output and an unknown session are all refused with no message sent.
  const std::size_t sent = controller_->journal().size();
  EXPECT_EQ(kmi.KmiUserGetSessIdList(session_, 12, 0, sessions), 10);
  EXPECT_EQ(kmi.KmiUserGetSessIdList(session_, 12, 3, nullptr), 10);
  EXPECT_EQ(kmi.KmiUserGetSessIdList(session_ + 1, 12, 3, sessions), 4);
  EXPECT_EQ(controller_->journal().size(), sent);
  // A scripted answer of 8 to call 15 is returned as it stands.
  controller_->script("\"answers\": {\"15\": 8}");
  EXPECT_EQ(kmi.KmiUserGetSessIdList(session_, 12, 3, sessions), 8);
}

}  // namespace
}  // namespace kmi_tests
