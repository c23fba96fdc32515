#pragma once
// Posted messages wait in one queue until the kit's message loop (the modal driver) delivers them.

namespace winplat::ui {

void pump_posted_messages();

}  // namespace winplat::ui
