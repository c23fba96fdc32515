// Procedures of the controller's interface against the peer's own reading of them in impacket's NDR types:
// the request the stubs build decodes on the peer to the values sent (the peer answers their sum), and the
// peer's answer decodes to the values it made.

#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "kmi_rpc_interface.h"
#include "rpc_peer_fixture.h"

namespace {

using winplat::rpc_tests::Binding;
using winplat::rpc_tests::kPeerBinding;
using winplat::rpc_tests::RpcPeer;
using winplat::rpc_tests::Scenario;

// What the peer answers as the result: the sum of every in value it read, modulo 2^32.
class Sum {
 public:
  // Adds into the 64-bit total without wrapping; the wrap to 32 bits happens only in value(), so
  // the order of adds never matters.
  Sum& add(std::int64_t value) {
    total_ += value;
    return *this;
  }
  template <typename Element>
  Sum& add(const std::vector<Element>& values) {
    // Each element is added as its numeric value, so a vector of LONG counts or of char16_t
    // characters sums the same way as single values.
    for (const Element value : values) total_ += value;
    return *this;
  }
  Sum& add(std::u16string_view text) {
    // Each UTF-16 code unit counts as its number; the trailing NUL that Text appends adds 0, so it
    // never changes the sum.
    for (const char16_t c : text) total_ += c;
    return *this;
  }
  // Keeps only the low 32 bits of the total, as the peer does, so a total of 2^32 + 5 answers 5.
  LONG value() const { return static_cast<LONG>(static_cast<std::uint32_t>(total_)); }

 private:
  // Kept at 64 bits so that long texts cannot overflow before the wrap.
  std::int64_t total_ = 0;
};

// A text with its NUL, as the procedures send texts.
struct Text {
  // The NUL is part of characters, so count() includes it: u"65200" has a count of 6, not 5.
  explicit Text(std::u16string value) : characters(std::move(value)) { characters.push_back(u'\0'); }
  // The count the procedures receive beside each text, terminator included.
  LONG count() const { return static_cast<LONG>(characters.size()); }
  const char16_t* data() const { return characters.data(); }
  std::u16string characters;
};

class ProcedureRoundTrips : public winplat::testing::MachineRootTest {
 protected:
  // A peer that failed to start fails each test here, with its reason, instead of as a string of
  // call failures.
  void SetUp() override { ASSERT_EQ(peer_.failure(), ""); }
  // Declared before binding_, so the peer is constructed first and destroyed last.
  RpcPeer peer_{Scenario().with_fragments(1432).serving(KMI_PEER_OPERATIONS)};
  // Each test passes binding_.get() as the binding handle of every call.
  Binding binding_{kPeerBinding};
};

TEST_F(ProcedureRoundTrips, ConnectSendsItsTextsWithTheirCounts) {
  const Text computer(u"WORKSTATION7"), client(u"FYK DRIVER"), sequence(u"ncacn_ip_tcp"), endpoint(u"65200"),
      version(u"999.1.2006.081");
  // An in/out value: 12 goes out and counts in the sum, and the peer writes its own value back.
  LONG connection = 12;
  const LONG result = kmi::call(kmi::Procedure::Connect, binding_.get(), &connection, computer.count(), computer.data(),
                                client.count(), client.data(), sequence.count(), sequence.data(), endpoint.count(),
                                endpoint.data(), LONG{421}, version.count(), version.data());
  // Every text adds its count and then its characters. For the endpoint, u"65200" adds 6 plus
  // 54+53+50+48+48, which is 259.
  Sum sum;
  sum.add(12).add(computer.count()).add(computer.characters).add(client.count()).add(client.characters);
  sum.add(sequence.count()).add(sequence.characters).add(endpoint.count()).add(endpoint.characters).add(421);
  sum.add(version.count()).add(version.characters);
  EXPECT_EQ(result, sum.value());
  // The value the peer writes back, which differs from the 12 sent.
  EXPECT_EQ(connection, 1012);
}

TEST_F(ProcedureRoundTrips, LoginOpensAContextThatLogoutCloses) {
  // The empty password still sends one character, its NUL, so its count is 1.
  const Text user(u"Anonymous"), password(u"");
  void* context = nullptr;
  LONG session = 5;
  LONG result = kmi::call(kmi::Procedure::Login, binding_.get(), LONG{3}, &context, &session, user.count(), user.data(),
                          password.count(), password.data());
  // The password's characters are left out of the sum; its only character is NUL, which would add
  // 0 anyway.
  EXPECT_EQ(result, Sum().add(3).add(5).add(user.count()).add(user.characters).add(password.count()).value());
  EXPECT_EQ(session, 6);
  // This is an assert rather than an expect, because Logout below needs the context the peer
  // handed out.
  ASSERT_NE(context, nullptr);
  // Logout sends the session number 6 that Login answered, along with the context it opened.
  result = kmi::call(kmi::Procedure::Logout, binding_.get(), LONG{6}, &context);
  EXPECT_EQ(result, 6) << "the peer did not know the context it gave";
  // Logout clears the caller's context through the pointer.
  EXPECT_EQ(context, nullptr);
}

TEST_F(ProcedureRoundTrips, TextAnswersFillTheCallersCapacity) {
  // Filled with '#' so that any element the answer leaves unwritten stays visible as '#'.
  std::vector<char16_t> text(128, u'#');
  const LONG result =
      kmi::call(kmi::Procedure::ConnectionInfoText, binding_.get(), LONG{1}, LONG{20403}, LONG{128}, text.data());
  // 1 + 20403 + 128 = 20532; the buffer's contents are not in the sum, only its capacity.
  EXPECT_EQ(result, Sum().add(1).add(20403).add(128).value());
  // The construction stops at the first NUL, so this checks only the text part.
  EXPECT_EQ(std::u16string(text.data()), u"221.0.2006.081");
  // The text is 14 characters long, so its NUL sits at index 14, and every element up to the
  // capacity of 128 must be zero, not '#'.
  EXPECT_TRUE(std::all_of(text.begin() + 14, text.end(), [](char16_t c) { return c == 0; }));
}

TEST_F(ProcedureRoundTrips, FetchesBringArraysOfTheCountsAsked) {
  // Instances m, integer ids a, text ids b, characters c. The newer form carries the element counts a x m and
  // b x m; the older computes them (x0 = x2 = b x m, x1 = x3 = a x m).
  const LONG instances = 3, integers = 4, texts = 2, characters = 40;
  // a × m = 4 × 3 = 12 integer values, and b × m = 2 × 3 = 6 text values.
  const std::size_t integer_values = integers * instances, text_values = texts * instances;
  // Compares each element with step(i) and names the index on failure; the step is cast to LONG,
  // so negative steps compare correctly.
  const auto expect_steps = [](const std::vector<LONG>& values, auto step) {
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], static_cast<LONG>(step(i))) << i;
  };
  // The text arrays, lengths and text_statuses, get 6 elements, and the integer arrays get 12.
  std::vector<LONG> lengths(text_values), integer_statuses(integer_values), text_statuses(text_values),
      values(integer_values);
  std::vector<char16_t> pool(characters);
  LONG result =
      kmi::call(kmi::Procedure::Fetch, binding_.get(), LONG{9}, LONG{1}, LONG{2}, LONG{3}, LONG{4}, LONG{5}, instances,
                integers, texts, characters, static_cast<LONG>(integer_values), static_cast<LONG>(text_values),
                lengths.data(), integer_statuses.data(), text_statuses.data(), values.data(), pool.data());
  // 24 from the six leading values, 49 from 3 + 4 + 2 + 40, and 18 from the two explicit counts 12
  // + 6: 91 in all.
  EXPECT_EQ(result, Sum()
                        .add(9 + 1 + 2 + 3 + 4 + 5)
                        .add(instances + integers + texts + characters)
                        .add(static_cast<LONG>(integer_values + text_values))
                        .value());
  expect_steps(lengths, [](std::size_t i) { return i; });
  expect_steps(integer_statuses, [](std::size_t i) { return 2 * i; });
  expect_steps(text_statuses, [](std::size_t i) { return 3 * i; });
  expect_steps(values, [](std::size_t i) { return 4 * i; });
  // The pattern repeats every 26 characters, so index 26 is 'A' again.
  for (LONG i = 0; i < characters; ++i) EXPECT_EQ(pool[i], u'A' + i % 26);

  // Sized by the rule in the comment above: first and third are b × m = 6, and second and fourth
  // are a × m = 12.
  std::vector<LONG> first(text_values), second(integer_values), third(text_values), fourth(integer_values);
  // No element counts are sent here, so the sum below lacks the 18 that the newer form adds.
  result = kmi::call(kmi::Procedure::FetchOlderForm, binding_.get(), LONG{9}, LONG{1}, LONG{2}, LONG{3}, LONG{4},
                     LONG{5}, instances, integers, texts, characters, first.data(), second.data(), third.data(),
                     fourth.data(), pool.data());
  EXPECT_EQ(result, Sum().add(9 + 1 + 2 + 3 + 4 + 5).add(instances + integers + texts + characters).value());
  expect_steps(first, [](std::size_t i) { return 3 * i; });
  // Negated as a signed 64-bit value, because negating the unsigned index directly would wrap.
  expect_steps(second, [](std::size_t i) { return -static_cast<std::int64_t>(i); });
  expect_steps(third, [](std::size_t i) { return i + 7; });
  expect_steps(fourth, [](std::size_t i) { return i * i; });
  // Lowercase this time, so a pool left over from the first call cannot pass.
  for (LONG i = 0; i < characters; ++i) EXPECT_EQ(pool[i], u'a' + i % 26);
}

TEST_F(ProcedureRoundTrips, SingleReferencesAndPairsComeBack) {
  struct {
    std::int32_t first, second;
  } pair{};
  struct {
    std::uint32_t first, second, third;
  } reference{};
  LONG kind = 0, count = 0;
  // Three ins, 11 + 22 + 33, so the expected result is 66.
  const LONG result = kmi::call(kmi::Procedure::EventHeader, binding_.get(), LONG{11}, LONG{22}, LONG{33}, &kind, &pair,
                                &reference, &count);
  EXPECT_EQ(result, 66);
  EXPECT_EQ(kind, 66);
  EXPECT_EQ(pair.first, 11);
  // The second member comes back negative, which shows it is carried as signed.
  EXPECT_EQ(pair.second, -22);
  EXPECT_EQ(reference.first, 11u);
  EXPECT_EQ(reference.second, 22u);
  EXPECT_EQ(reference.third, 33u);
  EXPECT_EQ(count, 7);
}

TEST_F(ProcedureRoundTrips, IntegerProceduresSendAndAnswerEveryInteger) {
  // The peer answers each out integer as the sum of the in integers plus the out parameter's number.
  struct Case {
    // Shown by SCOPED_TRACE as its number, which also seeds the in values.
    kmi::Procedure procedure;
    // The number of leading in integers the call sends, at most 8, the size of the arrays in the
    // loop.
    int ins;
    // Each out parameter's number counts on from the ins: with 3 ins, the outs are numbered 4, 5
    // and so on.
    std::vector<LONG> out_numbers;
    // Captureless lambdas convert to this plain function pointer, which adapts each procedure's
    // own parameter list to the in and out arrays.
    LONG (*call)(handle_t binding, const LONG* in, LONG* out);
  };
  const Case cases[] = {
      {kmi::Procedure::Disconnect,
       1,
       {},
       [](handle_t b, const LONG* in, LONG*) { return kmi::call(kmi::Procedure::Disconnect, b, in[0]); }},
      {kmi::Procedure::LogoutOlderStyle,
       1,
       {},
       [](handle_t b, const LONG* in, LONG*) { return kmi::call(kmi::Procedure::LogoutOlderStyle, b, in[0]); }},
      {kmi::Procedure::ConnectionInfoInteger,
       2,
       {3},
       [](handle_t b, const LONG* in, LONG* out) {
         return kmi::call(kmi::Procedure::ConnectionInfoInteger, b, in[0], in[1], &out[0]);
       }},
      {kmi::Procedure::SessionInfoInteger,
       2,
       {3},
       [](handle_t b, const LONG* in, LONG* out) {
         return kmi::call(kmi::Procedure::SessionInfoInteger, b, in[0], in[1], &out[0]);
       }},
      {kmi::Procedure::UserGetInfoInteger,
       3,
       {4},
       [](handle_t b, const LONG* in, LONG* out) {
         return kmi::call(kmi::Procedure::UserGetInfoInteger, b, in[0], in[1], in[2], &out[0]);
       }},
      {kmi::Procedure::UserGetSessionList,
       3,
       {4, 5},
       [](handle_t b, const LONG* in, LONG* out) {
         return kmi::call(kmi::Procedure::UserGetSessionList, b, in[0], in[1], in[2], &out[0], &out[1]);
       }},
      {kmi::Procedure::JobGetInfoInteger,
       3,
       {4},
       [](handle_t b, const LONG* in, LONG* out) {
         return kmi::call(kmi::Procedure::JobGetInfoInteger, b, in[0], in[1], in[2], &out[0]);
       }},
      {kmi::Procedure::JobSetInfoInteger,
       4,
       {},
       [](handle_t b, const LONG* in, LONG*) {
         return kmi::call(kmi::Procedure::JobSetInfoInteger, b, in[0], in[1], in[2], in[3]);
       }},
      {kmi::Procedure::SettingsSession,
       2,
       {},
       [](handle_t b, const LONG* in, LONG*) { return kmi::call(kmi::Procedure::SettingsSession, b, in[0], in[1]); }},
      {kmi::Procedure::SettingsTransaction,
       2,
       {},
       [](handle_t b, const LONG* in, LONG*) {
         return kmi::call(kmi::Procedure::SettingsTransaction, b, in[0], in[1]);
       }},
      {kmi::Procedure::ObjectCount,
       3,
       {4},
       [](handle_t b, const LONG* in, LONG* out) {
         return kmi::call(kmi::Procedure::ObjectCount, b, in[0], in[1], in[2], &out[0]);
       }},
      {kmi::Procedure::NotificationSubscribe,
       2,
       {},
       [](handle_t b, const LONG* in, LONG*) {
         return kmi::call(kmi::Procedure::NotificationSubscribe, b, in[0], in[1]);
       }},
      {kmi::Procedure::NotificationUnsubscribe,
       2,
       {},
       [](handle_t b, const LONG* in, LONG*) {
         return kmi::call(kmi::Procedure::NotificationUnsubscribe, b, in[0], in[1]);
       }},
      {kmi::Procedure::NotificationWait,
       2,
       {3, 4, 5, 6},
       [](handle_t b, const LONG* in, LONG* out) {
         return kmi::call(kmi::Procedure::NotificationWait, b, in[0], in[1], &out[0], &out[1], &out[2], &out[3]);
       }},
      {kmi::Procedure::DataClose,
       2,
       {},
       [](handle_t b, const LONG* in, LONG*) { return kmi::call(kmi::Procedure::DataClose, b, in[0], in[1]); }},
      {kmi::Procedure::ClientReadyTest,
       1,
       {},
       [](handle_t b, const LONG* in, LONG*) { return kmi::call(kmi::Procedure::ClientReadyTest, b, in[0]); }},
      {kmi::Procedure::AddInstance,
       3,
       {4},
       [](handle_t b, const LONG* in, LONG* out) {
         return kmi::call(kmi::Procedure::AddInstance, b, in[0], in[1], in[2], &out[0]);
       }},
      {kmi::Procedure::RemoveInstance,
       4,
       {},
       [](handle_t b, const LONG* in, LONG*) {
         return kmi::call(kmi::Procedure::RemoveInstance, b, in[0], in[1], in[2], in[3]);
       }},
      {kmi::Procedure::InstanceCount,
       3,
       {4},
       [](handle_t b, const LONG* in, LONG* out) {
         return kmi::call(kmi::Procedure::InstanceCount, b, in[0], in[1], in[2], &out[0]);
       }},
      {kmi::Procedure::SetOneInteger,
       6,
       {},
       [](handle_t b, const LONG* in, LONG*) {
         return kmi::call(kmi::Procedure::SetOneInteger, b, in[0], in[1], in[2], in[3], in[4], in[5]);
       }},
      {kmi::Procedure::SetOneReference,
       8,
       {},
       [](handle_t b, const LONG* in, LONG*) {
         return kmi::call(kmi::Procedure::SetOneReference, b, in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7]);
       }},
      {kmi::Procedure::SetOnePair,
       7,
       {},
       [](handle_t b, const LONG* in, LONG*) {
         return kmi::call(kmi::Procedure::SetOnePair, b, in[0], in[1], in[2], in[3], in[4], in[5], in[6]);
       }},
      {kmi::Procedure::GetOneInteger,
       5,
       {6},
       [](handle_t b, const LONG* in, LONG* out) {
         return kmi::call(kmi::Procedure::GetOneInteger, b, in[0], in[1], in[2], in[3], in[4], &out[0]);
       }},
      {kmi::Procedure::GetOneReference,
       5,
       {6, 7, 8},
       [](handle_t b, const LONG* in, LONG* out) {
         // The three outs land in out[0] to out[2], and each is checked against sum + 6, 7 and 8.
         return kmi::call(kmi::Procedure::GetOneReference, b, in[0], in[1], in[2], in[3], in[4], &out[0], &out[1],
                          &out[2]);
       }},
      {kmi::Procedure::GetOnePair,
       5,
       {6, 7},
       [](handle_t b, const LONG* in, LONG* out) {
         return kmi::call(kmi::Procedure::GetOnePair, b, in[0], in[1], in[2], in[3], in[4], &out[0], &out[1]);
       }},
      {kmi::Procedure::EventUnsubscribe,
       2,
       {},
       [](handle_t b, const LONG* in, LONG*) { return kmi::call(kmi::Procedure::EventUnsubscribe, b, in[0], in[1]); }},
      {kmi::Procedure::EventAcknowledge,
       3,
       {},
       [](handle_t b, const LONG* in, LONG*) {
         return kmi::call(kmi::Procedure::EventAcknowledge, b, in[0], in[1], in[2]);
       }},
      {kmi::Procedure::EventWait,
       3,
       {4},
       [](handle_t b, const LONG* in, LONG* out) {
         return kmi::call(kmi::Procedure::EventWait, b, in[0], in[1], in[2], &out[0]);
       }},
      {kmi::Procedure::EndConnection,
       1,
       {},
       [](handle_t b, const LONG* in, LONG*) { return kmi::call(kmi::Procedure::EndConnection, b, in[0]); }},
      {kmi::Procedure::KeepAlive,
       1,
       {},
       [](handle_t b, const LONG* in, LONG*) { return kmi::call(kmi::Procedure::KeepAlive, b, in[0]); }},
      {kmi::Procedure::EndSession,
       2,
       {},
       [](handle_t b, const LONG* in, LONG*) { return kmi::call(kmi::Procedure::EndSession, b, in[0], in[1]); }},
      {kmi::Procedure::StartTransaction,
       2,
       {},
       [](handle_t b, const LONG* in, LONG*) { return kmi::call(kmi::Procedure::StartTransaction, b, in[0], in[1]); }},
      {kmi::Procedure::EndTransaction,
       2,
       {},
       [](handle_t b, const LONG* in, LONG*) { return kmi::call(kmi::Procedure::EndTransaction, b, in[0], in[1]); }},
      {kmi::Procedure::CancelTransaction,
       2,
       {},
       [](handle_t b, const LONG* in, LONG*) { return kmi::call(kmi::Procedure::CancelTransaction, b, in[0], in[1]); }},
      {kmi::Procedure::CheckTransaction,
       2,
       {},
       [](handle_t b, const LONG* in, LONG*) { return kmi::call(kmi::Procedure::CheckTransaction, b, in[0], in[1]); }},
  };
  for (const Case& c : cases) {
    // Failures inside the loop then name the procedure's number.
    SCOPED_TRACE(static_cast<int>(c.procedure));
    std::array<LONG, 8> in{};
    std::array<LONG, 8> out{};
    // Starting at -1, an out the stub never wrote would fail the check below, unless the expected
    // value happens to be -1.
    out.fill(-1);
    LONG sum = 0;
    // The values are distinct for each procedure and position. For a procedure numbered 7 with 2
    // ins, in holds 697 and 698, and sum is 1395.
    for (int i = 0; i < c.ins; ++i) sum += in[i] = 100 * static_cast<LONG>(c.procedure) + i - 3;
    EXPECT_EQ(c.call(binding_.get(), in.data(), out.data()), sum);
    // Continuing the example: if the out's number is 3, the expected value is 1395 + 3 = 1398.
    for (std::size_t k = 0; k < c.out_numbers.size(); ++k) EXPECT_EQ(out[k], sum + c.out_numbers[k]);
  }
}

}  // namespace
