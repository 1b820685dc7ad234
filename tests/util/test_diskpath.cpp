// Paths on the disk: the platform's own names, whatever their characters,
// and the ways back to model text (only where Windows-1252 holds every
// character), to the settings (UTF-8) and to messages (every character shown).
#include "util/diskpath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/scratchdir.h"
#include "util/cp1252.h"

using namespace qm;
namespace fs = std::filesystem;

namespace {

// The names a user may give, in UTF-8, with what Windows-1252 makes of them
// (nullopt: it lacks a character).
struct Name {
    const char* what;
    const char* utf8;
    std::optional<std::string> cp1252;
    std::u16string shown;
};

const Name kNames[] = {
    {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82.qpf", std::nullopt,
     u"\u041F\u0440\u043E\u0435\u043A\u0442.qpf"},
    {"Chinese", "\xE6\xB5\x8B\xE8\xAF\x95.qpf", std::nullopt, u"\u6D4B\u8BD5.qpf"},
    {"accented Latin", "Caf\xC3\xA9 \xC3\x91\x61nd\xC3\xBA.qpf",
     std::string("Caf\xE9 \xD1"
                 "and\xFA.qpf"),
     u"Caf\u00E9 \u00D1and\u00FA.qpf"},
    {"Windows-1252's own high half", "\xE2\x82\xAC \xC5\xB8.qpf", std::string("\x80 \x9F.qpf"), u"\u20AC \u0178.qpf"},
    {"a character outside the basic plane", "\xF0\x9F\x93\x98.qpf", std::nullopt, u"\U0001F4D8.qpf"},
};

}  // namespace

TEST(DiskPath, ModelTextOnlyWhereWindows1252HoldsEveryCharacter) {
    for (const Name& n : kNames) {
        SCOPED_TRACE(n.what);
        const DiskPath path = DiskPath::FromUtf8(n.utf8);
        EXPECT_EQ(path.ModelText(), n.cp1252);
        // A name the model can write comes back as the same path.
        if (n.cp1252) {
            EXPECT_EQ(DiskPath(*n.cp1252), path);
        }
    }
#ifndef _WIN32
    // Bytes that are no UTF-8 name no text at all.
    EXPECT_EQ(DiskPath(fs::path("bad\xFF.qpf")).ModelText(), std::nullopt);
#endif
}

TEST(DiskPath, Utf8AndMessagesKeepEveryCharacter) {
    for (const Name& n : kNames) {
        SCOPED_TRACE(n.what);
        const DiskPath path = DiskPath::FromUtf8(n.utf8);
        EXPECT_EQ(path.Utf8(), n.utf8);
        EXPECT_EQ(DiskPath::FromUtf8(path.Utf8()), path);
        // A message names it as it is, inside the system's own text.
        const std::string message = "Cannot open " + path.MessageText() + " - gone.";
        EXPECT_EQ(MessageToUtf16(message), u"Cannot open " + n.shown + u" - gone.");
    }
}

TEST(DiskPath, MessagesOfModelTextReadAsBefore) {
    // Every byte of model text shows as the code page's character, the
    // escape byte too where it starts no escape.
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(MessageToUtf16(all), Cp1252ToUtf16(all));
    EXPECT_EQ(MessageToUtf16("a\x81"), u"a\u0081");
    EXPECT_EQ(MessageToUtf16("\x81z"), u"\u0081z");
    // A character that is the escape byte's own is escaped in its turn.
    EXPECT_EQ(MessageToUtf16(Utf16ToMessage(u"x\u0081y")), u"x\u0081y");
    // A character beyond the first plane is one character; a lone
    // surrogate has none to keep.
    EXPECT_EQ(MessageToUtf16(Utf16ToMessage(u"a\U0001F600b")), u"a\U0001F600b");
    EXPECT_EQ(Utf16ToMessage(u"a\xD800"), "a?");
    EXPECT_EQ(Utf16ToMessage(u"\xDC00\xD800"
                             u"b"),
              "??b");
}

TEST(DiskPath, NameParts) {
    const struct {
        const char* path;
        const char* folder;
        const char* fileName;
        const char* stem;
        const char* withHlp;
    } rows[] = {
        {"/a/b/Guide.qpf", "/a/b", "Guide.qpf", "Guide", "/a/b/Guide.hlp"},
        {"/a/b.d/Guide", "/a/b.d", "Guide", "Guide", "/a/b.d/Guide.hlp"},  // a dotted folder is no extension
        {"/a/x.tar.qpf", "/a", "x.tar.qpf", "x.tar", "/a/x.tar.hlp"},
        {"/a/.qpf", "/a", ".qpf", "", "/a/.hlp"},
        {"Guide.qpf", "", "Guide.qpf", "Guide", "Guide.hlp"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        const DiskPath p(r.path);
        EXPECT_EQ(p.Folder(), DiskPath(r.folder));
        EXPECT_EQ(p.FileName(), DiskPath(r.fileName));
        EXPECT_EQ(p.Stem(), DiskPath(r.stem));
        EXPECT_EQ(p.WithExtension("hlp"), DiskPath(r.withHlp));
    }
    EXPECT_TRUE(DiskPath("/a/MAP.SHG").HasExtension("shg"));
    EXPECT_FALSE(DiskPath("/a.shg/map").HasExtension("shg"));
    EXPECT_EQ(DiskPath("/a/Orders").operator+("Help.h"), DiskPath("/a/OrdersHelp.h"));
    EXPECT_EQ(DiskPath("/a") / DiskPath("b") / "c.qpf", DiskPath("/a/b/c.qpf"));
}

TEST(DiskPath, AbsoluteCountsFromTheCurrentFolder) {
    qmtest::ScratchDir dir;
    const fs::path old = fs::current_path();
    fs::current_path(dir.path());
    const DiskPath relative = DiskPath("work/./sub/../S2.qpf").Absolute();
    const DiskPath absolute = DiskPath(dir.path() / "x" / ".." / "y.qpf").Absolute();
    fs::current_path(old);
    EXPECT_EQ(relative, DiskPath(dir.path() / "work" / "S2.qpf"));
    EXPECT_EQ(absolute, DiskPath(dir.path() / "y.qpf"));
    EXPECT_TRUE(DiskPath().Absolute().empty());
}
