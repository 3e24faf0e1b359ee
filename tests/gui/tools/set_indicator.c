/* Lights or clears a keyboard indicator of the X server by its name ("Scroll Lock" on|off), as a
   keyboard whose key drives it would; for the servers whose key map binds no indicator to that key. */
#include <X11/XKBlib.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: set_indicator NAME on|off\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) return 1;
    const Atom name = XInternAtom(display, argv[1], False);
    const Bool set = XkbSetNamedIndicator(display, name, True, strcmp(argv[2], "on") == 0, False, NULL);
    XSync(display, False);
    XCloseDisplay(display);
    return set ? 0 : 1;
}
