// Test main: an offscreen Qt application (a widget one, which web pages need), quiet logs, then
// every test.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/web/WebKit.h"
#include "platform/foundation/RunLoop.h"

#if defined(__SANITIZE_THREAD__)
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

// Qt starts a child process (QProcess) with a vfork-like clone: the child runs in the parent's
// memory, on the calling thread's thread-local state, until it execs. ThreadSanitizer's runtime
// (GCC 12) handles such a clone as a fork and runs its after-fork bookkeeping in the child, on
// that shared state, so the parent's thread comes back with the sanitizer's interceptors switched
// off: its mutexes are no longer seen and every later access of a shared object under a mutex is
// reported as a race (the main queue's `postMain` against `drain`, for one). Tests start children
// (the devserver, the app, property-list tools), so in ThreadSanitizer builds the child gets a copy
// of the memory instead (an ordinary fork, still waited for until it execs), which the sanitizer
// understands. Only such clones change; threads are created as before.
extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) {
    va_list rest;
    va_start(rest, arg);
    pid_t* parentTid = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    pid_t* childTid = va_arg(rest, pid_t*);
    va_end(rest);
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    if ((flags & CLONE_VM) && (flags & CLONE_VFORK) && !(flags & CLONE_THREAD)) flags &= ~CLONE_VM;
    return next(fn, stack, flags, arg, parentTid, tls, childTid);
}
#endif

namespace {

// Background work of a test that does not use the common fixture ends with the test as well.
class DrainAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { pf::runloop::drain(); }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pf::web::prepareApplication();
    QApplication app(argc, argv);
    pf::logging::setQuiet(qEnvironmentVariableIsEmpty("LQ_TEST_LOG"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainAfterEachTest);
    return RUN_ALL_TESTS();
}
