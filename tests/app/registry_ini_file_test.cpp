/*
 * Tests settings kept in the registry by TRegistryIniFile, where a section is a subkey and an
 * entry is a value in it. The fixture gives each test a key under HKCU\Software and removes it
 * afterwards, so tests start from nothing. Some checks go round the class with direct registry
 * calls, to see what is really stored or to plant a value it would not write itself. The last test
 * saves and restores a form's position through the same storage.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/registry_ini_file.h"
#include "forms/form.h"
#include "support/win32_test.h"

namespace {

std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count; ++i) lines.push_back(list.GetItem(i));
  return lines;
}

// A tool's key of its own under HKCU\Software, gone after each test.
struct RegistrySettings : ::testing::Test {
  std::string name;
  void SetUp() override {
    char buffer[64];
    // The process id keeps test programs running at the same time out of each other's keys.
    snprintf(buffer, sizeof buffer, "FormworkTest-%lu", GetCurrentProcessId());
    name = buffer;
  }
  // Runs after a failed assertion too. For a test that created no key the deletion fails
  // harmlessly, and its result is ignored.
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + name).c_str()); }
  // Returns an empty text when the value is missing or is not REG_SZ, because the buffer starts
  // zeroed and the call's result is not looked at. The size passed is in bytes, not characters.
  std::wstring Raw(const char* section, const char* value) {
    wchar_t buffer[256] = {};
    DWORD size = sizeof buffer;
    std::string path = "Software\\" + name + "\\" + section;
    RegGetValueW(HKEY_CURRENT_USER, fwtest::Wide(path).c_str(), fwtest::Wide(value).c_str(),
                 RRF_RT_REG_SZ, nullptr, buffer, &size);
    return buffer;
  }
};

TEST_F(RegistrySettings, ValuesRoundTripAndAreStoredAsOtherProgramsReadThem) {
  TRegistryIniFile ini(name);
  EXPECT_FALSE(ini.SectionExists("Window"));
  EXPECT_EQ(ini.ReadString("Window", "Caption", "none"), "none");
  ASSERT_TRUE(ini.WriteString("Window", "Caption", "Grüße 世界 😀"));
  ASSERT_TRUE(ini.WriteInteger("Window", "Left", -12));
  ASSERT_TRUE(ini.WriteBool("Window", "Maximized", true));
  ASSERT_TRUE(ini.WriteString("Window", "Count", "0x20"));
  ASSERT_TRUE(ini.WriteString("Recent", "File1", "C:\\a.txt"));
  EXPECT_EQ(Raw("Window", "Caption"), fwtest::Wide("Grüße 世界 😀"));

  // A second object reads what the first one wrote, so the answers cannot come from anything the
  // first object remembers.
  TRegistryIniFile again(name);
  EXPECT_EQ(again.ReadString("Window", "Caption", ""), "Grüße 世界 😀");
  EXPECT_EQ(again.ReadInteger("Window", "Left", 0), -12);
  EXPECT_EQ(again.ReadString("Window", "Left", ""), "-12");
  EXPECT_EQ(again.ReadInteger("Window", "Count", 0), 32);  // a text that is a number
  // The caption is no number, so the default 5 comes back.
  EXPECT_EQ(again.ReadInteger("Window", "Caption", 5), 5);
  EXPECT_TRUE(again.ReadBool("Window", "Maximized", false));
  EXPECT_TRUE(again.ValueExists("Window", "Left"));
  EXPECT_FALSE(again.ValueExists("Window", "Top"));

  TStringList sections, keys;
  again.ReadSections(sections);
  EXPECT_EQ(Lines(sections), (std::vector<std::string>{"Recent", "Window"}));
  again.ReadSection("Window", keys);
  // Caption, Left, Maximized and Count.
  EXPECT_EQ(keys.Count, 4);

  EXPECT_TRUE(again.DeleteKey("Window", "Left"));
  EXPECT_FALSE(again.ValueExists("Window", "Left"));
  EXPECT_TRUE(again.EraseSection("Recent"));
  EXPECT_FALSE(again.SectionExists("Recent"));
  EXPECT_TRUE(again.EraseSection("Recent"));  // already gone
}

TEST_F(RegistrySettings, NamesThatWouldReachAnotherKeyAreRefused) {
  TRegistryIniFile ini(name);
  // A backslash separates keys in a registry path, so "a\b" would name a key b inside a. The empty
  // list of sections afterwards shows that a refused write leaves no key behind.
  for (const char* section : {"", "a\\b", "..\\..\\Other"})
    EXPECT_FALSE(ini.WriteString(section, "k", "v")) << section;
  EXPECT_FALSE(ini.WriteString("s", "", "v"));
  TStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(sections.Count, 0);
}

TEST_F(RegistrySettings, ATextWrittenWithoutTerminatorReadsToItsEnd) {
  TRegistryIniFile ini(name);
  // Creates the section's key, which the direct open below needs in order to succeed.
  ASSERT_TRUE(ini.WriteString("s", "k", "x"));
  HKEY key;
  ASSERT_EQ(
      RegOpenKeyExA(HKEY_CURRENT_USER, ("Software\\" + name + "\\s").c_str(), 0, KEY_WRITE, &key),
      ERROR_SUCCESS);
  // Three characters and no null, 6 bytes in all. The registry stores a REG_SZ as given, so a
  // reader must go by the stored size and not search for a terminator.
  const wchar_t text[] = {L'a', L'b', L'c'};
  RegSetValueExW(key, L"raw", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
  RegCloseKey(key);
  EXPECT_EQ(ini.ReadString("s", "raw", ""), "abc");
}

TEST_F(RegistrySettings, AFormPlacementRoundTrips) {
  TRegistryIniFile ini(name);
  {
    TForm form;
    form.SetParent(nullptr);
    form.SetLeft(50);
    form.SetTop(60);
    form.SetWidth(300);
    form.SetHeight(200);
    ASSERT_TRUE(form.SavePlacement(ini, "Main"));
  }
  // The first form is gone by now, so the position can come only from the registry. It is restored
  // before SetParent here, whereas the first form set its bounds after it.
  TForm form;
  ASSERT_TRUE(form.RestorePlacement(ini, "Main"));
  form.SetParent(nullptr);
  RECT r;
  GetWindowRect(form.Handle, &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 60);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);
}

}  // namespace
