// One sample of the memory of a set of processes, for bench/tools/session-memory.sh. Prints, tab
// separated: the physical memory the processes hold together in MB (each resident page counted
// once, however many of them map it), the plain sum of their resident sizes in MB, and the first
// process's resident size in MB.
//
// Pages are told apart by their physical frame (/proc/PID/pagemap), which needs root; without it
// the first column is the sum of each process's own pages plus the largest shared part of any one
// of them (an estimate). Usage: bench_memory_sample PID [PID...]
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr uint64_t kPresent = 1ull << 63;
constexpr uint64_t kFrameMask = (1ull << 55) - 1;

struct Range {
    uint64_t start = 0, end = 0;
};

// The mappings of a process that have resident pages, from its smaps.
std::vector<Range> residentRanges(int pid) {
    std::vector<Range> out;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    Range current;
    while (std::getline(smaps, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') != std::string::npos &&
            line.find(':') > line.find(' ')) {
            current.start = std::strtoull(line.c_str(), nullptr, 16);
            current.end = std::strtoull(line.c_str() + line.find('-') + 1, nullptr, 16);
        } else if (line.rfind("Rss:", 0) == 0 && std::strtoull(line.c_str() + 4, nullptr, 10) > 0) {
            out.push_back(current);
        }
    }
    return out;
}

// A "Key:  N kB" field summed over a /proc file, in kB.
uint64_t fieldKb(int pid, const char* file, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    uint64_t sum = 0;
    const size_t n = std::strlen(key);
    while (std::getline(in, line)) {
        if (line.compare(0, n, key) == 0) sum += std::strtoull(line.c_str() + n, nullptr, 10);
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_memory_sample PID [PID...]\n");
        return 2;
    }
    const long pageKb = sysconf(_SC_PAGESIZE) / 1024;
    std::unordered_set<uint64_t> frames;
    bool exact = true;
    uint64_t rssKb = 0, firstKb = 0, ownKb = 0, sharedKb = 0;
    for (int i = 1; i < argc; ++i) {
        const int pid = std::atoi(argv[i]);
        const uint64_t rss = fieldKb(pid, "smaps_rollup", "Rss:");
        rssKb += rss;
        if (i == 1) firstKb = rss;
        ownKb += fieldKb(pid, "smaps_rollup", "Private_Clean:") + fieldKb(pid, "smaps_rollup", "Private_Dirty:");
        const uint64_t shared = fieldKb(pid, "smaps_rollup", "Shared_Clean:") + fieldKb(pid, "smaps_rollup", "Shared_Dirty:");
        if (shared > sharedKb) sharedKb = shared;
        if (!exact) continue;
        const int fd = open(("/proc/" + std::to_string(pid) + "/pagemap").c_str(), O_RDONLY);
        if (fd < 0) continue;  // gone meanwhile
        std::vector<uint64_t> entries;
        for (const Range& r : residentRanges(pid)) {
            const uint64_t pages = (r.end - r.start) / static_cast<uint64_t>(pageKb * 1024);
            entries.resize(pages);
            const ssize_t got = pread(fd, entries.data(), pages * 8, static_cast<off_t>(r.start / (pageKb * 1024) * 8));
            for (ssize_t k = 0; k < got / 8; ++k) {
                if (!(entries[k] & kPresent)) continue;
                const uint64_t frame = entries[k] & kFrameMask;
                if (frame == 0) {  // frames hidden: not root
                    exact = false;
                    break;
                }
                frames.insert(frame);
            }
            if (!exact) break;
        }
        close(fd);
    }
    const double together = exact ? static_cast<double>(frames.size() * pageKb) : static_cast<double>(ownKb + sharedKb);
    std::printf("%.0f\t%.0f\t%.0f\n", together / 1024.0, rssKb / 1024.0, firstKb / 1024.0);
    return 0;
}
