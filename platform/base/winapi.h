#pragma once
// Linkage of the Windows-named calls: C names, visible from the platform library.

#ifdef __cplusplus
#define WINPLAT_EXTERN_C extern "C"
#else
#define WINPLAT_EXTERN_C
#endif

#define WINPLAT_VISIBLE __attribute__((visibility("default")))

// A Windows-named call of the platform layer.
#define WINBASEAPI WINPLAT_EXTERN_C WINPLAT_VISIBLE

// An export of a deliverable (a DLL's export table entry).
#define DLLEXPORT WINPLAT_EXTERN_C WINPLAT_VISIBLE

#define WINAPI
#define CALLBACK
#define APIENTRY
