// The peer program helper: the port a started program writes is read, and the program ends with the helper;
// the check of the system's Python names what is missing.

#include "testing/listening_peer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>

#include "testing/machine_root_fixture.h"

namespace winplat::testing {
namespace {

class ListeningPeerTest : public MachineRootTest {};

TEST_F(ListeningPeerTest, ReadsThePortAndEndsTheProgram) {
  const std::filesystem::path port_file = root() / "port";
  pid_t pid = -1;
  {
    ListeningPeer peer;
    // The shell writes its own process id after the port, so that the test sees it end.
    ASSERT_TRUE(peer.start("the test peer", "/bin/sh",
                           {"-c", "echo 4711 $$ > \"$0\"; exec sleep 60", port_file.string()}, port_file,
                           root() / "peer.err"))
        << peer.failure();
    EXPECT_EQ(peer.port(), 4711);
    EXPECT_EQ(peer.failure(), "");
    std::ifstream(port_file) >> pid >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0);
  }
  EXPECT_NE(::kill(pid, 0), 0);  // ended and reaped
}

TEST(PythonImportFailure, NamesTheTopModuleAndThePackage) {
  EXPECT_EQ(python_import_failure("json.decoder", "python3-minimal"), "");
  EXPECT_EQ(python_import_failure("no_such_module_here.part", "python3-nothing"),
            "/usr/bin/python3 cannot import no_such_module_here: install the Debian package python3-nothing");
}

}  // namespace
}  // namespace winplat::testing
