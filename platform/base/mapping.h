#pragma once
// File mappings: page-file backed or over an open file, named in the machine root's namespace and shared by
// its processes (every view of one mapping sees the same bytes).

#include "base/handles.h"
#include "base/winerror.h"
#include "base/wintypes.h"

#ifndef PAGE_NOACCESS
#define PAGE_NOACCESS 0x01u
#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define PAGE_WRITECOPY 0x08u
#define PAGE_EXECUTE 0x10u
#define PAGE_EXECUTE_READ 0x20u
#define PAGE_EXECUTE_READWRITE 0x40u
#endif
#define SEC_RESERVE 0x04000000u
#define SEC_COMMIT 0x08000000u

#define FILE_MAP_COPY 0x0001u
#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u
#define FILE_MAP_EXECUTE 0x0020u
#define FILE_MAP_ALL_ACCESS 0x000F001Fu

// `file` is INVALID_HANDLE_VALUE for memory backed by the page file (a size is then required), or a file
// handle with a host descriptor (a size of 0 takes the file's size).
WINBASEAPI HANDLE WINAPI CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect,
                                            DWORD maximum_size_high, DWORD maximum_size_low, LPCWSTR name);
WINBASEAPI HANDLE WINAPI OpenFileMappingW(DWORD access, BOOL inherit, LPCWSTR name);
WINBASEAPI LPVOID WINAPI MapViewOfFile(HANDLE mapping, DWORD access, DWORD offset_high, DWORD offset_low,
                                       SIZE_T bytes);
WINBASEAPI LPVOID WINAPI MapViewOfFileEx(HANDLE mapping, DWORD access, DWORD offset_high, DWORD offset_low,
                                         SIZE_T bytes, LPVOID base_address);
WINBASEAPI BOOL WINAPI UnmapViewOfFile(LPCVOID base_address);
WINBASEAPI BOOL WINAPI FlushViewOfFile(LPCVOID base_address, SIZE_T bytes);
