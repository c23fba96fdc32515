// The grammar of a controller's reply: four keys, each followed by its value, cut at colons, semicolons and
// spaces.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "controller_record.h"
#include "discovery_reply.h"

namespace {

struct Case {
  const char16_t* reply;
  DiscoveryReplyResult result;
  // Manufacturer, model, release and backchannel when accepted.
  std::vector<std::u16string> values;
};

TEST(DiscoveryReply, Grammar) {
  const Case cases[] = {
      {u"MANUFACTURER:Jiv;MODEL:TW4100;RELEASE:7.1.0.3;BACKCHANNEL:ULVO_BC", kReplyAccepted,
       {u"Jiv", u"TW4100", u"7.1.0.3", u"ULVO_BC"}},
      // Any separator, and runs of them, between keys and values.
      {u"  MANUFACTURER ;: Jiv MODEL:::TW4100 ; RELEASE 7.1 BACKCHANNEL;KMI", kReplyAccepted,
       {u"Jiv", u"TW4100", u"7.1", u"KMI"}},
      {u"", kReplyEmpty, {}},
      {u" ;:; ", kReplyEmpty, {}},
      // The first token must name the manufacturer, even when all four keys follow.
      {u"HELLO MANUFACTURER:Jiv;MODEL:TW4100;RELEASE:7.1;BACKCHANNEL:ULVO_BC", kReplyIncomplete, {}},
      {u"MANUFACTURER", kReplyIncomplete, {}},
      // Keys by substring, case-sensitive.
      {u"XMANUFACTURERX Jiv XMODELX TW4100 PRERELEASE 7.1 BACKCHANNELS ULVO_BC", kReplyAccepted,
       {u"Jiv", u"TW4100", u"7.1", u"ULVO_BC"}},
      {u"MANUFACTURER Jiv model TW4100 RELEASE 7.1 BACKCHANNEL ULVO_BC", kReplyIncomplete, {}},
      // RELEASE before MODEL is passed over; a later RELEASE pair counts.
      {u"MANUFACTURER Jiv RELEASE 6.0 MODEL TW4100 BACKCHANNEL ULVO_BC", kReplyIncomplete, {}},
      {u"MANUFACTURER Jiv RELEASE 6.0 MODEL TW4100 RELEASE 7.1 BACKCHANNEL ULVO_BC", kReplyAccepted,
       {u"Jiv", u"TW4100", u"7.1", u"ULVO_BC"}},
      // A key met again replaces its value.
      {u"MANUFACTURER Jiv MODEL TW4100 MODEL TW4200 RELEASE 7.1 BACKCHANNEL ULVO_BC", kReplyAccepted,
       {u"Jiv", u"TW4200", u"7.1", u"ULVO_BC"}},
      // A value with a space is cut there; the rest is read as further tokens.
      {u"MANUFACTURER Jiv Plotters MODEL TW4100 RELEASE 7.1 BACKCHANNEL ULVO_BC", kReplyAccepted,
       {u"Jiv", u"TW4100", u"7.1", u"ULVO_BC"}},
      // A line feed at the end stays part of the last value.
      {u"MANUFACTURER:Jiv;MODEL:TW4100;RELEASE:7.1;BACKCHANNEL:ULVO_BC\n", kReplyAccepted,
       {u"Jiv", u"TW4100", u"7.1", u"ULVO_BC\n"}},
      // A key without its value ends the scan.
      {u"MANUFACTURER Jiv MODEL TW4100 RELEASE 7.1 BACKCHANNEL", kReplyIncomplete, {}},
      {u"MANUFACTURER Jiv MODEL TW4100 RELEASE 7.1 BACKCHANNEL ULVO_BC MODEL", kReplyAccepted,
       {u"Jiv", u"TW4100", u"7.1", u"ULVO_BC"}},
      // A key's value may itself look like a key.
      {u"MANUFACTURER MODEL MODEL RELEASE RELEASE BACKCHANNEL BACKCHANNEL X", kReplyAccepted,
       {u"MODEL", u"RELEASE", u"BACKCHANNEL", u"X"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reply, c.reply + std::char_traits<char16_t>::length(c.reply)));
    ControllerRecord record{};
    EXPECT_EQ(ParseDiscoveryReply(c.reply, record), c.result);
    std::vector<std::u16string> values;
    for (int text = kControllerManufacturer; text <= kControllerBackchannel; ++text) {
      if (record.texts[text]) values.emplace_back(record.texts[text]);
    }
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(record.texts[kControllerAddress], nullptr);
    EXPECT_EQ(record.texts[kControllerHostName], nullptr);
    FreeControllerTexts(record);
  }
}

TEST(DiscoveryReply, ValuesLongerThanTheirBlocksAreCut) {
  const std::u16string longModel(300, u'M');
  ControllerRecord record{};
  ASSERT_EQ(ParseDiscoveryReply(u"MANUFACTURER Jiv MODEL " + longModel + u" RELEASE 7.1 BACKCHANNEL B", record),
            kReplyAccepted);
  EXPECT_EQ(std::u16string(record.texts[kControllerModel]), longModel.substr(0, kControllerTextChars));
  FreeControllerTexts(record);
}

}  // namespace
