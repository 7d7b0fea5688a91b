// In a sanitizer build, runs the leak check as soon as the test program's own code and static
// objects are done, before the loader finalises the shared libraries.
//
// A QThread that was waited for may still be ending: QThread::wait() returns once run() is
// over, before the thread has released its per-thread data, which it does through a
// thread-specific key of Qt Core. Qt Core's finaliser deletes that key, and the address
// sanitizer runs its leak check from its own finaliser, which the loader may well call after Qt
// Core's. A thread that reaches its release only after Qt Core was finalised keeps its data and
// ends, and the check then reports that data as leaked. QTest's watchdog thread, which every
// test run starts and waits for just before the program exits, hits this now and then. Checked
// here, an ending thread's data is still reachable from the thread or already released, while a
// thread object that was really leaked is reported as before.
#include <sanitizer/lsan_interface.h>

namespace {

struct LeakCheckAtExit
{
    ~LeakCheckAtExit() { __lsan_do_leak_check(); }
};

// Constructed before main(), so destroyed after everything the test created.
const LeakCheckAtExit leakCheckAtExit;

} // namespace
