#pragma once
// The one way the program beeps.
#include <functional>

namespace rtl {

void MessageBeep();

// Replaces what MessageBeep() does (tests count beeps); returns the previous hook.
// An empty hook restores the system beep.
std::function<void()> SetBeepHook(std::function<void()> hook);

}  // namespace rtl
