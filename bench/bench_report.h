#pragma once
// What every benchmark program shares: medians of interleaved runs and the
// line that `./kodavi.sh bench` gathers into its closing table.
//
// A benchmark measures its subject side by side with a baseline, turn about,
// and reports the ratio of the two medians. The machine may be shared: the
// figures are ratios, never absolute times, and a program exits non-zero only
// when it fails, never because of a figure.
#include <algorithm>
#include <cstdio>
#include <vector>

namespace kodavi::bench {

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// One row of the closing table: the benchmark, what is compared, the ratio
// of medians, the number of runs behind each median and the target.
inline void PrintRatio(const char* benchmark, const char* measure, double ratio, int runs, const char* target) {
    std::printf("RATIO\t%s\t%s\t%.2f\t%d\t%s\n", benchmark, measure, ratio, runs, target);
    std::fflush(stdout);
}

}  // namespace kodavi::bench
