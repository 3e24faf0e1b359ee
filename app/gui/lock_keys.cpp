// Kept apart: the X11 headers' macros must not meet Qt's.
#include "app/gui/lock_keys.h"

// clang-format off
#include <QGuiApplication>
#include <X11/XKBlib.h>
// clang-format on

namespace gui {

unsigned LockKeyState() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return 0;
    const struct {
        const char* name;
        unsigned bit;
    } indicators[] = {{"Caps Lock", LOCK_CAPS}, {"Num Lock", LOCK_NUM}, {"Scroll Lock", LOCK_SCROLL}};
    // The names' atoms, once per display.
    static Display* known = nullptr;
    static Atom atoms[3] = {None, None, None};
    if (known != display) {
        for (int k = 0; k < 3; ++k) atoms[k] = XInternAtom(display, indicators[k].name, True);
        known = display;
    }
    unsigned state = 0;
    for (int k = 0; k < 3; ++k) {
        const auto& indicator = indicators[k];
        const Atom atom = atoms[k];
        Bool on = False;
        if (atom != None && XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on)
            state |= indicator.bit;
    }
    return state;
}

}  // namespace gui
