#pragma once
// The gSOAP runtime library calls the generated code back by fixed names (the header and fault routines, the
// element dispatch and the namespace table). The shared runtime finds them only when they are visible, so
// these are the message layer's only visible symbols; everything else it defines stays hidden. Included first
// by every generated translation unit, before the runtime's own header declares the names.

#pragma GCC visibility push(default)
#include <stdsoap2.h>
#pragma GCC visibility pop

#define ULVO_RUNTIME_CALLBACK __attribute__((visibility("default")))

extern "C" {
ULVO_RUNTIME_CALLBACK void soap_markelement(struct soap*, const void*, int);
ULVO_RUNTIME_CALLBACK void* soap_getelement(struct soap*, const char*, int*);
ULVO_RUNTIME_CALLBACK int soap_putelement(struct soap*, const void*, const char*, int, int);
ULVO_RUNTIME_CALLBACK void* soap_dupelement(struct soap*, const void*, int);
ULVO_RUNTIME_CALLBACK void soap_delelement(const void*, int);
}
