// The controller's data store against the controller model: locations, files opened, read, written and closed
// with the byte counts they answer, and the attributes of one location behind the extra attribute 0.

#include <functional>

#include "kmi_session_fixture.h"

namespace kmi_tests {
namespace {

// One location with one file; the location's attributes: an integer, a text and one the controller refuses.
std::string store_model(const std::string& extra = {}) {
  // The model lists the location C:\\store and its one file a.txt holding the 11 bytes "hello
  // world". It also holds one element under the key "39:C:\\store", whose attribute 101 answers
  // status 7. The extra text is appended after the results member, so it must begin with its own
  // comma, as the moved_bytes case does.
  return "\"locations\": [\"C:\\\\store\"], \"files\": {\"C:\\\\store\\\\a.txt\": \"hello world\"}, "
         "\"results\": {\"39:C:\\\\store\": [{\"0\": 1, \"100\": 4, \"20100\": \"store\", "
         "\"101\": {\"status\": 7}}]}" +
         extra;
}

class DataStore : public KmiSessionTest {};

// Check answers 0 for a location the model lists and 5 for one it lacks. Creating C:\new makes the
// check pass. A second removal or a second deletion of the same path answers 5 again.
TEST_F(DataStore, LocationsAreCheckedCreatedAndRemoved) {
  open(store_model());
  const std::string session = controller_session();
  EXPECT_EQ(kmi.KmiDataCheckLocation(session_, u"C:\\store"), 0);
  // The length counts the terminator: C:\store is 8 characters, so length=9, and C:\new below is 6
  // characters, so length=7.
  EXPECT_EQ(last_call(40), "40 session=" + session + " path=C:\\store length=9");
  EXPECT_EQ(kmi.KmiDataCheckLocation(session_, u"C:\\new"), 5);
  EXPECT_EQ(kmi.KmiDataCreateLocation(session_, u"C:\\new", 3), 0);
  EXPECT_EQ(last_call(49), "49 session=" + session + " path=C:\\new length=7 creation=3");
  EXPECT_EQ(kmi.KmiDataCheckLocation(session_, u"C:\\new"), 0);
  EXPECT_EQ(kmi.KmiDataRemoveLocation(session_, u"C:\\new"), 0);
  EXPECT_EQ(kmi.KmiDataRemoveLocation(session_, u"C:\\new"), 5);
  EXPECT_EQ(kmi.KmiDataDelete(session_, u"C:\\store\\a.txt"), 0);
  EXPECT_EQ(kmi.KmiDataDelete(session_, u"C:\\store\\a.txt"), 5);
  // No limit on a path's length.
  const std::u16string long_path = u"C:\\" + std::u16string(300, u'p');
  EXPECT_EQ(kmi.KmiDataCheckLocation(session_, long_path.c_str()), 5);
  // The path is 3 + 300 = 303 characters, so length=304; it is still sent, and the 5 comes from
  // the controller.
  EXPECT_TRUE(has_field(last_call(40), "length=304"));

  struct Case {
    const char* name;
    std::function<int()> call;
    int expected;
  };
  const Case cases[] = {
      {"check without a path", [&] { return kmi.KmiDataCheckLocation(session_, nullptr); }, 10},
      {"create without a path", [&] { return kmi.KmiDataCreateLocation(session_, nullptr, 0); }, 10},
      {"remove without a path", [&] { return kmi.KmiDataRemoveLocation(session_, nullptr); }, 10},
      {"delete without a path", [&] { return kmi.KmiDataDelete(session_, nullptr); }, 10},
      {"check on an unknown session", [&] { return kmi.KmiDataCheckLocation(session_ + 1, u"C:\\store"); }, 4},
      {"delete on an unknown session", [&] { return kmi.KmiDataDelete(session_ + 1, u"C:\\store"); }, 4},
  };
  // None of these cases may add to the controller's journal, so a null path or an unknown session
  // is answered before anything is sent.
  const std::size_t sent = controller_->journal().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.expected);
  }
  EXPECT_EQ(controller_->journal().size(), sent);
}

TEST_F(DataStore, FilesAreReadAndWrittenWithinTheirSizes) {
  open(store_model());
  std::int32_t file = -1;
  // In this model the open hands back 41. The test then reads with two capacities, writes, closes
  // twice and checks which arguments are refused before sending.
  ASSERT_EQ(kmi.KmiDataOpen(session_, u"C:\\store\\a.txt", 2, &file), 0);
  EXPECT_EQ(file, 41);
  EXPECT_TRUE(has_field(last_call(41), "mode=2"));
  char buffer[64] = {};
  std::int32_t size = 5;
  EXPECT_EQ(kmi.KmiDataRead(session_, file, &size, buffer), 0);
  EXPECT_EQ(size, 5);
  // The buffer started zeroed, so a 0 at index 5 shows the read wrote no more than the 5 bytes it
  // was allowed.
  EXPECT_EQ(std::string(buffer, 6), std::string("hello\0", 6)) << "at most the capacity";
  size = sizeof buffer;
  EXPECT_EQ(kmi.KmiDataRead(session_, file, &size, buffer), 0);
  // The second read answers all 11 bytes from the start of the file again, and the zeroed buffer
  // ends the text after them.
  EXPECT_EQ(size, 11);
  EXPECT_EQ(std::string(buffer), "hello world");
  size = 3;
  EXPECT_EQ(kmi.KmiDataWrite(session_, file, &size, "bye"), 0);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(last_call(47), "47 session=" + controller_session() + " file=41 size=3 data=bye");
  EXPECT_EQ(kmi.KmiDataClose(session_, file), 0);
  // A second close of the same handle answers 5.
  EXPECT_EQ(kmi.KmiDataClose(session_, file), 5);

  file = -1;
  EXPECT_EQ(kmi.KmiDataOpen(session_, u"C:\\store\\none.txt", 0, &file), 5);
  // Even the failed open writes its output, so the -1 set before becomes 0.
  EXPECT_EQ(file, 0) << "the handle that came back";
  const std::size_t sent = controller_->journal().size();
  size = 0;
  // Handle 41 is closed by now, but size 0, a null buffer and a null size are refused with 10
  // first. An unknown session with valid arguments gets 4. The journal shows that none of them
  // reached the controller.
  EXPECT_EQ(kmi.KmiDataRead(session_, 41, &size, buffer), 10);
  size = 4;
  EXPECT_EQ(kmi.KmiDataRead(session_, 41, &size, nullptr), 10);
  EXPECT_EQ(kmi.KmiDataWrite(session_, 41, nullptr, "data"), 10);
  // All three arguments are bad here, and 10 rather than 4 shows the null checks run before the
  // session is looked up.
  EXPECT_EQ(kmi.KmiDataOpen(session_ + 1, nullptr, 0, nullptr), 10) << "the output before the path";
  EXPECT_EQ(kmi.KmiDataRead(session_ + 1, 41, &size, buffer), 4);
  EXPECT_EQ(controller_->journal().size(), sent);
}

// moved_bytes makes the model answer a count above the requested size (500 against 8 or 4) or a
// negative one (-1). Both read and write then answer 2 and set the size to 0.
TEST_F(DataStore, ByteCountsBeyondTheSizeAnswer2) {
  for (const char* moved : {"500", "-1"}) {
    SCOPED_TRACE(moved);
    open(store_model(std::string(", \"moved_bytes\": ") + moved));
    std::int32_t file = 0;
    ASSERT_EQ(kmi.KmiDataOpen(session_, u"C:\\store\\a.txt", 0, &file), 0);
    char buffer[8] = {};
    std::int32_t size = 8;
    EXPECT_EQ(kmi.KmiDataRead(session_, file, &size, buffer), 2);
    EXPECT_EQ(size, 0);
    size = 4;
    EXPECT_EQ(kmi.KmiDataWrite(session_, file, &size, "data"), 2);
    EXPECT_EQ(size, 0);
    // The connection and controller are released so that the next iteration's open starts over
    // with the other moved_bytes.
    kmi.KmiDisconnect(connection_);
    controller_.reset();
  }
}

TEST_F(DataStore, ALocationsAttributesFollowTheExtraAttribute0) {
  open(store_model());
  // The ids are 100 and 20100, which the element has, 102, which it lacks, and 101, which answers
  // status 7.
  const std::int32_t ids[] = {100, 102, 20100, 101};
  Buffers buffers(4);
  EXPECT_EQ(kmi.KmiDataGetLocationAttributes(session_, u"C:\\store", 4, ids, buffers.pointers.data(),
                                             buffers.statuses.data()),
            0)
      << "failed attributes show in their statuses alone";
  // 102 gets 33 and its buffer stays untouched, while 101 passes on the model's 7.
  EXPECT_EQ(buffers.statuses, (std::vector<std::int32_t>{0, 33, 0, 7}));
  EXPECT_EQ(buffers.integer(0), 4);
  EXPECT_TRUE(buffers.untouched(1));
  EXPECT_EQ(buffers.text(2), u"store");
  const std::string start = last_call(39);
  // The start sends attribute 0 ahead of the requested integers, with the text id kept apart:
  // integers=0,100,102,101 and texts=20100.
  EXPECT_TRUE(has_field(start, "key=C:\\store") && has_field(start, "integers=0,100,102,101") &&
              has_field(start, "texts=20100"))
      << start;

  // A null value pointer: 10 for its attribute alone.
  buffers.pointers[0] = nullptr;
  EXPECT_EQ(kmi.KmiDataGetLocationAttributes(session_, u"C:\\store", 4, ids, buffers.pointers.data(),
                                             buffers.statuses.data()),
            0);
  // The call as a whole still answers 0.
  EXPECT_EQ(buffers.statuses[0], 10);

  // A location without an element: every status stays 2 and the result is 1.
  Buffers none(2);
  // C:\empty has no entry in the model's results, and no value buffer is written.
  EXPECT_EQ(
      kmi.KmiDataGetLocationAttributes(session_, u"C:\\empty", 2, ids, none.pointers.data(), none.statuses.data()), 1);
  EXPECT_EQ(none.statuses, (std::vector<std::int32_t>{2, 2}));
  EXPECT_TRUE(none.untouched(0));
  // More elements than any controller has: 2.
  controller_->script("\"elements\": 100000");
  // With 100000 elements scripted, the call also leaves both statuses at 2.
  EXPECT_EQ(
      kmi.KmiDataGetLocationAttributes(session_, u"C:\\store", 2, ids, none.pointers.data(), none.statuses.data()), 2);
  EXPECT_EQ(none.statuses, (std::vector<std::int32_t>{2, 2}));

  // A count of 0, a null path and an unknown session are refused with 10, 10 and 4, and none of
  // them adds to the journal.
  const std::size_t sent = controller_->journal().size();
  EXPECT_EQ(kmi.KmiDataGetLocationAttributes(session_, u"C:\\store", 0, ids, none.pointers.data(),
                                             none.statuses.data()),
            10);
  EXPECT_EQ(kmi.KmiDataGetLocationAttributes(session_, nullptr, 2, ids, none.pointers.data(), none.statuses.data()),
            10);
  EXPECT_EQ(kmi.KmiDataGetLocationAttributes(session_ + 1, u"C:\\store", 2, ids, none.pointers.data(),
                                             none.statuses.data()),
            4);
  EXPECT_EQ(controller_->journal().size(), sent);
}

}  // namespace
}  // namespace kmi_tests
