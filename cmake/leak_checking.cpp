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

/// The runtime's record of the thread-local blocks of libraries loaded later is now and then wrong about one of the
/// graphics driver's, and the leak check at exit then crashes on it. Without the record those blocks are not searched
/// for pointers, which can only make more leaks show, never fewer.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
