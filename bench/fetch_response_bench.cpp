// Decoding the answer of the controller's fetch procedure (51) for 1,000 instances of 20 attributes (10
// integer, 10 text) with a pool of 100,000 characters: the runtime checks every count and length of the
// response before it writes the out arrays. Beside it, a copy of the same bytes: the check should cost little
// beside moving the data once.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "kmi_rpc_interface.h"
#include "rpc/ndr_marshal.h"

namespace {

namespace rpc = winplat::rpc;

constexpr LONG kInstances = 1000, kIntegerIds = 10, kTextIds = 10, kPoolCharacters = 100000;
constexpr LONG kIntegerValues = kInstances * kIntegerIds, kTextValues = kInstances * kTextIds;

// The caller's side of one fetch: its twelve integers and the five out arrays the answer fills.
struct Fetch {
  Fetch()
      : parameters(*rpc::parse_procedure(
            kmi::kRpcInterface.Procedures[static_cast<USHORT>(kmi::Procedure::Fetch)].Parameters, {})),
        lengths(kTextValues),
        integer_statuses(kIntegerValues),
        text_statuses(kTextValues),
        values(kIntegerValues),
        pool(kPoolCharacters),
        arguments(parameters.size()) {
    const LONG integers[] = {
        1, 2, 3, 4, 5, 6, kInstances, kIntegerIds, kTextIds, kPoolCharacters, kIntegerValues, kTextValues};
    for (std::size_t i = 0; i < std::size(integers); ++i) arguments[i].value = integers[i];
    void* const arrays[] = {lengths.data(), integer_statuses.data(), text_statuses.data(), values.data(), pool.data()};
    for (std::size_t i = 0; i < std::size(arrays); ++i) arguments[std::size(integers) + i].pointer = arrays[i];
  }

  std::vector<rpc::Parameter> parameters;
  std::vector<LONG> lengths, integer_statuses, text_statuses, values;
  std::vector<char16_t> pool;
  std::vector<rpc::Argument> arguments;
};

// The response's stub data: each array as its count and elements, then the result.
std::vector<std::uint8_t> fetch_response() {
  std::vector<std::uint8_t> stub;
  const auto put_word = [&stub](std::uint32_t word) {
    stub.resize((stub.size() + 3) & ~std::size_t{3});
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&word);
    stub.insert(stub.end(), bytes, bytes + 4);
  };
  for (const LONG count : {kTextValues, kIntegerValues, kTextValues, kIntegerValues}) {
    put_word(static_cast<std::uint32_t>(count));
    for (LONG i = 0; i < count; ++i) put_word(static_cast<std::uint32_t>(i * 7));
  }
  put_word(kPoolCharacters);
  for (LONG i = 0; i < kPoolCharacters; ++i) {
    const auto character = static_cast<char16_t>(u'a' + i % 26);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&character);
    stub.insert(stub.end(), bytes, bytes + 2);
  }
  put_word(0);
  return stub;
}

void decode_fetch_response(benchmark::State& state) {
  Fetch fetch;
  const std::vector<std::uint8_t> response = fetch_response();
  for (auto _ : state) {
    LONG result = -1;
    if (rpc::unmarshal_response(fetch.parameters, fetch.arguments, response, result) != RPC_S_OK) {
      state.SkipWithError("the response did not decode");
      break;
    }
    benchmark::DoNotOptimize(fetch.pool.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * response.size()));
}
BENCHMARK(decode_fetch_response);

void copy_fetch_response(benchmark::State& state) {
  const std::vector<std::uint8_t> response = fetch_response();
  std::vector<std::uint8_t> copy(response.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), response.data(), response.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * response.size()));
}
BENCHMARK(copy_fetch_response);

}  // namespace
