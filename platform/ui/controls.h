#pragma once
// The window procedures of the control kinds.

#include "ui/window_tree.h"

namespace winplat::ui {

LRESULT CALLBACK button_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK static_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK edit_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK list_box_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK combo_box_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK scroll_bar_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK up_down_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK trackbar_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK progress_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK tab_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK plain_proc(HWND, UINT, WPARAM, LPARAM);

// Asks the parent to draw one item of an owner-drawn control (WM_DRAWITEM), as painting does.
void draw_item(const Window& control, UINT control_type, UINT item, UINT item_state, ULONG_PTR item_data);

}  // namespace winplat::ui
