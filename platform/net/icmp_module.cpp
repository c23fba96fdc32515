// icmp.dll, which the platform provides itself: LoadLibraryW of "<windows folder>\system32\icmp.dll" answers it,
// and its entries are the ICMP calls.

#include "base/system_modules.h"
#include "net/icmpapi.h"

namespace {

template <class Function>
void* entry(Function* function) {
  return reinterpret_cast<void*>(function);
}

[[maybe_unused]] const bool registered =
    winplat::register_system_module(u"icmp.dll", {{"IcmpCreateFile", entry(&IcmpCreateFile)},
                                                  {"IcmpSendEcho", entry(&IcmpSendEcho)},
                                                  {"IcmpCloseHandle", entry(&IcmpCloseHandle)}});

}  // namespace
