// Linked into every program that is built with AddressSanitizer, so that the leaks it reports are our own.

/// Keeps drivers loaded. Once one is unloaded, what its globals point to looks leaked, by a module without a name.
extern "C" int dlclose(void* /*library*/) {
    return 0;
}

/// SDL talks to the desktop through D-Bus, and leaves that library's shut-down out. The OpenXR loader never frees its
/// own record of an instance that has been destroyed.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libopenxr_loader.so\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
