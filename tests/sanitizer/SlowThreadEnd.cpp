// Preloaded into a program to force one ordering of its exit: every thread, once its start
// routine has returned, waits until a thread-specific key is deleted, and the thread that
// deletes a key pauses afterwards so that the waiting threads can end first. That is the
// ordering in which Qt Core, finalised at exit, deletes the key through which an ending QThread
// releases its per-thread data before the thread got to do so.
#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

namespace {

constexpr auto HoldAtMost = std::chrono::seconds(10);
constexpr useconds_t PauseAfterDeleteUs = 300000;

using CreateFunction = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
using DeleteFunction = int (*)(pthread_key_t);

std::atomic<bool> keyDeleted{false};

struct StartRoutine
{
    void *(*routine)(void *);
    void *argument;
};

void *startHeld(void *start)
{
    const StartRoutine held = *static_cast<StartRoutine *>(start);
    delete static_cast<StartRoutine *>(start);
    void *result = held.routine(held.argument);
    const auto giveUp = std::chrono::steady_clock::now() + HoldAtMost;
    while (!keyDeleted.load() && std::chrono::steady_clock::now() < giveUp)
        sched_yield();
    return result;
}

} // namespace

extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attributes,
                              void *(*routine)(void *), void *argument)
{
    const auto next = reinterpret_cast<CreateFunction>(dlsym(RTLD_NEXT, "pthread_create"));
    auto *start = new StartRoutine{routine, argument};
    const int error = next(thread, attributes, startHeld, start);
    if (error)
        delete start;
    return error;
}

extern "C" int pthread_key_delete(pthread_key_t key)
{
    const auto next = reinterpret_cast<DeleteFunction>(dlsym(RTLD_NEXT, "pthread_key_delete"));
    const int error = next(key);
    keyDeleted.store(true);
    usleep(PauseAfterDeleteUs);
    return error;
}
