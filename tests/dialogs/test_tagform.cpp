// Every insert-tag form through the factory: its form name, caption and help
// context, OK off at the start, and Cancel giving nothing.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/tagform.h"
#include "tagform_fixture.h"

namespace qmtest {
namespace {

using qm::TTagKind;

class TagFormsTest : public TagFormTest {};

TEST_F(TagFormsTest, EachFormHasItsNameCaptionAndHelp) {
    struct Row {
        const char* name;
        TTagKind kind;
        QString form, caption;
        int help;
    } rows[] = {
        {"topic link", TTagKind::TopicLink, "frmNewTopicLink", "Topic Link Tag Editor", 115},
        {"popup link", TTagKind::PopupLink, "frmNewPopupLink", "Popup Link Tag Editor", 155},
        {"button", TTagKind::Button, "frmNewButton", "Button Tag Editor", 165},
        {"macro hotspot", TTagKind::MacroHotspot, "frmNewMacroTag", "Macro Tag Editor", 160},
        {"sound", TTagKind::Sound, "frmNewSound", "Sound Tag Editor", 180},
        {"video", TTagKind::Video, "frmNewVideo", "Video Tag Editor", 185},
        {"raw RTF", TTagKind::Rtf, "frmNewRtfExpr", "Rtf Tag Editor", 170},
        {"image", TTagKind::Image, "frmNewImage", "Image Tag Editor", 175},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ui.helpContexts.clear();
        ui.ExpectDialog(row.form, [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), row.caption);
            EXPECT_EQ(d.parentWidget(), ui.ParentWidget());
            auto* ok = Child<QPushButton>(d, "cmdOk");
            EXPECT_FALSE(ok->isEnabled());
            EXPECT_TRUE(ok->isDefault());
            Child<QPushButton>(d, "cmdHelp")->click();
            Child<QPushButton>(d, "cmdCancel")->click();
            return d.result();
        });
        EXPECT_EQ(RunTag(row.kind), std::nullopt);
        EXPECT_EQ(ui.helpContexts, std::vector<int>({row.help}));
    }
}

// A file chosen through a form's browse button goes into the topic, in
// Windows-1252 (an image's folder into the help project too): a name it
// cannot write is refused at OK, naming the field, never written as "?";
// one it can write is taken.
TEST_F(TagFormsTest, AChosenFileTheCodePageCannotHoldIsRefused) {
    struct Row {
        const char* name;
        TTagKind kind;
        QString form, browse, field;
        const char* typed;  // the other field OK needs, when there is one
    } rows[] = {
        {"image", TTagKind::Image, "frmNewImage", "cmdBrowse", "Image", nullptr},
        {"sound", TTagKind::Sound, "frmNewSound", "cmdBrowse", "Sound file", nullptr},
        {"video", TTagKind::Video, "frmNewVideo", "cmdBrowse", "Video file", nullptr},
        {"topic link to another help file", TTagKind::TopicLink, "frmNewTopicLink", "cmdBrowseFile", "[File]",
         "txtHotSpot"},
    };
    const QString cyrillic = QString::fromUtf8("/home/\xD0\x98\xD0\xBC\xD1\x8F/a.bin");  // Имя
    const QString accented = QString::fromUtf8("/home/Caf\xC3\xA9/a.bin");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const QString& chosen : {cyrillic, accented}) {
            const bool refused = chosen == cyrillic;
            ui.ExpectDialog(row.form, [&](QDialog& d) {
                if (row.typed) Child<QLineEdit>(d, row.typed)->setText(QStringLiteral("Go"));
                if (auto* topic = d.findChild<QComboBox*>(QStringLiteral("cboTopics"))) topic->setEditText("Beta");
                ui.ExpectOpenFile(chosen);
                Child<QPushButton>(d, row.browse.toLatin1().constData())->click();
                if (refused)
                    ui.ExpectMessage(qm::MsgKind::Information,
                                     QString::fromUtf8("The character \"\xD0\x98\" in \"") + row.field +
                                         QStringLiteral("\" cannot be stored in a help project."));
                ClickOk(d);
                EXPECT_EQ(d.result(), refused ? QDialog::Rejected : QDialog::Accepted);
                if (refused) Child<QPushButton>(d, "cmdCancel")->click();
                return d.result();
            });
            const std::optional<qm::TTagResult> result = RunTag(row.kind);
            ui.ExpectAllAnswered(row.name);
            EXPECT_EQ(result.has_value(), !refused);
            // The name in Windows-1252 (an image's folder goes with the result).
            if (result) {
                EXPECT_NE((result->Tag + result->ImageFile).find("\xE9"), std::string::npos) << result->Tag;
            }
        }
    }
}

// Every form, shown: no caption cut. Under tools/screenshot-dialogs.sh each
// is saved as <form name>.png.
TEST_F(TagFormsTest, ScreenshotOfEachForm) {
    struct Row {
        TTagKind kind;
        QString form;
    } rows[] = {
        {TTagKind::TopicLink, "frmNewTopicLink"}, {TTagKind::PopupLink, "frmNewPopupLink"},
        {TTagKind::Button, "frmNewButton"},       {TTagKind::MacroHotspot, "frmNewMacroTag"},
        {TTagKind::Sound, "frmNewSound"},         {TTagKind::Video, "frmNewVideo"},
        {TTagKind::Rtf, "frmNewRtfExpr"},         {TTagKind::Image, "frmNewImage"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.form.toStdString());
        ui.ExpectDialog(row.form, [&](QDialog& d) {
            Screenshot(d, row.form + ".png");
            d.reject();
            return d.result();
        });
        RunTag(row.kind);
    }
}

}  // namespace
}  // namespace qmtest
