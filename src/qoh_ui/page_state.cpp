/*
 * Keeps one PageState in a global and copies it to and from properties of the page's parent sheet
 * window. The printer handle is stored directly, while language, help path and host name each go
 * into a global block. A kParent property holding the sheet's own handle marks a sheet that has
 * them: SavePageState sets it last, and LoadPageState and SaveHostName require it. RemovePageState
 * takes every property off and frees the blocks; description and permission live only in the
 * global.
 */
#include "page_state.h"

#include <cstring>

#include "base/memory.h"

namespace {

constexpr char16_t kParent[] = u"DeviceParent";
constexpr char16_t kPrinter[] = u"DevHandle";
constexpr char16_t kLanguage[] = u"DevLanguage";
constexpr char16_t kHelp[] = u"DevHelp";
constexpr char16_t kHostName[] = u"DevHostName";

PageState g_state;

// One value of the page state that a sheet keeps in a global memory block.
struct BlockProperty {
  const char16_t* name;
  void* (*field)(PageState&);
  SIZE_T bytes;
};

const BlockProperty kBlocks[] = {
    {kLanguage, [](PageState& s) -> void* { return &s.language; }, sizeof(int)},
    {kHelp, [](PageState& s) -> void* { return s.helpPath; }, sizeof(PageState::helpPath)},
    {kHostName, [](PageState& s) -> void* { return s.hostName; }, sizeof(PageState::hostName)},
};
static_assert(sizeof(int) == 4 && sizeof(PageState::helpPath) == 600 && sizeof(PageState::hostName) == 256);

HWND SheetOf(HWND page) { return GetParent(page); }

bool HasPageState(HWND sheet) { return sheet && GetPropW(sheet, kParent) == reinterpret_cast<HANDLE>(sheet); }

void CopyFromBlock(HANDLE block, void* field, SIZE_T bytes) {
  if (!block) return;
  if (const void* data = GlobalLock(block)) {
    std::memcpy(field, data, bytes);
    GlobalUnlock(block);
  }
}

void CopyToBlock(HANDLE block, const void* field, SIZE_T bytes) {
  if (!block) return;
  if (void* data = GlobalLock(block)) {
    std::memcpy(data, field, bytes);
    GlobalUnlock(block);
  }
}

}  // namespace

PageState& CurrentPageState() { return g_state; }

void LoadPageState(HWND page) {
  const HWND sheet = SheetOf(page);
  if (!HasPageState(sheet)) return;
  g_state.printer = GetPropW(sheet, kPrinter);
  // A missing or unlockable block leaves that field of the global as it was.
  for (const BlockProperty& block : kBlocks) CopyFromBlock(GetPropW(sheet, block.name), block.field(g_state), block.bytes);
}

void SavePageState(HWND page) {
  const HWND sheet = SheetOf(page);
  // Any kParent value stops the save, so the first state saved on a sheet is kept and later pages
  // only load it.
  if (!sheet || GetPropW(sheet, kParent)) return;
  SetPropW(sheet, kPrinter, g_state.printer);
  for (const BlockProperty& block : kBlocks) {
    const HGLOBAL memory = GlobalAlloc(GHND, block.bytes);
    if (!memory) continue;
    CopyToBlock(memory, block.field(g_state), block.bytes);
    // A block the sheet did not take is freed here; once set, it is freed by RemovePageState.
    if (!SetPropW(sheet, block.name, memory)) GlobalFree(memory);
  }
  SetPropW(sheet, kParent, reinterpret_cast<HANDLE>(sheet));
}

void SaveHostName(HWND page) {
  const HWND sheet = SheetOf(page);
  if (HasPageState(sheet)) CopyToBlock(GetPropW(sheet, kHostName), g_state.hostName, sizeof g_state.hostName);
}

void RemovePageState(HWND page) {
  const HWND sheet = SheetOf(page);
  if (!sheet) return;
  RemovePropW(sheet, kParent);
  RemovePropW(sheet, kPrinter);
  for (const BlockProperty& block : kBlocks) {
    if (const HANDLE memory = RemovePropW(sheet, block.name)) GlobalFree(memory);
  }
}
