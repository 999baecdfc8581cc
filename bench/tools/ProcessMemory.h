#pragma once
// The memory that a set of processes holds together: each resident page counted once, however
// many of the processes map it (told apart by physical frame, /proc/PID/pagemap, which needs
// root); without root, each process's own pages plus the largest shared part of any one of them
// (an estimate). Also the plain sum of their resident sizes. Linux only; for the benchmarks.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace bench {

struct ProcessMemory {
    double togetherMb = 0;  // each page once
    bool exact = true;      // false: the estimate without root
    double rssSumMb = 0;    // resident sizes added up
    double firstRssMb = 0;  // the first process's resident size
};

namespace detail {

struct Range {
    uint64_t start = 0, end = 0;
};

// The mappings of a process that have resident pages, from its smaps.
inline std::vector<Range> residentRanges(int pid) {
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
inline uint64_t fieldKb(int pid, const char* file, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    uint64_t sum = 0;
    const size_t n = std::strlen(key);
    while (std::getline(in, line)) {
        if (line.compare(0, n, key) == 0) sum += std::strtoull(line.c_str() + n, nullptr, 10);
    }
    return sum;
}

}  // namespace detail

inline ProcessMemory measureProcesses(const std::vector<int>& pids) {
    constexpr uint64_t kPresent = 1ull << 63;
    constexpr uint64_t kFrameMask = (1ull << 55) - 1;
    const long pageBytes = sysconf(_SC_PAGESIZE);
    std::unordered_set<uint64_t> frames;
    ProcessMemory m;
    uint64_t rssKb = 0, ownKb = 0, sharedKb = 0;
    for (size_t i = 0; i < pids.size(); ++i) {
        const int pid = pids[i];
        const uint64_t rss = detail::fieldKb(pid, "smaps_rollup", "Rss:");
        rssKb += rss;
        if (i == 0) m.firstRssMb = rss / 1024.0;
        ownKb += detail::fieldKb(pid, "smaps_rollup", "Private_Clean:") + detail::fieldKb(pid, "smaps_rollup", "Private_Dirty:");
        const uint64_t shared =
            detail::fieldKb(pid, "smaps_rollup", "Shared_Clean:") + detail::fieldKb(pid, "smaps_rollup", "Shared_Dirty:");
        if (shared > sharedKb) sharedKb = shared;
        if (!m.exact) continue;
        const int fd = open(("/proc/" + std::to_string(pid) + "/pagemap").c_str(), O_RDONLY);
        if (fd < 0) continue;  // gone meanwhile
        std::vector<uint64_t> entries;
        for (const detail::Range& r : detail::residentRanges(pid)) {
            const uint64_t pages = (r.end - r.start) / static_cast<uint64_t>(pageBytes);
            entries.resize(pages);
            const ssize_t got = pread(fd, entries.data(), pages * 8, static_cast<off_t>(r.start / pageBytes * 8));
            for (ssize_t k = 0; k < got / 8; ++k) {
                if (!(entries[k] & kPresent)) continue;
                const uint64_t frame = entries[k] & kFrameMask;
                if (frame == 0) {  // frames hidden: not root
                    m.exact = false;
                    break;
                }
                frames.insert(frame);
            }
            if (!m.exact) break;
        }
        close(fd);
    }
    m.rssSumMb = rssKb / 1024.0;
    m.togetherMb = m.exact ? static_cast<double>(frames.size()) * pageBytes / (1024.0 * 1024.0) : (ownKb + sharedKb) / 1024.0;
    return m;
}

}  // namespace bench
