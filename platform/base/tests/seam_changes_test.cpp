// Seams are kept by each process between calls; a change must still be seen by the very next call of every
// process of the root, whichever process makes it, and a process that moves to another root sees that
// root's seams.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "seam_probes.h"
#include "spawned_peer.h"
#include "testing/machine_root_fixture.h"

namespace {

using winplat::testing::kSeamProbes;
using winplat::testing::SeamProbe;
using winplat::testing::SpawnedPeer;

class SeamChanges : public winplat::testing::MachineRootTest {
 protected:
  static std::string peer_sees(SpawnedPeer& peer, const SeamProbe& probe) {
    peer.write_line(std::string("seen ") + probe.name);
    return peer.read_line().value_or("<no answer>");
  }
  static void peer_sets(SpawnedPeer& peer, const SeamProbe& probe, bool on) {
    peer.write_line(std::string("set ") + probe.name + (on ? " on" : " off"));
    ASSERT_EQ(peer.read_line(), std::optional<std::string>("done"));
  }
};

TEST_F(SeamChanges, ThisProcessSeesItsOwnChangeAtOnce) {
  for (const SeamProbe& probe : kSeamProbes) {
    SCOPED_TRACE(probe.name);
    const std::string before = probe.seen();
    EXPECT_EQ(probe.seen(), before);
    probe.set(true);
    const std::string switched = probe.seen();
    EXPECT_NE(switched, before);
    EXPECT_EQ(probe.seen(), switched);
    probe.set(false);
    EXPECT_EQ(probe.seen(), before);
  }
}

TEST_F(SeamChanges, ARunningPeerSeesThisProcesssChangeAtItsNextCall) {
  SpawnedPeer peer("seams_peer_follow", {});
  for (const SeamProbe& probe : kSeamProbes) {
    SCOPED_TRACE(probe.name);
    const std::string before = peer_sees(peer, probe);
    EXPECT_EQ(before, probe.seen());
    probe.set(true);
    EXPECT_EQ(peer_sees(peer, probe), probe.seen());
    EXPECT_NE(probe.seen(), before);
    probe.set(false);
    EXPECT_EQ(peer_sees(peer, probe), before);
  }
}

TEST_F(SeamChanges, ThisProcessSeesARunningPeersChangeAtItsNextCall) {
  SpawnedPeer peer("seams_peer_follow", {});
  for (const SeamProbe& probe : kSeamProbes) {
    SCOPED_TRACE(probe.name);
    const std::string before = probe.seen();
    peer_sets(peer, probe, true);
    const std::string switched = probe.seen();
    EXPECT_NE(switched, before);
    EXPECT_EQ(peer_sees(peer, probe), switched);
    peer_sets(peer, probe, false);
    EXPECT_EQ(probe.seen(), before);
  }
}

TEST_F(SeamChanges, AnotherRootHasItsOwnSeams) {
  for (const SeamProbe& probe : kSeamProbes) {
    SCOPED_TRACE(probe.name);
    const std::string before = probe.seen();
    probe.set(true);
    const std::string switched = probe.seen();
    {
      winplat::testing::FreshMachineRoot other;
      EXPECT_EQ(probe.seen(), before);
    }
    EXPECT_EQ(probe.seen(), switched);
  }
}

}  // namespace
