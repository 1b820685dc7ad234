// File-access messages by Windows error code, and the errno mapping behind them.
#include "util/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/scratchdir.h"
#include "util/cp1252.h"

using namespace qm;

namespace {

// The message reaches callers through the Error base, so what() read through that base gives the
// whole sentence, and code() keeps the number exactly as it was passed.
TEST(FileAccessError, IsASystemError) {
    const EFileAccess e = CreateFileAccessError("x.qpf", true, 5);
    const Error& base = e;
    EXPECT_STREQ(base.what(), "Cannot access x.qpf - Access to the file is denied.");
    EXPECT_EQ(e.code(), 5);
}

// The reason of every code, for the codes whose verb follows the access flag.
struct Reason {
    // A Windows error code as passed to CreateFileAccessError. The table also holds negative and
    // unknown values, which must fall to the generic I/O reason.
    int code;
    const char* text;
};
// Each text begins with " - " because the tests below append it directly after "Cannot access
// <name>" or "Cannot write to <name>". Codes 32 and 33 share one reason.
const Reason kReasons[] = {
    {3, " - The path was not found."},
    {4, " - Too many opened files."},
    {5, " - Access to the file is denied."},
    {8, " - There is not enough memory to complete the process."},
    {14, " - Out of memory."},
    {15, " - The specified drive is invalid."},
    {16, " - The directory could not be removed."},
    {20, " - The specified device could not be found."},
    {21, " - The device is not ready."},
    {26, " - The storage device is not formatted for Windows operating system."},
    {29, " - The system cannot write to the specified device."},
    {30, " - The system cannot read from the specified device."},
    {32, " - A file sharing violation occured."},
    {33, " - A file sharing violation occured."},
    {38, " - Unexpected end of file found."},
    {123, " - The filename, directory name, or volume label syntax is incorrect."},
    // Anything else.
    {0, " - An I/O error occured."},
    {1, " - An I/O error occured."},
    {6, " - An I/O error occured."},
    {17, " - An I/O error occured."},
    {999, " - An I/O error occured."},
    {-1, " - An I/O error occured."},
};

// For each row the access flag picks the verb: true gives "Cannot access" and false gives "Cannot
// write to". For example, code 3 with false reads "Cannot write to C:\Help\a.qpf - The path was
// not found.". The reason and code() are the same in both forms.
TEST(FileAccessError, EveryCodeInBothForms) {
    for (const auto& r : kReasons) {
        SCOPED_TRACE(r.code);
        const EFileAccess read = CreateFileAccessError("C:\\Help\\a.qpf", true, r.code);
        EXPECT_EQ(std::string(read.what()), std::string("Cannot access C:\\Help\\a.qpf") + r.text);
        EXPECT_EQ(read.code(), r.code);
        const EFileAccess write = CreateFileAccessError("C:\\Help\\a.qpf", false, r.code);
        EXPECT_EQ(std::string(write.what()), std::string("Cannot write to C:\\Help\\a.qpf") + r.text);
        EXPECT_EQ(write.code(), r.code);
    }
}

// For these four codes the verb belongs to the reason, so both values of the flag must give
// identical text. Code 2 says "open" even when the flag asks for a write.
TEST(FileAccessError, CodesWithAFixedVerbIgnoreTheAccessFlag) {
    const Reason fixed[] = {
        {2, "Cannot open a.qpf - The file has been deleted or moved."},
        {19, "Cannot write to a.qpf - The file is write protected."},
        {80, "Cannot write to a.qpf - The file already exists."},
        {112, "Cannot write to a.qpf - The disk is full."},
    };
    for (const auto& f : fixed) {
        SCOPED_TRACE(f.code);
        EXPECT_STREQ(CreateFileAccessError("a.qpf", true, f.code).what(), f.text);
        EXPECT_STREQ(CreateFileAccessError("a.qpf", false, f.code).what(), f.text);
    }
}

// An empty name becomes "the requested file". The verb still follows the flag, or the fixed verb
// of codes 2 and 112, so 38 with false reads "Cannot write to the requested file".
TEST(FileAccessError, EmptyNameIsTheRequestedFile) {
    EXPECT_STREQ(CreateFileAccessError("", true, 5).what(),
                 "Cannot access the requested file - Access to the file is denied.");
    EXPECT_STREQ(CreateFileAccessError("", false, 38).what(),
                 "Cannot write to the requested file - Unexpected end of file found.");
    EXPECT_STREQ(CreateFileAccessError("", true, 2).what(),
                 "Cannot open the requested file - The file has been deleted or moved.");
    EXPECT_STREQ(CreateFileAccessError("", true, 112).what(), "Cannot write to the requested file - The disk is full.");
}

// Ties the named constants to the raw numbers used in the tables above, so code written with the
// names and these tables cannot drift apart.
TEST(FileAccessError, NamedConstantsMatchTheWindowsCodes) {
    EXPECT_EQ(winerr::FileNotFound, 2);
    EXPECT_EQ(winerr::PathNotFound, 3);
    EXPECT_EQ(winerr::HandleEof, 38);
    EXPECT_EQ(winerr::DiskFull, 112);
    EXPECT_EQ(winerr::InvalidName, 123);
}

// Every path here is a missing file in an existing folder. Several errno values collapse into one
// code: EMFILE and ENFILE give 4, and EACCES, EPERM and EISDIR give 5. EIO, EFBIG and 0 give 0,
// which the message table turns into the generic I/O reason.
TEST(WinCodeFromErrno, Table) {
    qmtest::ScratchDir dir;
    const std::string inExisting = dir.file("missing.qpf");
    struct Case {
        int err;
        int expected;
    };
    const Case cases[] = {
        {ENOTDIR, 3},        {EMFILE, 4},   {ENFILE, 4}, {EACCES, 5}, {EPERM, 5},    {EISDIR, 5},  {ENOMEM, 8},
        {EROFS, 19},         {ENODEV, 20},  {ENXIO, 20}, {EBUSY, 32}, {ETXTBSY, 32}, {EEXIST, 80}, {ENOSPC, 112},
#ifdef EDQUOT  // Windows' C library has no disk quota error
        {EDQUOT, 112},
#endif
        {ENAMETOOLONG, 123}, {EINVAL, 123}, {EIO, 0},    {EFBIG, 0},  {0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(WinCodeFromErrno(c.err, inExisting), c.expected) << "errno " << c.err;
}

// ENOENT splits on whether the parent folder exists. It gives 2 (file not found) when the parent
// exists and 3 (path not found) when it does not, whether one level or several are missing.
TEST(WinCodeFromErrno, NotFoundDependsOnTheParentFolder) {
    qmtest::ScratchDir dir;
    EXPECT_EQ(WinCodeFromErrno(ENOENT, dir.file("missing.qpf")), 2);
    EXPECT_EQ(WinCodeFromErrno(ENOENT, dir.file("no/such/folder/x.qpf")), 3);
    EXPECT_EQ(WinCodeFromErrno(ENOENT, dir.file("nofolder/x.qpf")), 3);
    // A parent that is a file, not a folder, does not count as existing.
    qmtest::WriteRaw(dir.file("plain"), "x");
    EXPECT_EQ(WinCodeFromErrno(ENOENT, dir.file("plain/x.qpf")), 3);
    // A bare name lives in the current folder, which exists.
    EXPECT_EQ(WinCodeFromErrno(ENOENT, "surely-not-here.qpf"), 2);
}

// Shows the two steps composing. The "gone" folder is never made, so ENOENT maps to 3, and the
// access form ends in "The path was not found."
TEST(WinCodeFromErrno, FeedsTheMessage) {
    qmtest::ScratchDir dir;
    const std::string path = dir.file("gone/a.qpf");
    const EFileAccess e = CreateFileAccessError(path, true, WinCodeFromErrno(ENOENT, path));
    EXPECT_EQ(std::string(e.what()), "Cannot access " + path + " - The path was not found.");
}

}  // namespace

namespace {

// Input quoted in a message: whole up to the limit, else cut with "...".
TEST(QuoteInput, CutsLongValuesAt200Characters) {
    // name labels the trace, value is the input, and shown is the exact text QuoteInput must
    // return.
    struct Row {
        const char* name;
        std::string value;
        std::string shown;
    };
    // The limit is inclusive: 200 characters pass unchanged, while 201 keep the first 200 and gain
    // "...". A one-megabyte line is cut the same way whatever its tail holds. An embedded NUL
    // counts as an ordinary character and is kept.
    const Row rows[] = {
        {"empty", "", ""},
        {"short", "abc", "abc"},
        {"exactly_200", std::string(200, 'x'), std::string(200, 'x')},
        {"201", std::string(201, 'x'), std::string(200, 'x') + "..."},
        {"huge_line", std::string(1 << 20, 'y') + "tail", std::string(200, 'y') + "..."},
        {"nul_kept_inside", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(QuoteInput(r.value), r.shown);
    }
}

// A long name of a file in a message is cut before a character Windows-1252
// lacks, never inside the escape that keeps it.
TEST(QuoteInput, NeverCutsACharacterOfAFileNameInTwo) {
    // fill steps from 194 to 200 'n's so that the cut falls at each position before, inside and
    // after the two wide characters, for both a two-byte and a three-byte character.
    const std::u16string cyrillic = u"\u041F";  // two bytes of UTF-8
    const std::u16string chinese = u"\u6D4B";   // three
    for (std::size_t fill = 194; fill <= 200; ++fill) {
        for (const std::u16string& c : {cyrillic, chinese}) {
            SCOPED_TRACE(std::to_string(fill) + " bytes first");
            const std::u16string name = std::u16string(fill, u'n') + c + c + u".qpf";
            const std::u16string shown = MessageToUtf16(QuoteInput(Utf16ToMessage(name)));
            ASSERT_GE(shown.size(), 3u);
            EXPECT_EQ(shown.substr(shown.size() - 3), u"...");
            const std::u16string kept = shown.substr(0, shown.size() - 3);
            // The kept part must be a prefix of the original UTF-16 name. A cut through an escape
            // would show up here as a wrong or extra character.
            EXPECT_EQ(kept, name.substr(0, kept.size()));  // whole characters of the name, and no more
        }
    }
}

// The name is 254 characters long, so in every kind of file message it is cut to 200 'n's plus
// "...", while the verb and reason stay whole. The limit 4u << 20 bytes is shown as 4 MB.
TEST(QuoteInput, FileMessagesQuoteTheNameShort) {
    const std::string name = std::string(250, 'n') + ".qpf";
    const std::string shown = std::string(200, 'n') + "...";
    EXPECT_EQ(std::string(CreateFileAccessError(name, true, 5).what()),
              "Cannot access " + shown + " - Access to the file is denied.");
    EXPECT_EQ(std::string(CreateFileAccessError(name, false, 2).what()),
              "Cannot open " + shown + " - The file has been deleted or moved.");
    EXPECT_EQ(std::string(CreateFileTooLargeError(name, 4u << 20).what()),
              "Cannot open " + shown + " - The file is too large (the limit is 4 MB).");
}

// The limit is passed in bytes (256 << 20) and named in the message as 256 MB, while limit()
// returns the byte count as given.
TEST(FileTooLargeError, NamesTheLimitInMegabytes) {
    const EFileTooLarge e = CreateFileTooLargeError("C:\\Help\\big.rtf", std::uintmax_t{256} << 20);
    const Error& base = e;
    EXPECT_STREQ(base.what(), "Cannot open C:\\Help\\big.rtf - The file is too large (the limit is 256 MB).");
    EXPECT_EQ(e.limit(), std::uintmax_t{256} << 20);
}

// A folder at the path has its own named code and reason, so this case does not fall to the
// generic I/O text.
TEST(FileAccessError, AFolderSaysSo) {
    EXPECT_STREQ(CreateFileAccessError("C:\\Help", false, winerr::IsAFolder).what(),
                 "Cannot write to C:\\Help - It is a folder, not a file.");
}

}  // namespace
