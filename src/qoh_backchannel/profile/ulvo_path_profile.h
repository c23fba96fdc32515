#pragma once
// The web-service path's rules of the 64-bit component.

#include "web_service/ulvo_path_rules.h"

inline constexpr UlvoPathRules kUlvoPathRules{u"jivfykulvo", u"jivfykux", u"jivfykcom.key"};
