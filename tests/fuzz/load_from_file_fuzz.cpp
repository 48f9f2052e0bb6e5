// LoadFromFile on arbitrary bytes, then SaveToFile and loading again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "collections/string_list.h"
#include "tests/fuzz/line_model.h"

using namespace fuzzmodel;

namespace {

const std::string& FilePath() {
  static const std::string path = [] {
    std::string p = "/tmp/formwork-load-fuzz-" + std::to_string(getpid()) + ".txt";
    std::atexit([] { std::remove(FilePath().c_str()); });
    return p;
  }();
  return path;
}

void WriteFile(const std::string& bytes) {
  std::FILE* f = std::fopen(FilePath().c_str(), "wb");
  Check(f != nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string ReadFile() {
  std::string bytes;
  std::FILE* f = std::fopen(FilePath().c_str(), "rb");
  Check(f != nullptr);
  char buf[65536];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, got);
  std::fclose(f);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A first byte of 224 or more puts a long first line in front of the
  // rest, so that the fuzzed bytes fall on a read boundary: its length is a
  // power of two from 64 KB to 512 KB less the second byte.
  std::string prefix;
  if (size >= 2 && data[0] >= 224) {
    prefix.assign((size_t{1} << (16 + data[0] % 4)) - data[1], 'x');
    data += 2;
    size -= 2;
  }
  std::string fuzzed(reinterpret_cast<const char*>(data), size);
  WriteFile(prefix + fuzzed);
  // The model walks the fuzzed bytes only: the prefix just lengthens the first line.
  Lines expected = SplitFile(fuzzed);
  if (!prefix.empty()) {
    if (expected.empty()) expected.emplace_back();
    expected[0] = prefix + expected[0];
  }

  TStringList list;
  list.Add("replaced by the load");
  list.LoadFromFile(FilePath());
  Check(list.Count == static_cast<int32_t>(expected.size()));
  Check((list.Items == nullptr) == expected.empty());
  Check(Held(list) == expected);

  list.SaveToFile(FilePath());
  std::string saved;
  for (const std::string& s : expected) saved += s + "\r\n";
  Check(ReadFile() == saved);

  TStringList again;
  again.LoadFromFile(FilePath());
  Check(Held(again) == expected);
  return 0;
}
