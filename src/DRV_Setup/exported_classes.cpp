// The exported classes' constructors and assignment: they set the table and carry no state of their own.

#include "tervo.h"

#define TERVO_DEFINE_EXPORTED_CLASS_LIFETIME(Name) \
  Name::Name() = default;                          \
  Name::Name(const Name&) {}                       \
  Name& Name::operator=(const Name&) { return *this; }

TERVO_DEFINE_EXPORTED_CLASS_LIFETIME(CJivPrinterDiscovery)
TERVO_DEFINE_EXPORTED_CLASS_LIFETIME(IJivPrinterDiscovery)
TERVO_DEFINE_EXPORTED_CLASS_LIFETIME(CController)
TERVO_DEFINE_EXPORTED_CLASS_LIFETIME(CControllerList)
TERVO_DEFINE_EXPORTED_CLASS_LIFETIME(IControllerList)
