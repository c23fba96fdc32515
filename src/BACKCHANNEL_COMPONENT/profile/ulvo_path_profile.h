#pragma once
// The web-service path's file names of the x86 component.

#include "web_service/ulvo_path_rules.h"

inline constexpr UlvoPathRules kUlvoPathRules{u"jivbculvo", u"jivbcux", u"jivbccom.key"};
