// The lists against what a user would write with the standard library.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#endif

#include "bench/harness.h"
#include "bench/memory.h"
#include "collections/integer_list.h"
#include "collections/string_list.h"

namespace {

using Clock = std::chrono::steady_clock;

// Where the benchmark's files go: the folder the build defines, or the system's temporary folder
// when it defines none. The generated inputs stay there between runs.
std::string BenchDir() {
#ifdef FORMWORK_BENCH_DIR
  return FORMWORK_BENCH_DIR;
#else
  return std::filesystem::temp_directory_path().string();
#endif
}

// Lines as text files have them: numbered, a little longer than the
// small-string buffer of std::string.
std::vector<std::string> NumberedLines(int n) {
  std::vector<std::string> lines;
  lines.reserve(n);
  for (int i = 0; i < n; ++i)
    lines.push_back("line " + std::to_string(1000000 + i) + " of the list");
  return lines;
}

// 100 MB of mixed text, made once and kept in the build folder: runs of
// short lines and of long lines, each run ending its lines with LF or CR LF.
const std::string& BigFile() {
  // The initializer runs on the first call only, so a case that calls this before it starts timing
  // keeps the generation out of its figures.
  static const std::string path = [] {
    std::string p = BenchDir() + "/collections-100mb.txt";
    const uintmax_t size = 100u << 20;
    std::error_code ec;
    // For a missing file this overload reports through ec and returns the largest uintmax_t, which
    // can't equal 104857600, so the file is generated. Size is the only test: after a change to
    // the generator that keeps the size, the old file has to be deleted by hand.
    if (std::filesystem::file_size(p, ec) == size) return p;
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::string chunk;
    uint32_t seed = 1;
    // A linear congruential generator with a fixed seed, so each generation gives the same bytes.
    // The low bits of such a generator repeat with short periods, hence the shift by 8 before the
    // remainders are taken.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    uintmax_t written = 0;
    for (int run = 0; written < size; ++run) {
      chunk.clear();
      // The four kinds of run follow each other by run % 4: 0 is short with LF, 1 short with CR
      // LF, 2 long with LF, 3 long with CR LF.
      bool long_lines = run % 4 >= 2;
      const char* end = run % 2 ? "\r\n" : "\n";
      for (int i = 0; i < (long_lines ? 20 : 2000); ++i) {
        // Long lines have 1000 to 9999 bytes, short ones 0 to 59, so empty lines occur too. A long
        // run averages about 110 KB in 20 lines, a short one about 60 KB in 2000.
        size_t length = long_lines ? 1000 + next() % 9000 : next() % 60;
        for (size_t j = 0; j < length; ++j) chunk += static_cast<char>('a' + (j + i) % 26);
        chunk += end;
      }
      // The last run is cut so that the file has exactly the size tested above; without the cut
      // the file would be made again on every start. The cut may fall within a line.
      size_t n = static_cast<size_t>(std::min<uintmax_t>(chunk.size(), size - written));
      std::fwrite(chunk.data(), 1, n, f);
      written += n;
    }
    std::fclose(f);
    return p;
  }();
  return path;
}

// The whole file by one read. Binary mode keeps CR LF as it is, so the length found by seeking to
// the end matches the bytes read.
std::string ReadAll(const std::string& path) {
  std::string bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::fseek(f, 0, SEEK_END);
  bytes.resize(static_cast<size_t>(std::ftell(f)));
  std::fseek(f, 0, SEEK_SET);
  size_t got = std::fread(&bytes[0], 1, bytes.size(), f);
  bytes.resize(got);
  std::fclose(f);
  return bytes;
}

// 100 MB of short lines only (0 to 59 bytes, LF or CR LF), for the memory row.
const std::string& ShortLinesFile() {
  static const std::string path = [] {
    std::string p = BenchDir() + "/collections-100mb-short.txt";
    const uintmax_t size = 100u << 20;
    std::error_code ec;
    if (std::filesystem::file_size(p, ec) == size) return p;
    std::string bytes;
    // The loop can pass the target by at most 60 bytes: from size - 1, one more line adds up to 59
    // letters and CR LF. The extra 64 therefore spare a reallocation of the 100 MB string at the
    // end.
    bytes.reserve(size + 64);
    uint32_t seed = 3;
    for (int i = 0; bytes.size() < size; ++i) {
      seed = seed * 1103515245u + 12345u;
      size_t length = (seed >> 8) % 60;
      for (size_t j = 0; j < length; ++j) bytes += static_cast<char>('a' + (j + i) % 26);
      bytes += i % 2 ? "\r\n" : "\n";
    }
    // Cuts the overshoot, since the size test at the top accepts only the exact length.
    bytes.resize(size);
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return p;
  }();
  return path;
}

// What a careful program does to save bytes without risking the old file:
// one write to a file beside it, flushed, then moved over it.
void WriteFlushedAndMove(const std::string& path, const std::string& bytes) {
  // Beside the target, so both names are on one volume and the move is a rename rather than a
  // second copy of the data.
  std::string temp = path + ".raw-tmp";
#ifdef _WIN32
  HANDLE f = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  // The data is flushed before the move, so that the final name doesn't come to stand for contents
  // still held in the cache. The handle is opened without sharing and has to be closed before the
  // file can be moved.
  FlushFileBuffers(f);
  CloseHandle(f);
  MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (::write(fd, bytes.data(), bytes.size()) < 0) std::perror("write");
  ::fsync(fd);
  ::close(fd);
  std::rename(temp.c_str(), path.c_str());
#endif
}

// Median times of the framework's and the standard library's sort, each run
// on a fresh unsorted copy made outside the timing.
template <typename MakeA, typename SortA, typename MakeB, typename SortB>
std::vector<double> SortMedians(int runs, MakeA make_a, SortA sort_a, MakeB make_b, SortB sort_b) {
  // The two sides take turns within each round, so a slow spell of the machine tends to touch
  // both. At least one run is needed, as the median is read from the middle: index 2 of 5.
  std::vector<double> a, b;
  for (int r = 0; r < runs; ++r) {
    auto x = make_a();
    auto t0 = Clock::now();
    sort_a(x);
    a.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
    // The copy is made before the clock is read again, so its cost counts for neither side.
    auto y = make_b();
    t0 = Clock::now();
    sort_b(y);
    b.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return {a[a.size() / 2], b[b.size() / 2]};
}

}  // namespace

FW_BENCH_CASE_TAGGED("Sort 1M items", 1.2, "[collections]") {
  std::vector<std::string> lines = NumberedLines(1000000);
  // NumberedLines gives its lines already in order, so they are shuffled first; the fixed seed
  // gives both sides the same order on every run.
  std::mt19937 rng(5);
  std::shuffle(lines.begin(), lines.end(), rng);
  TStringList source;
  for (const std::string& s : lines) source.Add(s);
  // The lambdas that return lines, values or a new list hand over a copy, so the sources stay
  // unsorted for the next round.
  auto t = SortMedians(
      5, [&] { return TStringList(source); }, [](TStringList& l) { l.Sort(); },
      [&] { return lines; },
      [](std::vector<std::string>& v) { std::stable_sort(v.begin(), v.end()); });
  // Recorded directly, because SortMedians has done the timing itself with a fresh copy for each
  // run.
  fwbench::Record("StringList Sort 1M vs std::stable_sort", t[0], t[1], 1.2);

  std::vector<int32_t> values(1000000);
  for (int32_t& v : values) v = static_cast<int32_t>(rng());
  TIntegerList integers;
  for (int32_t v : values) integers.Add(v);
  t = SortMedians(
      5, [&] { return TIntegerList(integers); }, [](TIntegerList& l) { l.Sort(); },
      [&] { return values; }, [](std::vector<int32_t>& v) { std::sort(v.begin(), v.end()); });
  fwbench::Record("IntegerList Sort 1M vs std::sort", t[0], t[1], 1.2);
}

// A search that finds nothing walks every line: after a sort, in the order
// the sort left them.
FW_BENCH_CASE_TAGGED("IndexOf after Sort", 2.0, "[collections]") {
  for (int n : {100000, 1000000}) {
    std::vector<std::string> lines = NumberedLines(n);
    std::mt19937 rng(7);
    std::shuffle(lines.begin(), lines.end(), rng);
    TStringList list;
    for (const std::string& s : lines) list.Add(s);
    list.Sort();
    std::stable_sort(lines.begin(), lines.end());
    // Matches no line, since the numbers start at 1000000, but has the same 24 bytes as the
    // others: a comparison of lengths alone can't rule a line out, and the contents first differ
    // at the sixth byte.
    const std::string absent = "line 0000000 of the list";
    const std::string row = " " + std::to_string(n / 1000) + "k absent vs std::find";
    fwbench::Compare(
        row, [&] { return list.IndexOf(absent); },
        [&] { return std::find(lines.begin(), lines.end(), absent) - lines.begin(); });
  }
}

FW_BENCH_CASE_TAGGED("IntegerList Add", 1.3, "[collections]") {
  for (int n : {100000, 1000000}) {
    fwbench::Compare(
        " N=" + std::to_string(n),
        [n] {
          // Neither side is told the final size, and both containers are built and destroyed
          // inside the timed call, so growing and freeing count as well.
          TIntegerList list;
          for (int i = 1; i <= n; ++i) list.Add(i);
          return list.Count;
        },
        [n] {
          std::vector<int32_t> v;
          for (int i = 1; i <= n; ++i) v.push_back(i);
          return v.size();
        });
  }
}

FW_BENCH_CASE_TAGGED("StringList Add", 2.0, "[collections]") {
  for (int n : {100000, 1000000}) {
    std::vector<std::string> lines = NumberedLines(n);
    fwbench::Compare(
        " N=" + std::to_string(n),
        [&] {
          TStringList list;
          for (const std::string& s : lines) list.Add(s);
          return list.Count;
        },
        [&] {
          // No reserve here either; each push_back copies a line too long for the small-string
          // buffer, so it pays for an allocation of its own.
          std::vector<std::string> v;
          for (const std::string& s : lines) v.push_back(s);
          return v.size();
        });
  }
}

// Linear means ten times the values cost ten times as long: the framework at
// N=1M against ten times its time at N=100K.
FW_BENCH_CASE_TAGGED("Add growth", 1.5, "[collections]") {
  auto lines = NumberedLines(1000000);
  auto integers = [](int n) {
    // The returned lambda outlives this call, so it takes n by value. The one for strings also
    // refers to lines, which lives until the end of the case; its smaller size uses the first
    // 100000 of the same lines.
    return [n] {
      TIntegerList list;
      for (int i = 1; i <= n; ++i) list.Add(i);
      return list.Count;
    };
  };
  auto strings = [&lines](int n) {
    return [&lines, n] {
      TStringList list;
      for (int i = 0; i < n; ++i) list.Add(lines[i]);
      return list.Count;
    };
  };
  fwbench::CompareRow("IntegerList Add 1M vs 10 x 100K", 1.5, integers(1000000), integers(100000),
                      10);
  fwbench::CompareRow("StringList Add 1M vs 10 x 100K", 1.5, strings(1000000), strings(100000), 10);
}

FW_BENCH_CASE_TAGGED("StringList Text getter 1M lines", 1.5, "[collections]") {
  std::vector<std::string> lines = NumberedLines(1000000);
  TStringList list;
  for (const std::string& s : lines) list.Add(s);
  fwbench::Compare(
      "", [&] { return list.GetText().size(); },
      [&] {
        // Grows without a reserve, as a plain join would, to 25,000,000 bytes: a million lines of
        // 24 bytes and an LF each.
        std::string text;
        for (const std::string& s : lines) {
          text.append(s);
          text.push_back('\n');
        }
        return text.size();
      });
  // The limit: the joined bytes made into a string by one copy.
  const std::string joined = list.GetText();
  fwbench::CompareRow(
      "Text getter vs one memcpy limit", 1.5, [&] { return list.GetText().size(); },
      [&] {
        // The length is known from the start, so this is one allocation and one copy of the same
        // bytes the getter returns.
        std::string copy(joined);
        return copy.size();
      });
}

FW_BENCH_CASE_TAGGED("StringList Text setter 1M lines", 1.5, "[collections]") {
  TStringList source;
  for (const std::string& s : NumberedLines(1000000)) source.Add(s);
  const std::string text = source.GetText();
  fwbench::Compare(
      "",
      [&] {
        TStringList list;
        list.SetText(text);
        return list.Count;
      },
      [&] {
        std::vector<std::string> v;
        const char* p = text.data();
        const char* end = p + text.size();
        // When the text ends in LF, p reaches end, memchr searches zero bytes and returns null,
        // which ends the loop.
        while (const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p))) {
          v.emplace_back(p, lf - p);
          p = lf + 1;
        }
        // What follows the last LF is kept even when empty: "a\nb\n" gives "a", "b" and "".
        v.emplace_back(p, end - p);
        return v.size();
      });
  // The limit: finding the lines, no copy of them.
  std::vector<const char*> starts;
  // Room for a million lines and the piece after a final LF. The vector lives outside the timed
  // lambda and clear() keeps its capacity, so the limit side doesn't allocate while it is timed.
  starts.reserve(1000001);
  fwbench::CompareRow(
      "Text setter vs memchr split limit", 1.5,
      [&] {
        TStringList list;
        list.SetText(text);
        return list.Count;
      },
      [&] {
        starts.clear();
        const char* p = text.data();
        const char* end = p + text.size();
        while (const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p))) {
          starts.push_back(p);
          p = lf + 1;
        }
        starts.push_back(p);
        return starts.size();
      });
}

FW_BENCH_CASE_TAGGED("Text growth", 1.5, "[collections]") {
  auto lines = NumberedLines(1000000);
  TStringList small, large;
  for (int i = 0; i < 1000000; ++i) {
    if (i < 100000) small.Add(lines[i]);
    large.Add(lines[i]);
  }
  std::string small_text = small.GetText(), large_text = large.GetText();
  // Both helpers return lambdas that hold a reference to their argument. Pass them named objects,
  // as below: a temporary such as large.GetText() would be gone before the benchmark runs.
  auto get = [](TStringList& list) { return [&list] { return list.GetText().size(); }; };
  auto set = [](const std::string& text) {
    return [&text] {
      TStringList list;
      list.SetText(text);
      return list.Count;
    };
  };
  fwbench::CompareRow("Text getter 1M vs 10 x 100K lines", 1.5, get(large), get(small), 10);
  fwbench::CompareRow("Text setter 1M vs 10 x 100K lines", 1.5, set(large_text), set(small_text),
                      10);
}

FW_BENCH_CASE_TAGGED("StringList files 100 MB", 0, "[collections]") {
  // Fetched before any timing, so that making the file on a first run isn't charged to a side.
  const std::string& path = BigFile();
  auto framework = [&] {
    TStringList list;
    list.LoadFromFile(path);
    return list.Count;
  };
  auto getline = [&] {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> v;
    std::string line;
    while (std::getline(in, line)) {
      // The file mixes both line endings and getline removes only the LF, so the CR is taken off
      // here. The stream is binary, which leaves the CR in place on Windows as well.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      v.push_back(line);
    }
    return v.size();
  };
  // The limit: no per-line allocation, only finding the lines.
  auto limit = [&] {
    std::string bytes = ReadAll(path);
    size_t n = 0;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p))) {
      // Counts line ends, so a last line without one adds nothing.
      ++n;
      p = lf + 1;
    }
    return n;
  };
  fwbench::CompareRow("LoadFromFile 100 MB vs ifstream+getline", 1.0, framework, getline);
  fwbench::CompareRow("LoadFromFile 100 MB vs read+memchr limit", 1.5, framework, limit);

  {
    const std::string& short_lines = ShortLinesFile();
    // Read after the file exists, so the generator's buffer is already freed. The second reading
    // is taken while held is alive, and the difference is what the list keeps. Lines here average
    // about 31 bytes with their ending, some 3.4 million in all, so any cost per line weighs
    // heavily.
    double before = fwbench::BytesInUse();
    TStringList held;
    held.LoadFromFile(short_lines);
    double used = fwbench::BytesInUse() - before;
    fwbench::Record("LoadFromFile 100 MB short lines: bytes held vs file size", used,
                    static_cast<double>(std::filesystem::file_size(short_lines)), 1.5);
  }

  TStringList list;
  list.LoadFromFile(path);
  std::string bytes;
  // Joined ahead of the timing, so the reference sides pay only for writing the bytes.
  for (int32_t i = 0; i < list.Count; ++i) bytes.append(list.Items[i]).append("\r\n");
  // Both sides save to this one name, so after the first save each of them replaces an existing
  // file.
  std::string out = BenchDir() + "/collections-save.txt";
  fwbench::CompareRow(
      "SaveToFile 100 MB vs one flushed write and move", 1.2, [&] { return list.SaveToFile(out); },
      [&] { WriteFlushedAndMove(out, bytes); });
  // Unflushed and over the old file, as the list once saved: for reference.
  fwbench::CompareRow(
      "SaveToFile 100 MB vs one fwrite in place", 0, [&] { return list.SaveToFile(out); },
      [&] {
        std::FILE* f = std::fopen(out.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
      });
  // Only the saved copy is removed; the two generated inputs stay for the next run.
  std::remove(out.c_str());
}
