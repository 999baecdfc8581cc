// lanqu-devserver: the local content server on 127.0.0.1.
//   lanqu-devserver [--port N] [--data DIR] [--log FILE] [--chaos SEED] [--hostile-pictures MODE]
//                   [--hostile-streams MODE] [--downloads paced|held]
// --chaos SEED spoils every answer in a way the seed chooses (hostile-answer testing).
// --hostile-pictures answers the gallery page and the attraction list with hostile pictures
// (HostilePictures.h): "huge" gives the gallery twenty 5600 × 5600 PNGs and the list ten rows with
// such pictures, "rows" gives the list 2,400 rows with a distinct 640 × 400 picture each; the other
// modes give both forty (or ten) pictures of one hostile kind (`hostile::pagesForMode`).
// --hostile-streams answers with bodies and clips built to exhaust memory (HostileStreams.h):
// "endless" gives the gallery pictures whose bodies never end, "clip" the video list a clip of
// 16000 × 16000 frames.
// --downloads held stops each of the demo data's paced downloads at its hold point until it is asked
// for again (a picture taken while it arrives; DevServer::setHeldDownloads); "paced", the default,
// sends them at their rate.
// Port 0 (the default) takes a free port. Prints "PORT <n>" once it listens, then serves until
// SIGINT or SIGTERM.

#include "devserver/DevServer.h"
#include "devserver/HostilePictures.h"
#include "devserver/HostileStreams.h"
#include "devserver/MemberServices.h"

#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: lanqu-devserver [--port N] [--data DIR] [--log FILE] [--chaos SEED] "
                 "[--hostile-pictures huge|rows|png16|png16-wall|png16-interlaced|png-interlaced|"
                 "jpeg-progressive|bmp-rle|gif|svgz|png16-within|jpeg-scans|png-text|jpeg-comments|png-chunks] "
                 "[--hostile-streams endless|clip] [--downloads paced|held]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string dataDir;
    std::string logFile;
    std::optional<uint64_t> chaos;
    std::optional<devserver::hostile::Pages> hostile;
    std::string hostileStreams;
    bool heldDownloads = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (arg == "--port") {
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || n < 0 || n > 65535) return usage();
            port = static_cast<int>(n);
        } else if (arg == "--data") {
            dataDir = value;
        } else if (arg == "--log") {
            logFile = value;
        } else if (arg == "--chaos") {
            char* end = nullptr;
            const unsigned long long n = std::strtoull(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0') return usage();
            chaos = n;
        } else if (arg == "--hostile-pictures") {
            devserver::hostile::Pages pages;
            if (!devserver::hostile::pagesForMode(value, &pages)) return usage();
            hostile = pages;
        } else if (arg == "--hostile-streams") {
            if (value != "endless" && value != "clip") return usage();
            hostileStreams = value;
        } else if (arg == "--downloads") {
            if (value != "paced" && value != "held") return usage();
            heldDownloads = value == "held";
        } else {
            return usage();
        }
    }

    // The server threads inherit this mask; the signals are taken here with sigwait.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // The map service draws its tiles with Qt's painter and fonts, which need a (window-less) GUI
    // application object.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    devserver::DevServer server;
    server.setDataDir(dataDir);
    server.setLogFile(logFile);
    std::string demoError;
    if (!devserver::installMemberServices(server, dataDir, nullptr, &demoError)) {
        std::fprintf(stderr, "lanqu-devserver: demo members: %s\n", demoError.c_str());
        return 1;
    }
    server.setChaos(chaos);
    server.setHeldDownloads(heldDownloads);
    if (hostile) devserver::hostile::mountPages(server, *hostile);
    if (!hostileStreams.empty()) devserver::hostile::mountStreams(server, hostileStreams);
    const int bound = server.start(port);
    if (bound < 0) {
        std::fprintf(stderr, "lanqu-devserver: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("PORT %d\n", bound);
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
