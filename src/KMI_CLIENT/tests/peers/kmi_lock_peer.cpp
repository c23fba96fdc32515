// Second process for the lock tests: makes the object-API context's lock as HOW says (context_lock.h) and
// tries it once, for 1 ms. Usage: kmi_lock_peer factory|named
// Exits with 0 when the lock was free, 1 when it was held, 2 when it could not be made.

#include "../context_lock.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const auto lock = kmi_test::make_context_lock(argv[1]);
  if (!lock) return 2;
  return jiv_mt::WaitLock(lock->handle(), true) ? 0 : 1;
}
