/*
 * Marshals and unmarshals NDR stub data for the procedure notation's parameter kinds.
 * marshal_request walks the parameters in order for in and in-out values. It writes 4-aligned
 * words, counted arrays (a count, then the aligned elements) and 20-byte context wires.
 * unmarshal_response walks the same parameters for out and in-out values and queues each copy. It
 * applies those copies only once the trailing result word and the exact end of the reply are
 * confirmed, so a bad reply leaves the caller's memory as it was. Queued copies point into
 * `reply`.
 */
#include "rpc/ndr_marshal.h"

#include <cstring>

#include "rpc/association.h"
#include "rpc/client_context.h"

namespace winplat::rpc {
namespace {

// `alignment` must be a power of two: aligned(5, 4) is 8 and aligned(8, 4) stays 8.
std::size_t aligned(std::size_t position, std::size_t alignment) {
  return (position + alignment - 1) & ~(alignment - 1);
}

// The element count of an array parameter, from the values the caller gives its count parameters.
RPC_STATUS count_of(const Parameter& array, std::span<const Parameter> parameters, std::span<const Argument> arguments,
                    std::size_t& count) {
  // Count indices are 1-based, and 0 means none, so an array has zero, one or two count parameters
  // multiplied together. Counts 3 and 4 with 2-byte elements give 12 elements, and 24 bytes are
  // checked against kMaxReplyBytes.
  std::int64_t product = 1;
  for (const std::uint8_t named : {array.count.first, array.count.second}) {
    if (named == 0) continue;
    const Argument& argument = arguments[named - 1];
    LONG value = argument.value;
    // An in-out count is read through its pointer, which holds the value the caller has before the
    // call.
    if (parameters[named - 1].direction == Direction::in_out) {
      if (!argument.pointer) return RPC_X_NULL_REF_POINTER;
      std::memcpy(&value, argument.pointer, sizeof value);
    }
    if (value < 0) return RPC_S_INVALID_BOUND;
    product *= value;
    // No array may be larger than a response may be.
    if (product * static_cast<std::int64_t>(element_size(array.shape)) > static_cast<std::int64_t>(kMaxReplyBytes))
      return RPC_S_INVALID_BOUND;
  }
  count = static_cast<std::size_t>(product);
  return RPC_S_OK;
}

class Writer {
 public:
  explicit Writer(WipedBytes& out) : out_(out) { out_.clear(); }
  void align(std::size_t alignment) { out_.resize(aligned(out_.size(), alignment), 0); }
  void put(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out_.insert(out_.end(), bytes, bytes + size);
  }
  void put_word(std::uint32_t word) {
    align(4);
    put(&word, 4);
  }

 private:
  WipedBytes& out_;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // The next `size` bytes after aligning; null when the data ends first.
  const std::uint8_t* take(std::size_t size, std::size_t alignment) {
    const std::size_t start = aligned(position_, alignment);
    if (start > bytes_.size() || bytes_.size() - start < size) return nullptr;
    position_ = start + size;
    return bytes_.data() + start;
  }
  bool word(std::uint32_t& value) {
    const std::uint8_t* at = take(4, 4);
    if (at) std::memcpy(&value, at, 4);
    return at != nullptr;
  }
  // A reply with bytes left over is refused.
  bool at_end() const { return position_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// `from` points into the reply being read.
struct PendingWrite {
  void* to;
  const std::uint8_t* from;
  std::size_t size;
};

struct PendingContext {
  void** handle;
  ContextWire wire;
};

}  // namespace

RPC_STATUS marshal_request(std::span<const Parameter> parameters, std::span<const Argument> arguments,
                           WipedBytes& stub) {
  Writer writer(stub);
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const Parameter& parameter = parameters[i];
    const Argument& argument = arguments[i];
    const bool sent = parameter.direction != Direction::out;
    if (is_array(parameter.shape)) {
      std::size_t count = 0;
      if (const RPC_STATUS status = count_of(parameter, parameters, arguments, count); status != RPC_S_OK)
        return status;
      // An empty array may be null; it still goes out as a count of 0.
      if (count > 0 && !argument.pointer) return RPC_X_NULL_REF_POINTER;
      // An out array still has its count and pointer checked, but nothing of it is sent.
      if (!sent) continue;
      writer.put_word(static_cast<std::uint32_t>(count));
      writer.align(element_alignment(parameter.shape));
      if (count > 0) writer.put(argument.pointer, count * element_size(parameter.shape));
      continue;
    }
    // In integers go by value; every other kind below is reached through the caller's pointer.
    if (parameter.shape == Shape::integer && parameter.direction == Direction::in) {
      writer.put_word(static_cast<std::uint32_t>(argument.value));
      continue;
    }
    if (!argument.pointer) return RPC_X_NULL_REF_POINTER;
    // An out scalar must still have a pointer, because the response writes to it.
    if (!sent) continue;
    if (parameter.shape == Shape::integer) {
      std::uint32_t value = 0;
      std::memcpy(&value, argument.pointer, 4);
      writer.put_word(value);
    } else if (parameter.shape == Shape::context) {
      ContextWire wire;
      // The argument points at the caller's handle variable; a handle not in the registry is
      // refused.
      if (!context_wire(*static_cast<void**>(argument.pointer), wire)) return RPC_X_SS_CONTEXT_MISMATCH;
      writer.align(4);
      writer.put(&wire, sizeof wire);
    }
  }
  return RPC_S_OK;
}

RPC_STATUS unmarshal_response(std::span<const Parameter> parameters, std::span<const Argument> arguments,
                              std::span<const std::uint8_t> reply, LONG& result) {
  Reader reader(reply);
  std::vector<PendingWrite> writes;
  std::vector<PendingContext> contexts;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const Parameter& parameter = parameters[i];
    // In parameters carry nothing back in the response.
    if (parameter.direction == Direction::in) continue;
    void* to = arguments[i].pointer;
    if (is_array(parameter.shape)) {
      std::size_t count = 0;
      std::uint32_t answered = 0;
      // The server must answer the same count the caller's arguments give. For an in-out count,
      // that is the value from before the call.
      if (count_of(parameter, parameters, arguments, count) != RPC_S_OK || !reader.word(answered) || answered != count)
        return RPC_X_BAD_STUB_DATA;
      const std::size_t size = count * element_size(parameter.shape);
      const std::uint8_t* from = reader.take(size, element_alignment(parameter.shape));
      if (!from) return RPC_X_BAD_STUB_DATA;
      // Empty arrays queue no copy, so their possibly null pointer is never written.
      if (size > 0) writes.push_back({to, from, size});
      continue;
    }
    const std::uint8_t* from = reader.take(element_size(parameter.shape), 4);
    if (!from) return RPC_X_BAD_STUB_DATA;
    if (parameter.shape == Shape::context) {
      PendingContext& context = contexts.emplace_back();
      context.handle = static_cast<void**>(to);
      std::memcpy(&context.wire, from, sizeof context.wire);
    } else {
      writes.push_back({to, from, element_size(parameter.shape)});
    }
  }
  std::uint32_t answer = 0;
  // The procedure's result word comes last, and nothing may follow it.
  if (!reader.word(answer) || !reader.at_end()) return RPC_X_BAD_STUB_DATA;
  // Only now is the whole reply known to fit, so the caller's memory is written.
  for (const PendingWrite& write : writes) std::memcpy(write.to, write.from, write.size);
  // Contexts are updated last; update_context may create, overwrite or free a handle.
  for (const PendingContext& context : contexts) update_context(*context.handle, context.wire);
  result = static_cast<LONG>(answer);
  return RPC_S_OK;
}

}  // namespace winplat::rpc
