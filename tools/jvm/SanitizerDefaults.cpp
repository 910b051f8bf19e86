// What the Java VM needs under the sanitizers, built into every program that makes a VM (the
// platform tests, the desktop host): the VM handles SIGSEGV itself (it faults on purpose, for
// null checks and safepoints), and the memory it keeps for the life of the process is no leak
// of ours.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "handle_segv=0"; }
// The VM allocates through its own os::malloc and os::strdup; its jar reading (libzip, zlib) keeps
// buffers for the life of the process too. Our code allocates through none of these, also when the
// VM calls it, so its leaks are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:os::malloc\nleak:os::realloc\nleak:os::strdup\nleak:libzip.so\nleak:libz.so\n";
}
#endif

#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options() { return "handle_segv=0"; }
// The VM's own threads synchronise with atomics that ThreadSanitizer cannot see, so what the
// VM itself does through the intercepted functions is not watched; our code still is, also
// when the VM calls it.
extern "C" const char* __tsan_default_suppressions() { return "called_from_lib:libjvm.so\n"; }
#endif
