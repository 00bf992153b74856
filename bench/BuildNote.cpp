// Linked into every benchmark program: timings from a build without optimisation say little
// about the programs users run, so such a build says so before its table, and every run
// records its build type in the benchmark's context.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

int NoteBuild() {
#if defined(__OPTIMIZE__)
    constexpr bool optimised = true;
#else
    constexpr bool optimised = false;
#endif
    if (!optimised)
        std::fprintf(stderr,
                     "***WARNING*** These benchmarks were built without optimisation (CMAKE_BUILD_TYPE '%s'); "
                     "their timings are not those of the programs. Build with scripts/build.sh (RelWithDebInfo).\n",
                     KORVENTA_BUILD_TYPE);
    benchmark::AddCustomContext("korventa_build", std::string(KORVENTA_BUILD_TYPE) + (optimised ? ", optimised" : ", NOT optimised"));
    return 0;
}

const int kBuildNoted = NoteBuild();

}  // namespace
