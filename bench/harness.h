// Paired benchmarks: each row times the framework's way and the raw way of
// doing the same work, sample by sample in one process, and reports the ratio
// framework / raw with a 95% confidence interval. Built on Catch2's test cases
// (names, tags, filters); pure C++ so the native builds can use it too.
//
//   FW_BENCH_CASE("pen colour change", 1.10) {
//     TPen pen(PS_SOLID, 0, 1);
//     COLORREF c = 0, d = 0;
//     HPEN raw = nullptr;
//     fwbench::Compare("", [&] { pen.SetColor(++c & 0xFFFFFF); return pen.Handle; },
//                      [&] { DeleteObject(raw); return raw = CreatePen(PS_SOLID, 0, ++d); });
//     DeleteObject(raw);
//   }
//
// Give each side its own state (counter, window, object): the sides take
// turns sample by sample, and a side that found what the other left behind
// could skip work, as a setter rightly does for an unchanged value.
//
// The whole API:
//   FW_BENCH_CASE(name, target), FW_BENCH_CASE_TAGGED(name, target, "[tag]")
//     A case. target is the highest acceptable ratio; 0 prints the row without
//     judging it. Cases that call no window system carry "[collections]".
//   fwbench::Compare(label, framework, raw)
//     Measures the row "<case name><label>" against the case's target. Each
//     side is a callable doing one operation; what it returns is kept from the
//     optimiser. A side whose every run needs untimed preparation takes a
//     fwbench::Meter& instead: it prepares meter.runs() runs, then calls
//     meter.measure([&](int run) { ... }) once.
//   fwbench::CompareRow(row, target, framework, raw[, raw_times])
//     The same, for a row named in full with a target of its own; raw_times
//     counts the raw side's time that many times (N against 10 x N/10).
//   fwbench::Scale(label, sizes, target, slope_target, framework(n), raw(n))
//     A scale row: the pair row "<case><label> N=n" for each size (judged by
//     target at the largest size only; the raw side on a thread of its own,
//     as in CompareRawApart), then "<case><label> slope": each
//     side's time fitted as log(time) against log(N), the framework's slope
//     in the ratio column with a 95% interval (resampled pairs), judged by
//     slope_target; the raw side's slope in the raw column, the framework's in
//     the framework one. framework(n) and raw(n) return the sides for size n.
//   fwbench::CompareRawApart(label, framework, raw)
//     Compare, with the raw side run on a thread of its own (one for the
//     case), out of reach of the framework's thread-wide hook and windows.
//   fwbench::Record(row, framework_ns, raw_ns, target)
//     A row measured some other way (a figure that is not a time); no interval.
//
// How a row is measured. Each side first gets a number of operations per
// sample that makes a sample last about a millisecond. Then pairs of samples
// are taken, one of each side, in a random order within each pair, so that a
// busy spell of the machine falls on both sides or is one outlying pair
// rather than one whole side. The ratio is the median of the per-pair ratios;
// its interval comes from order statistics: for n pairs, the j-th smallest and
// j-th largest pair ratio, with j the largest rank whose binomial(n, 1/2) tail
// is at most 2.5% (distribution-free, 95% or more). Sampling stops once the
// interval lies
// within 3% of the median, or when the row's time budget (8 s, or
// FORMWORK_BENCH_SECONDS) is spent, and never before 10 pairs. The framework
// and raw columns are the medians of each side's time per operation.
//
// Verdict: "<=" when the whole interval lies at or below the target, "MISSES"
// when the whole interval lies above it, "unsure" when it straddles it.
//
// Converting a case written with Catch's BENCHMARK: the body of
// BENCHMARK("framework X") becomes the framework lambda of Compare(" X", ...)
// and the body of BENCHMARK("raw X") the raw one; BENCHMARK_ADVANCED's
// Chronometer becomes fwbench::Meter (same runs() and measure()); drop any
// loop of rounds. Until converted, such pairs still print, marked "unpaired",
// with no interval and no verdict.
#pragma once

#define CATCH_CONFIG_ENABLE_BENCHMARKING
#include <catch.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace fwbench {

int RegisterTarget(const char* test_case, double target);

// Adds a row measured some other way. raw_ns < 0 leaves the raw column and the
// ratio empty.
void Record(const std::string& row, double framework_ns, double raw_ns, double target);

// Keeps a value the optimiser would otherwise drop with the work that made it.
template <typename T>
inline void Keep(T&& value) {
  asm volatile("" : : "g"(&value) : "memory");
}

// One sample of a side that prepares its runs: runs() runs are timed together.
class Meter {
 public:
  explicit Meter(int runs) : runs_(runs) {}
  int runs() const { return runs_; }
  template <typename F>
  void measure(F&& run) {
    auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < runs_; ++r) {
      if constexpr (std::is_invocable_v<F&, int>) {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, int>>)
          run(r);
        else
          Keep(run(r));
      } else if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
        run();
      } else {
        Keep(run());
      }
    }
    elapsed_ns_ +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
  }
  double elapsed_ns() const { return elapsed_ns_; }

 private:
  int runs_;
  double elapsed_ns_ = 0;
};

// Times `runs` operations of one side and returns the nanoseconds they took.
using Sampler = std::function<double(int runs)>;

template <typename F>
Sampler SamplerOf(F& side) {
  return [&side](int runs) {
    Meter meter(runs);
    if constexpr (std::is_invocable_v<F&, Meter&>)
      side(meter);
    else
      meter.measure(side);
    return meter.elapsed_ns();
  };
}

// target < 0 takes the running case's target; full_name false prefixes the
// case's name to `name`.
void Measure(const std::string& name, bool full_name, double target, const Sampler& framework,
             const Sampler& raw, double raw_times = 1);

// Like Measure, and hands back each pair's times per operation.
void MeasureSamples(const std::string& name, double target, const Sampler& framework,
                    const Sampler& raw, std::vector<double>* fw_ns, std::vector<double>* raw_ns,
                    double raw_times = 1, int min_pairs = 10);
// The slope row of Scale from each size's samples.
void RecordSlope(const std::string& row, double target, const std::vector<int>& sizes,
                 const std::vector<std::vector<double>>& fw_ns,
                 const std::vector<std::vector<double>>& raw_ns);
std::string CaseName();

// A thread that runs samples of one side and waits between them.
class Worker {
 public:
  Worker();
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  double Run(const Sampler& side, int runs);

 private:
  struct State;
  State* state_;
};

// A size of a scale row can take a second a sample: its samples end with the
// budget from this many pairs on, and the slope is fitted over every size's.
// With 6 the interval was the smallest to the largest pair, and one slow
// pair of 5,000 children changed the row's verdict between runs.
constexpr int kScaleMinPairs = 10;

template <typename MakeF, typename MakeR>
void Scale(const std::string& label, const std::vector<int>& sizes, double target,
           double slope_target, MakeF&& make_framework, MakeR&& make_raw) {
  std::vector<std::vector<double>> fw(sizes.size()), raw(sizes.size());
  const std::string name = CaseName() + label;
  Worker worker;  // the raw side's thread, as in CompareRawApart
  for (size_t i = 0; i < sizes.size(); ++i) {
    auto f = make_framework(sizes[i]);
    auto r = make_raw(sizes[i]);
    Sampler apart = SamplerOf(r);
    MeasureSamples(
        name + " N=" + std::to_string(sizes[i]), i + 1 == sizes.size() ? target : 0, SamplerOf(f),
        [&](int runs) { return worker.Run(apart, runs); }, &fw[i], &raw[i], 1, kScaleMinPairs);
  }
  RecordSlope(name + " slope", slope_target, sizes, fw, raw);
}

template <typename F, typename R>
void CompareRawApart(const std::string& label, F&& framework, R&& raw) {
  Worker worker;
  Sampler apart = SamplerOf(raw);
  Measure(label, false, -1, SamplerOf(framework),
          [&](int runs) { return worker.Run(apart, runs); });
}

template <typename F, typename R>
void Compare(const std::string& label, F&& framework, R&& raw) {
  Measure(label, false, -1, SamplerOf(framework), SamplerOf(raw));
}

template <typename F, typename R>
void CompareRow(const std::string& row, double target, F&& framework, R&& raw,
                double raw_times = 1) {
  Measure(row, true, target, SamplerOf(framework), SamplerOf(raw), raw_times);
}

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
