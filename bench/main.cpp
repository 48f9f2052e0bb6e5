// The benchmark runner's main and the listener that pairs framework and raw
// medians into rows: a readable table on stdout, and CSV rows appended to the
// file named by FORMWORK_BENCH_CSV when it is set.
#define CATCH_CONFIG_RUNNER
#include "harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace fwbench {
namespace {

std::map<std::string, double>& Targets() {
  static std::map<std::string, double> targets;
  return targets;
}

struct Row {
  std::string name;
  double framework_ns = -1;
  double raw_ns = -1;
  double target = 0;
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

void PrintRow(const Row& r) {
  char ratio[32] = "";
  char verdict[32] = "";
  if (r.framework_ns >= 0 && r.raw_ns > 0) {
    double q = r.framework_ns / r.raw_ns;
    snprintf(ratio, sizeof ratio, "%.3f", q);
    if (r.target > 0)
      snprintf(verdict, sizeof verdict, "%s %.2f", q <= r.target ? "<=" : "MISSES", r.target);
  }
  printf("%-58s %14.1f %14.1f %8s  %s\n", r.name.c_str(), r.framework_ns, r.raw_ns, ratio, verdict);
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
  if (r.framework_ns >= 0 && r.raw_ns > 0) fprintf(f, "%.4f", r.framework_ns / r.raw_ns);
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

struct PairingListener : Catch::TestEventListenerBase {
  using TestEventListenerBase::TestEventListenerBase;

  std::string test_case;
  size_t first_row = 0;

  void testCaseStarting(Catch::TestCaseInfo const& info) override {
    TestEventListenerBase::testCaseStarting(info);
    test_case = info.name;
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
    double target = 0;
    auto it = Targets().find(test_case);
    if (it != Targets().end()) target = it->second;
    Row& row = RowNamed(test_case + label, target);
    // A case may run its pair more than once, alternating the sides, so a
    // slow spell of the machine does not land on one side only: the best
    // median of each side counts.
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

int RegisterTarget(const char* test_case, double target) {
  Targets()[test_case] = target;
  return 0;
}

void Record(const std::string& row, double framework_ns, double raw_ns, double target) {
  Row& r = RowNamed(row, target);
  r.framework_ns = framework_ns;
  r.raw_ns = raw_ns;
}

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
  printf("%-58s %14s %14s %8s  %s\n", "case", "framework ns", "raw ns", "ratio", "target");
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
