#pragma once

// Included by a test program whose logins read private key files: under AddressSanitizer its
// allocations are traced with the full unwinder, so that a leak inside the SSH library (whose
// OpenSSL frames carry no frame pointers) shows the library's frames and its suppression in
// tests/lsan.supp matches. The default unwinder stops at the first OpenSSL frame. Settings
// given in ASAN_OPTIONS still win.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
#endif
