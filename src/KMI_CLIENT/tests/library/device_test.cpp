// The device family against the controller model: the device-index check before any procedure, the device
// lists with a capacity below their total, and the single values of older callers with the device status the
// library derives.

#include <functional>

#include "kmi_session_fixture.h"

namespace kmi_tests {
namespace {

// Twenty devices, each answering its index as attribute 10825 and "device <index>" as 20821 and 20822, and
// the lists of the device family.
std::string device_model() {
  // Each device i in 0..19 gets attribute 10825 = i, the text "device i" under 20821, 20822 and
  // 20820, and the fixed values 11000 and 1040, all under object class 2. The lists are keyed
  // class:key; for example, 9:4 holds two arrays of five for device 4's errors.
  std::string devices;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "\"device " + std::to_string(i) + "\"";
    // The first entry gets no leading comma and the others get ", ", so the members form one valid
    // object.
    devices += (i ? ", \"" : "\"") + std::to_string(i) + "\": {\"10825\": " + std::to_string(i) +
               ", \"20821\": " + name + ", \"20822\": " + name + ", \"20820\": " + name + ", \"11000\": 1100" +
               ", \"1040\": 1040}";
  }
  return "\"objects\": {\"2\": {" + devices +
         "}}, \"lists\": {\"7:0\": [[0, 1, 2, 4]], \"8:802\": [[4]], \"9:4\": [[91, 92, 93, 94, 95], [1, 2, 3, 4, "
         "5]], \"10:4\": [[31, 32, 33]], \"11:6\": [[41]]}";
}

class Devices : public KmiSessionTest {};

// Twenty devices give the valid indexes 0..19. For each of six device calls, index 20 and index -1
// answer 5 after exactly one count request (procedure 33), with nothing else sent. An unknown
// session answers 4 without even the count.
TEST_F(Devices, TheDeviceIndexIsCheckedBeforeAnyProcedure) {
  open(device_model());
  const std::int32_t ids[] = {10825};
  Buffers buffers(1);
  std::int32_t count = 3, first[3] = {}, second[3] = {};
  // session_ + 50 is used as a session the library does not know.
  const std::uint32_t unknown = static_cast<std::uint32_t>(session_) + 50;
  using DeviceCall = std::function<int(std::uint32_t session, std::int32_t device)>;
  const std::pair<const char*, DeviceCall> calls[] = {
      {"KmiGetDeviceInfo",
       [&](std::uint32_t s, std::int32_t d) {
         return kmi.KmiGetDeviceInfo(s, d, 1, ids, buffers.pointers.data(), buffers.statuses.data());
       }},
      {"KmiGetDeviceDefault",
       [&](std::uint32_t s, std::int32_t d) {
         return kmi.KmiGetDeviceDefault(s, d, 1, ids, buffers.pointers.data(), buffers.statuses.data());
       }},
      {"KmiSetDeviceInfo",
       [&](std::uint32_t s, std::int32_t d) {
         return kmi.KmiSetDeviceInfo(s, d, 1, ids, buffers.pointers.data(), buffers.statuses.data());
       }},
      {"KmiGetDeviceErrors",
       [&](std::uint32_t s, std::int32_t d) { return kmi.KmiGetDeviceErrors(s, d, &count, first, second); }},
      {"KmiGetDeviceWarnings",
       [&](std::uint32_t s, std::int32_t d) { return kmi.KmiGetDeviceWarnings(s, d, &count, first); }},
      {"KmiGetDeviceWaitings",
       [&](std::uint32_t s, std::int32_t d) { return kmi.KmiGetDeviceWaitings(s, d, &count, first); }},
  };
  struct Case {
    const char* name;
    std::uint32_t session;
    std::int32_t device;
    int expected;
    bool counted;
  };
  const Case cases[] = {
      {"an index equal to the count", static_cast<std::uint32_t>(session_), 20, 5, true},
      {"a negative index", static_cast<std::uint32_t>(session_), -1, 5, true},
      {"an unknown session, from the device count", unknown, 0, 4, false},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Both the procedure 33 calls and the whole journal are measured per case, so each case
      // shows on its own that only the count was sent.
      const std::size_t counts = controller_->calls(33).size(), journal = controller_->journal().size();
      count = 3;
      EXPECT_EQ(call(c.session, c.device), c.expected);
      EXPECT_EQ(controller_->calls(33).size() - counts, c.counted ? 1u : 0u);
      EXPECT_EQ(controller_->journal().size() - journal, c.counted ? 1u : 0u) << "nothing but the count";
      // count was reset to 3 before the call, and a rejected list call must not touch it.
      EXPECT_EQ(count, 3);
    }
  }
  // Scripting 12 for procedure 33 checks that a failing count stops KmiGetDeviceInfo for device 0
  // before any read (procedure 31) is sent.
  controller_->script("\"answers\": {\"33\": 12}");
  EXPECT_EQ(calls[0].second(session_, 0), 12) << "a failing count is the answer";
  EXPECT_TRUE(controller_->calls(31).empty());
}

// Each case starts from arrays of four -1s so that every written slot shows. count goes in as the
// capacity and is expected back as the total from the model.
TEST_F(Devices, ListsDeliverAtMostTheirCapacityAndTheTotal) {
  open(device_model());
  struct Case {
    const char* name;
    std::function<int(std::int32_t*, std::int32_t*, std::int32_t*)> call;
    std::int32_t capacity;
    int expected;
    std::int32_t total;
    std::vector<std::int32_t> first;
    std::vector<std::int32_t> second;
    std::string journal;
  };
  // Device 4's errors total 5, but capacity 2 lets only 91, 92 and 1, 2 through while count
  // becomes 5. A capacity of 0, a null second array, a null array and an unknown session are
  // refused without calling procedure 35, and count stays at its capacity.
  const std::vector<Case> cases = {
      {"errors below their total",
       [&](std::int32_t* n, std::int32_t* a, std::int32_t* b) { return kmi.KmiGetDeviceErrors(session_, 4, n, a, b); },
       2,
       0,
       5,
       {91, 92, -1, -1},
       {1, 2, -1, -1},
       "list_class=9 key=4 capacity=2 second=2"},
      {"warnings within their capacity",
       [&](std::int32_t* n, std::int32_t* a, std::int32_t*) { return kmi.KmiGetDeviceWarnings(session_, 4, n, a); },
       4,
       0,
       3,
       {31, 32, 33, -1},
       {-1, -1, -1, -1},
       "list_class=10 key=4 capacity=4 second=0"},
      {"waitings",
       [&](std::int32_t* n, std::int32_t* a, std::int32_t*) { return kmi.KmiGetDeviceWaitings(session_, 6, n, a); },
       1,
       0,
       1,
       {41, -1, -1, -1},
       {-1, -1, -1, -1},
       "list_class=11 key=6 capacity=1 second=0"},
      {"all devices",
       [&](std::int32_t* n, std::int32_t* a, std::int32_t*) { return kmi.KmiGetDeviceList(session_, n, a); },
       4,
       0,
       4,
       {0, 1, 2, 4},
       {-1, -1, -1, -1},
       "list_class=7 key=0 capacity=4 second=0"},
      {"the first printer",
       [&](std::int32_t* n, std::int32_t* a, std::int32_t*) { return kmi.KmiGetDeviceTypeInfo(session_, 802, n, a); },
       1,
       0,
       1,
       {4, -1, -1, -1},
       {-1, -1, -1, -1},
       "list_class=8 key=802 capacity=1 second=0"},
      {"a capacity of 0",
       [&](std::int32_t* n, std::int32_t* a, std::int32_t*) { return kmi.KmiGetDeviceTypeInfo(session_, 802, n, a); },
       0,
       10,
       0,
       {-1, -1, -1, -1},
       {-1, -1, -1, -1},
       ""},
      {"errors without their second array",
       [&](std::int32_t* n, std::int32_t* a, std::int32_t*) {
         return kmi.KmiGetDeviceErrors(session_, 4, n, a, nullptr);
       },
       2,
       10,
       2,
       {-1, -1, -1, -1},
       {-1, -1, -1, -1},
       ""},
      {"no array",
       [&](std::int32_t* n, std::int32_t*, std::int32_t*) { return kmi.KmiGetDeviceList(session_, n, nullptr); },
       2,
       10,
       2,
       {-1, -1, -1, -1},
       {-1, -1, -1, -1},
       ""},
      {"an unknown session",
       [&](std::int32_t* n, std::int32_t* a, std::int32_t*) { return kmi.KmiGetDeviceList(session_ + 50, n, a); },
       2,
       4,
       2,
       {-1, -1, -1, -1},
       {-1, -1, -1, -1},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // -1 marks the slots the call never wrote.
    std::vector<std::int32_t> first(4, -1), second(4, -1);
    std::int32_t count = c.capacity;
    const std::size_t lists = controller_->calls(35).size();
    EXPECT_EQ(c.call(&count, first.data(), second.data()), c.expected);
    EXPECT_EQ(count, c.total);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    // An empty journal text means the case must not have sent procedure 35. Otherwise the last
    // procedure 35 line must contain the class, key, capacity and second-array size.
    if (c.journal.empty()) {
      EXPECT_EQ(controller_->calls(35).size(), lists);
    } else {
      const std::string line = last_call(35);
      EXPECT_NE(line.find(c.journal), std::string::npos) << line;
    }
  }
  // A null count is refused with 10.
  EXPECT_EQ(kmi.KmiGetDeviceList(session_, nullptr, nullptr), 10);
  // A procedure 35 answer of 9 must reach the caller unchanged, with the array left untouched.
  controller_->script("\"answers\": {\"35\": 9}");
  std::int32_t count = 2, first[2] = {-1, -1};
  EXPECT_EQ(kmi.KmiGetDeviceList(session_, &count, first), 9);
  EXPECT_EQ(count, 2) << "a failed read leaves the count alone";
  EXPECT_EQ(first[0], -1);
}

// Each type is read from one device index fixed by the model, for example 802 from device 4 and
// 9020 from device 14. The cases expected to answer 22, 14 or 5 must send no read at all.
TEST_F(Devices, SingleValuesAreReadFromTheFirstDeviceOfTheirType) {
  open(device_model());
  struct Case {
    const char* name;
    std::int32_t type;
    std::int32_t id;
    int expected;
    std::int32_t device;  // the device read, -1 for none
  };
  // Types and ids with no read behind them are answered locally: 22 for a value or type without an
  // equivalent, 14 for an id the type lacks, and 5 for an unknown type.
  const Case cases[] = {
      {"the controller's presence", 801, 10825, 0, 1},
      {"the system's model", 800, 20821, 0, 0},
      {"the scanner's name", 803, 20820, 0, 2},
      {"the printer's own value", 802, 11000, 0, 4},
      {"the printer's output tray", 9023, 10825, 0, 5},
      {"the copy delivery tray", 9020, 10825, 0, 14},
      {"the belt unit", 806, 1040, 0, 11},
      {"the reinforcer's type, first found at the stacker output", 805, 10825, 0, 9},
      {"a value without an equivalent", 803, 20821, 22, -1},
      {"a type whose values have none", 9022, 10825, 22, -1},
      {"an id the type does not know", 803, 12345, 14, -1},
      {"an unknown type", 899, 10825, 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t reads = controller_->calls(31).size();
    std::array<WCHAR, 128> value{};
    EXPECT_EQ(kmi.KmiGetDeviceInfoStr(session_, c.type, c.id, value.data()), c.expected);
    if (c.device < 0) {
      EXPECT_EQ(controller_->calls(31).size(), reads);
      continue;
    }
    const std::string device = std::to_string(c.device);
    const std::string words = device + "," + std::to_string(c.id);
    const std::string read = last_call(31);
    // The read names its device and attribute as "device,id", in the integer words or the text
    // words depending on the id.
    EXPECT_TRUE(has_field(read, "integer_words=" + words) || has_field(read, "text_words=" + words)) << read;
    // Attribute 10825 holds each device's index in the model, so reading it as an integer must
    // give back the device number, for example 9 for type 805.
    if (c.id == 10825) {
      std::int32_t integer = -1;
      EXPECT_EQ(kmi.KmiGetDeviceInfoInt(session_, c.type, c.id, &integer), 0);
      EXPECT_EQ(integer, c.device);
    } else if (c.id >= 20000) {
      EXPECT_EQ(text(value.data()), u"device " + std::u16string(device.begin(), device.end()));
    }
  }
  std::int32_t integer = 0;
  // A null output is refused with 10 and an unknown session with 4.
  EXPECT_EQ(kmi.KmiGetDeviceInfoInt(session_, 801, 10825, nullptr), 10);
  EXPECT_EQ(kmi.KmiGetDeviceInfoInt(session_ + 50, 801, 10825, &integer), 4);
  // Scripting status 40 on device 1's 10825 makes the read behind type 801 fail in part.
  controller_->script("\"set\": {\"2\": {\"1\": {\"10825\": {\"status\": 40}}}}");
  EXPECT_EQ(kmi.KmiGetDeviceInfoInt(session_, 801, 10825, &integer), 26) << "the read's partial result";
}

// Attribute 10828 is computed from several attributes of one device, read in a single request,
// rather than read on its own.
TEST_F(Devices, TheDeviceStatusIsDerivedFromTheDevicesAttributes) {
  open(device_model());
  struct Case {
    const char* name;
    std::int32_t type;
    std::string set;  // attributes of the device read, as JSON members
    int expected;
    std::int32_t status;
    std::int32_t device;
  };
  // missing is a member that the controller answers with status 40 instead of a value.
  const std::string missing = "{\"status\": 40}";
  // The cases run in order on one controller and each sets only some members, so earlier values
  // stay; for example, 829 is set to 2 for the printer with errors and back to 0 for the next
  // case. By the case names, 829 counts errors, 830 waitings and 831 warnings. For the printer, a
  // 10828 of 850 is passed through, 851 or a 10826 of 80 gives 9031, errors or warnings give 9033
  // while waitings alone do not, and a 10827 of 841 gives 9032. The controller's status is read
  // from device 0.
  const Case cases[] = {
      {"the system, ready", 800, "\"10827\": 841", 0, 9032, 0},
      {"the controller, as the system", 801, "\"10827\": 5", 0, 9030, 0},
      {"the printer in error", 802, "\"10828\": 850, \"10826\": 0, \"829\": 0, \"830\": 0, \"831\": 0, \"10827\": 0", 0,
       850, 4},
      {"the printer warning", 802, "\"10828\": 851", 0, 9031, 4},
      {"the printer alarmed", 802, "\"10828\": 0, \"10826\": 80", 0, 9031, 4},
      {"the printer with errors", 802, "\"10826\": 0, \"829\": 2", 0, 9033, 4},
      {"the printer with warnings", 802, "\"829\": 0, \"831\": 1", 0, 9033, 4},
      {"waitings alone do not count", 802, "\"831\": 0, \"830\": 3, \"10827\": 841", 0, 9032, 4},
      {"the printer idle", 802, "\"10827\": 0", 0, 9030, 4},
      {"an unread state counts as none", 802, "\"10828\": " + missing + ", \"10827\": 841", 0, 9032, 4},
      {"the folder in error", 804, "\"10828\": 850, \"829\": 0, \"830\": 0, \"831\": 0", 0, 850, 6},
      {"the folder waiting", 804, "\"10828\": 0, \"830\": 1", 0, 9033, 6},
      {"the folder without warnings read", 804, "\"830\": 0, \"831\": " + missing, 0, 9032, 6},
      {"the folder with warnings", 804, "\"831\": 2", 0, 9033, 6},
      {"the printer's output absent", 9023, "\"10825\": 81, \"829\": 0, \"830\": 0, \"831\": 0", 0, 9033, 5},
      {"the printer's output present", 9023, "\"10825\": 80", 0, 9032, 5},
      {"the printer's output with errors", 9023, "\"829\": 1", 0, 9033, 5},
      {"the scanner", 803, "", 22, -1, -1},
      {"the copy delivery tray", 9020, "", 22, -1, -1},
      {"an unknown type", 807, "", 5, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases without members are the types expected to need no read.
    if (!c.set.empty())
      controller_->script("\"set\": {\"2\": {\"" + std::to_string(c.device) + "\": {" + c.set + "}}}");
    const std::size_t reads = controller_->calls(31).size();
    std::int32_t status = -1;
    EXPECT_EQ(kmi.KmiGetDeviceInfoInt(session_, c.type, 10828, &status), c.expected);
    EXPECT_EQ(status, c.status);
    // Each derivable type costs exactly one read, while the scanner, the copy delivery tray and an
    // unknown type cost none.
    EXPECT_EQ(controller_->calls(31).size() - reads, c.device < 0 ? 0u : 1u);
    if (c.device >= 0) {
      const std::string read = last_call(31);
      // indexes=1 shows one device per read, and the first integer word names that device.
      EXPECT_TRUE(has_field(read, "indexes=1") &&
                  read.find("integer_words=" + std::to_string(c.device) + ",") != std::string::npos)
          << read;
    }
  }
  // The status keeps its -1 when the read answers 9.
  controller_->script("\"answers\": {\"31\": 9}");
  std::int32_t status = -1;
  EXPECT_EQ(kmi.KmiGetDeviceInfoInt(session_, 802, 10828, &status), 9) << "a failing read is the answer";
  EXPECT_EQ(status, -1);
}

}  // namespace
}  // namespace kmi_tests
