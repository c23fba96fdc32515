// The framework's wait cursor of a command target: nested calls share one wait cursor per thread.

#include "ui/afxwin.h"

namespace {

struct WaitCursorState {
  int depth = 0;
  HCURSOR before = nullptr;  // the cursor the outermost BeginWaitCursor replaced
};

thread_local WaitCursorState wait_state;

}  // namespace

void CCmdTarget::BeginWaitCursor() {
  const HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  if (wait_state.depth++ == 0) wait_state.before = previous;
}

void CCmdTarget::EndWaitCursor() {
  if (wait_state.depth == 0) return;
  if (--wait_state.depth == 0) ::SetCursor(wait_state.before);
}
