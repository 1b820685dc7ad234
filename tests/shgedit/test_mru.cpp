// Pikeral's recent files: four slots, the newest first, names compared as
// absolute paths (letter case counts here), the captions of the menu items,
// and the values "0" to "3" of "Pikeral\Mru".
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "shgedit/mru.h"
#include "shgedit/options.h"
#include "util/fileio.h"

namespace qm::shgedit {
namespace {

// Reads all TMru::kCount slots in order as UTF-8, so a whole list compares with one EXPECT_EQ; an
// empty slot comes out as "".
std::vector<std::string> Files(const TMru& mru) {
    std::vector<std::string> out;
    for (int i = 0; i < TMru::kCount; ++i) out.push_back(mru.File(i).Utf8());
    return out;
}

// Joins `name` onto the current folder, giving the absolute form that AddFile is expected to store
// for a relative name, so "rel.shg" and this form count as one entry.
std::string Cwd(const std::string& name) { return (std::filesystem::current_path() / name).string(); }

// Each row lists the adds and then the removes, and the four slots expected after them. Together
// the rows show that a fifth add pushes out the oldest entry and that re-adding a name moves it to
// slot 0 without duplicating it. Names are compared after normalising, so "/p/x/../x/./a.shg"
// matches "/p/x/a.shg". Removing an entry shifts the later ones up and leaves the last slot empty.
// An empty name is never stored.
TEST(PikeralMru, AddRemoveAndCompare) {
    struct Row {
        const char* name;
        std::vector<std::string> adds;
        std::vector<std::string> removes;
        std::vector<std::string> expected;
    } rows[] = {
        {"newest first", {"/p/a.shg", "/p/b.shg"}, {}, {"/p/b.shg", "/p/a.shg", "", ""}},
        {"a fifth file drops the oldest",
         {"/p/1.shg", "/p/2.shg", "/p/3.shg", "/p/4.shg", "/p/5.shg"},
         {},
         {"/p/5.shg", "/p/4.shg", "/p/3.shg", "/p/2.shg"}},
        {"a name already there moves to the top",
         {"/p/1.shg", "/p/2.shg", "/p/3.shg", "/p/2.shg"},
         {},
         {"/p/2.shg", "/p/3.shg", "/p/1.shg", ""}},
#ifndef _WIN32
        {"letter case makes another file", {"/p/a.shg", "/p/A.SHG"}, {}, {"/p/A.SHG", "/p/a.shg", "", ""}},
#endif
        {"the same file by another path", {"/p/x/a.shg", "/p/x/../x/./a.shg"}, {}, {"/p/x/a.shg", "", "", ""}},
        {"a relative name is made absolute", {"rel.shg", Cwd("rel.shg")}, {}, {Cwd("rel.shg"), "", "", ""}},
        {"removing the last of a full list",
         {"/p/1.shg", "/p/2.shg", "/p/3.shg", "/p/4.shg"},
         {"/p/1.shg"},
         {"/p/4.shg", "/p/3.shg", "/p/2.shg", ""}},
        {"removing from the middle",
         {"/p/1.shg", "/p/2.shg", "/p/3.shg"},
         {"/p/2.shg"},
         {"/p/3.shg", "/p/1.shg", "", ""}},
        {"removing a name not there changes nothing", {"/p/1.shg"}, {"/p/9.shg"}, {"/p/1.shg", "", "", ""}},
        {"an empty name is never added", {"", "/p/1.shg", ""}, {""}, {"/p/1.shg", "", "", ""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh list for every row, so no row sees another's entries.
        TMru mru(kMruKey);
        for (const std::string& a : row.adds) mru.AddFile(a);
        // Removes run only after all adds, so they act on the list the adds built.
        for (const std::string& r : row.removes) mru.RemoveFile(r);
        EXPECT_EQ(Files(mru), row.expected);
    }
}

// The callback gets the slot, its caption and whether it is enabled. items[0] is already filled
// straight after AttachMenu, so attaching reports the current captions at once. Captions are "&"
// plus the one-based slot number, a blank, and the file name; an empty slot reads "<None>" and is
// disabled.
TEST(PikeralMru, CaptionsFollowEveryChange) {
    TMru mru(kMruKey);
    std::vector<std::pair<std::string, bool>> items(TMru::kCount);
    mru.AttachMenu([&](int k, const std::string& caption, bool enabled) {
        items[static_cast<std::size_t>(k)] = {caption, enabled};
    });
    EXPECT_EQ(items[0], std::make_pair(std::string("&1 <None>"), false));
    for (const char* f : {"/p/1.shg", "/p/2.shg", "/p/3.shg", "/p/4.shg"}) mru.AddFile(f);
    EXPECT_EQ(items[0], std::make_pair(std::string("&1 /p/4.shg"), true));
    EXPECT_EQ(items[3], std::make_pair(std::string("&4 /p/1.shg"), true));
    // With a full list, removing the oldest entry (slot 3) leaves slot 3 empty, and each remaining
    // entry stays in its slot.
    mru.RemoveFile("/p/1.shg");
    EXPECT_EQ(items[3], std::make_pair(std::string("&4 <None>"), false));
    EXPECT_EQ(items[2], std::make_pair(std::string("&3 /p/2.shg"), true));
}

// Every slot is written as a String value named by its index under kMruKey, empty slots included,
// so exactly four values appear.
TEST(PikeralMru, StoredAsFourStringValues) {
    MemorySettingsStore store;
    TMru mru(kMruKey);
    mru.AddFile("/p/1.shg");
    mru.AddFile("/p/2.shg");
    mru.WriteToRegistry(store);
    const std::map<std::string, SettingValue> expected = {
        {"Pikeral\\Mru\\0", SettingValue::String("/p/2.shg")},
        {"Pikeral\\Mru\\1", SettingValue::String("/p/1.shg")},
        {"Pikeral\\Mru\\2", SettingValue::String("")},
        {"Pikeral\\Mru\\3", SettingValue::String("")},
    };
    EXPECT_EQ(store.Entries(), expected);

    TMru back(kMruKey);
    back.ReadFromRegistry(store);
    EXPECT_EQ(Files(back), Files(mru));

    // A missing key changes nothing; a value of another type reads as empty.
    TMru kept(kMruKey);
    kept.AddFile("/p/kept.shg");
    MemorySettingsStore empty;
    // A store with no values leaves the list as it was rather than clearing it.
    kept.ReadFromRegistry(empty);
    EXPECT_EQ(kept.File(0), "/p/kept.shg");
    // Slot 1 now holds an Integer. Reading it gives "" for that slot only; slot 0 is still read.
    store.WriteInteger(kMruKey, "1", 5);
    back.ReadFromRegistry(store);
    EXPECT_EQ(Files(back), (std::vector<std::string>{"/p/2.shg", "", "", ""}));
}

}  // namespace
}  // namespace qm::shgedit
