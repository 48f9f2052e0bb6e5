// The benchmark runner's main and the sampling engine: each row is printed as
// a readable table line on stdout, and appended as a CSV row to the file named
// by FORMWORK_BENCH_CSV when it is set. How a row is measured is described at
// the top of harness.h.
#define CATCH_CONFIG_RUNNER
#include "harness.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace fwbench {
namespace {

using Clock = std::chrono::steady_clock;

// A sample lasts about this long: long against the clock's resolution, short
// against the machine's busy spells.
constexpr double kSampleNs = 1e6;
constexpr double kHalfWidth = 0.03;
// Fewer pairs leave an interval of two outer pairs, too wide to judge by.
constexpr int kMinPairs = 10;
constexpr int kMaxPairs = 20000;
// A row whose interval straddles its target samples on, up to this many times
// the time it had when its budget ran out: long pairs (a second each) leave
// ten of them an interval of +-15 %, and such a row's verdict flipped
// between runs at a ratio far from its target.
constexpr double kStraddleTime = 3.0;

std::map<std::string, double>& Targets() {
  static std::map<std::string, double> targets;
  return targets;
}

std::string& CurrentCase() {
  static std::string name;
  return name;
}

double CaseTarget() {
  auto it = Targets().find(CurrentCase());
  return it == Targets().end() ? 0 : it->second;
}

struct Row {
  std::string name;
  double framework_ns = -1;
  double raw_ns = -1;
  double target = 0;
  // The interval, for rows measured in pairs.
  double low = -1, high = -1, ratio = -1;
  int pairs = 0;
  bool unpaired = false;  // timed by Catch, each side in its own block
};

std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  return rows;
}

Row& RowNamed(const std::string& name, double target) {
  for (Row& r : Rows())
    if (r.name == name) return r;
  Rows().push_back(Row{name, -1, -1, target});
  return Rows().back();
}

double PointRatio(const Row& r) {
  if (r.ratio >= 0) return r.ratio;
  return r.framework_ns >= 0 && r.raw_ns > 0 ? r.framework_ns / r.raw_ns : -1;
}

const char* Verdict(const Row& r) {
  if (r.target <= 0 || r.unpaired || PointRatio(r) < 0) return nullptr;
  double low = r.low >= 0 ? r.low : PointRatio(r), high = r.high >= 0 ? r.high : PointRatio(r);
  if (high <= r.target) return "<=";
  if (low > r.target) return "MISSES";
  return "unsure";
}

void PrintRow(const Row& r) {
  char ratio[32] = "", interval[48] = "", verdict[48] = "";
  double q = PointRatio(r);
  if (q >= 0) snprintf(ratio, sizeof ratio, "%.3f", q);
  if (r.low >= 0) snprintf(interval, sizeof interval, "[%.3f, %.3f] n=%d", r.low, r.high, r.pairs);
  if (r.unpaired) snprintf(interval, sizeof interval, "unpaired");
  if (const char* v = Verdict(r)) snprintf(verdict, sizeof verdict, "%s %.2f", v, r.target);
  printf("%-58s %14.1f %14.1f %8s %-24s %s\n", r.name.c_str(), r.framework_ns, r.raw_ns, ratio,
         interval, verdict);
  fflush(stdout);
}

void WriteCsv(const Row& r) {
  const char* path = getenv("FORMWORK_BENCH_CSV");
  if (!path || !*path) return;
  FILE* f = fopen(path, "a");
  if (!f) return;
  std::string name = r.name;
  std::replace(name.begin(), name.end(), ',', ';');
  fprintf(f, "%s,", name.c_str());
  if (r.framework_ns >= 0) fprintf(f, "%.1f", r.framework_ns);
  fputc(',', f);
  if (r.raw_ns >= 0) fprintf(f, "%.1f", r.raw_ns);
  fputc(',', f);
  if (PointRatio(r) >= 0) fprintf(f, "%.4f", PointRatio(r));
  fputc(',', f);
  if (r.low >= 0)
    fprintf(f, "%.4f,%.4f", r.low, r.high);
  else
    fputc(',', f);
  fputc(',', f);
  if (r.target > 0) fprintf(f, "%.2f", r.target);
#if defined(_WIN64)
  fputs(",x86_64\n", f);  // target_arch: where the row was measured
#elif defined(_WIN32)
  fputs(",i686\n", f);
#else
  fputs(",native\n", f);
#endif
  fclose(f);
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The 0-based rank of the lower end of the median's distribution-free 95%
// interval over n sorted values (the upper end is n - 1 - rank): the largest
// j with P(Binomial(n, 1/2) <= j) <= 2.5%. Below 6 values no rank qualifies,
// and the interval is the smallest to the largest.
int LowerRank(int n) {
  double cumulative = 0;
  const double log_half_n = n * std::log(0.5);
  for (int j = 0; j < n / 2; ++j) {
    cumulative += std::exp(std::lgamma(n + 1.0) - std::lgamma(j + 1.0) - std::lgamma(n - j + 1.0) +
                           log_half_n);
    if (cumulative > 0.025) return j > 0 ? j - 1 : 0;
  }
  return 0;
}

struct Interval {
  double median, low, high;
};

Interval MedianInterval(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  int n = static_cast<int>(v.size());
  int j = LowerRank(n);
  double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  return {median, v[j], v[n - 1 - j]};
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

double Budget() {
  const char* s = getenv("FORMWORK_BENCH_SECONDS");
  double b = s ? atof(s) : 0;
  return b > 0 ? b : 8.0;
}

// Operations per sample that make one sample last about kSampleNs; the runs
// that find it also warm the side up.
int Calibrate(const Sampler& side) {
  int runs = 1;
  for (;;) {
    double t = side(runs);
    if (t >= kSampleNs || runs >= (1 << 24)) return runs;
    double grow = t > 0 ? kSampleNs * 1.2 / t : 16;
    runs = static_cast<int>(std::min<double>(runs * std::min(std::max(grow, 2.0), 16.0), 1 << 24));
  }
}

uint32_t NextRandom() {
  static uint32_t state = static_cast<uint32_t>(Clock::now().time_since_epoch().count()) | 1u;
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace

int RegisterTarget(const char* test_case, double target) {
  Targets()[test_case] = target;
  return 0;
}

void Record(const std::string& row, double framework_ns, double raw_ns, double target) {
  Row& r = RowNamed(row, target);
  r.framework_ns = framework_ns;
  r.raw_ns = raw_ns;
}

std::string CaseName() { return CurrentCase(); }

struct Worker::State {
  std::mutex lock;
  std::condition_variable changed;
  const Sampler* side = nullptr;
  int runs = 0;
  double ns = 0;
  bool busy = false, quit = false;
  std::thread thread;
};

Worker::Worker() : state_(new State) {
  State* s = state_;
  s->thread = std::thread([s] {
    std::unique_lock<std::mutex> hold(s->lock);
    for (;;) {
      s->changed.wait(hold, [s] { return s->busy || s->quit; });
      if (s->quit) return;
      hold.unlock();
      double ns = (*s->side)(s->runs);  // timed inside, on this thread
      hold.lock();
      s->ns = ns;
      s->busy = false;
      s->changed.notify_all();
    }
  });
}

Worker::~Worker() {
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->quit = true;
  }
  state_->changed.notify_all();
  state_->thread.join();
  delete state_;
}

double Worker::Run(const Sampler& side, int runs) {
  std::unique_lock<std::mutex> hold(state_->lock);
  state_->side = &side;
  state_->runs = runs;
  state_->busy = true;
  state_->changed.notify_all();
  state_->changed.wait(hold, [this] { return !state_->busy; });
  return state_->ns;
}

namespace {

// Least squares slope of log(t) against log(n).
double LogSlope(const std::vector<double>& logn, const std::vector<double>& logt) {
  double mx = 0, my = 0;
  for (size_t i = 0; i < logn.size(); ++i) mx += logn[i], my += logt[i];
  mx /= logn.size();
  my /= logn.size();
  double sxy = 0, sxx = 0;
  for (size_t i = 0; i < logn.size(); ++i) {
    sxy += (logn[i] - mx) * (logt[i] - my);
    sxx += (logn[i] - mx) * (logn[i] - mx);
  }
  return sxx > 0 ? sxy / sxx : 0;
}

// The slope over every sample, and its 95% interval from resampling each
// size's samples (a bootstrap: sizes stay fixed, samples are redrawn).
Interval SlopeOf(const std::vector<int>& sizes, const std::vector<std::vector<double>>& ns) {
  std::vector<double> logn, logt;
  auto fit = [&](auto pick) {
    logn.clear();
    logt.clear();
    for (size_t i = 0; i < sizes.size(); ++i)
      for (size_t k = 0; k < ns[i].size(); ++k) {
        double t = ns[i][pick(i, k)];
        if (t <= 0) continue;
        logn.push_back(std::log(static_cast<double>(sizes[i])));
        logt.push_back(std::log(t));
      }
    return LogSlope(logn, logt);
  };
  double slope = fit([](size_t, size_t k) { return k; });
  std::vector<double> resampled;
  for (int b = 0; b < 1000; ++b)
    resampled.push_back(fit([&](size_t i, size_t) { return NextRandom() % ns[i].size(); }));
  std::sort(resampled.begin(), resampled.end());
  return {slope, resampled[24], resampled[975]};
}

}  // namespace

void RecordSlope(const std::string& name, double target, const std::vector<int>& sizes,
                 const std::vector<std::vector<double>>& fw_ns,
                 const std::vector<std::vector<double>>& raw_ns) {
  Interval fw = SlopeOf(sizes, fw_ns), raw = SlopeOf(sizes, raw_ns);
  Row& row = RowNamed(name, target);
  row.framework_ns = fw.median;
  row.raw_ns = raw.median;
  row.ratio = fw.median;
  row.low = fw.low;
  row.high = fw.high;
  row.pairs = 0;
  for (const auto& v : fw_ns) row.pairs += static_cast<int>(v.size());
}

void Measure(const std::string& name, bool full_name, double target, const Sampler& framework,
             const Sampler& raw, double raw_times) {
  MeasureSamples(full_name ? name : CurrentCase() + name, target < 0 ? CaseTarget() : target,
                 framework, raw, nullptr, nullptr, raw_times, kMinPairs);
}

void MeasureSamples(const std::string& name, double target, const Sampler& framework,
                    const Sampler& raw, std::vector<double>* fw_out, std::vector<double>* raw_out,
                    double raw_times, int min_pairs) {
  const auto start = Clock::now();
  const int fw_runs = Calibrate(framework);
  const int raw_runs = Calibrate(raw);
  const double budget = Budget();
  std::vector<double> ratios, fw_ns, raw_ns;
  Interval ci{-1, -1, -1};
  double until = -1;  // the end of a straddling row's extra time
  for (int checked_at = 0;;) {
    double f, r;
    if (NextRandom() & 1) {
      f = framework(fw_runs) / fw_runs;
      r = raw(raw_runs) * raw_times / raw_runs;
    } else {
      r = raw(raw_runs) * raw_times / raw_runs;
      f = framework(fw_runs) / fw_runs;
    }
    fw_ns.push_back(f);
    raw_ns.push_back(r);
    ratios.push_back(r > 0 ? f / r : 0);
    int n = static_cast<int>(ratios.size());
    if (n < min_pairs) continue;
    // Sorting every pair would cost more than short samples: look again after
    // each further twentieth.
    if (n < checked_at + std::max(1, checked_at / 20) && n < kMaxPairs) continue;
    checked_at = n;
    ci = MedianInterval(ratios);
    bool narrow = ci.high - ci.median <= kHalfWidth * ci.median &&
                  ci.median - ci.low <= kHalfWidth * ci.median;
    if (narrow || n >= kMaxPairs) break;
    const double elapsed = Seconds(start);
    if (elapsed < budget) continue;
    const bool straddles = target > 0 && ci.low <= target && ci.high > target;
    if (!straddles) break;
    if (until < 0) until = kStraddleTime * elapsed;
    if (elapsed >= until) break;
  }
  Row& row = RowNamed(name, target);
  if (fw_out) *fw_out = fw_ns;
  if (raw_out) *raw_out = raw_ns;
  row.framework_ns = Median(fw_ns);
  row.raw_ns = Median(raw_ns);
  row.ratio = ci.median;
  row.low = ci.low;
  row.high = ci.high;
  row.pairs = static_cast<int>(ratios.size());
}

namespace {

// Rows of cases still written with Catch's BENCHMARK: each side timed in its
// own block, so no interval and no verdict; the best median of each side.
struct PairingListener : Catch::TestEventListenerBase {
  using TestEventListenerBase::TestEventListenerBase;

  size_t first_row = 0;

  void testCaseStarting(Catch::TestCaseInfo const& info) override {
    TestEventListenerBase::testCaseStarting(info);
    CurrentCase() = info.name;
    first_row = Rows().size();
  }

  void benchmarkEnded(Catch::BenchmarkStats<> const& stats) override {
    std::string bench = stats.info.name;
    bool framework = bench.rfind("framework", 0) == 0;
    bool raw = bench.rfind("raw", 0) == 0;
    if (!framework && !raw) return;
    std::string label = bench.substr(framework ? 9 : 3);
    std::vector<double> samples;
    for (auto const& s : stats.samples) samples.push_back(s.count());
    Row& row = RowNamed(CurrentCase() + label, CaseTarget());
    row.unpaired = true;
    double& slot = framework ? row.framework_ns : row.raw_ns;
    double median = Median(samples);
    if (slot < 0 || median < slot) slot = median;
  }

  void testCaseEnded(Catch::TestCaseStats const& stats) override {
    TestEventListenerBase::testCaseEnded(stats);
    for (size_t i = first_row; i < Rows().size(); ++i) {
      PrintRow(Rows()[i]);
      WriteCsv(Rows()[i]);
    }
  }
};

}  // namespace

CATCH_REGISTER_LISTENER(PairingListener)

}  // namespace fwbench

int main(int argc, char* argv[]) {
#ifdef __GLIBC__
  // glibc hands freed memory back to the system and faults it in again, so a
  // large case paid page faults that a repeated small one did not, and the
  // scaling rows measured that instead of the code. Keep it, as Windows heaps do.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_TOP_PAD, 256 << 20);
#endif
  printf("%-58s %14s %14s %8s %-24s %s\n", "case", "framework ns", "raw ns", "ratio",
         "95% interval, pairs", "target");
  // The table is the report: Catch's own console output goes nowhere.
  Catch::Session session;
  int rc = session.applyCommandLine(argc, argv);
  if (rc != 0) return rc;
  auto& config = session.configData();
  if (config.benchmarkSamples == 100) config.benchmarkSamples = 30;
#ifdef _WIN32
  config.outputFilename = "NUL";
#else
  config.outputFilename = "/dev/null";
#endif
  return session.run();
}
