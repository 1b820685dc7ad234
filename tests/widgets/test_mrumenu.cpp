// The recent-projects menu follows its list, and outlives neither.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "model/mru.h"
#include "support/qtapp.h"
#include "widgets/mrumenu.h"

namespace qm {
namespace {

// Fixture for the menu tests; its suite setup ensures a Qt application exists before any QMenu is
// built, and app_ keeps the pointer that EnsureQtApp returns.
class SettingsMenus : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app_ = &qmtest::EnsureQtApp(); }
    static inline QApplication* app_ = nullptr;
};

TEST_F(SettingsMenus, RecentProjectsMenu) {
    TMru mru;
    QMenu menu;
    QAction* other = menu.addAction("Other item");
    TMruMenu binder(mru, &menu);
    // Binding adds ten item actions, so with the one action already there the menu holds eleven.
    ASSERT_EQ(menu.actions().size(), 11);
    EXPECT_EQ(menu.actions().last(), other);  // the ten items go first
    EXPECT_EQ(binder.Item(3)->text(), "&3 <No Project>");
    EXPECT_FALSE(binder.Item(3)->isEnabled());

    // Each Add puts the newest name in item 0, so after three adds "first.qpj" sits in item 2.
    mru.Add("first.qpj");
    mru.Add("caf\xE9.qpj");
    // A name Windows-1252 lacks characters of shows as it is.
    mru.Add(DiskPath(std::filesystem::path("/p/\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82.qpf")));
    EXPECT_EQ(binder.Item(0)->text(), QString::fromUtf8("&0 /p/\u041F\u0440\u043E\u0435\u043A\u0442.qpf"));
    EXPECT_EQ(binder.Item(1)->text(), QString::fromUtf8("&1 caf\xC3\xA9.qpj"));
    EXPECT_EQ(binder.Item(2)->text(), "&2 first.qpj");
    EXPECT_TRUE(binder.Item(2)->isEnabled());
    EXPECT_EQ(binder.Item(3)->text(), "<No Project>");
    EXPECT_FALSE(binder.Item(3)->isEnabled());

    std::vector<std::pair<int, DiskPath>> chosen;
    QObject::connect(&binder, &TMruMenu::projectChosen,
                     [&](int slot, const DiskPath& file) { chosen.emplace_back(slot, file); });
    // Triggering item 2 reports slot 3 with its file, so the signal's slot number is one above the
    // item index.
    binder.Item(2)->trigger();
    binder.Item(0)->trigger();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], std::make_pair(3, DiskPath("first.qpj")));
    EXPECT_EQ(chosen[1].second.Utf8(), "/p/\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82.qpf");

    // Clearing the list shows up in the items at once.
    mru.Clear();
    EXPECT_EQ(binder.Item(0)->text(), "&0 <No Project>");
    EXPECT_FALSE(binder.Item(0)->isEnabled());
}

TEST_F(SettingsMenus, RecentProjectsOutliveTheirMenu) {
    TMru mru;
    {
        auto menu = std::make_unique<QMenu>();
        // The binder and menu die here, and a later Add on the list must not touch them.
        TMruMenu binder(mru, menu.get());
    }
    EXPECT_NO_FATAL_FAILURE(mru.Add("after.qpj"));
    EXPECT_EQ(mru.GetItem(1), "after.qpj");
}

}  // namespace
}  // namespace qm
