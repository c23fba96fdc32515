// The no-desktop mark: a per-thread depth, so that a driver calling back into the spooler keeps it.

#include "base/no_desktop.h"

namespace winplat {
namespace {

thread_local int no_desktop_depth = 0;

}  // namespace

NoDesktopScope::NoDesktopScope() { ++no_desktop_depth; }

NoDesktopScope::~NoDesktopScope() { --no_desktop_depth; }

bool thread_has_no_desktop() { return no_desktop_depth > 0; }

}  // namespace winplat
