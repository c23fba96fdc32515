/*
 * Handle calls forward to the cancellation functions; a CancellationScope makes a scope under the
 * current one current and, once destroyed, re-enters whatever enter answered then.
 */
#include "net/cancellation_scope.h"

#include "base/cancellation.h"

namespace winplat {

void CancellationHandle::cancel() const { cancellation::cancel(scope_); }

bool CancellationHandle::ended() const { return cancellation::ended(scope_); }

CancellationScope::CancellationScope(DWORD timeout_ms)
    : scope_(cancellation::make_scope(cancellation::current(), timeout_ms)), outer_(cancellation::enter(scope_)) {}

CancellationScope::~CancellationScope() { cancellation::enter(std::move(outer_)); }

}  // namespace winplat
