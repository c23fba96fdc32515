#pragma once
// The kit's modal loop (the modal driver) takes what other threads sent to this one, then the messages
// posted to this thread's windows; thread messages are dropped there, as a modal loop drops them.

namespace winplat::ui {

void pump_posted_messages();

}  // namespace winplat::ui
