// Port types between the sequencer and the setup services, both ways.

#include "records/port_types.h"

#include <gtest/gtest.h>

namespace {

TEST(PortTypesTest, SequencerTypesGoToServiceKinds) {
  const std::pair<std::int32_t, std::int32_t> rows[] = {{1, 1}, {2, 3}, {3, 2}, {4, 0}, {0, 0}, {-1, 0}};
  for (const auto& [type, kind] : rows) {
    SCOPED_TRACE(type);
    EXPECT_EQ(ServiceKindOfPortType(type), kind);
  }
}

TEST(PortTypesTest, ServiceKindsComeBackAsSequencerTypes) {
  struct Row {
    std::int32_t kind;
    std::int32_t port;     // a port's type
    std::int32_t monitor;  // a monitor's type
  };
  const Row rows[] = {{1, 1, 1}, {2, 3, 3}, {3, 2, 2}, {0, 4, 0}, {4, 4, 0}, {-1, 4, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    EXPECT_EQ(PortTypeOfServiceKind(row.kind, kPortTypeOther), row.port);
    EXPECT_EQ(PortTypeOfServiceKind(row.kind, 0), row.monitor);
  }
}

}  // namespace
