/*
 * Tests the file-backed settings store on real files in a temporary folder. Most tests write
 * through one store, call Sync, let it go out of scope, and read back through a new store on the
 * same file, so every value has to pass through the file. The tests cover UTF-8 paths and strings,
 * integer and binary values, key and value deletion, and stores that only read, which must leave
 * the file as it was. They also cover hand-written lines, which are either read or reported with
 * their line number, and files that cannot be read whole and stay untouched. The last test checks
 * the default file location under the config home.
 */
#include "platform/qtsettingsstore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "model/mru.h"
#include "model/options.h"
#include "model/styles.h"
#include "model/usertools.h"
#include "platform/qtcp1252.h"
#include "support/scopedenv.h"
#include "support/settingsfiles.h"
#include "support/watchdog.h"
#include "util/cp1252.h"

#ifndef Q_OS_WIN
#include <unistd.h>

#include <filesystem>
#include <fstream>
#endif

namespace qm {
namespace {

// Each test gets its own temporary folder; File() names settings.conf in it, and FileBytes returns
// empty bytes when that file cannot be opened.
class QtSettingsStoreTest : public ::testing::Test {
protected:
    // The assert stops a test whose temporary folder could not be made before anything is written.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString File() const { return dir_.filePath("settings.conf"); }
    QByteArray FileBytes() const {
        QFile f(File());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir_;
};

// The settings file keeps paths as it keeps every string, in UTF-8: each
// path reads back as the same path, and a person reading the file sees its
// real name.
TEST_F(QtSettingsStoreTest, PathsSurviveTheFileUnderTheirOwnNames) {
    // Three paths with multi-byte UTF-8 sequences in folder and file names; LastProject keeps the
    // first whole, while CompilerPath and LastOpenDir keep only the folders of the others.
    const std::vector<std::string> names = {
        "/home/\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82/\xD0\xA2\xD0\xB5.qpf",
        "/home/\xE6\xB5\x8B\xE8\xAF\x95/\xE6\xB5\x8B.qpf",
        "/home/Caf\xC3\xA9 \xC3\x91\x61nd\xC3\xBA/Caf\xC3\xA9.qpf",
    };
    TOptions options;
    TMru mru;
    TUserTools tools;
    options.LastProject = DiskPath::FromUtf8(names[0]);
    options.CompilerPath = DiskPath::FromUtf8(names[1]).Folder();
    options.LastOpenDir = DiskPath::FromUtf8(names[2]).Folder();
    for (const std::string& n : names) mru.Add(DiskPath::FromUtf8(n));
    tools.Add(DiskPath::FromUtf8(names[1]), "Tool");
    {
        // The inner scope ends this store before the raw bytes are read and a second store opens
        // the same file.
        QtSettingsStore store(File());
        options.SaveToRegistry(store);
        mru.SaveToRegistry(store);
        tools.SaveToRegistry(store);
        ASSERT_TRUE(store.Sync());
    }
    // The bytes are percent-decoded before searching, so each name is found both when it is
    // written literally and when it is percent-encoded.
    const QString text = QString::fromUtf8(QByteArray::fromPercentEncoding(FileBytes()));
    for (const std::string& n : names) EXPECT_TRUE(text.contains(QString::fromStdString(n))) << n;
    QtSettingsStore store(File());
    TOptions o;
    o.LoadFromRegistry(store);
    EXPECT_EQ(o.LastProject, options.LastProject);
    EXPECT_EQ(o.CompilerPath, options.CompilerPath);
    EXPECT_EQ(o.LastOpenDir, options.LastOpenDir);
    TMru m;
    m.LoadFromRegistry(store);
    // MRU items are numbered from 1.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(m.GetItem(i), mru.GetItem(i)) << i;
    TUserTools t;
    t.LoadFromRegistry(store);
    EXPECT_EQ(t.GetTool(0).Path, tools.GetTool(0).Path);
}

TEST_F(QtSettingsStoreTest, TypesSurviveTheFile) {
    // SettingValue equality covers type as well as content, so "Digits" passes only if the string
    // "5" does not come back as the integer 5.
    const struct {
        const char* name;
        SettingValue value;
    } cases[] = {
        {"Digits", SettingValue::String("5")},  // a string that looks like a number stays a string
        {"Empty", SettingValue::String("")},
        {"Path", SettingValue::String("C:\\Program Files\\hc\\")},
        {"Tricky", SettingValue::String("a=b; [c] \"q\" %41 \r\n\t#x")},
        // Text is Unicode, kept as UTF-8: the characters of Windows-1252's
        // high half, a C1 control, and what the code page lacks.
        {"HighBytes", SettingValue::String("caf\u00E9 \u20AC \u0081 \u0178 \u00FF")},
        {"Unicode", SettingValue::String("/home/\u041F\u0440\u043E\u0435\u043A\u0442/\u6D4B\u8BD5.qpf")},
        {"Leading", SettingValue::String("@ByteArray(x)")},
        {"Number", SettingValue::Integer(5)},
        {"Negative", SettingValue::Integer(-7)},
        {"Min", SettingValue::Integer(INT32_MIN)},
        {"Max", SettingValue::Integer(INT32_MAX)},
        {"NoBytes", SettingValue::Binary("")},
        {"OneByte", SettingValue::Binary(std::string("\x00", 1))},
        {"Bytes", SettingValue::Binary(std::string("\x01\x00\xFF\x7F\"\n", 6))},
        {"Sixteen", SettingValue::Binary(std::string(16, '\xAB'))},
    };
    {
        QtSettingsStore store(File());
        for (const auto& c : cases) store.SetValue("Settings", c.name, c.value);
        // An empty key puts a value at the root; the odd key and name check that "=", brackets,
        // backslash and slash survive as parts of names.
        store.SetValue("", "AtRoot", SettingValue::Integer(3));
        store.SetValue("Odd Key=[x]\\Sub", "Name/With=Marks", SettingValue::String("v"));
        ASSERT_TRUE(store.Sync());
    }
    QtSettingsStore again(File());
    for (const auto& c : cases) {
        const auto v = again.GetValue("Settings", c.name);
        ASSERT_TRUE(v.has_value()) << c.name;
        EXPECT_EQ(*v, c.value) << c.name;
    }
    // For a binary value ValueSize is its byte count: 6 for "Bytes", counting its zero byte.
    EXPECT_EQ(again.ValueSize("Settings", "Bytes"), 6u);
    EXPECT_EQ(again.ReadInteger("", "AtRoot"), 3);
    // The string "5" is not converted on an integer read; ReadInteger throws ESettingsRead
    // instead.
    EXPECT_THROW(again.ReadInteger("Settings", "Digits"), ESettingsRead);
    EXPECT_EQ(again.GetValue("Odd Key=[x]\\Sub", "Name/With=Marks").value_or(SettingValue()),
              SettingValue::String("v"));
}

TEST_F(QtSettingsStoreTest, KeysAndDeletion) {
    {
        QtSettingsStore store(File());
        // Styles\1 and Styles\10 share a prefix, so deleting Styles\1 below has to match the
        // subkey exactly.
        store.WriteInteger("Styles", "Count", 2);
        store.WriteString("Styles\\1", "Name", "a");
        store.WriteString("Styles\\10", "Name", "b");
        store.WriteString("Tools", "ToolPath1", "p");
        store.WriteString("Tools", "ToolName1", "n");
        store.Sync();
    }
    QtSettingsStore store(File());
    EXPECT_TRUE(store.KeyExists("Styles"));
    EXPECT_TRUE(store.KeyExists("Styles\\1"));
    EXPECT_FALSE(store.KeyExists("Styles\\2"));
    EXPECT_FALSE(store.KeyExists("Nothing"));

    // The parent key's Count of 2 is untouched by deleting one of its subkeys.
    store.DeleteKey("Styles\\1");
    EXPECT_FALSE(store.KeyExists("Styles\\1"));
    EXPECT_TRUE(store.KeyExists("Styles\\10"));
    EXPECT_EQ(store.ReadInteger("Styles", "Count"), 2);

    // DeleteValue reports whether a value was removed: true the first time, false once it is gone.
    EXPECT_TRUE(store.DeleteValue("Tools", "ToolPath1"));
    EXPECT_FALSE(store.DeleteValue("Tools", "ToolPath1"));
    EXPECT_TRUE(store.ValueExists("Tools", "ToolName1"));
    store.Sync();

    // A fresh store on the synced file shows the deletions reached disk.
    QtSettingsStore reread(File());
    EXPECT_FALSE(reread.KeyExists("Styles\\1"));
    EXPECT_FALSE(reread.ValueExists("Tools", "ToolPath1"));
    EXPECT_EQ(reread.ReadString("Tools", "ToolName1"), "n");
}

TEST_F(QtSettingsStoreTest, ReadsNeverWrite) {
    {
        QtSettingsStore store(File());
        TOptions o;
        o.LoadFromRegistry(store);  // every read misses
        TStyles s;
        s.LoadFromRegistry(store);
        store.Sync();
    }
    // A store that only read and then synced has created no file.
    EXPECT_FALSE(QFileInfo::exists(File()));

    {
        QtSettingsStore store(File());
        store.WriteString("Settings", "DefFont", "Arial");
        store.Sync();
    }
    // These bytes hold one written value; loading options and the MRU, including a miss on the MRU
    // key, must leave them exactly the same.
    const QByteArray before = FileBytes();
    {
        QtSettingsStore store(File());
        TOptions o;
        o.LoadFromRegistry(store);
        TMru m;
        m.LoadFromRegistry(store);
        EXPECT_FALSE(store.KeyExists("MRU"));
        store.Sync();
    }
    EXPECT_EQ(FileBytes(), before);
}

// Every group of program settings is saved and loaded whole and must compare equal, including
// negative rectangle members and a negative style offset.
TEST_F(QtSettingsStoreTest, ProgramSettingsRoundTrip) {
    TOptions options;
    options.SetDefaults();
    options.SetDockingDefaults();
    options.CompilerPath = "C:\\hcw";
    options.HistoryStack = 42;
    options.EditColor = 0x00FF0000;
    options.SetErrorType(4, 1);
    options.SetError(2, false);
    options.ExplorerRect = {1, -2, 3, -4};
    TStyles styles;
    styles.SetDefaults();
    styles.GetStyle(2)->Offset = -15;
    TMru mru;
    mru.Add("/p/b.qpj");
    mru.Add("/p/a.qpj");
    TUserTools tools;
    tools.Add("/usr/bin/notepad", "Notes");
    {
        QtSettingsStore store(File());
        options.SaveToRegistry(store);
        styles.SaveToRegistry(store);
        mru.SaveToRegistry(store);
        tools.SaveToRegistry(store);
        ASSERT_TRUE(store.Sync());
    }
    QtSettingsStore store(File());
    TOptions o;
    o.LoadFromRegistry(store);
    EXPECT_EQ(o, options);
    TStyles s;
    s.LoadFromRegistry(store);
    EXPECT_EQ(s, styles);
    TMru m;
    m.LoadFromRegistry(store);
    // The MRU puts the latest Add first, so /p/a.qpj, added second, is item 1.
    EXPECT_EQ(m.GetItem(1), "/p/a.qpj");
    EXPECT_EQ(m.GetItem(2), "/p/b.qpj");
    TUserTools t;
    t.LoadFromRegistry(store);
    EXPECT_EQ(t.GetTool(0), (TTool{"/usr/bin/notepad", "Notes"}));
}

TEST_F(QtSettingsStoreTest, AHandEditedFileIsReadAsThePersonMeantIt) {
    {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // From the rows below: unquoted digits read as an integer, and "hex:" with whole bytes of
        // hex reads as binary. Any other unquoted text is a string as written, and an unclosed
        // quote is kept as text. A UTF-8 byte order mark, CRLF, spaces around names and section
        // names are all tolerated.
        f.write(
            "\xEF\xBB\xBF; comment, after the mark a Windows editor puts first\n"
            "[Settings]\r\n"
            "Good=12\n"
            "Text=\"hello\"\n"
            "Path=/home/me/help compiler\n"
            "  Spaced =  \"quoted\"  \n"
            "BadNumber=12x\n"
            "BadHex=hex:abc\n"
            "Unclosed=\"oops\n"
            "Empty=\n"
            "=7\n"
            "no equals sign\n"
            "Bin=hex:00ff\n"
            "[ Docking ]\n"
            "Pane=pnlLeftDock\n");
    }
    QtSettingsStore store(File());
    const struct {
        const char* key;
        const char* name;
        std::optional<SettingValue> value;
    } rows[] = {
        {"Settings", "Good", SettingValue::Integer(12)},
        {"Settings", "Text", SettingValue::String("hello")},
        // Written without the quotes: the text as written.
        {"Settings", "Path", SettingValue::String("/home/me/help compiler")},
        {"Settings", "Spaced", SettingValue::String("quoted")},
        {"Settings", "BadNumber", SettingValue::String("12x")},
        {"Settings", "BadHex", SettingValue::String("hex:abc")},
        {"Settings", "Unclosed", SettingValue::String("\"oops")},
        {"Settings", "Empty", SettingValue::String("")},
        {"Settings", "Bin", SettingValue::Binary(std::string("\x00\xFF", 2))},
        {"Docking", "Pane", SettingValue::String("pnlLeftDock")},
        {"Settings", "no equals sign", std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A line without "=" yields no value at all, so GetValue returns nullopt.
        EXPECT_EQ(store.GetValue(r.key, r.name), r.value);
    }
    // A number written without quotes is text where text is asked for.
    EXPECT_EQ(store.ReadString("Settings", "Good"), "12");
    // Values that fall back to text, such as "12x" or "hex:abc", are not counted as problems.
    EXPECT_EQ(store.TakeReadProblems().size(), 2u);  // "=7" and "no equals sign"
}

TEST_F(QtSettingsStoreTest, WhatCannotBeReadIsToldByLineAndFile) {
    {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The second CompilerPath line has no "=", so it is skipped and the first value holds.
        f.write(
            "[Settings]\n"
            "CompilerPath=/home/me/hc\n"
            "HistoryStack=lots\n"
            "IdIncrement=\"7\"\n"
            "CompilerPath /elsewhere\n"
            "\n"
            "DefFontSize=10\n");
    }
    QtSettingsStore store(File());
    TOptions o;
    o.LoadFromRegistry(store);
    EXPECT_EQ(o.CompilerPath, "/home/me/hc");
    // 300 and 5 are the defaults used because "lots" is not a number and the quoted "7" is a
    // string, not an integer.
    EXPECT_EQ(o.HistoryStack, 300);
    EXPECT_EQ(o.IdIncrement, 5);
    EXPECT_EQ(o.DefFontSize, 10);
    // The messages are compared as Windows-1252 text, so the expected file name is converted the
    // same way.
    const std::string file = ToCp1252(File());
    // In the file's order.
    const std::vector<std::string> expected = {
        "Line 3 of \"" + file + "\" was not understood: \"HistoryStack=lots\". Its default is used.",
        "Line 4 of \"" + file + "\" was not understood: \"IdIncrement=\"7\"\". Its default is used.",
        "Line 5 of \"" + file + "\" was not understood: \"CompilerPath /elsewhere\". It is skipped.",
    };
    EXPECT_EQ(store.TakeReadProblems(), expected);
    // Handed out once; a skipped line is told once, a value each time it is read.
    EXPECT_TRUE(store.TakeReadProblems().empty());
    o.LoadFromRegistry(store);
    EXPECT_EQ(store.TakeReadProblems().size(), 2u);

    // A value the program wrote since is no longer that line of the file.
    store.WriteInteger("Settings", "HistoryStack", 40);
    store.WriteString("Settings", "IdIncrement", "x");
    o.LoadFromRegistry(store);
    EXPECT_EQ(o.HistoryStack, 40);
    EXPECT_EQ(
        store.TakeReadProblems(),
        std::vector<std::string>{"The setting \"Settings\\IdIncrement\" could not be read; its default is used."});
}

#ifndef Q_OS_WIN
// A settings file that cannot be read whole is named first, the run has the
// defaults, and nothing is written over it or beside it: not at a Sync, not
// when the store goes. A pipe or a device must not hold up the start.
TEST_F(QtSettingsStoreTest, AFileThatCannotBeReadWholeIsNamedAndKeptAsItIs) {
    const std::string path = ToCp1252(File());
    // The helper's rows, plus a folder and, for a non-root user, a file with every permission
    // removed; each row gives the reason that must appear in the single message.
    std::vector<qmtest::NotReadWhole> rows = qmtest::SettingsFilesNotReadWhole();
    rows.push_back(
        {"a folder", "is no ordinary file", [](const std::string& p) { std::filesystem::create_directory(p); }});
    // Root reads any file.
    if (::geteuid() != 0)
        rows.push_back({"unreadable", "could not be read (Access to the file is denied.)", [](const std::string& p) {
                            std::ofstream(p) << "[Settings]\r\nCompilerPath=\"/hc\"\r\n";
                            std::filesystem::permissions(p, std::filesystem::perms::none);
                        }});
    for (const qmtest::NotReadWhole& row : rows) {
        SCOPED_TRACE(row.name);
        // remove_all clears whatever the previous row left, whether a folder or a file, before the
        // next row is made.
        std::filesystem::remove_all(path);
        row.make(path);
        // The state is taken before any store opens so it can be compared after the store has
        // gone.
        const qmtest::EntryState before = qmtest::StateOf(path);
        {
            const qmtest::Watchdog guard(std::string("opening a settings file that is ") + row.name);
            QtSettingsStore store(File());
            EXPECT_TRUE(store.KeepsFileUnread());
            EXPECT_EQ(store.TakeReadProblems(), std::vector<std::string>{qmtest::NotReadSentence(path, row.why)});
            EXPECT_TRUE(store.TakeReadProblems().empty());  // said once
            EXPECT_FALSE(store.ValueExists("Settings", "CompilerPath"));
            // The run's own settings hold until it ends.
            store.WriteString("Settings", "CompilerPath", "/mine");
            EXPECT_EQ(store.ReadString("Settings", "CompilerPath"), "/mine");
            EXPECT_TRUE(store.KeyExists("Settings"));
            EXPECT_TRUE(store.Sync());
        }
        EXPECT_EQ(qmtest::StateOf(path), before);
        // Only settings.conf is left in the folder, so no temporary or side file was made beside
        // it.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("settings.conf")});
        // Permissions are given back so the next row's remove_all and the temporary folder's
        // cleanup can delete the entry.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    }
    // A file not there yet is no file kept unread: the first write makes it.
    std::filesystem::remove_all(path);
    {
        QtSettingsStore store(File());
        EXPECT_FALSE(store.KeepsFileUnread());
        EXPECT_TRUE(store.TakeReadProblems().empty());
        store.WriteString("Settings", "CompilerPath", "/mine");
        EXPECT_TRUE(store.Sync());
    }
    // Strings are written in quotes, as "/mine" is here.
    EXPECT_TRUE(FileBytes().contains("CompilerPath=\"/mine\""));
}

// A settings file in a folder whose name Windows-1252 lacks letters of is
// read there, and what is said about it names it as it is.
TEST_F(QtSettingsStoreTest, AFileUnderANameOutsideTheCodePageIsNamedAsItIs) {
    const QString folder =
        dir_.filePath(QStringLiteral("\u041D\u0430\u0441\u0442\u0440\u043E\u0439\u043A\u0438 \u8A2D\u5B9A"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/settings.conf");
    struct Row {
        const char* name;
        std::string text;
        std::string said;  // the start of what is said
    } rows[] = {
        {"a line not understood", "[Settings]\nCompilerPath=/home/me/hc\nHistoryStack=lots\n", "Line 3 of \""},
        {"over the limit", qmtest::SettingsOverTheLimit(), "The settings file \""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(row.text.data(), static_cast<qint64>(row.text.size()));
        }
        QtSettingsStore store(file);
        TOptions o;
        o.LoadFromRegistry(store);
        const std::vector<std::string> said = store.TakeReadProblems();
        ASSERT_EQ(said.size(), 1u);
        // The message is turned back into UTF-16 so the full path can be compared as Unicode; it
        // must follow the row's opening words and be closed by a quote.
        const QString shown = QString::fromStdU16String(MessageToUtf16(said[0]));
        EXPECT_TRUE(shown.startsWith(QString::fromStdString(row.said) + file + QLatin1Char('"')))
            << shown.toStdString();
    }
    // The readable file was read: its compiler path holds.
    QFile(file).remove();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Settings]\nCompilerPath=/home/me/hc\n");
    }
    QtSettingsStore store(file);
    TOptions o;
    o.LoadFromRegistry(store);
    // Once the failing rows are done, a readable file in the same folder loads normally.
    EXPECT_EQ(o.CompilerPath, "/home/me/hc");
}

TEST_F(QtSettingsStoreTest, ProgramStoreLivesUnderOrganisationAndApplication) {
    // For this scope XDG_CONFIG_HOME points at the temporary folder, so the default-constructed
    // store places its file in an organisation folder named after the application.
    const qmtest::ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
    {
        QtSettingsStore store;
        EXPECT_EQ(QFileInfo(store.FileName()).absoluteFilePath(),
                  QFileInfo(dir_.filePath("Velgrave/Quillmark.conf")).absoluteFilePath());
        store.WriteInteger("Settings", "IdIncrement", 5);
        ASSERT_TRUE(store.Sync());
    }
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath("Velgrave/Quillmark.conf")));
    // A second default store reads the value back, so both stores resolve to the same file.
    QtSettingsStore again;
    EXPECT_EQ(again.ReadInteger("Settings", "IdIncrement"), 5);
}
#endif

}  // namespace
}  // namespace qm
