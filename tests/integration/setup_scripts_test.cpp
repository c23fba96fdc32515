// The scripted runs the setup sessions and the main-job script play: each one reads as a scripted run, so a
// session never ends early on a malformed line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui/scripted_run.h"

namespace setup_session {
namespace {

TEST(SetupScriptsTest, EveryScriptedRunReads) {
  std::size_t scripts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SETUP_SCRIPTS_DIR)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      const winplat::ui::ScriptedRun run = winplat::ui::parse_scripted_run(text);
      EXPECT_FALSE(run.items.empty()) << entry.path();
    } catch (const winplat::ui::ScriptSyntaxError& error) {
      ADD_FAILURE() << entry.path() << ":" << error.line() << ": " << error.what();
    }
    ++scripts;
  }
  EXPECT_GT(scripts, 0u);
}

}  // namespace
}  // namespace setup_session
