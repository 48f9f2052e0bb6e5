// What a save does to the file it replaces on the host build, as the Windows
// build does (tests/graphics and tests/scripts check that one): the mode
// stays, a symbolic link is written through, a hard link is split.
#include "collections/file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Read(const std::string& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[64];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

bool Save(const std::string& path, const char* text) {
  fwfile::Replacement out;
  return out.Open(path) && out.Write(text, std::char_traits<char>::length(text)) && out.Commit();
}

TEST(FileReplacement, KeepsTheModeWritesThroughSymbolicLinksAndSplitsHardLinks) {
  char folder[] = "/tmp/formwork-file-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder, target = dir + "/target", link = dir + "/link",
                    hard = dir + "/hard";
  ASSERT_TRUE(Save(target, "old"));
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  ASSERT_EQ(symlink("target", link.c_str()), 0);
  ASSERT_EQ(::link(target.c_str(), hard.c_str()), 0);

  EXPECT_TRUE(Save(link, "new"));
  struct stat info;
  ASSERT_EQ(lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Read(hard), "old");

  for (const std::string& p : {target, link, hard}) unlink(p.c_str());
  EXPECT_EQ(rmdir(folder), 0) << "something else was left in the folder";
}

}  // namespace
#endif
