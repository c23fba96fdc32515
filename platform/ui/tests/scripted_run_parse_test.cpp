// Reading scripted runs: every step form, the items around the blocks, and malformed lines refused with
// their numbers.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "ui/scripted_run.h"

namespace {

using winplat::ui::parse_scripted_run;
using winplat::ui::ScriptAction;
using winplat::ui::ScriptedChoice;
using winplat::ui::ScriptedDialog;
using winplat::ui::ScriptedMessageBox;
using winplat::ui::ScriptStep;
using winplat::ui::ScriptSyntaxError;

// One step line and the ScriptStep it must parse to, filled in braces as action, control id, index
// or row (left {} when the line gives none), text, virtual key, shift flag and pause length; the
// line number stays at its default because the loop sets it.
struct StepCase {
  std::string line;
  ScriptStep expected;
};

// Each case in the table is written with one step form, and the parser must turn it into exactly
// that one step, fields and all.
TEST(ScriptedRunParse, EveryStepForm) {
  const StepCase cases[] = {
      {"wait visible 1011", {ScriptAction::wait_visible, 1011}},
      {"wait hidden 1011", {ScriptAction::wait_hidden, 1011}},
      {"wait enabled 1", {ScriptAction::wait_enabled, 1}},
      {"wait checked 1005", {ScriptAction::wait_checked, 1005}},
      {"wait checked 1023 4", {ScriptAction::wait_checked, 1023, 4}},
      {"wait text 1002 \"Some text\"", {ScriptAction::wait_text, 1002, {}, u"Some text"}},
      {"wait contains 1002 \"été\"", {ScriptAction::wait_contains, 1002, {}, u"été"}},
      {"wait ready", {ScriptAction::wait_ready}},
      {"click 1", {ScriptAction::click, 1}},
      {"type 1001 \"with \\\" and \\\\ and C:\\Drivers\"",
       {ScriptAction::type, 1001, {}, u"with \" and \\ and C:\\Drivers"}},
      {"type 1001 \"\"", {ScriptAction::type, 1001}},
      {"choose 1009 2", {ScriptAction::choose, 1009, 2}},
      {"choose-row 1023 0", {ScriptAction::choose_row, 1023, 0}},
      {"tick 1005", {ScriptAction::tick, 1005}},
      {"tick 1023 3", {ScriptAction::tick, 1023, 3}},
      {"untick 1023 3", {ScriptAction::untick, 1023, 3}},
      {"key enter", {ScriptAction::key, 0, {}, {}, VK_RETURN}},
      {"key escape", {ScriptAction::key, 0, {}, {}, VK_ESCAPE}},
      {"key tab", {ScriptAction::key, 0, {}, {}, VK_TAB}},
      {"key shift-tab", {ScriptAction::key, 0, {}, {}, VK_TAB, true}},
      {"pause 500", {ScriptAction::pause, 0, {}, {}, 0, false, 500}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.line);
    const auto run = parse_scripted_run("dialog template 129\n\t  " + c.line + "\r\nend\n");
    ASSERT_EQ(run.items.size(), 1u);
    const auto& block = std::get<ScriptedDialog>(run.items[0]);
    ScriptStep expected = c.expected;
    expected.line = 2;
    // Comparing whole vectors checks both that the block holds exactly one step and that every
    // field, the line included, matches.
    EXPECT_EQ(block.steps, std::vector<ScriptStep>{expected});
  }
}

// Comments may hold unbalanced quotes and blank lines are skipped; items must come back in script
// order, each block with its template and caption binding.
TEST(ScriptedRunParse, ItemsKeepTheirOrderAndBindings) {
  const auto run = parse_scripted_run(
      "# a session, \"quoted\n"
      "   # and an \"unclosed quote in a comment\n"
      "\n"
      "wait-limit 250\n"
      "message-box \"Question\" yes\n"
      "dialog caption \"Jiv FYK installation\"\n"
      "end\n"
      "choice \"C:\\Drivers\"\n"
      "dialog template 244 caption \"Error\"\n"
      "  click 1\n"
      "end\n"
      "message-box 7\n"
      "choice \"\"\n");
  // wait-limit is not an item: it only sets wait_limit_ms, so the six items are the message boxes,
  // dialogs and choices.
  EXPECT_EQ(run.wait_limit_ms, 250);
  ASSERT_EQ(run.items.size(), 6u);
  const auto& box = std::get<ScriptedMessageBox>(run.items[0]);
  EXPECT_EQ(box.caption, u"Question");
  EXPECT_EQ(box.answer, IDYES);
  const auto& first = std::get<ScriptedDialog>(run.items[1]);
  // A block bound by caption alone keeps template_id 0; "template 0" is refused below, so 0 can
  // only mean that no template was given.
  EXPECT_EQ(first.binding.template_id, 0);
  EXPECT_EQ(first.binding.caption, u"Jiv FYK installation");
  EXPECT_TRUE(first.steps.empty());
  EXPECT_EQ(std::get<ScriptedChoice>(run.items[2]).path, u"C:\\Drivers");
  const auto& second = std::get<ScriptedDialog>(run.items[3]);
  EXPECT_EQ(second.binding.template_id, 244);
  EXPECT_EQ(second.binding.caption, u"Error");
  EXPECT_EQ(second.steps.size(), 1u);
  // A message-box line with only an answer has an empty caption, and a numeric answer such as 7 is
  // kept as given, where "yes" above became IDYES.
  EXPECT_EQ(std::get<ScriptedMessageBox>(run.items[4]).caption, u"");
  EXPECT_EQ(std::get<ScriptedMessageBox>(run.items[4]).answer, 7);
  EXPECT_EQ(std::get<ScriptedChoice>(run.items[5]).path, u"");
}

// The byte order mark, CRLF endings, indented comments and whitespace-only lines must all read as
// nothing: no wait limit and no items.
TEST(ScriptedRunParse, ScriptsOfNothingButBlanksAndCommentsHoldNothing) {
  for (const char* script : {"", "\n\n", "\xEF\xBB\xBF# saved with a byte order mark\r\n", "   # indented\n\t\n"}) {
    SCOPED_TRACE(script);
    const auto run = parse_scripted_run(script);
    EXPECT_FALSE(run.wait_limit_ms);
    EXPECT_TRUE(run.items.empty());
  }
}

// A script that must be refused, the 1-based line the error must name, and a fragment that must
// appear somewhere in its message.
struct MalformedCase {
  std::string script;
  int line;
  std::string reason;
};

// A line is refused at its own number, except for a block with no "end", which is reported at the
// block's opening line. Lengths must be positive and at most an hour, so "pause 3600001" is one
// millisecond too long. A key given twice, as in "template 1 template 2", is refused. A quote may
// only open a text after whitespace, and a quoted word cannot be a step name.
TEST(ScriptedRunParse, MalformedLinesAreRefusedWithTheirNumbers) {
  const MalformedCase cases[] = {
      {"# fine\nclick 1\n", 2, "no item of a script"},
      {"dialog template 129\n  press 1\nend\n", 2, "unknown step \"press\""},
      {"dialog template 129\n  wait gone 1\nend\n", 2, "unknown step \"wait gone\""},
      {"dialog template 129\n  click\nend\n", 2, "\"click\" takes a control id"},
      {"dialog template 129\n  click one\nend\n", 2, "\"click\" takes a control id"},
      {"dialog template 129\n  click -1\nend\n", 2, "\"click\" takes a control id"},
      {"dialog template 129\n  type 1001 text\nend\n", 2, "a control id and a quoted text"},
      {"dialog template 129\n  type 1001 \"open\nend\n", 2, "without its closing quote"},
      {"dialog template 129\n  type 1001 \"a\"b\nend\n", 2, "run into what follows"},
      {"dialog template 129\n  choose 1009\nend\n", 2, "a control id and an index"},
      {"dialog template 129\n  tick 1023 1 2\nend\n", 2, "optionally a row"},
      {"dialog template 129\n  key space\nend\n", 2, "enter, escape, tab or shift-tab"},
      {"dialog template 129\n  wait text 1002\nend\n", 2, "\"wait text\" takes"},
      {"dialog template 129\n  pause\nend\n", 2, "\"pause\" takes a number of milliseconds"},
      {"dialog template 129\n  pause 0\nend\n", 2, "\"pause\" takes a number of milliseconds"},
      {"dialog template 129\n", 1, "has no \"end\""},
      {"dialog template 129\ndialog template 130\nend\n", 2, "inside a dialog block"},
      {"dialog template 129\n  message-box 1\nend\n", 2, "inside a dialog block"},
      {"end\n", 1, "without its \"dialog\""},
      {"dialog\nend\n", 1, "template <id> and/or caption"},
      {"dialog template\nend\n", 1, "template <id> and/or caption"},
      {"dialog template 0\nend\n", 1, "template <id> and/or caption"},
      {"dialog caption Title\nend\n", 1, "template <id> and/or caption"},
      {"dialog caption \"\"\nend\n", 1, "template <id> and/or caption"},
      {"dialog template 1 template 2\nend\n", 1, "template <id> and/or caption"},
      {"message-box\n", 1, "an optional quoted caption and an answer"},
      {"message-box maybe\n", 1, "an optional quoted caption and an answer"},
      {"message-box \"\" 1\n", 1, "an optional quoted caption and an answer"},
      {"choice C:\\Drivers\n", 1, "\"choice\" takes a quoted path"},
      {"wait-limit\n", 1, "number of milliseconds"},
      {"wait-limit 0\n", 1, "number of milliseconds"},
      {"wait-limit 10\nwait-limit 20\n", 2, "given twice"},
      {"wait-limit 10000000000000\n", 1, "up to an hour"},
      {"dialog template 129\n  wait ready 1\nend\n", 2, "\"wait ready\" takes nothing"},
      {"dialog template 129\n  pause 3600001\nend\n", 2, "up to an hour"},
      {"dialog template 129\n  type 1 \"\xE9t\xE9\"\nend\n", 2, "not UTF-8"},
      {"click\"1\"\n", 1, "a quote inside a word"},
      {"dialog template 129\n  \"click\" 1\nend\n", 2, "not a text"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.script);
    // Any exception other than ScriptSyntaxError escapes this try and fails the test.
    try {
      parse_scripted_run(c.script);
      ADD_FAILURE() << "accepted";
    } catch (const ScriptSyntaxError& error) {
      EXPECT_EQ(error.line(), c.line);
      // The reason is matched as a substring, so a message may carry more detail around it.
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
}

}  // namespace
