/*
 * Sounds the system beep unless a hook is set; both functions reach the hook through one
 * function-local static.
 */
#include "widgets/Beep.h"

#include <QApplication>

namespace rtl {

namespace {
std::function<void()>& BeepHook()
{
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void MessageBeep()
{
    if (BeepHook()) BeepHook()();
    else QApplication::beep();
}

std::function<void()> SetBeepHook(std::function<void()> hook) { return std::exchange(BeepHook(), std::move(hook)); }

}  // namespace rtl
