// Whole-file reading, path conversion and the atomic writer. A failed save
// must leave the old file exactly as it was and no temporary file behind.
#include "util/fileio.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/failingwrites.h"
#include "support/scratchdir.h"
#include "util/cp1252.h"
#include "util/errors.h"

using namespace qm;
using qmtest::ReadRaw;
using qmtest::ScratchDir;
using qmtest::WriteRaw;

namespace {

// Because 7 shares no factor with 256, the first 256 values of i * 7 already give every byte value
// (i = 37 gives 259, kept as 3), and the trailing CR, LF, NUL, CR show any text-mode translation
// or a stop at a NUL byte.
std::string Binary() {
    std::string s;
    for (int i = 0; i < 1000; ++i) s.push_back(static_cast<char>(i * 7));
    s += std::string("\r\n\0\r", 4);
    return s;
}

// Expects `op` to throw EFileAccess with `message` and `code`.
template <typename Op>
void ExpectFileError(Op op, const std::string& message, int code) {
    try {
        op();
        ADD_FAILURE() << "no error raised; expected: " << message;
    } catch (const EFileAccess& e) {
        EXPECT_EQ(std::string(e.what()), message);
        EXPECT_EQ(e.code(), code);
    }
}

// ---------------------------------------------------------------- paths

#ifdef _WIN32
TEST(FsPath, BothSeparatorsStayAndCp1252BecomesUtf16) {
    EXPECT_EQ(ToFsPath("images\\sub\\a.bmp").wstring(), L"images\\sub\\a.bmp");
    EXPECT_EQ(ToFsPath("images/sub\\a.bmp").wstring(), L"images/sub\\a.bmp");
    EXPECT_EQ(ToFsPath("caf\xE9.qpf").wstring(), L"caf\u00E9.qpf");
    EXPECT_EQ(ToFsPath("\x80.txt").wstring(), L"\u20AC.txt");
    EXPECT_EQ(DiskPath(std::filesystem::path(L"caf\u00E9.qpf")).ModelText(), "caf\xE9.qpf");
    EXPECT_EQ(DiskPath(std::filesystem::path(L"\u4E2D.txt")).ModelText(), std::nullopt);  // no cp1252 byte
}
#else
TEST(FsPath, BackslashesBecomeSeparatorsAndCp1252BecomesUtf8) {
    // Elsewhere each cp1252 byte becomes its UTF-8 form: 0xE9 becomes C3 A9 and 0x80 (the euro
    // sign) becomes E2 82 AC, and a name with a character cp1252 lacks has no model text.
    EXPECT_EQ(ToFsPath("images\\sub\\a.bmp").string(), "images/sub/a.bmp");
    EXPECT_EQ(ToFsPath("images/sub\\a.bmp").string(), "images/sub/a.bmp");
    EXPECT_EQ(ToFsPath("caf\xE9.qpf").string(), "caf\xC3\xA9.qpf");
    EXPECT_EQ(ToFsPath("\x80.txt").string(), "\xE2\x82\xAC.txt");
    EXPECT_EQ(DiskPath(std::filesystem::path("caf\xC3\xA9.qpf")).ModelText(), "caf\xE9.qpf");
    EXPECT_EQ(DiskPath(std::filesystem::path("\xE4\xB8\xAD.txt")).ModelText(), std::nullopt);  // no cp1252 byte
}
#endif

TEST(FsPath, Cp1252NamesReachTheDisk) {
    ScratchDir dir;
    // The model path uses a backslash even off Windows, and reading the UTF-8 name directly shows
    // that both the separator and the cp1252 bytes were converted on the way to the disk.
    const std::string model = dir.str() + "\\caf\xE9 \x80.txt";
    WriteFileAtomic(model, "euro");
    EXPECT_EQ(ReadRaw(dir.file("caf\xC3\xA9 \xE2\x82\xAC.txt")), "euro");
    EXPECT_TRUE(FileExists(model));
    EXPECT_EQ(ReadWholeFile(model), "euro");
}

TEST(FileExists, FilesAndFolders) {
    ScratchDir dir;
    WriteRaw(dir.file("a.txt"), "x");
    std::filesystem::create_directory(dir.path() / "sub");
    EXPECT_TRUE(FileExists(dir.file("a.txt")));
    EXPECT_FALSE(FileExists(dir.file("sub")));  // a folder is not a file
    EXPECT_FALSE(FileExists(dir.file("b.txt")));
    // An empty path is reported as no file, not as an error.
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(FolderExists(dir.file("sub")));
    EXPECT_TRUE(FolderExists(dir.str()));
    EXPECT_FALSE(FolderExists(dir.file("a.txt")));
    EXPECT_FALSE(FolderExists(dir.file("none")));
}

// -------------------------------------------------------------- reading

TEST(ReadWholeFile, ReturnsEveryByte) {
    ScratchDir dir;
    WriteRaw(dir.file("b.bin"), Binary());
    EXPECT_EQ(ReadWholeFile(dir.file("b.bin")), Binary());
    WriteRaw(dir.file("empty"), "");
    EXPECT_EQ(ReadWholeFile(dir.file("empty")), "");
}

// A file is read into one buffer of its size: a reader that asks for more
// after the last byte makes the string grow (and copy) to about twice the
// file, which for a large project doubles the memory and the time of a load.
TEST(ReadWholeFile, ReadsIntoOneBufferOfTheFilesSize) {
    ScratchDir dir;
    // The sizes sit just below, at and just above 65536 and one past a mebibyte, so a reader
    // working in fixed chunks meets both a whole last chunk and a short one.
    for (const std::size_t size :
         {std::size_t{65535}, std::size_t{65536}, std::size_t{65537}, (std::size_t{1} << 20) + 3}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        // i * 31 repeats every 256 bytes but i / 251 shifts it every 251, so a chunk put in the
        // wrong place changes the content and the comparison fails.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 + i / 251);
        WriteRaw(dir.file("f.bin"), bytes);
        const std::string read = ReadWholeFile(dir.file("f.bin"));
        EXPECT_EQ(read, bytes);
        EXPECT_LE(read.capacity(), size + 1);  // one byte more where the end is seen by reading
    }
}

// The codes are the same on every platform: 2 for a missing file, 3 for a missing folder or a path
// through a plain file, 5 for a folder opened as a file; only the first is reported as "Cannot
// open".
TEST(ReadWholeFile, Errors) {
    ScratchDir dir;
    const std::string missing = dir.file("missing.qpf");
    ExpectFileError([&] { ReadWholeFile(missing); },
                    "Cannot open " + missing + " - The file has been deleted or moved.", 2);
    const std::string noFolder = dir.file("gone/missing.qpf");
    ExpectFileError([&] { ReadWholeFile(noFolder); }, "Cannot access " + noFolder + " - The path was not found.", 3);
    std::filesystem::create_directory(dir.path() / "folder.qpf");
    const std::string folder = dir.file("folder.qpf");
    ExpectFileError([&] { ReadWholeFile(folder); }, "Cannot access " + folder + " - Access to the file is denied.", 5);
    WriteRaw(dir.file("plain"), "x");
    const std::string underFile = dir.file("plain/x.qpf");
    ExpectFileError([&] { ReadWholeFile(underFile); }, "Cannot access " + underFile + " - The path was not found.", 3);
}

TEST(ReadWholeFile, AFileOverTheLimitIsRefusedBeforeItIsRead) {
    ScratchDir dir;
    const std::string path = dir.file("big.bin");
    const std::uintmax_t mb = std::uintmax_t{1} << 20;
    WriteRaw(path, "x");
    std::filesystem::resize_file(path, mb);
    // A size equal to the limit is allowed; the next resize makes it one byte over, and the error
    // carries the limit, shown in the message as 1 MB.
    EXPECT_EQ(ReadWholeFile(path, mb).size(), mb);  // at the limit
    std::filesystem::resize_file(path, mb + 1);
    try {
        ReadWholeFile(path, mb);
        ADD_FAILURE() << "read past the limit";
    } catch (const EFileTooLarge& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open " + path + " - The file is too large (the limit is 1 MB).");
        EXPECT_EQ(e.limit(), mb);
    }
    // A hole of 3 GB: refused at once, without memory for it.
    std::filesystem::resize_file(path, std::uintmax_t{3} << 30);
    EXPECT_THROW(ReadWholeFile(path, std::uintmax_t{1} << 30), EFileTooLarge);
}

// The message names the file as the disk names it, every character of it
// shown as itself, also where Windows-1252 has none.
TEST(ReadWholeFile, MessageNamesTheFileAsItIs) {
    ScratchDir dir;
#ifdef _WIN32
    const std::u16string sep = u"\\";
#else
    const std::u16string sep = u"/";
#endif
    const std::string scratch = dir.str();
    const std::u16string folder(scratch.begin(), scratch.end());  // an ASCII scratch path
    // The first row's backslash is shown as the native separator, and the other two names come
    // from native bytes that cp1252 cannot write.
    const struct {
        const char* name;
        DiskPath path;
        std::u16string shown;
    } rows[] = {
        {"a model path", DiskPath(dir.str() + "\\caf\xE9.qpf"), folder + sep + u"caf\u00E9.qpf"},
        {"a name Windows-1252 lacks", DiskPath(dir.path() / qmtest::NativePath("\xD0\x9F\xD1\x80\xD0\xBE.qpf")),
         folder + sep + u"\u041F\u0440\u043E.qpf"},
        {"a Chinese name", DiskPath(dir.path() / qmtest::NativePath("\xE6\xB5\x8B\xE8\xAF\x95.qpf")),
         folder + sep + u"\u6D4B\u8BD5.qpf"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            ReadWholeFile(row.path);
            ADD_FAILURE() << "no error raised";
        } catch (const EFileAccess& e) {
            // The message is turned into UTF-16 before the comparison, so a Cyrillic or Chinese
            // name must come through character by character rather than as replacement marks.
            EXPECT_EQ(MessageToUtf16(e.what()),
                      u"Cannot open " + row.shown + u" - The file has been deleted or moved.");
            EXPECT_EQ(e.code(), 2);
        }
    }
}

// A path the platform gave reaches the disk as it is, even where the model's
// code page has no letter for it, with the limits of ReadWholeFile.
TEST(ReadWholeFile, ReadsANameOutsideTheCodePageWithinTheLimit) {
    ScratchDir dir;
    const std::string utf8 = dir.file("\xE8\xAE\xBE\xE7\xBD\xAE.conf");
    WriteRaw(utf8, "[Settings]");
    const DiskPath name(qmtest::NativePath(utf8));
    ASSERT_FALSE(name.ModelText());  // the model's code page cannot write it
    // "[Settings]" is 10 bytes, so a limit of 10 reads it whole and a limit of 9 refuses it.
    EXPECT_EQ(ReadWholeFile(name, 10), "[Settings]");
    EXPECT_THROW(ReadWholeFile(name, 9), EFileTooLarge);
#ifndef _WIN32
    // A device is refused at once, not read without end.
    EXPECT_THROW(ReadWholeFile("/dev/zero", std::uintmax_t{1} << 20), EFileAccess);
#endif
}

// The piece-at-a-time reader gives the file's bytes whatever the sizes
// asked for, and refuses what ReadWholeFile refuses, with its messages.
TEST(FileReader, ReadsTheFileAndRefusesAsReadWholeFileDoes) {
    ScratchDir dir;
    std::string bytes(300000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + i / 97);
    WriteRaw(dir.file("f.bin"), bytes);
    // Buffers of 1 byte, 4096 bytes and a mebibyte, the last larger than the 300000-byte file,
    // must all give the same bytes; Read returning 0 ends the loop.
    for (const std::size_t room : {std::size_t{1}, std::size_t{4096}, std::size_t{1} << 20}) {
        SCOPED_TRACE(room);
        FileReader f(dir.file("f.bin"));
        EXPECT_EQ(f.Size(), bytes.size());
        std::string got, buf(room, '\0');
        for (std::size_t n; (n = f.Read(buf.data(), room)) > 0;) got.append(buf, 0, n);
        EXPECT_EQ(got, bytes);
    }

    std::filesystem::create_directory(dir.path() / "folder.qpf");
    WriteRaw(dir.file("big.bin"), std::string(2000, 'b'));
    struct Case {
        const char* name;
        std::string path;
        std::uintmax_t limit;
    };
    const Case cases[] = {
        {"missing", dir.file("missing.qpf"), kNoSizeLimit},
        {"no folder", dir.file("gone/missing.qpf"), kNoSizeLimit},
        {"a folder", dir.file("folder.qpf"), kNoSizeLimit},
        {"over the limit", dir.file("big.bin"), 1000},
    };
    // The helper gives what() of any std::exception the call raises, or "no error" if it returns.
    const auto messageOf = [](const auto& op) -> std::string {
        try {
            op();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string whole = messageOf([&] { ReadWholeFile(c.path, c.limit); });
        EXPECT_NE(whole, "no error");
        // Only constructing the reader must raise the same message as ReadWholeFile, so every
        // refusal happens when the file is opened, not at the first Read.
        EXPECT_EQ(messageOf([&] { FileReader f(c.path, c.limit); }), whole);
    }
}

// -------------------------------------------------------------- writing

TEST(WriteFileAtomic, CreatesAndReplaces) {
    ScratchDir dir;
    const std::string target = dir.file("a.qpf");
    // Each save replaces the whole file: the shorter and the empty contents leave none of the
    // earlier bytes behind.
    WriteFileAtomic(target, Binary());
    EXPECT_EQ(ReadRaw(target), Binary());
    WriteFileAtomic(target, "short");
    EXPECT_EQ(ReadRaw(target), "short");
    WriteFileAtomic(target, "");
    EXPECT_EQ(ReadRaw(target), "");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.qpf"});  // no temporary left over
}

TEST(WriteFileAtomic, MissingFolderFailsAndCreatesNothing) {
    ScratchDir dir;
    const std::string target = dir.file("gone/a.qpf");
    // The failure comes before anything is made, so the scratch folder stays empty.
    ExpectFileError([&] { WriteFileAtomic(target, "data"); },
                    "Cannot write to " + target + " - The path was not found.", 3);
    EXPECT_TRUE(dir.entries().empty());
}

TEST(WriteFileAtomic, TargetIsAFolderFailsAndLeavesItAlone) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.path() / "a.qpf");
    WriteRaw(dir.file("a.qpf/inside.txt"), "keep");
    const std::string target = dir.file("a.qpf");
    ExpectFileError([&] { WriteFileAtomic(target, "data"); },
                    "Cannot write to " + target + " - It is a folder, not a file.", winerr::IsAFolder);
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(ReadRaw(dir.file("a.qpf/inside.txt")), "keep");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.qpf"});  // temporary removed
}

TEST(WriteFileAtomic, FailedWriteKeepsTheOldFileAndRemovesTheTemporary) {
    ScratchDir dir;
    const std::string target = dir.file("a.qpf");
    const std::string old = "old project file contents";
    WriteRaw(target, old);
    const std::string big(64 * 1024, 'n');
    bool threw = false;
    {
        // Within this block writes past 4096 bytes fail, so the 64 KiB save fails part of the way;
        // the block ends before the checks so that they run without the limit.
        qmtest::FailingWrites limit(4096);
        ASSERT_TRUE(limit.ok());
        try {
            WriteFileAtomic(target, big);
        } catch (const EFileAccess& e) {
            threw = true;
            // Only the prefix is compared, because the reason after " - " differs from platform to
            // platform.
            EXPECT_EQ(std::string(e.what()).rfind("Cannot write to " + target + " - ", 0), 0u) << e.what();
        }
    }
    EXPECT_TRUE(threw) << "a write beyond the file-size limit was reported as success";
    EXPECT_EQ(ReadRaw(target), old);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.qpf"});
}

// Written as it is made: the pieces land in order; a failing write part of
// the way keeps the old file; a producer that gives up removes the
// temporary file and its exception passes on as it is.
TEST(WriteFileAtomic, StreamedPiecesAndFailures) {
    ScratchDir dir;
    const std::string target = dir.file("a.qpf");
    const std::string old = "old project file contents";
    WriteRaw(target, old);
    const std::string piece(10000, 'p');
    // Five pieces of 10001 bytes each (10000 'p' and a digit) must land in order, and the closing
    // empty write adds nothing.
    WriteFileAtomic(target, [&](const ByteSink& write) {
        for (int k = 0; k < 5; ++k) write(piece + std::to_string(k));
        write("");
    });
    std::string expected;
    for (int k = 0; k < 5; ++k) expected += piece + std::to_string(k);
    EXPECT_EQ(ReadRaw(target), expected);

    WriteRaw(target, old);
    bool threw = false;
    {
        qmtest::FailingWrites limit(4096);
        ASSERT_TRUE(limit.ok());
        try {
            // 50000 bytes in pieces of 10000 go past the 4096-byte limit in the first piece.
            WriteFileAtomic(target, [&](const ByteSink& write) {
                for (int k = 0; k < 5; ++k) write(piece);
            });
        } catch (const EFileAccess& e) {
            threw = true;
            EXPECT_EQ(std::string(e.what()).rfind("Cannot write to " + target + " - ", 0), 0u) << e.what();
        }
    }
    EXPECT_TRUE(threw) << "a write beyond the file-size limit was reported as success";
    EXPECT_EQ(ReadRaw(target), old);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.qpf"});

    try {
        // The producer's own exception type and text arrive unchanged rather than wrapped in
        // EFileAccess, and the temporary holding the first piece is removed.
        WriteFileAtomic(target, [&](const ByteSink& write) {
            write(piece);
            throw std::length_error("cannot make the rest");
        });
        ADD_FAILURE() << "the producer's failure was lost";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "cannot make the rest");
    }
    EXPECT_EQ(ReadRaw(target), old);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.qpf"});
}

TEST(WriteFileAtomic, BareNameGoesToTheCurrentFolder) {
    ScratchDir dir;
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // The working folder is restored after the try, so a failure here cannot leave later tests
    // running inside the scratch folder.
    try {
        WriteFileAtomic("bare.qpf", "here");
        EXPECT_EQ(ReadWholeFile("bare.qpf"), "here");
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    std::filesystem::current_path(old);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"bare.qpf"});
}

TEST(WriteFileAtomic, TrailingSeparatorNamesNoFile) {
    ScratchDir dir;
    // A trailing separator names the folder itself, while one after a missing folder is refused as
    // access denied (5) rather than as path not found (3); neither creates anything.
    const std::string target = dir.str() + "/";
    ExpectFileError([&] { WriteFileAtomic(target, "x"); },
                    "Cannot write to " + target + " - It is a folder, not a file.", winerr::IsAFolder);
    EXPECT_TRUE(dir.entries().empty());
    const std::string missing = dir.str() + "/gone/";
    ExpectFileError([&] { WriteFileAtomic(missing, "x"); },
                    "Cannot write to " + missing + " - Access to the file is denied.", 5);
    EXPECT_TRUE(dir.entries().empty());
}

// The temporary file's name must not be longer than any name the folder
// accepts: a target whose own name is near the limit still saves.
TEST(WriteFileAtomic, TargetNameNearTheLengthLimit) {
    ScratchDir dir;
    for (std::size_t len : {std::size_t{200}, std::size_t{247}, std::size_t{255}}) {
        // Each name is exactly len bytes (len - 4 letters and ".qpf"), with 255 as the largest;
        // the target is removed after each round so that the entries check sees only one name.
        const std::string name = std::string(len - 4, 'n') + ".qpf";
        const std::string target = dir.file(name);
        try {
            WriteFileAtomic(target, "first");
            WriteFileAtomic(target, "second");
            EXPECT_EQ(ReadRaw(target), "second") << len;
        } catch (const std::exception& e) {
            ADD_FAILURE() << len << " bytes: " << e.what();
        }
        EXPECT_EQ(dir.entries(), std::vector<std::string>{name}) << len;
        std::filesystem::remove(target);
    }
}

// A file marked read-only is refused as the system refuses to open it for
// writing, for every user: the rename must not slip past the protection.
TEST(WriteFileAtomic, ReadOnlyTargetIsRefusedAndKept) {
    ScratchDir dir;
    const std::string target = dir.file("locked.qpf");
    WriteRaw(target, "protected");
    // Renaming into a folder needs write access to the folder, not the file, so without a check of
    // its own the save would replace this file for any user.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    ExpectFileError([&] { WriteFileAtomic(target, "new"); },
                    "Cannot write to " + target + " - Access to the file is denied.", 5);
    EXPECT_EQ(ReadRaw(target), "protected");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"locked.qpf"});
}

TEST(WriteFileAtomic, KeepsNoTemporaryAfterManyWrites) {
    ScratchDir dir;
    // Twenty saves in a row must each leave no temporary, and the last content, "19", wins.
    for (int i = 0; i < 20; ++i) WriteFileAtomic(dir.file("x.txt"), std::to_string(i));
    EXPECT_EQ(ReadRaw(dir.file("x.txt")), "19");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"x.txt"});
}

}  // namespace

TEST(ReadWholeFile, FifoIsRefusedWithoutBlocking) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no named pipes in the file system";
#else
    ScratchDir dir;
    const std::string fifo = dir.file("pipe.qpf");
    // Mode 0600 lets only the owner read or write the pipe; nothing ever opens it for writing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // With no writer, a blocking open would never return.
    ExpectFileError([&] { ReadWholeFile(fifo); }, "Cannot access " + fifo + " - Access to the file is denied.", 5);
#endif
}

#ifdef _WIN32
// A device name is valid in any folder there; NUL would read as an empty
// file, CON would wait for typing.
TEST(ReadWholeFile, DeviceNamesAreRefused) {
    ScratchDir dir;
    // The name is refused in any case and with an extension, as "nul.qpf" shows.
    for (const char* device : {"NUL", "nul.qpf"}) {
        const std::string name = dir.file(device);
        ExpectFileError([&] { ReadWholeFile(name); }, "Cannot access " + name + " - Access to the file is denied.", 5);
    }
}
#endif

TEST(WriteFileAtomic, SavingThroughALinkReplacesTheLinkedFile) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.path() / "real");
    const std::string real = dir.file("real/a.qpf");
    WriteRaw(real, "old");
    // The first argument is what the link points at and the second is the link itself; after the
    // save the link is still a link and the file behind it holds the new content.
    QM_SYMLINK_OR_SKIP(dir.path() / "real" / "a.qpf", dir.path() / "link.qpf");
    WriteFileAtomic(dir.file("link.qpf"), "new");
    EXPECT_EQ(ReadRaw(real), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.qpf"));
    EXPECT_EQ(ReadRaw(dir.file("link.qpf")), "new");
}

// ------------------------------------------------- files a link could be planted at

TEST(ReadWholeFileNoFollow, ReadsAFileAndRefusesALink) {
    ScratchDir dir;
    WriteRaw(dir.file("report.log"), Binary());
    // Without a link in the way it reads every byte and reports a missing file as the plain reader
    // does.
    EXPECT_EQ(ReadWholeFileNoFollow(dir.file("report.log")), Binary());
    const std::string missing = dir.file("missing.log");
    ExpectFileError([&] { ReadWholeFileNoFollow(missing); },
                    "Cannot open " + missing + " - The file has been deleted or moved.", 2);
    WriteRaw(dir.file("secret"), "not for the build");
    QM_SYMLINK_OR_SKIP(dir.path() / "secret", dir.path() / "planted.log");
    const std::string planted = dir.file("planted.log");
    ExpectFileError([&] { ReadWholeFileNoFollow(planted); },
                    "Cannot access " + planted + " - Access to the file is denied.", 5);
    // The plain reader still follows a link the user made.
    EXPECT_EQ(ReadWholeFile(planted), "not for the build");
}

TEST(ReadWholeFileNoFollow, ReadsNoMoreThanTheLimit) {
    ScratchDir dir;
    const std::string big(200000, 'x');
    WriteRaw(dir.file("big.log"), big);
    struct Row {
        const char* name;
        std::size_t limit;
        std::size_t expected;
    };
    // The limit cuts the read short instead of raising an error: zero gives nothing, a limit past
    // the size gives the whole file, and 70000 may end partway through a read.
    for (const Row& row :
         {Row{"under the size", 1000, 1000}, Row{"zero", 0, 0}, Row{"exactly the size", 200000, 200000},
          Row{"over the size", 300000, 200000}, Row{"between reads", 70000, 70000}}) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReadWholeFileNoFollow(dir.file("big.log"), row.limit), big.substr(0, row.expected));
    }
}

TEST(WriteFileAtomic, ReplacingALinkLeavesItsTargetAlone) {
    ScratchDir dir;
    WriteRaw(dir.file("victim"), "keep me");
    // Nor is a read-only target a reason to fail.
    std::filesystem::permissions(dir.file("victim"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
    QM_SYMLINK_OR_SKIP(dir.path() / "victim", dir.path() / "Guide.hpj");
    // With LinkAtTarget::Replace the link itself gives way to a plain file, so its read-only
    // target keeps its old content.
    WriteFileAtomic(dir.file("Guide.hpj"), "[OPTIONS]\r\n", LinkAtTarget::Replace);
    EXPECT_EQ(ReadRaw(dir.file("victim")), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "Guide.hpj"));
    EXPECT_EQ(ReadRaw(dir.file("Guide.hpj")), "[OPTIONS]\r\n");
    // A plain file at the target is replaced as before.
    WriteFileAtomic(dir.file("Guide.hpj"), "second", LinkAtTarget::Replace);
    EXPECT_EQ(ReadRaw(dir.file("Guide.hpj")), "second");
}

TEST(WriteNewFile, NeverWritesThroughWhatStandsAtThePath) {
    ScratchDir dir;
    WriteRaw(dir.file("victim"), "keep me");
    std::filesystem::create_directory(dir.path() / "folder.rtf");
    // Where links cannot be made (Windows here), their rows are left out.
    const bool links = qmtest::TryMakeSymlink(dir.path() / "victim", dir.path() / "link.rtf") &&
                       qmtest::TryMakeSymlink(dir.path() / "nowhere", dir.path() / "dangling.rtf");
#ifndef _WIN32
    ASSERT_TRUE(links);
#endif
    WriteRaw(dir.file("old.rtf"), "old text that is longer");
    struct Row {
        const char* name;
        const char* file;
        int result;
        bool link = false;
    };
    // WriteNewFile returns 0 or an errno value: EEXIST where a folder stands and ENOENT where the
    // folder is missing; both links are replaced rather than followed, and the old, longer file
    // keeps none of its earlier bytes.
    for (const Row& row : {Row{"new file", "new.rtf", 0}, Row{"old file", "old.rtf", 0},
                           Row{"link to a file", "link.rtf", 0, true}, Row{"dangling link", "dangling.rtf", 0, true},
                           Row{"folder", "folder.rtf", EEXIST}, Row{"missing folder", "gone/x.rtf", ENOENT}}) {
        SCOPED_TRACE(row.name);
        // These rows are skipped only where the links could not be made.
        if (row.link && !links) continue;
        EXPECT_EQ(WriteNewFile(dir.file(row.file), "{\\rtf1}"), row.result);
        if (row.result == 0) {
            EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / row.file));
            EXPECT_EQ(ReadRaw(dir.file(row.file)), "{\\rtf1}");
        }
    }
    EXPECT_EQ(ReadRaw(dir.file("victim")), "keep me");
    // Had the dangling link been followed, the write would have created "nowhere".
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "nowhere"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder.rtf"));
}

TEST(WriteNewFile, WritesItsPartsInOrder) {
    ScratchDir dir;
    WriteRaw(dir.file("old.rtf"), "old text that is longer than the new one");
    const std::string big(100000, 'x');
    struct Row {
        const char* name;
        std::vector<std::string_view> parts;
        std::string expected;
    };
    for (const Row& row : {Row{"three parts", {"{\\rtf1 ", "#{\\footnote A}", "body}"}, "{\\rtf1 #{\\footnote A}body}"},
                           Row{"empty parts", {"", "ab", "", "c", ""}, "abc"},
                           Row{"large middle", {"<", big, ">"}, "<" + big + ">"}}) {
        SCOPED_TRACE(row.name);
        const auto& p = row.parts;
        // The parts are passed as a braced list, one call for the three-part rows and one for the
        // five-part row; empty parts add nothing.
        const int result = p.size() == 3 ? WriteNewFile(dir.file("old.rtf"), {p[0], p[1], p[2]})
                                         : WriteNewFile(dir.file("old.rtf"), {p[0], p[1], p[2], p[3], p[4]});
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ReadRaw(dir.file("old.rtf")), row.expected);
    }
    // A missing folder gives ENOENT with a two-part list too.
    EXPECT_EQ(WriteNewFile(dir.file("gone/x.rtf"), {"a", "b"}), ENOENT);
}
