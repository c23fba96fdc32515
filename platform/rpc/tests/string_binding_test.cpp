// String bindings: composed from their parts, and the statuses a binding handle is refused with.

#include <gtest/gtest.h>

#include <string>

#include "base/winplat.h"
#include "rpc/rpc.h"
#include "testing/machine_root_fixture.h"

namespace {

using winplat::testing::MachineRootTest;

// Gives null for an empty text, so an empty case field stands for a part left out. The string must
// outlive the returned pointer.
RPC_WSTR wide(std::u16string& text) { return text.empty() ? nullptr : reinterpret_cast<RPC_WSTR>(text.data()); }

class StringBindings : public MachineRootTest {};

TEST_F(StringBindings, ComposeLeavesOutWhatIsNotGiven) {
  struct Case {
    std::u16string object, sequence, address, endpoint, options, expected;
  };
  // Each case leaves out a different part. With no endpoint the brackets go too, and with options
  // but no endpoint the brackets hold only a comma and the options. An object UUID goes before the
  // sequence, joined by '@'.
  const Case cases[] = {
      {u"", u"ncacn_ip_tcp", u"printer7", u"65200", u"", u"ncacn_ip_tcp:printer7[65200]"},
      {u"", u"ncalrpc", u"", u"LocalRpc", u"", u"ncalrpc:[LocalRpc]"},
      {u"", u"ncacn_ip_tcp", u"fe80::1%3", u"1041", u"", u"ncacn_ip_tcp:fe80::1%3[1041]"},
      {u"", u"ncacn_ip_tcp", u"10.0.0.2", u"", u"", u"ncacn_ip_tcp:10.0.0.2"},
      {u"", u"ncacn_ip_tcp", u"10.0.0.2", u"", u"Security=none", u"ncacn_ip_tcp:10.0.0.2[,Security=none]"},
      {u"12345678-1234-1234-1234-123456789abc", u"ncacn_ip_tcp", u"h", u"5", u"",
       u"12345678-1234-1234-1234-123456789abc@ncacn_ip_tcp:h[5]"},
  };
  // Each case is copied because wide needs a mutable string and the array is const.
  for (Case c : cases) {
    RPC_WSTR composed = nullptr;
    ASSERT_EQ(RpcStringBindingComposeW(wide(c.object), wide(c.sequence), wide(c.address), wide(c.endpoint),
                                       wide(c.options), &composed),
              RPC_S_OK);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(composed)), c.expected);
    // Freeing the composed string must also null the caller's pointer.
    EXPECT_EQ(RpcStringFreeW(&composed), RPC_S_OK);
    EXPECT_EQ(composed, nullptr);
  }
}

TEST_F(StringBindings, BindingHandlesAreMadeOrRefusedByTheirText) {
  struct Case {
    std::u16string text;
    RPC_STATUS expected;
  };
  // Accepted forms include an upper-case sequence, a bare endpoint, an 'endpoint=' option, a zone
  // by number or by interface name, and a trailing dot. These are followed by unsupported
  // sequences, bad addresses, bad ports, bad local endpoints, a bad object UUID and broken syntax,
  // each with its own status.
  const Case cases[] = {
      {u"ncacn_ip_tcp:printer7[65200]", RPC_S_OK},
      {u"ncacn_ip_tcp:printer7.example.com.[1041]", RPC_S_OK},
      {u"ncacn_ip_tcp:[65200]", RPC_S_OK},
      {u"ncacn_ip_tcp:10.1.2.3", RPC_S_OK},
      {u"NCACN_IP_TCP:::1[65200]", RPC_S_OK},
      {u"ncacn_ip_tcp:fe80::1%3[65200]", RPC_S_OK},
      {u"ncacn_ip_tcp:fe80::1%lo[65200]", RPC_S_OK},
      {u"ncalrpc:[LocalRpc]", RPC_S_OK},
      {u"ncacn_ip_tcp:h[endpoint=65200]", RPC_S_OK},
      {u"12345678-1234-1234-1234-123456789abc@ncacn_ip_tcp:h[5]", RPC_S_OK},
      {u"ncacn_spx:printer7[5000]", RPC_S_PROTSEQ_NOT_SUPPORTED},
      {u"ncacn_nb_nb:printer7[101]", RPC_S_PROTSEQ_NOT_SUPPORTED},
      {u"ncacn_nb_tcp:printer7[102]", RPC_S_PROTSEQ_NOT_SUPPORTED},
      {u"ncacn_nb_ipx:printer7[103]", RPC_S_PROTSEQ_NOT_SUPPORTED},
      {u"ncacn_np:printer7[\\pipe\\x]", RPC_S_PROTSEQ_NOT_SUPPORTED},
      {u"carrier_pigeon:printer7[1]", RPC_S_INVALID_RPC_PROTSEQ},
      {u"ncacn_ip_tcp:printer 7[65200]", RPC_S_INVALID_NET_ADDR},
      {u"ncacn_ip_tcp:printer..7[65200]", RPC_S_INVALID_NET_ADDR},
      {u"ncacn_ip_tcp:10.1.2.3%2[65200]", RPC_S_INVALID_NET_ADDR},
      {u"ncacn_ip_tcp:fe80::1%no-such-interface[65200]", RPC_S_INVALID_NET_ADDR},
      {u"ncacn_ip_tcp:pr\u00e9[65200]", RPC_S_INVALID_NET_ADDR},
      {u"ncacn_ip_tcp:" + std::u16string(64, u'a') + u"[65200]", RPC_S_INVALID_NET_ADDR},
      {u"ncacn_ip_tcp:h[65536]", RPC_S_INVALID_ENDPOINT_FORMAT},
      {u"ncacn_ip_tcp:h[0]", RPC_S_INVALID_ENDPOINT_FORMAT},
      {u"ncacn_ip_tcp:h[port]", RPC_S_INVALID_ENDPOINT_FORMAT},
      {u"ncalrpc:[../up]", RPC_S_INVALID_ENDPOINT_FORMAT},
      {u"ncalrpc:[..]", RPC_S_INVALID_ENDPOINT_FORMAT},
      {u"not-a-uuid@ncacn_ip_tcp:h[5]", RPC_S_INVALID_STRING_UUID},
      {u"ncacn_ip_tcp", RPC_S_INVALID_STRING_BINDING},
      {u":h[5]", RPC_S_INVALID_STRING_BINDING},
      {u"ncacn_ip_tcp:h[5", RPC_S_INVALID_STRING_BINDING},
      {u"ncacn_ip_tcp:h[5]x", RPC_S_INVALID_STRING_BINDING},
  };
  for (Case c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.text));
    // Starts non-null so a refused call is seen to clear the handle rather than leave it as it
    // was.
    RPC_BINDING_HANDLE binding = reinterpret_cast<RPC_BINDING_HANDLE>(1);
    EXPECT_EQ(RpcBindingFromStringBindingW(wide(c.text), &binding), c.expected);
    if (c.expected != RPC_S_OK) {
      EXPECT_EQ(binding, nullptr);
      continue;
    }
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(RpcBindingFree(&binding), RPC_S_OK);
    EXPECT_EQ(binding, nullptr);
  }
}

TEST_F(StringBindings, OnlyLiveBindingsAreFreed) {
  std::u16string text = u"ncacn_ip_tcp:printer7[65200]";
  RPC_BINDING_HANDLE binding = nullptr;
  ASSERT_EQ(RpcBindingFromStringBindingW(wide(text), &binding), RPC_S_OK);
  // The copy keeps the value after the first free nulls binding, so the second free is given a
  // handle already freed.
  RPC_BINDING_HANDLE copy = binding;
  EXPECT_EQ(RpcBindingFree(&binding), RPC_S_OK);
  EXPECT_EQ(RpcBindingFree(&copy), RPC_S_INVALID_BINDING);
  // A null pointer to a handle and a pointer to a null handle are refused with the same status.
  EXPECT_EQ(RpcBindingFree(nullptr), RPC_S_INVALID_BINDING);
  RPC_BINDING_HANDLE none = nullptr;
  EXPECT_EQ(RpcBindingFree(&none), RPC_S_INVALID_BINDING);
  // Calls other than free refuse the freed handle too.
  EXPECT_EQ(RpcMgmtIsServerListening(copy), RPC_S_INVALID_BINDING);
  // A null text is refused as a bad string binding, not as a bad parameter.
  EXPECT_EQ(RpcBindingFromStringBindingW(nullptr, &binding), RPC_S_INVALID_STRING_BINDING);
}

}  // namespace
