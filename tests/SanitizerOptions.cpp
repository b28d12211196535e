// Linked into every test program of a sanitized build: the runtime reads these before main.
//
// intercept_tls_get_addr=0: this compiler's LeakSanitizer can misread the bounds of the
// thread-local blocks of a library loaded with dlopen (the GL driver's) when it scans them at
// exit, and crash after every test has passed. Those blocks hold none of our allocations.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
