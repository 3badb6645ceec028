// What the benchmark programs share: the process's memory figures and a
// stopwatch in seconds.
#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace scorvale::bench {

using Clock = std::chrono::steady_clock;

// A line of /proc/self/status in KiB (VmRSS, VmHWM, ...); -1 when missing.
inline long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string k = std::string(key) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(k, 0) == 0) return std::atol(line.c_str() + k.size());
    }
    return -1;
}

inline double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

}  // namespace scorvale::bench
