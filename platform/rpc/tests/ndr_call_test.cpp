// Interpreted calls over the platform's stub descriptor against the peer's own reading of the same
// procedures in impacket's NDR types: every parameter kind goes out and comes back, context handles live and
// die, and failures are raised.

#include <gtest/gtest.h>

#include <array>

#include "rpc/rpc_seams.h"
#include "rpc/rpcndr.h"
#include "rpc_buffer_scan.h"
#include "rpc_peer_fixture.h"

namespace winplat::rpc_tests {
namespace {

// Indexed by procedure number, 18 entries; 0 to 9 describe nothing, and entry 15 adds a second
// string for the counts its arrays use, which the test below expects to be products of the two
// integer parameters, as 3 × 4 = 12.
constexpr RPC_PROCEDURE_KINDS kProcedures[] = {
    {"", nullptr},
    {"", nullptr},
    {"", nullptr},
    {"", nullptr},
    {"", nullptr},
    {"", nullptr},
    {"", nullptr},
    {"", nullptr},
    {"", nullptr},
    {"", nullptr},
    {"L L> L<> A(1) A<>(1) A>(1)", nullptr},
    {"L W(1) L W>(3) L B(5) B>(5)", nullptr},
    {"L L T>(1) P>(1) T> P> L>", nullptr},
    {"L H>", nullptr},
    {"H<> L", nullptr},
    {"L L A(x0) A>(x1)", "x0=1*2 x1=2*1"},
    {"L A>(1)", nullptr},
    {"L Q", nullptr},
};

// Built for each call, with the interface id copied from test_interface() and the count taken from
// the table, so procedure 18 lies just past it.
MIDL_STUB_DESC descriptor() {
  MIDL_STUB_DESC stub{};
  std::memcpy(&stub.InterfaceId, &test_interface(), sizeof stub.InterfaceId);
  stub.Procedures = kProcedures;
  stub.ProcedureCount = static_cast<USHORT>(std::size(kProcedures));
  return stub;
}

struct Reference {
  std::uint32_t first, second, third;
  // Defaulted ==, so a comparison checks every field.
  bool operator==(const Reference&) const = default;
};
struct Pair {
  std::int32_t first, second;
  bool operator==(const Pair&) const = default;
};

// The status a call raises, or RPC_S_OK with its result.
template <typename... Arguments>
RPC_STATUS call(USHORT procedure, LONG& result, Arguments... arguments) {
  const MIDL_STUB_DESC stub = descriptor();
  RPC_STATUS raised = RPC_S_OK;
  // result is written only when the call returns, so a raised status leaves it as the caller set
  // it; RpcExcept(1) takes every exception and keeps its code.
  RpcTryExcept { result = static_cast<LONG>(NdrClientCallTable(&stub, procedure, arguments...).Simple); }
  RpcExcept(1) { raised = RpcExceptionCode(); }
  RpcEndExcept
  return raised;
}

class NdrCalls : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override { ASSERT_EQ(peer_.failure(), ""); }
  // peer_ is declared before binding_, so it is built first and destroyed last.
  RpcPeer peer_{Scenario().with_fragments(1432)};
  Binding binding_{kPeerBinding};
};

TEST_F(NdrCalls, IntegersAndIntegerArraysGoBothWays) {
  // 0 and 1 cover empty and single arrays; 1000 integers take 4000 bytes, three 1408-byte
  // fragments.
  for (const int count : {0, 1, 3, 1000}) {
    SCOPED_TRACE(count);
    // out starts at -7 so an element the call leaves unwritten shows.
    std::vector<LONG> in(count), in_out(count), out(count, -7);
    for (int i = 0; i < count; ++i) {
      in[i] = i * 3 - 5;
      in_out[i] = -i;
    }
    LONG doubled = 0, incremented = 41, result = 0;
    ASSERT_EQ(
        call(10, result, binding_.get(), LONG{count}, &doubled, &incremented, in.data(), in_out.data(), out.data()),
        RPC_S_OK);
    // For count 3, in is {-5, -2, 1}: the test expects doubled 6, incremented 42, in_out {1, 0,
    // -1}, out {1, -2, -5} and result -6.
    EXPECT_EQ(doubled, count * 2);
    EXPECT_EQ(incremented, 42);
    LONG sum = 0;
    for (int i = 0; i < count; ++i) {
      sum += in[i];
      EXPECT_EQ(in_out[i], 1 - i);
      EXPECT_EQ(out[i], in[count - 1 - i]);
    }
    EXPECT_EQ(result, sum);
  }
}

TEST_F(NdrCalls, TextsAndBytesKeepTheirCounts) {
  const std::u16string text = u"printer\u00e9 one";
  std::array<char16_t, 8> upper{};
  upper.fill(u'#');
  const std::array<std::uint8_t, 5> bytes = {0x00, 0x0F, 0xF0, 0xFF, 0x5A};
  std::array<std::uint8_t, 5> inverted{};
  LONG result = 0;
  // The text's count includes its terminator: 12 characters plus one is 13, so the result expected
  // is 13 + 8 + 5 = 26.
  ASSERT_EQ(call(11, result, binding_.get(), static_cast<LONG>(text.size() + 1), text.c_str(),
                 static_cast<LONG>(upper.size()), upper.data(), LONG{5}, bytes.data(), inverted.data()),
            RPC_S_OK);
  // Only the first 8 characters come back upper-cased, filling upper; bytes come back bitwise
  // inverted, so 0x5A becomes 0xA5.
  EXPECT_EQ(std::u16string(upper.data(), upper.size()), u"PRINTER\u00e9");
  EXPECT_EQ(inverted, (std::array<std::uint8_t, 5>{0xFF, 0xF0, 0x0F, 0x00, 0xA5}));
  EXPECT_EQ(result, static_cast<LONG>(text.size() + 1 + upper.size() + 5));
}

TEST_F(NdrCalls, NoBufferOfTheRuntimeKeepsACallsBytesOnceGivenBack) {
  // Enough integers to travel in several fragments of 1432 bytes each way, so that the request is cut into
  // fragments and the reply is gathered from several into a buffer that grows. The mark alternates in sign so
  // that the peer's sum stays small; the reply carries it reversed.
  constexpr LONG kCount = 3000;
  constexpr LONG kMark = 0x5EC2E7A1;
  std::vector<LONG> in(kCount), in_out(kCount), out(kCount);
  // kCount is even, so the marks cancel in pairs and the sum is 0.
  for (LONG i = 0; i < kCount; ++i) in[i] = i % 2 == 0 ? kMark : -kMark;
  const auto minus = static_cast<std::uint32_t>(-kMark);
  // The scan is given 16 bytes, the mark and its negation twice, as they lie in the integer
  // arrays.
  const std::vector<std::uint8_t> marked = words({kMark, minus, kMark, minus});
  RpcBufferScan scan(marked);
  LONG doubled = 0, incremented = 0, result = -1;
  ASSERT_EQ(call(10, result, binding_.get(), kCount, &doubled, &incremented, in.data(), in_out.data(), out.data()),
            RPC_S_OK);
  ASSERT_EQ(result, 0);
  // out[1] is in[kCount - 2], and kCount - 2 is even, so it holds kMark.
  ASSERT_EQ(out[1], kMark) << "the mark came back";
  const RpcBufferScan::Found found = scan.found();
  // 2 × 3000 × 4 / 1432 is 16, so more than 16 buffers are expected given back, and none, given
  // back or live, may still hold the marked bytes.
  EXPECT_GT(found.given_back, std::size_t{2 * kCount * 4 / 1432}) << "a buffer per fragment at least";
  EXPECT_EQ(found.given_back_holding, 0u);
  EXPECT_EQ(found.live_holding, 0u);
}

TEST_F(NdrCalls, ReferencesAndPairsComeBackWhole) {
  std::vector<Reference> references(4);
  std::vector<Pair> pairs(4);
  Reference single{};
  Pair one{};
  LONG echoed = 0, result = -1;
  ASSERT_EQ(
      call(12, result, binding_.get(), LONG{4}, LONG{-99}, references.data(), pairs.data(), &single, &one, &echoed),
      RPC_S_OK);
  for (std::uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(references[i], (Reference{i, 2 * i, 3 * i}));
    EXPECT_EQ(pairs[i], (Pair{static_cast<std::int32_t>(i), -static_cast<std::int32_t>(i)}));
  }
  EXPECT_EQ(single, (Reference{1, 2, 3}));
  EXPECT_EQ(one, (Pair{4, 5}));
  EXPECT_EQ(echoed, -99);
  EXPECT_EQ(result, 0);
}

TEST_F(NdrCalls, AContextHandleComesBackUnchangedAndIsDestroyed) {
  void* context = nullptr;
  LONG result = 0;
  // Procedure 13 answers its integer and a new non-null handle.
  ASSERT_EQ(call(13, result, binding_.get(), LONG{8}, &context), RPC_S_OK);
  EXPECT_EQ(result, 8);
  ASSERT_NE(context, nullptr);
  void* const given = context;
  // The peer knows the handle it gave, and answers it unchanged.
  ASSERT_EQ(call(14, result, binding_.get(), &context, LONG{3}), RPC_S_OK);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(context, given);
  // Destroyed on the client only: it is no handle afterwards.
  RpcSsDestroyClientContext(&context);
  EXPECT_EQ(context, nullptr);
  void* stale = given;
  // The freed handle is now unknown to the client, so both a call with it and a second destroy
  // raise RPC_X_SS_CONTEXT_MISMATCH, the second as an exception.
  EXPECT_EQ(call(14, result, binding_.get(), &stale, LONG{3}), RPC_X_SS_CONTEXT_MISMATCH);
  RPC_STATUS raised = RPC_S_OK;
  RpcTryExcept { RpcSsDestroyClientContext(&stale); }
  RpcExcept(1) { raised = RpcExceptionCode(); }
  RpcEndExcept
  EXPECT_EQ(raised, RPC_X_SS_CONTEXT_MISMATCH);

  // A server that closes the context sets the handle to null.
  ASSERT_EQ(call(13, result, binding_.get(), LONG{1}, &context), RPC_S_OK);
  // context was null after the destroy, so procedure 13 filled it with a fresh handle; 0 to
  // procedure 14 has the peer close it.
  ASSERT_EQ(call(14, result, binding_.get(), &context, LONG{0}), RPC_S_OK);
  EXPECT_EQ(context, nullptr);
  // A null handle goes out as the nil context, which the peer does not know.
  ASSERT_EQ(call(14, result, binding_.get(), &context, LONG{6}), RPC_S_OK);
  // The peer answers 5 for the nil context, where a known handle had its value answered.
  EXPECT_EQ(result, 5);
}

TEST_F(NdrCalls, ComputedCountsAreTheProductsOfTheirParameters) {
  std::vector<LONG> in(12), out(12, 0);
  for (int i = 0; i < 12; ++i) in[i] = i + 100;
  LONG result = 0;
  // Counts 3 and 4 give 12 elements each way; every output is expected as twice its input.
  ASSERT_EQ(call(15, result, binding_.get(), LONG{3}, LONG{4}, in.data(), out.data()), RPC_S_OK);
  EXPECT_EQ(result, 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], in[i] * 2);
}

TEST_F(NdrCalls, FailuresAreRaisedAndLeaveTheOutParametersAlone) {
  std::vector<LONG> out(3, -1);
  LONG result = 77;
  // One element more than the caller's count: nothing is written.
  EXPECT_EQ(call(16, result, binding_.get(), LONG{3}, out.data()), RPC_X_BAD_STUB_DATA);
  // result stays 77 because call() assigns it only on success.
  EXPECT_EQ(out, std::vector<LONG>(3, -1));
  EXPECT_EQ(result, 77);
  LONG doubled = 0, incremented = 0;
  std::vector<LONG> none(2);
  struct Case {
    const char* name;
    std::function<RPC_STATUS()> make;
    RPC_STATUS expected;
  };
  // Procedure 18 is one past the 18-entry table and 9 is an empty entry, yet both expect
  // RPC_S_PROCNUM_OUT_OF_RANGE; a negative count raises RPC_S_INVALID_BOUND.
  const Case cases[] = {
      {"null array",
       [&] {
         return call(10, result, binding_.get(), LONG{2}, &doubled, &incremented, nullptr, none.data(), none.data());
       },
       RPC_X_NULL_REF_POINTER},
      {"null out integer",
       [&] { return call(10, result, binding_.get(), LONG{0}, nullptr, &incremented, nullptr, nullptr, nullptr); },
       RPC_X_NULL_REF_POINTER},
      {"negative count",
       [&] {
         return call(10, result, binding_.get(), LONG{-1}, &doubled, &incremented, none.data(), none.data(),
                     none.data());
       },
       RPC_S_INVALID_BOUND},
      {"procedure past the table", [&] { return call(18, result, binding_.get()); }, RPC_S_PROCNUM_OUT_OF_RANGE},
      {"unknown mark", [&] { return call(17, result, binding_.get(), LONG{1}, nullptr); }, RPC_S_INTERNAL_ERROR},
      {"procedure the server lacks", [&] { return call(9, result, binding_.get()); }, RPC_S_PROCNUM_OUT_OF_RANGE},
      {"no binding", [&] { return call(15, result, nullptr, LONG{0}, LONG{0}, nullptr, nullptr); },
       RPC_S_INVALID_BINDING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each lambda captures by reference and runs only here, inside the loop.
    EXPECT_EQ(c.make(), c.expected);
  }
}

}  // namespace
}  // namespace winplat::rpc_tests
