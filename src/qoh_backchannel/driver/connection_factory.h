#pragma once
// Where a connection attempt gets its backchannel: one factory for both types, which tests may swap for
// scripted backchannels.

#include <string>

#include "profile/component_profile.h"

// Creates the backchannel of a type (BackchannelType) for the host and module path of the attempt; null when
// it cannot be allocated.
using BackchannelFactory = BackChannelOperations* (*)(int type, const std::u16string& host,
                                                      const std::u16string& modulePath);

BackChannelOperations* CreateBackchannel(int type, const std::u16string& host, const std::u16string& modulePath);

// Replaces the factory; null brings back the component's own. Only while no query runs.
void SetBackchannelFactory(BackchannelFactory factory);
