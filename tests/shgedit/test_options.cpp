// Pikeral's settings: the exact names and types they are stored under, the
// defaults on a first run and for each unreadable value, the 44-byte window
// placement, and one settings file shared with Quillmark.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <map>
#include <stdexcept>

#include "platform/qtsettingsstore.h"
#include "shgedit/options.h"
#include "support/qtapp.h"

namespace qm::shgedit {
namespace {

// The reference values for a first run and for any value that cannot be read.
TOptions Defaults() {
    TOptions o;
    o.SetDefaults();
    return o;
}

// Most fields differ from their defaults, so a round trip that dropped one of them would show.
// LastSaveDir holds the single byte 0xE9, which the store keeps as the UTF-8 pair C3 A9 and which
// reads back as one byte.
TOptions Sample() {
    TOptions o;
    o.LastOpenDir = "/home/ann/pictures/";
    o.LastSaveDir = "/home/ann/help/\xE9t\xE9/";
    o.ViewToolbar = false;
    o.ViewStatusBar = true;
    o.DefAttribute = 0;
    o.DefType = 2;
    o.DefID = "Spot";
    o.AssocSHG = false;
    // The arguments are left, top, width, height and maximised. The packing test below shows right
    // = left + width and bottom = top + height.
    o.Position = TWindowPlacement::FromWindow(10, 20, 640, 480, true);
    return o;
}

TEST(PikeralOptions, DefaultsOfTheSettings) {
    const TOptions d = Defaults();
    EXPECT_EQ(d.LastOpenDir, "");
    EXPECT_EQ(d.LastSaveDir, "");
    EXPECT_TRUE(d.ViewStatusBar);
    EXPECT_TRUE(d.ViewToolbar);
    EXPECT_EQ(d.DefAttribute, 1);
    EXPECT_EQ(d.DefType, 0);
    EXPECT_EQ(d.DefID, "Hotspot");
    EXPECT_TRUE(d.AssocSHG);
    EXPECT_TRUE(d.Position.IsZero());
}

// Entries() holds exactly what was written, keyed by "Pikeral\Settings\" plus the value name.
// Flags are Integer 0 or 1, the list choices are Integer, text is String, and Position is its
// 44-byte Pack(). Nothing else is written.
TEST(PikeralOptions, RoundTripUnderTheExactNames) {
    MemorySettingsStore store;
    Sample().WriteToRegistry(store);
    const std::map<std::string, SettingValue> expected = {
        {"Pikeral\\Settings\\AssocSHG", SettingValue::Integer(0)},
        {"Pikeral\\Settings\\DefAttribute", SettingValue::Integer(0)},
        {"Pikeral\\Settings\\DefID", SettingValue::String("Spot")},
        {"Pikeral\\Settings\\DefType", SettingValue::Integer(2)},
        {"Pikeral\\Settings\\LastOpenDir", SettingValue::String("/home/ann/pictures/")},
        // Paths as the settings keep text: UTF-8.
        {"Pikeral\\Settings\\LastSaveDir", SettingValue::String("/home/ann/help/\xC3\xA9t\xC3\xA9/")},
        {"Pikeral\\Settings\\Position", SettingValue::Binary(Sample().Position.Pack())},
        // One spelling, read and written.
        {"Pikeral\\Settings\\ViewStatusBar", SettingValue::Integer(1)},
        {"Pikeral\\Settings\\ViewToolbar", SettingValue::Integer(0)},
    };
    EXPECT_EQ(store.Entries(), expected);
    TOptions back;
    back.ReadFromRegistry(store);
    // ReadFromRegistry must restore every field exactly, including the converted LastSaveDir and
    // the unpacked Position.
    EXPECT_EQ(back, Sample());
}

// Each row fills a fresh store and reads it into a TOptions that never had SetDefaults called. Its
// result must equal the defaults as changed by the row's `expect`. So a value that is missing or
// of the wrong type takes its default, while the values that can be read keep what was stored.
TEST(PikeralOptions, EachValueThatCannotBeReadTakesItsDefault) {
    struct Row {
        const char* name;
        std::function<void(MemorySettingsStore&)> fill;
        std::function<void(TOptions&)> expect;  // applied to the defaults
    } rows[] = {
        {"first run: nothing stored", [](MemorySettingsStore&) {}, [](TOptions&) {}},
        {"only LastOpenDir", [](MemorySettingsStore& s) { s.WriteString(kSettingsKey, "LastOpenDir", "/somewhere/"); },
         [](TOptions& o) { o.LastOpenDir = "/somewhere/"; }},
        {"a number stored as text",
         [](MemorySettingsStore& s) {
             Sample().WriteToRegistry(s);
             // Overwrites the Integer with a String. Although the text is "2", DefType reads as
             // its default 0, so text is not parsed as a number.
             s.WriteString(kSettingsKey, "DefType", "2");
         },
         [](TOptions& o) {
             o = Sample();
             o.DefType = 0;
         }},
        {"a missing flag",
         [](MemorySettingsStore& s) {
             Sample().WriteToRegistry(s);
             s.DeleteValue(kSettingsKey, "ViewToolbar");
         },
         [](TOptions& o) {
             o = Sample();
             o.ViewToolbar = true;
         }},
        // A Position that cannot be read leaves the placement as it was: all zero here.
        {"a Position of 45 bytes",
         [](MemorySettingsStore& s) {
             Sample().WriteToRegistry(s);
             // One byte more than Pack() gives. Only a record of exactly 44 bytes is accepted.
             const std::string long45 = Sample().Position.Pack() + "x";
             s.WriteBinary(kSettingsKey, "Position", long45.data(), long45.size());
         },
         [](TOptions& o) {
             o = Sample();
             // An unreadable Position stays all zero, and that is also its default.
             o.Position = TWindowPlacement{};
         }},
        {"a Position stored as text",
         [](MemorySettingsStore& s) {
             Sample().WriteToRegistry(s);
             s.WriteString(kSettingsKey, "Position", "10,20");
         },
         [](TOptions& o) {
             o = Sample();
             o.Position = TWindowPlacement{};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemorySettingsStore store;
        row.fill(store);
        TOptions read;
        read.ReadFromRegistry(store);
        TOptions expected = Defaults();
        row.expect(expected);
        EXPECT_EQ(read, expected);
    }
}

// A DefType of 7 and a DefAttribute of -1 lie outside their lists, so they fall back to 0 and 1.
// DefID is still read, so one bad value does not discard the rest.
TEST(PikeralOptions, OutOfRangeListChoicesFallBack) {
    MemorySettingsStore store;
    Sample().WriteToRegistry(store);
    store.WriteInteger(kSettingsKey, "DefType", 7);
    store.WriteInteger(kSettingsKey, "DefAttribute", -1);
    TOptions read;
    read.ReadFromRegistry(store);
    EXPECT_EQ(read.DefType, 0);
    EXPECT_EQ(read.DefAttribute, 1);
    EXPECT_EQ(read.DefID, "Spot");
}

// A store whose every read fails, as a broken backend would.
class BrokenStore : public MemorySettingsStore {
public:
    // Every read throws. ReadFromRegistry must catch the error and still leave the defaults, not
    // uninitialised or empty fields.
    std::optional<SettingValue> GetValue(std::string_view, std::string_view) const override {
        throw std::runtime_error("the store cannot be read");
    }
};

TEST(PikeralOptions, AnUnreadableStoreGivesTheDefaultsNotEmptyFields) {
    BrokenStore store;
    TOptions read;
    read.ReadFromRegistry(store);
    EXPECT_EQ(read, Defaults());
}

// The record is eleven little-endian 32-bit fields. Worked through: left -8 is F8 FF FF FF. Right
// is -8 + 700 = 692 = 0x2B4, stored as B4 02. Bottom is 30 + 500 = 530 = 0x212, stored as 12 02.
// The first field holds the length, 44 (0x2C).
TEST(WindowPlacement, PacksTheFortyFourByteRecord) {
    const TWindowPlacement p = TWindowPlacement::FromWindow(-8, 30, 700, 500, false);
    const std::string bytes = p.Pack();
    ASSERT_EQ(bytes.size(), 44u);
    const std::string expected(
        "\x2C\0\0\0"        // length 44
        "\0\0\0\0"          // flags
        "\x01\0\0\0"        // shown normally
        "\0\0\0\0\0\0\0\0"  // minimised position
        "\0\0\0\0\0\0\0\0"  // maximised position
        "\xF8\xFF\xFF\xFF"  // left -8
        "\x1E\0\0\0"        // top 30
        "\xB4\x02\0\0"      // right 692
        "\x12\x02\0\0",     // bottom 530
        44);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(TWindowPlacement::Unpack(bytes), p);
    EXPECT_TRUE(p.IsUsable());
    EXPECT_FALSE(p.Maximized());
    // Only the maximised flag passed to FromWindow decides Maximized().
    EXPECT_TRUE(TWindowPlacement::FromWindow(0, 0, 10, 10, true).Maximized());
    // Any other size is no placement.
    EXPECT_TRUE(TWindowPlacement::Unpack(bytes.substr(0, 43)).IsZero());
    // The all-zero placement is not usable, so a first run keeps the window where it opens.
    EXPECT_FALSE(TWindowPlacement{}.IsUsable());
}

// Pikeral's Sync comes between Quillmark's two. For the final reads to pass, every Sync must keep
// the keys another store wrote to the file in the meantime rather than overwrite the file with
// only its own.
TEST(PikeralOptions, TwoStoresOnOneFileKeepBothProgramsKeys) {
    // QtSettingsStore needs a Qt application object to exist.
    qmtest::EnsureQtApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Quillmark.conf"));
    {
        // Both programs run at once, each with its own store on the shared file.
        QtSettingsStore quillmark(file);
        QtSettingsStore pikeral(file);
        quillmark.WriteString("Settings", "CompilerPath", "C:\\HCW");
        quillmark.WriteString("MRU", "MRU1", "/p/a.qpf");
        EXPECT_TRUE(quillmark.Sync());
        Sample().WriteToRegistry(pikeral);
        EXPECT_TRUE(pikeral.Sync());
        // Quillmark closes last and writes again.
        quillmark.WriteString("Settings", "LastProject", "/p/a.qpf");
        EXPECT_TRUE(quillmark.Sync());
    }
    QtSettingsStore reader(file);
    EXPECT_EQ(reader.ReadString("Settings", "CompilerPath"), "C:\\HCW");
    EXPECT_EQ(reader.ReadString("Settings", "LastProject"), "/p/a.qpf");
    EXPECT_EQ(reader.ReadString("MRU", "MRU1"), "/p/a.qpf");
    TOptions read;
    read.ReadFromRegistry(reader);
    // Pikeral's values sit under their own "Pikeral\Settings" path, so Quillmark's "Settings"
    // group gains no DefID.
    EXPECT_EQ(read, Sample());
    // Pikeral's settings are not Quillmark's "Settings".
    EXPECT_FALSE(reader.ValueExists("Settings", "DefID"));
}

}  // namespace
}  // namespace qm::shgedit
