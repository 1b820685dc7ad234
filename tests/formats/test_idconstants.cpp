/*
 * Checks the writers that turn a project's topics into context ID constants as a C header, a Basic
 * module and a Pascal unit. MakeOrders builds a three-node project, and kHeader, kBasic and
 * kPascal hold the exact texts expected from it. The tests cover the file-name and constant-name
 * helpers, the text builders, and the writers that save beside the project and return the path
 * they wrote. They also check how the writers recognise their own files, which outputs a set of
 * choices yields, and the errors raised when the folder is missing or the project has no file
 * name.
 */
#include <gtest/gtest.h>

#include <string>

#include "formats/idconstants.h"
#include "support/scratchdir.h"
#include "util/errors.h"

namespace qm {
namespace {

// Orders.qpf: topics Contents (5) and order_entry (10), popup Def1 (15), the
// popup standing between the two topics in the list.
void MakeOrders(TProject& p, const std::string& fileName) {
    // The project's file name fixes the output folder and base name: "C:\\Docs\\Orders.qpf" leads
    // to "OrdersHelp.h" and its siblings.
    p.FileName = fileName;
    p.SetIdPrefix("IDH");
    const struct {
        const char* name;
        TopicKind kind;
        int id;
    } nodes[] = {
        {"Contents", TopicKind::Topic, 5}, {"Def1", TopicKind::Popup, 15}, {"order_entry", TopicKind::Topic, 10}};
    // Def1 sits between the two topics, yet the expected texts list both topics under Topics and
    // Def1 under Popups, so the writers group by kind and keep list order within each group.
    for (const auto& n : nodes) {
        TTopicNode& t = p.Topics.AddNew();
        t.SetName(n.name);
        t.Kind = n.kind;
        t.ContextId = n.id;
    }
}

// The banner rules are 62 characters wide and the section rules 53; each expected text counts on
// these exact widths.
const std::string kStars(62, '*');
const std::string kEq62(62, '=');
const std::string kEq53(53, '=');

// Every line ends in CRLF, and the include guard is _HELP_ID whatever the prefix or file name.
const std::string kHeader =
    "#if !defined(_HELP_ID)\r\n"
    "#define _HELP_ID\r\n"
    "\r\n"
    "/*" +
    kStars +
    "\r\n"
    " Program     :\r\n"
    " Version     :\r\n"
    " Header      : OrdersHelp.h\r\n"
    " Description : Help context ID constants for contextual help.\r\n"
    "\r\n"
    " " +
    kStars +
    "*/\r\n"
    "\r\n"
    "//" +
    kEq53 +
    "\r\n"
    "//Topics\r\n"
    "//" +
    kEq53 +
    "\r\n"
    "#define IDH_CONTENTS 5\r\n"
    "#define IDH_ORDER_ENTRY 10\r\n"
    "\r\n"
    "//" +
    kEq53 +
    "\r\n"
    "//Popups\r\n"
    "//" +
    kEq53 +
    "\r\n"
    "#define IDH_DEF1 15\r\n"
    "\r\n"
    "#endif /*_HELP_ID*/\r\n";

const std::string kBasic =
    "Attribute VB_Name = \"OrdersHelp\"\r\n"
    "'" +
    kEq62 +
    "\r\n"
    "'Program     :\r\n"
    "'Version     :\r\n"
    "'Module      : OrdersHelp.bas\r\n"
    "'Description : Help context ID constants for contextual help.\r\n"
    "'\r\n"
    "'" +
    kEq62 +
    "\r\n"
    "\r\n"
    "'" +
    kEq53 +
    "\r\n"
    "'Topics\r\n"
    "'" +
    kEq53 +
    "\r\n"
    "Global Const IDH_CONTENTS = 5\r\n"
    "Global Const IDH_ORDER_ENTRY = 10\r\n"
    "\r\n"
    "'" +
    kEq53 +
    "\r\n"
    "'Popups\r\n"
    "'" +
    kEq53 +
    "\r\n"
    "Global Const IDH_DEF1 = 15\r\n";

const std::string kPascal =
    "Unit OrdersHelp;\r\n"
    "\r\n"
    "{" +
    kEq62 +
    "\r\n"
    " Program     :\r\n"
    " Version     :\r\n"
    " Unit        : OrdersHelp.pas\r\n"
    " Description : Help context ID constants for contextual help.\r\n"
    "\r\n"
    " " +
    kEq62 +
    "}\r\n"
    "\r\n"
    "Interface\r\n"
    "\r\n"
    "Const\r\n"
    "\r\n"
    "    //" +
    kEq53 +
    "\r\n"
    "    //Topics\r\n"
    "    //" +
    kEq53 +
    "\r\n"
    "    IDH_CONTENTS = 5;\r\n"
    "    IDH_ORDER_ENTRY = 10;\r\n"
    "\r\n"
    "    //" +
    kEq53 +
    "\r\n"
    "    //Popups\r\n"
    "    //" +
    kEq53 +
    "\r\n"
    "    IDH_DEF1 = 15;\r\n"
    "\r\n"
    "Implementation\r\n"
    "\r\n"
    "End.\r\n";

// Only the last extension is replaced, with no separator added: "my.help.qpf" keeps "my.help" and
// gains "Help.pas".
TEST(IdConstants, FileNames) {
    EXPECT_EQ(IdConstantFileName("C:\\Docs\\Orders.qpf", "Help.h"), "C:\\Docs\\OrdersHelp.h");
    EXPECT_EQ(IdConstantFileName("C:\\Docs\\Orders.qpf", "Help.bas"), "C:\\Docs\\OrdersHelp.bas");
    EXPECT_EQ(IdConstantFileName("/home/a/my.help.qpf", "Help.pas"), "/home/a/my.helpHelp.pas");
}

// The prefix and name are joined by an underscore unless the prefix is empty, and both are
// upper-cased.
TEST(IdConstants, ConstantNames) {
    EXPECT_EQ(IdConstantName("IDH", "order_entry"), "IDH_ORDER_ENTRY");
    EXPECT_EQ(IdConstantName("", "Contents"), "CONTENTS");
    EXPECT_EQ(IdConstantName("idh", "x"), "IDH_X");
    EXPECT_EQ(IdConstantName("IDH",
                             "\xfc"
                             "ber"),
              "IDH_\xfc"
              "BER");  // only a-z are raised
}

// Compares whole texts, so any change in CRLF, spacing or rule width fails here.
TEST(IdConstants, TextsByteForByte) {
    TProject p;
    MakeOrders(p, "C:\\Docs\\Orders.qpf");
    EXPECT_EQ(CIdHeaderText(p, "OrdersHelp.h"), kHeader);
    EXPECT_EQ(VbConstantsText(p, "OrdersHelp.bas"), kBasic);
    EXPECT_EQ(PascalIdUnitText(p, "OrdersHelp.pas"), kPascal);
}

// The node is left at its default kind, which the output places under Topics. An empty prefix
// gives the bare "NEG", and the negative number keeps its minus sign.
TEST(IdConstants, NegativeIdsAndEmptySections) {
    TProject p;
    p.FileName = "C:\\Docs\\Orders.qpf";
    p.SetIdPrefix("");
    TTopicNode& t = p.Topics.AddNew();
    t.SetName("Neg");
    t.ContextId = -7;
    const std::string h = CIdHeaderText(p, "OrdersHelp.h");
    EXPECT_NE(h.find("//Topics\r\n//" + kEq53 + "\r\n#define NEG -7\r\n\r\n"), std::string::npos);
    // An empty Popups section still gets its heading and rule, followed directly by the blank line
    // and #endif.
    EXPECT_NE(h.find("//Popups\r\n//" + kEq53 + "\r\n\r\n#endif"), std::string::npos);
    // With no popups the module ends after the rule under the popups heading.
    const std::string bas = VbConstantsText(p, "OrdersHelp.bas");
    // The 12 counts "'Popups\r\n" (9), the leading "'" of the rule (1) and its closing "\r\n" (2),
    // so the tail checked is 65 bytes.
    EXPECT_EQ(bas.substr(bas.size() - (kEq53.size() + 12)), "'Popups\r\n'" + kEq53 + "\r\n");
    EXPECT_NE(PascalIdUnitText(p, "OrdersHelp.pas").find("    NEG = -7;\r\n"), std::string::npos);
}

TEST(IdConstants, WritersPutTheFilesBesideTheProject) {
    qmtest::ScratchDir dir;
    TProject p;
    MakeOrders(p, dir.file("Orders.qpf"));
    // A file already at the target path is overwritten rather than refused or appended to; the
    // read-back below proves it.
    qmtest::WriteRaw(dir.file("OrdersHelp.h"), "old contents");
    EXPECT_EQ(WriteCIdHeader(p), dir.file("OrdersHelp.h"));
    EXPECT_EQ(ExportVbConstants(p), dir.file("OrdersHelp.bas"));
    EXPECT_EQ(WritePascalIdUnit(p), dir.file("OrdersHelp.pas"));
    EXPECT_EQ(qmtest::ReadRaw(dir.file("OrdersHelp.h")), kHeader);
    EXPECT_EQ(qmtest::ReadRaw(dir.file("OrdersHelp.bas")), kBasic);
    EXPECT_EQ(qmtest::ReadRaw(dir.file("OrdersHelp.pas")), kPascal);
}

// The files the writers made are known as theirs, whatever the project now
// holds; a file of another kind, the author's own, or one cut short is not.
TEST(IdConstants, TheWritersKnowTheirOwnFiles) {
    qmtest::ScratchDir dir;
    TProject p;
    MakeOrders(p, dir.file("Orders.qpf"));
    // Each writer returns the path it wrote, and these paths feed the rows below.
    const DiskPath h = WriteCIdHeader(p), bas = ExportVbConstants(p), pas = WritePascalIdUnit(p);
    struct Row {
        const char* name;
        DiskPath path;
        const char* suffix;
        bool own;
    } rows[] = {
        {"header", h, "Help.h", true},
        {"module", bas, "Help.bas", true},
        {"unit", pas, "Help.pas", true},
        {"a header taken for a unit", h, "Help.pas", false},
        {"none there", dir.file("SalesHelp.h"), "Help.h", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The answer depends on the file's content and the suffix passed, not on the current
        // project.
        EXPECT_EQ(IsOwnConstantFile(r.path, r.suffix), r.own);
    }
    const std::string hFile = dir.file("OrdersHelp.h");
    ASSERT_EQ(h, DiskPath(hFile));
    // The project renamed only in case still knows its file.
    qmtest::WriteRaw(dir.file("ORDERSHelp.h"), qmtest::ReadRaw(hFile));
    EXPECT_TRUE(IsOwnConstantFile(dir.file("ORDERSHelp.h"), "Help.h"));
    const std::string text = qmtest::ReadRaw(hFile);
    // One line added by hand at the top makes the file no longer count as the writer's own.
    qmtest::WriteRaw(hFile, "// by hand\r\n" + text);
    EXPECT_FALSE(IsOwnConstantFile(h, "Help.h"));
    // Cutting the text before "Description" leaves a truncated file, which is refused as well.
    qmtest::WriteRaw(hFile, text.substr(0, text.find("Description")));
    EXPECT_FALSE(IsOwnConstantFile(h, "Help.h"));
    // The outputs of the choices, in the order they are written.
    const std::vector<TOutputFile> outputs = IdConstantOutputs(p, true, false, true);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].Path, h);
    EXPECT_EQ(outputs[1].Path, pas);
    EXPECT_TRUE(outputs[1].IsOwn(pas));
    EXPECT_FALSE(outputs[1].IsOwn(bas));
}

TEST(IdConstants, WriteFailureIsRaised) {
    qmtest::ScratchDir dir;
    TProject p;
    // The "gone" folder is never created, so saving into it raises EFileAccess.
    MakeOrders(p, dir.file("gone/Orders.qpf"));
    EXPECT_THROW(WriteCIdHeader(p), EFileAccess);
    // With no project file name there is no folder to write into, and Error is raised instead.
    p.FileName.clear();
    EXPECT_THROW(ExportVbConstants(p), Error);
}

}  // namespace
}  // namespace qm
