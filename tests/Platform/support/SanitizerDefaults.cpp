// What the Java VM needs under the sanitizers, built into the platform test programs: the VM
// handles SIGSEGV itself (it faults on purpose, for null checks and safepoints), and its own
// memory, which is not instrumented, is neither a leak nor a race of ours.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "handle_segv=0"; }
// The VM's jar reading (libzip, zlib) keeps its buffers for the life of the process too.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libzip.so\nleak:libz.so\n";
}
#endif

#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options() {
    return "handle_segv=0:ignore_noninstrumented_modules=1";
}
extern "C" const char* __tsan_default_suppressions() { return "race:libjvm.so\n"; }
#endif
