// A shared library without the plug-in entry, to be refused by the loader.
extern "C" int TestNoEntryMarker() {
    return 1;
}
