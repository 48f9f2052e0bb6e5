// A string list saved and loaded under a UTF-8 file name: the file on disk
// carries the name's characters, as the wide functions list them. Windows
// only (the native build of the collections compiles this to nothing).
#ifdef _WIN32
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "collections/string_list.h"
#include "support/win32_test.h"

namespace {

TEST(StringListFileName, SavesAndLoadsUnderAUtf8Name) {
  const std::string folder = fwtest::TempDir() +
                             "\\Gr\xC3\xBC\xC3\x9F"
                             "e \xE4\xB8\x96";
  ASSERT_TRUE(CreateDirectoryW(fwtest::Wide(folder).c_str(), nullptr));
  const std::string name = "caf\xC3\xA9 \xF0\x9F\x98\x80.txt";
  const std::string path = folder + "\\" + name;
  TStringList list;
  list.Add("caf\xC3\xA9 au lait");
  list.Add("\xE4\xB8\x96\xE7\x95\x8C");
  list.SaveToFile(path);

  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(fwtest::Wide(folder + "\\*.txt").c_str(), &found);
  ASSERT_NE(find, INVALID_HANDLE_VALUE) << "nothing saved in the folder";
  EXPECT_EQ(fwtest::Utf8(found.cFileName), name);
  EXPECT_FALSE(FindNextFileW(find, &found)) << "a second file: " << fwtest::Utf8(found.cFileName);
  FindClose(find);

  TStringList loaded;
  loaded.LoadFromFile(path);
  ASSERT_EQ(loaded.GetCount(), 2);
  EXPECT_EQ(loaded.GetItem(0), "caf\xC3\xA9 au lait");
  EXPECT_EQ(loaded.GetItem(1), "\xE4\xB8\x96\xE7\x95\x8C");
}

}  // namespace
#endif
