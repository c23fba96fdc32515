// libFuzzer target for what reads a server's bytes: the PDU readers, and the response reader of the
// interpreted calls over a few procedures with every parameter kind. The first byte picks the reader.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "rpc/client_context.h"
#include "rpc/ndr_marshal.h"
#include "rpc/pdu.h"
#include "rpc/procedure_notation.h"

namespace {

using namespace winplat::rpc;

void read_pdu(std::span<const std::uint8_t> data) {
  if (data.size() >= sizeof(pdu::CommonHeader))
    pdu::read_header(std::span<const std::uint8_t, sizeof(pdu::CommonHeader)>(data.data(), sizeof(pdu::CommonHeader)),
                     5840);
  pdu::read_bind_answer(data, 1);
  pdu::read_response(data);
}

// Procedures whose responses carry every out kind; counts come from the in-values given.
struct Sample {
  const char* parameters;
  const char* computed;
  std::vector<LONG> in_values;  // by parameter, for the in integers (others ignored)
};

void read_reply(std::uint8_t which, std::span<const std::uint8_t> data) {
  static const Sample samples[] = {
      {"L L> L<> A(1) A<>(1) A>(1)", "", {3, 0, 0, 0, 0, 0}},
      {"L W(1) L W>(3) L B(5) B>(5)", "", {2, 0, 4, 0, 3, 0, 0}},
      {"L L T>(1) P>(1) T> P> L>", "", {2, 0, 0, 0, 0, 0, 0}},
      {"L H> H<>", "", {1, 0, 0}},
      {"L L L L L L L L L L A>(x0) A>(x1) A>(x2) A>(x3) W>(10)",
       "x0=9*7 x1=8*7 x2=9*7 x3=8*7",
       {1, 0, 0, 0, 0, 0, 2, 1, 2, 5, 0, 0, 0, 0, 0}},
  };
  const Sample& sample = samples[which % std::size(samples)];
  const auto parameters = parse_procedure(sample.parameters, sample.computed);
  if (!parameters) __builtin_trap();
  // Every out target is a buffer large enough for any count the samples give.
  std::vector<std::vector<std::uint8_t>> buffers(parameters->size(), std::vector<std::uint8_t>(256));
  std::vector<void*> contexts(parameters->size(), nullptr);
  std::vector<Argument> arguments(parameters->size());
  for (std::size_t i = 0; i < parameters->size(); ++i) {
    const Parameter& parameter = (*parameters)[i];
    if (parameter.shape == Shape::integer && parameter.direction == Direction::in)
      arguments[i].value = sample.in_values[i];
    else if (parameter.shape == Shape::context)
      arguments[i].pointer = &contexts[i];
    else
      arguments[i].pointer = buffers[i].data();
  }
  LONG result = 0;
  unmarshal_response(*parameters, arguments, data, result);
  for (void* context : contexts)
    if (context) destroy_context(context);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  if (data[0] < 128)
    read_pdu(rest);
  else
    read_reply(data[0], rest);
  return 0;
}
