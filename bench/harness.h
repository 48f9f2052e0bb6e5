// Paired benchmarks: each case times the framework's way and the raw way of
// doing the same work, in the same process, and reports both medians and
// their ratio. Built on Catch2's BENCHMARK; pure C++ so the native builds can
// use it too.
//
//   FW_BENCH_CASE("pen colour change", 1.10) {
//     BENCHMARK("framework") { ... };
//     BENCHMARK("raw") { ... };
//   }
//
// A benchmark named "framework <label>" pairs with "raw <label>" and makes the
// row "<case> <label>". A target of 0 means the row is printed, not judged.
#pragma once

#define CATCH_CONFIG_ENABLE_BENCHMARKING
#include <catch.hpp>

#include <string>

namespace fwbench {

int RegisterTarget(const char* test_case, double target);

// Adds a row measured some other way (a figure that is not a time ratio, say).
// raw_ns < 0 leaves the raw column and the ratio empty.
void Record(const std::string& row, double framework_ns, double raw_ns, double target);

}  // namespace fwbench

#define FW_BENCH_CAT2(a, b) a##b
#define FW_BENCH_CAT(a, b) FW_BENCH_CAT2(a, b)
#define FW_BENCH_CASE(name, target) FW_BENCH_CASE_TAGGED(name, target, "")
// Cases that talk to no window system carry "[collections]": tools/bench runs
// them apart from the rest, on every core.
#define FW_BENCH_CASE_TAGGED(name, target, tags)              \
  static const int FW_BENCH_CAT(fw_bench_target_, __LINE__) = \
      ::fwbench::RegisterTarget(name, target);                \
  TEST_CASE(name, "[bench]" tags)
