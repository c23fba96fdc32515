// The procedures with arrays, texts and structures against the peer's own reading of them (MARKED_PROCEDURES in
// tests/peer/kmi_operations.py): every in value the stubs send reaches the peer (its result is their sum), and
// every out value it answers by its rules lands where the caller asked.

#include <gtest/gtest.h>

#include <cstring>

#include "kmi_rpc_interface.h"
#include "rpc/procedure_notation.h"
#include "rpc_peer_fixture.h"

namespace {

namespace rpc = winplat::rpc;
using winplat::rpc_tests::Binding;
using winplat::rpc_tests::kPeerBinding;
using winplat::rpc_tests::RpcPeer;
using winplat::rpc_tests::Scenario;

// One element of an array or structure parameter as little-endian words of its size.
void put_element(std::vector<std::uint8_t>& bytes, std::size_t size, std::size_t index,
                 std::initializer_list<std::int64_t> words) {
  // Element width picks the word width: 1 for size 1, 2 for size 2, otherwise 4. Each word is the
  // low bytes of its uint32 cast, so -3 becomes 0xFFFFFFFD. Words go one after another from index
  // * size. A 12-byte reference at index 2 therefore gets its three words at offsets 24, 28 and
  // 32. Bytes past the last word are left as they were.
  const std::size_t word_size = size == 1 ? 1 : size == 2 ? 2 : 4;
  std::size_t offset = index * size;
  for (const std::int64_t word : words) {
    const auto value = static_cast<std::uint32_t>(word);
    std::memcpy(bytes.data() + offset, &value, word_size);
    offset += word_size;
  }
}

// The values sent for each parameter of one procedure, built from its marks, and the answers the peer's
// rules give for them.
class Arguments {
 public:
  // The parameter marks come from the interface's procedure table, indexed by the procedure
  // number. A null ComputedCounts becomes an empty view.
  explicit Arguments(kmi::Procedure procedure) {
    const RPC_PROCEDURE_KINDS& kinds = kmi::kRpcInterface.Procedures[static_cast<USHORT>(procedure)];
    const auto parameters =
        rpc::parse_procedure(kinds.Parameters, kinds.ComputedCounts ? kinds.ComputedCounts : std::string_view());
    // On a parse failure slots_ stays empty, and parsed() reports false.
    if (!parameters) return;
    slots_.resize(parameters->size());
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].parameter = (*parameters)[i];
    // Counts stay small; other integers tell the procedure and the parameter apart.
    for (const Slot& slot : slots_)
      for (const std::uint8_t named : {slot.parameter.count.first, slot.parameter.count.second})
        if (rpc::is_array(slot.parameter.shape) && named != 0) slots_[named - 1].is_count = true;
    // Integers are set in a separate pass after the count flags, and before element_count reads
    // them. Counts become 2 + number % 3, which is 2, 3 or 4; parameter 4 gets 3. Other integers
    // become 100 * procedure + number, so parameter 2 of procedure 5 is 502. Slots that are not
    // integers keep -1.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      const LONG number = static_cast<LONG>(i + 1);
      Slot& slot = slots_[i];
      if (slot.parameter.shape == rpc::Shape::integer)
        slot.value = slot.is_count ? 2 + number % 3 : 100 * static_cast<LONG>(procedure) + number;
    }
    // Out arrays start as a fill the peer's answers never hold.
    std::int64_t total = 0;
    // Every buffer starts filled with 0xEE, including the out buffers. Integer and context slots
    // get a count of 0 and an empty buffer. For in and in-out slots, the integer value and each
    // element written are added to total. Out slots add nothing to total.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      Slot& slot = slots_[i];
      slot.count = element_count(slot.parameter);
      slot.bytes.assign(slot.count * rpc::element_size(slot.parameter.shape), 0xEE);
      if (slot.parameter.direction == rpc::Direction::out) continue;
      if (slot.parameter.shape == rpc::Shape::integer) total += slot.value;
      for (std::size_t k = 0; k < slot.count; ++k) {
        const std::int64_t element = sent_element(slot, i + 1, k);
        put_element(slot.bytes, rpc::element_size(slot.parameter.shape), k, {element});
        total += element;
      }
    }
    // Truncating to 32 bits and reading the result as signed gives the sum modulo 2^32 that the
    // peer returns.
    sent_sum_ = static_cast<LONG>(static_cast<std::uint32_t>(total));
  }

  // True only when the marks parsed to at least one parameter.
  bool parsed() const { return !slots_.empty(); }
  // Parameter numbers are 1-based. A slot that is not an integer returns -1.
  LONG l(int number) const { return slots_[number - 1].value; }
  // An integer slot hands out its value's address, so an out integer lands back in value. A
  // context slot hands out its handle. Every other slot hands out its byte buffer.
  void* p(int number) {
    Slot& slot = slots_[number - 1];
    if (slot.parameter.shape == rpc::Shape::integer) return &slot.value;
    if (slot.parameter.shape == rpc::Shape::context) return &slot.context;
    return slot.bytes.data();
  }

  // The peer's result: every in value summed, modulo 2^32.
  LONG sent_sum() const { return sent_sum_; }

  // Each out value as the peer's rules make it: an integer the sum plus its parameter number; array elements
  // by shape; in-and-out elements what was sent plus the parameter number; a context handle a live one.
  void expect_answers() {
    // In-only slots are skipped. Integers, whether out or in-out, must equal the sum plus their
    // parameter number modulo 2^32; for a sum of 1000, parameter 3 expects 1003.
    const LONG sum = sent_sum();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      Slot& slot = slots_[i];
      const auto number = static_cast<std::int64_t>(i + 1);
      SCOPED_TRACE(testing::Message() << "parameter " << number);
      if (slot.parameter.direction == rpc::Direction::in) continue;
      if (slot.parameter.shape == rpc::Shape::integer) {
        EXPECT_EQ(slot.value, static_cast<LONG>(static_cast<std::uint32_t>(sum + number)));
        continue;
      }
      // A returned context handle must be non-null. It is then destroyed on the client side, so no
      // live context carries over to the next procedure.
      if (slot.parameter.shape == rpc::Shape::context) {
        EXPECT_NE(slot.context, nullptr);
        RpcSsDestroyClientContext(&slot.context);
        continue;
      }
      const std::size_t size = rpc::element_size(slot.parameter.shape);
      // The expected buffer starts as zeros while the real one started as 0xEE. Any byte the call
      // did not overwrite with what the rules give therefore fails the comparison.
      std::vector<std::uint8_t> expected(slot.bytes.size());
      for (std::size_t k = 0; k < slot.count; ++k) {
        const auto index = static_cast<std::int64_t>(k);
        // In-out elements come back as the element sent plus the parameter number; characters
        // element 0 of parameter 2, sent as 'c', comes back as 'e'.
        if (slot.parameter.direction == rpc::Direction::in_out) {
          put_element(expected, size, k, {sent_element(slot, i + 1, k) + number});
          continue;
        }
        switch (slot.parameter.shape) {
          case rpc::Shape::integers:
            // Out integer elements: parameter 3, element 2 expects 3002.
            put_element(expected, size, k, {number * 1000 + index});
            break;
          case rpc::Shape::characters:
            // Parameter 3, element 1 expects 'A' + 4, that is 'E'.
            put_element(expected, size, k, {u'A' + (number + index) % 26});
            break;
          case rpc::Shape::bytes:
            put_element(expected, size, k, {(number + index) & 0xFF});
            break;
          case rpc::Shape::references:
          case rpc::Shape::reference:
            // Three words per element: the parameter number, the index and twice the index.
            put_element(expected, size, k, {number, index, 2 * index});
            break;
          default:
            // Every other shape expects two words per element: the index, then minus the parameter
            // number.
            put_element(expected, size, k, {index, -number});
            break;
        }
      }
      EXPECT_EQ(slot.bytes, expected);
    }
  }

 private:
  // One parameter's marks together with the value, handle or buffer passed for it.
  struct Slot {
    rpc::Parameter parameter;
    bool is_count = false;
    // -1 until the constructor gives an integer slot its value.
    LONG value = -1;
    void* context = nullptr;
    std::size_t count = 0;  // elements; 1 for a structure
    std::vector<std::uint8_t> bytes;
  };

  // References and pairs are single structures. Arrays multiply the values of the parameters named
  // as their counts, so counts of 3 and 4 give 12, and an array with no named count gives 1. Any
  // other shape has no buffer.
  std::size_t element_count(const rpc::Parameter& parameter) const {
    if (parameter.shape == rpc::Shape::reference || parameter.shape == rpc::Shape::pair) return 1;
    if (!rpc::is_array(parameter.shape)) return 0;
    std::size_t count = 1;
    for (const std::uint8_t named : {parameter.count.first, parameter.count.second})
      if (named != 0) count *= static_cast<std::size_t>(slots_[named - 1].value);
    return count;
  }

  // Element k of in parameter `number`: integers, characters or bytes that differ by parameter and place.
  static std::int64_t sent_element(const Slot& slot, std::size_t number, std::size_t k) {
    // Characters cycle through 'a' to 'z', so parameter 2, element 0 is 'c'. Bytes are n * 7 +
    // index masked to 8 bits. Every other shape gives n * 10 + index, so parameter 3, element 1 is
    // 31.
    const auto n = static_cast<std::int64_t>(number), index = static_cast<std::int64_t>(k);
    switch (slot.parameter.shape) {
      case rpc::Shape::characters:
        return u'a' + (n + index) % 26;
      case rpc::Shape::bytes:
        return (n * 7 + index) & 0xFF;
      default:
        return n * 10 + index;
    }
  }

  std::vector<Slot> slots_;
  // Set once by the constructor and compared with each call's result.
  LONG sent_sum_ = 0;
};

// Each call is a captureless lambda converted to a plain function pointer.
struct Case {
  kmi::Procedure procedure;
  LONG (*call)(handle_t binding, Arguments& arguments);
};

// One entry per procedure, its arguments in table order: a.l(n) for an in integer, a.p(n) for the rest.
const Case kCases[] = {
    {kmi::Procedure::SessionInfoText,
     [](handle_t b, Arguments& a) {
       // The result that kmi::call returns is compared with sent_sum, so every in value, integers
       // and elements alike, must reach the peer.
       return kmi::call(kmi::Procedure::SessionInfoText, b, a.l(1), a.l(2), a.l(3), a.p(4));
     }},
    {kmi::Procedure::SessionInfoPrepare,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::SessionInfoPrepare, b, a.l(1), a.l(2), a.p(3), a.l(4), a.p(5), a.p(6), a.p(7),
                        a.p(8), a.p(9), a.p(10), a.p(11));
     }},
    {kmi::Procedure::UserCheckPassword,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::UserCheckPassword, b, a.l(1), a.l(2), a.p(3), a.l(4), a.p(5));
     }},
    {kmi::Procedure::UserByName,
     [](handle_t b, Arguments& a) { return kmi::call(kmi::Procedure::UserByName, b, a.l(1), a.l(2), a.p(3), a.p(4)); }},
    {kmi::Procedure::UserGetInfo,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::UserGetInfo, b, a.l(1), a.l(2), a.l(3), a.p(4), a.l(5), a.p(6), a.p(7), a.p(8),
                        a.p(9), a.p(10), a.p(11), a.p(12));
     }},
    {kmi::Procedure::UserEnumStart,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::UserEnumStart, b, a.l(1), a.l(2), a.p(3), a.l(4), a.p(5), a.p(6), a.p(7),
                        a.p(8), a.p(9), a.p(10), a.p(11), a.p(12));
     }},
    {kmi::Procedure::UserGetInfoText,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::UserGetInfoText, b, a.l(1), a.l(2), a.l(3), a.l(4), a.p(5));
     }},
    {kmi::Procedure::JobEnumStart,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::JobEnumStart, b, a.l(1), a.l(2), a.l(3), a.p(4), a.l(5), a.p(6), a.p(7), a.p(8),
                        a.p(9), a.p(10), a.p(11), a.p(12), a.p(13));
     }},
    {kmi::Procedure::JobGetInfoText,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::JobGetInfoText, b, a.l(1), a.l(2), a.l(3), a.l(4), a.p(5));
     }},
    {kmi::Procedure::JobGetInfo,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::JobGetInfo, b, a.l(1), a.l(2), a.l(3), a.p(4), a.l(5), a.p(6), a.p(7), a.p(8),
                        a.p(9), a.p(10), a.p(11), a.p(12));
     }},
    {kmi::Procedure::JobSetInfoText,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::JobSetInfoText, b, a.l(1), a.l(2), a.l(3), a.l(4), a.p(5));
     }},
    {kmi::Procedure::JobSetInfo,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::JobSetInfo, b, a.l(1), a.l(2), a.l(3), a.p(4), a.p(5), a.p(6), a.l(7), a.l(8),
                        a.p(9), a.p(10), a.p(11), a.p(12));
     }},
    {kmi::Procedure::JobDelete,
     [](handle_t b, Arguments& a) { return kmi::call(kmi::Procedure::JobDelete, b, a.l(1), a.l(2), a.l(3), a.p(4)); }},
    {kmi::Procedure::JobDeleteAll,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::JobDeleteAll, b, a.l(1), a.l(2), a.l(3), a.p(4));
     }},
    {kmi::Procedure::JobSegmentGetInfo,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::JobSegmentGetInfo, b, a.l(1), a.l(2), a.l(3), a.l(4), a.p(5), a.l(6), a.p(7),
                        a.p(8), a.p(9), a.p(10), a.p(11), a.p(12), a.p(13));
     }},
    {kmi::Procedure::JobSegmentEnumStart,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::JobSegmentEnumStart, b, a.l(1), a.l(2), a.l(3), a.p(4), a.l(5), a.p(6), a.p(7),
                        a.p(8), a.p(9), a.p(10), a.p(11), a.p(12), a.p(13));
     }},
    {kmi::Procedure::StartInternalJob,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::StartInternalJob, b, a.l(1), a.l(2), a.l(3), a.p(4));
     }},
    {kmi::Procedure::AttributeReadPrepare,
     [](handle_t b, Arguments& a) {
       // In integers, including counts, are passed by value and every other parameter by pointer,
       // each at its position in the marks.
       return kmi::call(kmi::Procedure::AttributeReadPrepare, b, a.l(1), a.l(2), a.l(3), a.l(4), a.l(5), a.l(6), a.p(7),
                        a.l(8), a.p(9), a.l(10), a.p(11), a.p(12), a.p(13), a.p(14), a.p(15), a.p(16));
     }},
    {kmi::Procedure::AttributeWriteOlderForm,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::AttributeWriteOlderForm, b, a.l(1), a.l(2), a.l(3), a.l(4), a.l(5), a.p(6),
                        a.l(7), a.p(8), a.l(9), a.l(10), a.p(11), a.l(12), a.p(13), a.l(14), a.p(15), a.p(16), a.p(17));
     }},
    {kmi::Procedure::NetworkEnumStart,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::NetworkEnumStart, b, a.l(1), a.l(2), a.l(3), a.p(4), a.l(5), a.p(6), a.p(7),
                        a.p(8), a.p(9), a.p(10), a.p(11), a.p(12), a.p(13));
     }},
    {kmi::Procedure::DeviceListRead,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::DeviceListRead, b, a.l(1), a.l(2), a.l(3), a.l(4), a.p(5), a.l(6), a.p(7),
                        a.p(8));
     }},
    {kmi::Procedure::DataEnumStart,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::DataEnumStart, b, a.l(1), a.l(2), a.p(3), a.l(4), a.p(5), a.l(6), a.p(7),
                        a.p(8), a.p(9), a.p(10), a.p(11), a.p(12), a.p(13), a.p(14));
     }},
    {kmi::Procedure::DataCheckLocation,
     [](handle_t b, Arguments& a) { return kmi::call(kmi::Procedure::DataCheckLocation, b, a.l(1), a.l(2), a.p(3)); }},
    {kmi::Procedure::DataOpen,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::DataOpen, b, a.l(1), a.l(2), a.p(3), a.l(4), a.p(5));
     }},
    {kmi::Procedure::DataRead,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::DataRead, b, a.l(1), a.l(2), a.l(3), a.p(4), a.p(5));
     }},
    {kmi::Procedure::JobMoveTo,
     [](handle_t b, Arguments& a) { return kmi::call(kmi::Procedure::JobMoveTo, b, a.l(1), a.l(2), a.l(3), a.p(4)); }},
    {kmi::Procedure::MediaRequestInfo,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::MediaRequestInfo, b, a.l(1), a.l(2), a.l(3), a.l(4), a.p(5), a.p(6), a.p(7));
     }},
    {kmi::Procedure::DataWrite,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::DataWrite, b, a.l(1), a.l(2), a.l(3), a.p(4), a.p(5));
     }},
    {kmi::Procedure::DataDelete,
     [](handle_t b, Arguments& a) { return kmi::call(kmi::Procedure::DataDelete, b, a.l(1), a.l(2), a.p(3)); }},
    {kmi::Procedure::DataCreateLocation,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::DataCreateLocation, b, a.l(1), a.l(2), a.p(3), a.l(4));
     }},
    {kmi::Procedure::DataRemoveLocation,
     [](handle_t b, Arguments& a) { return kmi::call(kmi::Procedure::DataRemoveLocation, b, a.l(1), a.l(2), a.p(3)); }},
    {kmi::Procedure::AttributeWrite,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::AttributeWrite, b, a.l(1), a.l(2), a.l(3), a.l(4), a.l(5), a.p(6), a.l(7),
                        a.p(8), a.l(9), a.l(10), a.l(11), a.l(12), a.p(13), a.l(14), a.p(15), a.l(16), a.p(17), a.p(18),
                        a.p(19));
     }},
    {kmi::Procedure::AttributeReadStart,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::AttributeReadStart, b, a.l(1), a.l(2), a.l(3), a.l(4), a.p(5), a.l(6), a.p(7),
                        a.p(8), a.p(9), a.p(10), a.p(11), a.p(12), a.p(13), a.p(14), a.p(15), a.p(16), a.p(17));
     }},
    {kmi::Procedure::AttributeValueFetch,
     [](handle_t b, Arguments& a) {
       // The first 21 parameters are all in integers, and the remaining nine go through p.
       return kmi::call(kmi::Procedure::AttributeValueFetch, b, a.l(1), a.l(2), a.l(3), a.l(4), a.l(5), a.l(6), a.l(7),
                        a.l(8), a.l(9), a.l(10), a.l(11), a.l(12), a.l(13), a.l(14), a.l(15), a.l(16), a.l(17), a.l(18),
                        a.l(19), a.l(20), a.l(21), a.p(22), a.p(23), a.p(24), a.p(25), a.p(26), a.p(27), a.p(28),
                        a.p(29), a.p(30));
     }},
    {kmi::Procedure::SetAttributes,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::SetAttributes, b, a.l(1), a.l(2), a.l(3), a.l(4), a.l(5), a.l(6), a.p(7),
                        a.p(8), a.l(9), a.p(10), a.p(11), a.l(12), a.p(13), a.p(14), a.p(15));
     }},
    {kmi::Procedure::SetOneText,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::SetOneText, b, a.l(1), a.l(2), a.l(3), a.l(4), a.l(5), a.l(6), a.p(7));
     }},
    {kmi::Procedure::GetOneText,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::GetOneText, b, a.l(1), a.l(2), a.l(3), a.l(4), a.l(5), a.l(6), a.p(7));
     }},
    {kmi::Procedure::EventSubscribe,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::EventSubscribe, b, a.l(1), a.p(2), a.l(3), a.l(4), a.l(5), a.l(6), a.l(7),
                        a.l(8), a.p(9));
     }},
    {kmi::Procedure::EventAttributeIds,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::EventAttributeIds, b, a.l(1), a.l(2), a.l(3), a.l(4), a.p(5), a.p(6), a.p(7),
                        a.p(8), a.p(9), a.p(10), a.p(11));
     }},
    {kmi::Procedure::EventAttributeValues,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::EventAttributeValues, b, a.l(1), a.l(2), a.l(3), a.l(4), a.l(5), a.l(6), a.l(7),
                        a.l(8), a.l(9), a.l(10), a.l(11), a.l(12), a.l(13), a.p(14), a.p(15), a.p(16), a.p(17),
                        a.p(18));
     }},
    {kmi::Procedure::EnumerationStart,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::EnumerationStart, b, a.l(1), a.l(2), a.l(3), a.p(4), a.l(5), a.p(6), a.p(7),
                        a.p(8), a.p(9), a.p(10), a.p(11), a.p(12), a.p(13), a.p(14), a.p(15), a.p(16));
     }},
    {kmi::Procedure::StartConnection,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::StartConnection, b, a.l(1), a.l(2), a.p(3), a.l(4), a.p(5), a.l(6), a.p(7),
                        a.l(8), a.p(9), a.l(10), a.p(11), a.p(12), a.l(13));
     }},
    {kmi::Procedure::StartSession,
     [](handle_t b, Arguments& a) {
       return kmi::call(kmi::Procedure::StartSession, b, a.l(1), a.l(2), a.p(3), a.l(4), a.p(5), a.l(6), a.p(7));
     }},
    {kmi::Procedure::FilteringEnumerationStart,
     [](handle_t b, Arguments& a) {
       // Parameter 29 is the last; the marks parsed for this procedure give its slot count.
       return kmi::call(kmi::Procedure::FilteringEnumerationStart, b, a.l(1), a.l(2), a.l(3), a.l(4), a.l(5), a.p(6),
                        a.l(7), a.l(8), a.p(9), a.l(10), a.p(11), a.l(12), a.p(13), a.l(14), a.p(15), a.l(16), a.p(17),
                        a.l(18), a.p(19), a.p(20), a.p(21), a.p(22), a.p(23), a.p(24), a.p(25), a.p(26), a.p(27),
                        a.p(28), a.p(29));
     }},
};

class MarkedProcedureRoundTrips : public winplat::testing::MachineRootTest {
 protected:
  // Aborts each test when the peer reports a failure on start.
  void SetUp() override { ASSERT_EQ(peer_.failure(), ""); }
  // The peer is set up with fragments of 1432 and serves the operations whose rules expect_answers
  // mirrors.
  RpcPeer peer_{Scenario().with_fragments(1432).serving(KMI_PEER_OPERATIONS)};
  Binding binding_{kPeerBinding};
};

TEST_F(MarkedProcedureRoundTrips, EveryValueReachesThePeerAndEveryAnswerTheCaller) {
  // Arguments are built fresh for each procedure. An unparsed table entry stops the whole test
  // through ASSERT_TRUE.
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "procedure " << static_cast<int>(c.procedure));
    Arguments arguments(c.procedure);
    ASSERT_TRUE(arguments.parsed());
    // An RPC exception from one procedure is recorded as a failure with its code. The loop then
    // goes on to the next procedure.
    RpcTryExcept {
      EXPECT_EQ(c.call(binding_.get(), arguments), arguments.sent_sum());
      arguments.expect_answers();
    }
    RpcExcept(1) { ADD_FAILURE() << "the call raised " << RpcExceptionCode(); }
    RpcEndExcept
  }
}

}  // namespace
