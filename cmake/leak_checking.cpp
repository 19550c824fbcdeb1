// Linked into every program that is built with AddressSanitizer, so that the leaks it reports are our own.

/// Keeps drivers loaded. Once one is unloaded, what its globals point to looks leaked, by a module without a name.
extern "C" int dlclose(void* /*library*/) {
    return 0;
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"          // SDL talks to the desktop through it, and leaves its shut-down out.
           "leak:libpulse.so\n"           // SDL never releases the operations with which it asks about devices.
           "leak:libopenxr_loader.so\n";  // It never frees its own record of a destroyed instance.
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
