// The leak checker of this toolchain misreads the dynamic TLS of the GL driver that EGL loads
// at run time and can crash at exit; leaving __tls_get_addr alone avoids that, and leaks are
// still found. No effect in builds without sanitizers.

extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
