// One sample of the memory of a set of processes, for bench/tools/session-memory.sh. Prints, tab
// separated: the memory the processes hold together in MB (each resident page once, see
// ProcessMemory.h), the plain sum of their resident sizes in MB, and the first process's resident
// size in MB. Usage: bench_memory_sample PID [PID...]
#include "bench/tools/ProcessMemory.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_memory_sample PID [PID...]\n");
        return 2;
    }
    std::vector<int> pids;
    for (int i = 1; i < argc; ++i) pids.push_back(std::atoi(argv[i]));
    const bench::ProcessMemory m = bench::measureProcesses(pids);
    std::printf("%.0f\t%.0f\t%.0f\n", m.togetherMb, m.rssSumMb, m.firstRssMb);
    return 0;
}
