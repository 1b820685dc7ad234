// Files in the way of a command: which are the author's, the names of their
// copies, the one question, and the copies made.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/scratchdir.h"
#include "util/errors.h"
#include "util/ownfiles.h"

namespace qm {
namespace {

constexpr std::string_view kMark = "; made by us";

TEST(OwnFiles, FirstLineIs) {
    qmtest::ScratchDir dir;
    struct Row {
        const char* name;
        const char* text;
        bool own;
    } rows[] = {
        {"the mark, CR LF", "; made by us\r\n[OPTIONS]\r\n", true},
        {"the mark, LF", "; made by us\n[OPTIONS]\n", true},
        {"the mark alone", "; made by us", true},
        {"the mark with more on its line", "; made by us, then edited\r\n", false},
        {"the mark on the second line", "\r\n; made by us\r\n", false},
        {"the author's file", "[OPTIONS]\r\n", false},
        {"empty", "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        qmtest::WriteRaw(dir.file("x.hpj"), r.text);
        EXPECT_EQ(FirstLineIs(dir.file("x.hpj"), kMark), r.own);
    }
    // A link to one of ours is no file of ours, nor is a folder or nothing.
    qmtest::WriteRaw(dir.file("ours.hpj"), "; made by us\r\n");
    std::filesystem::create_directories(dir.file("folder.hpj"));
    QM_SYMLINK_OR_SKIP(dir.file("ours.hpj"), dir.file("link.hpj"));
    for (const char* name : {"link.hpj", "folder.hpj", "none.hpj"}) EXPECT_FALSE(FirstLineIs(dir.file(name), kMark));
}

TEST(OwnFiles, ForeignFilesGetAFreeNameForTheirCopy) {
    qmtest::ScratchDir dir;
    const auto ours = [](const DiskPath& path) { return FirstLineIs(path, kMark); };
    qmtest::WriteRaw(dir.file("own.hpj"), "; made by us\r\n");
    qmtest::WriteRaw(dir.file("a.hpj"), "mine");
    qmtest::WriteRaw(dir.file("b.h"), "mine");
    qmtest::WriteRaw(dir.file("b.h.bak"), "an older copy");
    qmtest::WriteRaw(dir.file("b.h.bak2"), "an older copy");
    std::filesystem::create_directories(dir.file("folder.h"));
    const std::vector<TForeignFile> foreign = ForeignFiles({{dir.file("none.hpj"), ours},
                                                            {dir.file("own.hpj"), ours},
                                                            {dir.file("a.hpj"), ours},
                                                            {dir.file("folder.h"), ours},
                                                            {dir.file("b.h"), ours}});
    ASSERT_EQ(foreign.size(), 2u);
    EXPECT_EQ(foreign[0].Path, dir.file("a.hpj"));
    EXPECT_EQ(foreign[0].Backup, dir.file("a.hpj.bak"));
    EXPECT_EQ(foreign[1].Backup, dir.file("b.h.bak3"));

    EXPECT_EQ(ReplaceQuestion({foreign[0]}),
              "a.hpj was not written by Quillmark. Replace it? A copy is kept as a.hpj.bak.");
    EXPECT_EQ(ReplaceQuestion(foreign),
              "a.hpj and b.h were not written by Quillmark. Replace them? A copy of each is kept: a.hpj.bak and "
              "b.h.bak3.");
    EXPECT_EQ(ReplaceQuestion({foreign[0], foreign[1], {DiskPath("/p/c.pas"), DiskPath("/p/c.pas.bak")}}),
              "a.hpj, b.h and c.pas were not written by Quillmark. Replace them? A copy of each is kept: a.hpj.bak, "
              "b.h.bak3 and c.pas.bak.");

    // A file is copied and stays.
    KeepCopies({foreign[0]});
    EXPECT_EQ(qmtest::ReadRaw(dir.file("a.hpj.bak")), "mine");
    EXPECT_EQ(qmtest::ReadRaw(dir.file("a.hpj")), "mine");
    // A copy that cannot be made names itself.
    try {
        KeepCopies({{dir.file("b.h"), dir.file("gone/b.h.bak")}});
        ADD_FAILURE() << "no error";
    } catch (const EFileAccess& e) {
        EXPECT_NE(std::string(e.what()).find("b.h.bak"), std::string::npos) << e.what();
    }
    // A link is moved aside, never followed.
    qmtest::WriteRaw(dir.file("target"), "keep me");
    QM_SYMLINK_OR_SKIP(dir.file("target"), dir.file("link.hpj"));
    KeepCopies({{dir.file("link.hpj"), dir.file("link.hpj.bak")}});
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.hpj.bak")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.file("link.hpj"))));
    EXPECT_EQ(qmtest::ReadRaw(dir.file("target")), "keep me");
}

}  // namespace
}  // namespace qm
