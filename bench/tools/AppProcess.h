#pragma once
// What the benchmarks that run the app as its own process share: running a program to its end
// with its times and peak memory, and the app pointed at a local server.
// Header-only.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// The program's own high-water mark of resident memory (VmHWM) in kB; 0 once it has gone.
inline long residentHighWaterKb(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Runs a program (offscreen) to its end; answers its wall and CPU time and peak resident memory.
// The peak is the program's own, read from it while it runs (every 10 ms, from its start on): the
// peak that waiting for a child reports counts the resident size of the benchmark it was forked
// from, which holds the servers' pictures.
inline ProgramRun runProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    int started[2] = {-1, -1};  // closed by the program's start (close on exec)
    if (pipe2(started, O_CLOEXEC) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(started[1]);
    char ignored = 0;
    while (read(started[0], &ignored, 1) > 0) {
    }
    close(started[0]);
    int status = 0;
    struct rusage usage {};
    long peakKb = 0;
    pid_t ended = 0;
    while ((ended = wait4(pid, &status, WNOHANG, &usage)) == 0 || (ended < 0 && errno == EINTR)) {
        peakKb = std::max(peakKb, residentHighWaterKb(pid));
        usleep(10000);
    }
    ProgramRun r;
    r.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    r.peakMb = static_cast<double>(peakKb > 0 ? peakKb : usage.ru_maxrss) / 1024.0;
    r.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// The app's --server value for a local server on `port`: the bundled configuration's addresses
// pointed at it.
inline std::string serverOrigin(int port) { return "http://127.0.0.1:" + std::to_string(port); }

}  // namespace bench
