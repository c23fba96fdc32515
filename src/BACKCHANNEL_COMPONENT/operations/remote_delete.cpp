/*
 * Exports the reset of a caller's result record; null is ignored.
 */
#include "driver/backchannel_exports.h"
#include "records/result_lists.h"

DLLEXPORT void WINAPI RemoteDelete(BackchannelConnectionOutX86* out) {
  if (out) ResetResultRecord(*out);
}
