// Messages: sending within and across threads, posting, and the calls of a thread's message loop.

#include <optional>

#include "base/winplat.h"
#include "ui/dialog_keys.h"
#include "ui/message_queue.h"
#include "ui/modal_driver.h"
#include "ui/posted_messages.h"
#include "ui/window_tree.h"

using namespace winplat::ui;

namespace {

// The window's procedure runs on the window's own thread; another thread's send waits for it.
bool send(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, std::optional<std::int64_t> real_wait_ms,
          LRESULT& result) {
  result = 0;
  const auto window = find_window(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (!window->proc) return true;
  if (window->queue && !owned_by_current_thread(*window->queue)) {
    return send_across_threads(*window->queue, hWnd, Msg, wParam, lParam, real_wait_ms, result);
  }
  result = window->proc(hWnd, Msg, wParam, lParam);
  return true;
}

// A message taken from the queue is delivered to its window, as DispatchMessageW does.
void deliver(const MSG& message) {
  if (message.hwnd) DispatchMessageW(&message);
}

}  // namespace

namespace winplat::ui {

void pump_posted_messages() {
  serve_sent_messages();
  // Thread messages have no window to go to; a modal loop drops them, as Windows' does.
  MSG message{};
  while (next_posted_message(message, nullptr, 0, 0, true)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    // A key posted to a modal dialog's window goes through the dialog's keyboard handling, as in its loop.
    if (!translate_dialog_message(message)) deliver(message);
    serve_sent_messages();
  }
}

}  // namespace winplat::ui

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  send(hWnd, Msg, wParam, lParam, std::nullopt, result);
  return result;
}

LRESULT WINAPI SendMessageTimeoutW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT, UINT uTimeout,
                                   DWORD_PTR* lpdwResult) {
  LRESULT result = 0;
  // The receiving thread's end answers at once, so every flag's promise holds.
  const bool sent = send(hWnd, Msg, wParam, lParam, winplat::clock::real_span_ms(uTimeout), result);
  if (lpdwResult) *lpdwResult = sent ? static_cast<DWORD_PTR>(result) : 0;
  return sent ? TRUE : FALSE;
}

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  const MSG message{hWnd, Msg, wParam, lParam, 0, {}};
  if (!hWnd) return post_to_queue(*current_queue(), message) ? TRUE : FALSE;
  const auto window = find_window(hWnd);
  if (!window || !window->queue || !post_to_queue(*window->queue, message)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

void WINAPI PostQuitMessage(int nExitCode) { post_quit(nExitCode); }

BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  serve_sent_messages();
  MSG message{};
  if (!next_posted_message(message, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0)) return FALSE;
  if (lpMsg) *lpMsg = message;
  return TRUE;
}

BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (!lpMsg || (hWnd && hWnd != reinterpret_cast<HWND>(-1) && !find_window(hWnd))) {
    SetLastError(lpMsg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return -1;
  }
  // With no user, a loop that nothing feeds would wait for ever: past the driver's limit it fails instead.
  const std::int64_t limit = ModalDriver::instance().wait_limit_ms();
  for (;;) {
    if (PeekMessageW(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE)) {
      return lpMsg->message == WM_QUIT ? FALSE : TRUE;
    }
    if (!wait_for_messages(limit)) {
      ModalDriver::instance().report_error("GetMessageW waited " + std::to_string(limit) +
                                           " ms with nothing sent or posted");
      SetLastError(ERROR_TIMEOUT);
      return -1;
    }
  }
}

BOOL WINAPI TranslateMessage(const MSG*) { return FALSE; }

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) {
  if (!lpMsg || !lpMsg->hwnd) return 0;
  return SendMessageW(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}
