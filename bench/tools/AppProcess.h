#pragma once
// What the benchmarks that run the app as its own process share: running a program to its end
// with its times and peak memory, and the app pointed at a local server.
// Header-only.

#include <QElapsedTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

struct ProgramRun {
    double seconds = 0;
    double cpuSeconds = 0;  // user and system, of the program and its children
    double peakMb = 0;
    bool ok = false;  // it ended with status 0
};

// Runs a program (offscreen) to its end; answers its wall and CPU time and peak resident memory.
inline ProgramRun runProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    ProgramRun r;
    r.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    r.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    r.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// The app's --server value for a local server on `port`: the bundled configuration's addresses
// pointed at it.
inline std::string serverOrigin(int port) { return "http://127.0.0.1:" + std::to_string(port); }

}  // namespace bench
