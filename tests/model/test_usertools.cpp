/*
 * Tests the user tools list on its own and through a memory settings store. The in-memory tests
 * cover adding up to the limit, editing and deleting by index with out-of-range indices ignored,
 * the numbered menu captions and hints, and the change callback. The store tests save, delete and
 * save again, then load into a new list. A table of badly filled stores shows what loading makes
 * of a missing key, a missing or textual Count, too many tools, a negative Count and a path stored
 * with the wrong type.
 */
#include "model/usertools.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace qm {
namespace {

TEST(UserTools, AddEditDeleteAndCaptions) {
    TUserTools tools;
    int changes = 0;
    // The counter shows when the callback fires: once for each Add, once for an in-range SetTool,
    // and not at all for an out-of-range one.
    tools.SetOnChange([&] { ++changes; });
    ASSERT_TRUE(tools.Add("C:\\bin\\first.exe", "First"));
    ASSERT_TRUE(tools.Add("C:\\bin\\second.exe", "Second"));
    EXPECT_EQ(changes, 2);
    // A caption is "&", the zero-based index, a space and the name, so index 1 gives "&1 Second";
    // the hint is "|" followed by the name.
    EXPECT_EQ(tools.MenuCaption(0), "&0 First");
    EXPECT_EQ(tools.MenuCaption(1), "&1 Second");
    EXPECT_EQ(tools.MenuHint(1), "|Second");

    tools.SetTool(1, "D:\\other.exe", "Other");
    EXPECT_EQ(tools.GetTool(1), (TTool{"D:\\other.exe", "Other"}));
    EXPECT_EQ(changes, 3);
    tools.SetTool(2, "x", "y");  // out of range: nothing happens
    EXPECT_EQ(changes, 3);

    // After a delete the captions follow the tools they run.
    tools.Add("C:\\third.exe", "Third");
    // Before this delete the list is First, Other, Third; removing index 0 shifts the rest down
    // and renumbers their captions from their new positions.
    tools.Delete(0);
    ASSERT_EQ(tools.Count(), 2);
    EXPECT_EQ(tools.MenuCaption(0), "&0 Other");
    EXPECT_EQ(tools.GetTool(0).Path, "D:\\other.exe");
    EXPECT_EQ(tools.MenuCaption(1), "&1 Third");
    EXPECT_EQ(tools.GetTool(1).Path, "C:\\third.exe");

    // Indices 5 and -1 fall outside 0..Count()-1, so neither delete changes the list, and
    // GetTool(7) returns a default TTool.
    tools.Delete(5);
    tools.Delete(-1);
    EXPECT_EQ(tools.Count(), 2);
    EXPECT_EQ(tools.GetTool(7), TTool{});
}

TEST(UserTools, AtMostTen) {
    TUserTools tools;
    // The count of 10 checked below shows kMaxUserTools is ten; freeing one slot makes CanAdd true
    // again.
    for (int i = 0; i < kMaxUserTools; ++i) ASSERT_TRUE(tools.Add("p" + std::to_string(i), "n"));
    EXPECT_FALSE(tools.CanAdd());
    EXPECT_FALSE(tools.Add("eleventh", "n"));
    EXPECT_EQ(tools.Count(), 10);
    tools.Delete(3);
    EXPECT_TRUE(tools.CanAdd());
}

TEST(UserTools, RegistryRoundTripLeavesNoStaleValues) {
    TUserTools tools;
    tools.Add("C:\\a.exe", "A");
    tools.Add("C:\\b.exe", "B");
    tools.Add("C:\\c.exe", "C");
    MemorySettingsStore store;
    // Stored names count from 1, so the tool at index 0 becomes ToolPath1 and ToolName1, and Count
    // holds the number of tools.
    tools.SaveToRegistry(store);
    EXPECT_EQ(store.ReadInteger("Tools", "Count"), 3);
    EXPECT_EQ(store.FindPath("Tools", "ToolPath1"), DiskPath("C:\\a.exe"));
    EXPECT_EQ(store.ReadString("Tools", "ToolName3"), "C");

    tools.Delete(1);
    // This second save must remove ToolPath3 and ToolName3 left by the three-tool save; the five
    // entries left are Count plus two pairs.
    tools.SaveToRegistry(store);
    EXPECT_EQ(store.ReadInteger("Tools", "Count"), 2);
    EXPECT_EQ(store.ReadString("Tools", "ToolName2"), "C");
    EXPECT_FALSE(store.ValueExists("Tools", "ToolPath3"));
    EXPECT_FALSE(store.ValueExists("Tools", "ToolName3"));
    EXPECT_EQ(store.Entries().size(), 5u);

    TUserTools loaded;
    loaded.LoadFromRegistry(store);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.GetTool(0), (TTool{"C:\\a.exe", "A"}));
    EXPECT_EQ(loaded.GetTool(1), (TTool{"C:\\c.exe", "C"}));
}

// Each case fills a fresh store, loads a fresh list and checks only the count that comes out.
TEST(UserTools, LoadingBadValues) {
    const struct {
        const char* what;
        void (*fill)(MemorySettingsStore&);
        int expected;
    } cases[] = {
        {"no key", [](MemorySettingsStore&) {}, 0},
        {"no count reads the tools stored one after another",
         [](MemorySettingsStore& s) {
             // With no Count, tools 1 and 2 load because each has one of its two values; ToolPath4
             // is never reached because nothing of tool 3 exists.
             s.WriteString("Tools", "ToolPath1", "a");
             s.WriteString("Tools", "ToolName2", "b");
             s.WriteString("Tools", "ToolPath4", "after a gap");
         },
         2},
        {"count as text reads the tools stored",
         [](MemorySettingsStore& s) {
             s.WriteString("Tools", "Count", "1");
             s.WriteString("Tools", "ToolPath1", "a");
         },
         1},
        {"count above ten",
         [](MemorySettingsStore& s) {
             // Twelve stored tools load as ten, the kMaxUserTools limit.
             s.WriteInteger("Tools", "Count", 12);
             for (int n = 1; n <= 12; ++n) {
                 s.WriteString("Tools", "ToolPath" + std::to_string(n), "p");
                 s.WriteString("Tools", "ToolName" + std::to_string(n), "n");
             }
         },
         10},
        {"negative count", [](MemorySettingsStore& s) { s.WriteInteger("Tools", "Count", -3); }, 0},
        {"missing pair reads as empty strings", [](MemorySettingsStore& s) { s.WriteInteger("Tools", "Count", 2); }, 2},
        {"a path that is not a string is empty and the tools after it stay",
         [](MemorySettingsStore& s) {
             // ToolPath2 is an integer, yet tool 2 keeps its name and tool 3 still loads, giving
             // three tools.
             s.WriteInteger("Tools", "Count", 3);
             s.WriteString("Tools", "ToolPath1", "a");
             s.WriteInteger("Tools", "ToolPath2", 5);
             s.WriteString("Tools", "ToolName2", "two");
             s.WriteString("Tools", "ToolPath3", "c");
         },
         3},
    };
    for (const auto& c : cases) {
        MemorySettingsStore store;
        c.fill(store);
        TUserTools tools;
        tools.LoadFromRegistry(store);
        EXPECT_EQ(tools.Count(), c.expected) << c.what;
    }

    // What was read of a tool whose path could not be read stays.
    MemorySettingsStore store;
    // The last case is reused here, so it has to stay the wrong-typed path case if the table is
    // reordered.
    cases[std::size(cases) - 1].fill(store);
    TUserTools tools;
    tools.LoadFromRegistry(store);
    ASSERT_EQ(tools.Count(), 3);
    EXPECT_EQ(tools.GetTool(1), (TTool{"", "two"}));
    EXPECT_EQ(tools.GetTool(2), (TTool{"c", ""}));
}

}  // namespace
}  // namespace qm
