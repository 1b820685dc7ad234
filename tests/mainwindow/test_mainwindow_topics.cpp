// Adding, removing and editing topics and popups through the real main
// window, with the properties dialogs driven through their controls; the
// keyword commands; and the export of the context-ID constants.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <fstream>

#include "dialogs/exportchoice.h"
#include "dialogs/popupprops.h"
#include "dialogs/topicprops.h"
#include "mainwindow/topiccommands.h"
#include "mainwindow_fixture.h"
#include "model/options.h"
#include "platform/qtprograms.h"
#include "search/modulesearch.h"
#include "util/fileio.h"
#include "widgets/commandbar.h"

namespace qmtest {
namespace {

using qm::MsgKind;
using qm::MsgResult;
using qm::TopicKind;

// Reads in binary mode, so CRLF line endings reach the caller as written; the export checks below
// search for "\r\n". A file that cannot be opened gives an empty string, which the kept-topic
// check treats as not kept.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Clicks the dialog's cmdOk button and returns d.result() afterwards, the value each scripted
// dialog handler below hands back.
int ClickOk(QDialog& d) {
    d.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    return d.result();
}

// One module for SaveProject: its name, kind and context ID, with a body that BodyRtf turns into
// the module's text. The body defaults to "text".
struct Module {
    const char* name;
    TopicKind kind;
    int id;
    std::string body = "text";
};

// Fixture helpers on top of MainWindowTest. They build and save a project from a module list,
// select and read list rows, read combo boxes, read a module's text from the model or from the
// editor, and walk a tree's rows.
class TopicsTest : public MainWindowTest {
protected:
    // A saved project of `modules` in this order; the first is the contents
    // topic when `contents` is set.
    std::string SaveProject(const std::vector<Module>& modules, bool contents = true,
                            const std::string& name = "topics.qpf") {
        // NewProject followed by Topics.Clear leaves only the modules given here, in the order
        // given. Each title is the name plus " title", so "Intro" becomes "Intro title".
        qm::TProject p;
        p.NewProject();
        p.Topics.Clear();
        for (const Module& m : modules) {
            qm::TTopicNode& node = p.Topics.AddNew();
            node.SetName(m.name);
            node.SetTitle(std::string(m.name) + " title");
            node.Kind = m.kind;
            node.ContextId = m.id;
            node.Text = BodyRtf(m.body);
        }
        // Node 0 is read without a check, so `modules` must hold at least one module.
        p.Topics.GetNode(0).IsContents = contents;
        // The file goes under root_. Passing a different `name` lets one test keep several
        // projects side by side.
        const std::string path = root_ + name;
        p.SaveToFile(path);
        return path;
    }
    // Uses EXPECT rather than ASSERT, so the window is returned even if start-up failed, and the
    // caller's own checks then report what went wrong.
    std::unique_ptr<qm::TfrmMain> StartWith(const std::vector<Module>& modules) {
        auto w = Start({qm::FromCp1252(SaveProject(modules))});
        EXPECT_TRUE(started);
        return w;
    }
    // Matches the exact text and requires exactly one such row. An ASSERT failure here returns
    // only from this helper, not from the test that called it.
    static void Select(qm::TfrmMain& w, const char* list, const QString& name) {
        auto* l = Child<QListWidget>(w, list);
        const auto found = l->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        l->setCurrentItem(found.front());
    }
    // The tests pair page 0 with lstTopics and page 1 with lstPopups.
    static void ShowPage(qm::TfrmMain& w, int page) { Child<QTabWidget>(w, "tbsProject")->setCurrentIndex(page); }
    // The `c &&` guard makes a combo that is not found give an empty list rather than a crash.
    static QStringList ComboItems(qm::TfrmMain& w, const char* combo) {
        QStringList out;
        auto* c = Child<QComboBox>(w, combo);
        for (int i = 0; c && i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    // Reads the module's text from the project model, not from the editor. Text typed into the
    // editor shows here only after StoreCurrentModule. An unknown name fails the check and yields
    // an empty string.
    static QString Plain(qm::TfrmMain& w, const char* name) {
        const qm::TTopicNode* n = w.Project().Topics.FindByName(name);
        EXPECT_NE(n, nullptr) << name;
        return n ? QString::fromStdU16String(qm::ReadModuleText(n->Text).plainText()) : QString();
    }
    // The editor's characters as they stand, including edits not yet stored in the model.
    static QString EditorPlain(qm::TfrmMain& w) { return QString::fromStdU16String(w.Editor()->GetCharText()); }
    // Every row of a tree, nested rows included, in order.
    static QStringList AllRows(qm::TfrmMain& w, const char* tree) {
        QStringList out;
        // Held in a std::function so the lambda can call itself. It visits each parent before its
        // children, so the nested rows of the build log follow their parent row.
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            out << item->text(0);
            for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
        };
        auto* t = Child<QTreeWidget>(w, tree);
        // `t &&` makes a tree that is not found give an empty list.
        for (int i = 0; t && i < t->topLevelItemCount(); ++i) walk(t->topLevelItem(i));
        return out;
    }
};

// --- the commands and their places ----------------------------------------------------------

TEST_F(TopicsTest, TheCommandsHaveTheirCaptionsKeysAndPlaces) {
    // Each row below names an action, its caption with its & accelerator, its shortcut and the
    // menu that must hold it.
    auto w = Start({qm::FromCp1252(SaveSample())});
    struct Row {
        const char* action;
        const char* caption;
        const char* key;
        const char* menu;
    } rows[] = {
        {"actAddTopic", "Add &Topic", "F8", "mnuProject"},
        {"actAddPopup", "Add &Popup", "F9", "mnuProject"},
        {"actRemoveTopic", "Re&move Topic", "", "mnuProject"},
        {"actTopicProps", "Top&ic Properties", "", "mnuProjectSelection"},
        {"actPopupProps", "Pop&up Properties", "", "mnuProjectSelection"},
        {"mnuProjectItemProperties", "&Properties...", "F4", "mnuProjectSelection"},
        {"actAddToKeywords", "Add To &Keywords", "", "mnuEdit"},
        {"actAddToAKeywords", "Add To A-Ke&ywords", "", "mnuEdit"},
        {"actExportIdConstants", "&Help Context ID Constants", "", "mnuFileExport"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.action);
        QAction* a = Act(*w, r.action);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), r.caption);
        // An empty key string makes an empty QKeySequence, so the rows with "" require that the
        // command has no shortcut at all.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(r.key)));
        // Every command in the table must carry a status tip.
        EXPECT_FALSE(a->statusTip().isEmpty());
        auto* menu = Child<QMenu>(*w, r.menu);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->actions().contains(a));
    }
    // The Export submenu sits in File through its menuAction, and the checks need the menuAction,
    // not the QMenu itself.
    auto* file = Child<QMenu>(*w, "mnuFile");
    EXPECT_TRUE(file->actions().contains(Child<QMenu>(*w, "mnuFileExport")->menuAction()));
    EXPECT_EQ(Child<QMenu>(*w, "mnuFileExport")->title(), "&Export");
}

TEST_F(TopicsTest, TheExplorerMenuNamesTheItemsOfItsPage) {
    auto w = Start({qm::FromCp1252(SaveSample())});
    auto* menu = Child<QMenu>(*w, "ProjectPopMenu");
    for (const char* name : {"mnuProjPopNew", "mnuProjPopRemove", "mnuProjPopProperties"})
        EXPECT_TRUE(menu->actions().contains(Act(*w, name))) << name;
    Select(*w, "lstTopics", "Beta");
    // Calls the topics list's context-menu handler directly, and it sets the captions checked
    // next. The same three actions are then re-captioned for the popups page.
    w->lstTopicsContextPopup();
    EXPECT_EQ(Act(*w, "mnuProjPopNew")->text(), "New &Topic");
    EXPECT_EQ(Act(*w, "mnuProjPopRemove")->text(), "De&lete Topic");
    EXPECT_EQ(Act(*w, "mnuProjPopProperties")->text(), "&Properties...");
    EXPECT_TRUE(Act(*w, "mnuProjPopRemove")->isEnabled());
    ShowPage(*w, 1);
    // Clearing the popups selection must leave New enabled but disable Remove and Properties.
    Child<QListWidget>(*w, "lstPopups")->setCurrentRow(-1);
    w->lstPopupsContextPopup();
    EXPECT_EQ(Act(*w, "mnuProjPopNew")->text(), "New P&opup");
    EXPECT_EQ(Act(*w, "mnuProjPopRemove")->text(), "De&lete Popup");
    EXPECT_TRUE(Act(*w, "mnuProjPopNew")->isEnabled());
    EXPECT_FALSE(Act(*w, "mnuProjPopRemove")->isEnabled());
    EXPECT_FALSE(Act(*w, "mnuProjPopProperties")->isEnabled());
    // New follows the page: a popup here.
    ui.ExpectInput(std::nullopt, "New popup name:");
    Act(*w, "mnuProjPopNew")->trigger();
    EXPECT_TRUE(Rows(*w, "lstPopups").contains("NewPopup1"));
}

TEST_F(TopicsTest, EnablingFollowsTheSelections) {
    auto w = Start({qm::FromCp1252(SaveSample())});
    // An empty selection: neither keyword command may be enabled. updateActions is called after
    // each change because the enabling is checked right after it.
    w->Editor()->SetSelStart(0);
    w->Editor()->SetSelLength(0);
    w->updateActions();
    EXPECT_FALSE(Act(*w, "actAddToKeywords")->isEnabled());
    EXPECT_FALSE(Act(*w, "actAddToAKeywords")->isEnabled());
    auto* editorBar = Child<qm::TQorCommandBar>(*w, "ncbEditor");
    // Button 2 of ncbEditor is the keyword button and button 3 the A-keyword button, as the
    // AddToKeywords test uses them.
    EXPECT_FALSE(editorBar->Button(2)->isEnabled());
    w->Editor()->SetSelLength(3);
    w->updateActions();
    EXPECT_TRUE(Act(*w, "actAddToKeywords")->isEnabled());
    EXPECT_TRUE(editorBar->Button(3)->isEnabled());
    // Properties: on either page only with a row selected.
    Child<QListWidget>(*w, "lstTopics")->setCurrentRow(-1);
    w->updateActions();
    EXPECT_FALSE(Act(*w, "mnuProjectItemProperties")->isEnabled());
    // Row 1 is an existing topic of the sample, so Properties turns on.
    Child<QListWidget>(*w, "lstTopics")->setCurrentRow(1);
    w->updateActions();
    EXPECT_TRUE(Act(*w, "mnuProjectItemProperties")->isEnabled());
    ShowPage(*w, 1);
    Child<QListWidget>(*w, "lstPopups")->setCurrentRow(-1);
    w->updateActions();
    EXPECT_FALSE(Act(*w, "mnuProjectItemProperties")->isEnabled());
    Child<QListWidget>(*w, "lstPopups")->setCurrentRow(0);
    w->updateActions();
    EXPECT_TRUE(Act(*w, "mnuProjectItemProperties")->isEnabled());
}

// --- adding ---------------------------------------------------------------------------------

TEST_F(TopicsTest, ANewTopicIsKeptAndBuilt) {
    // Adds a window named "proc4" to the sample and saves it, so the dialog's cboWindows offers
    // it.
    qm::TProject sample;
    const std::string path = SaveSample();
    sample.LoadFromFile(path);
    sample.Windows.Add().SetName("proc4");
    sample.SaveToFile(path);
    auto w = Start({qm::FromCp1252(path)});
    // PromptTopicInfos makes adding a topic open frmTopicProps. With topics at 5 and 10 and a step
    // of 5, the new ID is 15.
    w->Options().PromptTopicInfos = true;
    w->Options().IdIncrement = 5;
    // Shows and activates the window and lets events run, so the F8 key click reaches the window's
    // shortcut as a user's would.
    w->show();
    w->activateWindow();
    QApplication::processEvents();

    // The handler checks the proposed name and title, adds two keywords and a macro through their
    // Add buttons, and picks the window, browse sequence and build tag before clicking OK.
    ui.ExpectDialog("frmTopicProps", [](QDialog& dialog) {
        auto& d = static_cast<qm::TfrmTopicProps&>(dialog);
        EXPECT_EQ(d.txtTopicName->text(), "NewTopic1");
        EXPECT_EQ(d.txtTitle->text(), "Set Topic Title...");
        d.txtTitle->setText("A fresh topic");
        for (const char* k : {"first", "second"}) {
            d.txtKeyword->setText(k);
            d.cmdAdd->click();
        }
        d.cboWindows->setCurrentIndex(d.cboWindows->findText("proc4"));
        d.txtBrowse->setText("seq:10");
        d.txtBuildTag->setText("DRAFT");
        d.txtMacro->setText("About()");
        d.cmdAddMacro->click();
        return ClickOk(d);
    });
    // F8, as the user presses it.
    QTest::keyClick(w->Editor(), Qt::Key_F8);
    // Fails under the label "F8" if the scripted dialog was not used.
    ui.ExpectAllAnswered("F8");
    ASSERT_NE(w->Project().Topics.FindByName("NewTopic1"), nullptr);
    EXPECT_EQ(CurrentName(*w), "NewTopic1");
    EXPECT_EQ(Rows(*w, "lstTopics").last(), "NewTopic1");

    // Saves, then reads the file into a separate TProject, so the values checked come from the
    // file and not from the window's memory.
    Act(*w, "actSave")->trigger();
    qm::TProject reread;
    reread.LoadFromFile(path);
    const qm::TTopicNode* node = reread.Topics.FindByName("NewTopic1");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetTitle(), "A fresh topic");
    EXPECT_EQ(node->Keywords, (qm::StringList{"first", "second"}));
    EXPECT_EQ(node->GetWindow(), "proc4");
    EXPECT_EQ(node->GetBrowse(), "seq:10");
    EXPECT_EQ(node->GetBuildTag(), "DRAFT");
    EXPECT_EQ(node->Macros, qm::StringList{"About()"});
    EXPECT_EQ(node->ContextId, 15);  // 5 and 10 are taken
    EXPECT_EQ(node->State, qm::TopicState::Edit);

    // Built by the stand-in compiler, which keeps the topic files it saw.
    const std::string standin = qm::ToCp1252(QCoreApplication::applicationDirPath() + "/standin");
    // The compiler built with the tests must exist in the standin folder next to the test binary.
    ASSERT_TRUE(qm::FileExists(standin + "/hcrtf.exe"));
    w->Options().CompilerPath = standin;
    const std::string kept = root_ + "kept";
    // Names the folder where the compiler run keeps the topic files it saw. It is unset right
    // after the compile so that later builds keep nothing.
    qputenv("QM_STANDIN_KEEP", QByteArray::fromStdString(kept));
    qm::QtCompilerRunner runner;
    ui.UseCompiler(&runner);
    // The log is checked right after trigger returns, so this relies on the build having finished
    // by then.
    Act(*w, "actCompile")->trigger();
    qunsetenv("QM_STANDIN_KEEP");
    EXPECT_TRUE(AllRows(*w, "tvwQuillmark").contains("0 errors, 0 warnings."))
        << AllRows(*w, "tvwQuillmark").join("\n").toStdString();
    // The kept topic file is named after the topic.
    const std::string rtf = ReadText(kept + "/NewTopic1.rtf");
    ASSERT_FALSE(rtf.empty()) << "the topic file was not kept";
    // The footnotes in the order the RTF must hold them: build tag, context name, title, keywords,
    // macros, window and browse sequence, each carrying the value set in the dialog.
    const char* footnotes[] = {"*{\\footnote DRAFT}",         "#{\\footnote NewTopic1}", "${\\footnote A fresh topic}",
                               "K{\\footnote first;second;}", "!{\\footnote About();}",  ">{\\footnote proc4}",
                               "+{\\footnote seq:10}"};
    // `at` holds where the previous footnote was found. Each later one must be found at or after
    // it, so a swap of any two footnotes fails.
    std::size_t at = 0;
    for (const char* f : footnotes) {
        const std::size_t found = rtf.find(f);
        ASSERT_NE(found, std::string::npos) << f << " in\n" << rtf;
        EXPECT_GE(found, at) << f << " out of order in\n" << rtf;
        at = found;
    }
}

TEST_F(TopicsTest, AddWithoutTheDialogNamesNumbersListsAndOpensTheNode) {
    // NewTopic1 and NewTopic3 exist, so the name given is NewTopic2, the gap. With IDs 5 and 10
    // and a step of 5, its ID is 15.
    auto w = StartWith({{"NewTopic1", TopicKind::Topic, 5}, {"NewTopic3", TopicKind::Topic, 10}});
    w->Options().PromptTopicInfos = false;
    w->Options().IdIncrement = 5;
    ASSERT_FALSE(w->Project().Modified);
    // With no answer to the prompt, the proposed name NewTopic2 stays.
    ui.ExpectInput(std::nullopt, "New topic name:");
    Act(*w, "actAddTopic")->trigger();
    const qm::TTopicNode* node = w->Project().Topics.FindByName("NewTopic2");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->ContextId, 15);
    EXPECT_EQ(node->GetTitle(), "Set Topic Title...");
    EXPECT_EQ(node->GetWindow(), "main");
    EXPECT_EQ(node->State, qm::TopicState::Edit);
    // The body is the default text built from the options' default font and size.
    EXPECT_EQ(node->Text, qm::DefaultTopicText(w->Options().DefFont, w->Options().DefFontSize));
    // The list appends the new row at the end, while the combo is in name order. The new row is
    // both selected and opened.
    EXPECT_EQ(Rows(*w, "lstTopics"), (QStringList{"NewTopic1", "NewTopic3", "NewTopic2"}));
    EXPECT_EQ(Child<QListWidget>(*w, "lstTopics")->currentRow(), 2);
    EXPECT_EQ(ComboItems(*w, "cboTopics"), (QStringList{"NewTopic1", "NewTopic2", "NewTopic3"}));
    EXPECT_EQ(Child<QComboBox>(*w, "cboTopics")->currentText(), "NewTopic2");
    EXPECT_EQ(CurrentName(*w), "NewTopic2");
    EXPECT_TRUE(w->Project().Modified);

    // A popup comes up on its page with the rename prompt, which names it.
    ui.ExpectInput(QStringLiteral("Glossary"), "New popup name:");
    // The popup is named Glossary by the prompt. With 15 now taken, it gets ID 20.
    Act(*w, "actAddPopup")->trigger();
    EXPECT_EQ(Child<QTabWidget>(*w, "tbsProject")->currentIndex(), 1);
    EXPECT_EQ(Rows(*w, "lstPopups"), QStringList{"Glossary"});
    EXPECT_EQ(CurrentName(*w), "Glossary");
    EXPECT_EQ(w->Project().Topics.FindByName("Glossary")->ContextId, 20);
    EXPECT_EQ(w->Project().Topics.FindByName("Glossary")->Kind, TopicKind::Popup);
}

TEST_F(TopicsTest, TheCommandBarsReachTheirCommands) {
    auto w = Start({qm::FromCp1252(SaveSample())});
    // PromptTopicInfos makes the Add button open frmTopicProps, which is answered with OK.
    w->Options().PromptTopicInfos = true;
    auto* topics = Child<qm::TQorCommandBar>(*w, "ncbTopics");
    auto* popups = Child<qm::TQorCommandBar>(*w, "ncbPopups");
    ui.ExpectDialog("frmTopicProps", [](QDialog& d) { return ClickOk(d); });
    // On ncbTopics, button 1 adds, button 6 opens the properties of the selected topic (the one
    // just added) and button 2 removes it.
    topics->Button(1)->click();
    EXPECT_EQ(CurrentName(*w), "NewTopic1");
    ui.ExpectDialog("frmTopicProps", [](QDialog& d) {
        EXPECT_EQ(static_cast<qm::TfrmTopicProps&>(d).txtTopicName->text(), "NewTopic1");
        // Rejecting leaves the topic unchanged.
        d.reject();
        return d.result();
    });
    topics->Button(6)->click();
    ui.ExpectMessage(MsgKind::Confirmation, "Remove the selected topic", MsgResult::Yes);
    topics->Button(2)->click();
    EXPECT_EQ(w->Project().Topics.FindByName("NewTopic1"), nullptr);

    ShowPage(*w, 1);
    ui.ExpectDialog("frmPopupProps", [](QDialog& d) { return ClickOk(d); });
    // On ncbPopups, button 1 adds, button 5 opens properties and button 2 removes.
    popups->Button(1)->click();
    ui.ExpectDialog("frmPopupProps", [](QDialog& d) {
        EXPECT_EQ(static_cast<qm::TfrmPopupProps&>(d).txtPopupName->text(), "NewPopup1");
        d.reject();
        return d.result();
    });
    popups->Button(5)->click();
    ui.ExpectMessage(MsgKind::Confirmation, "Remove the selected topic", MsgResult::Yes);
    popups->Button(2)->click();
    EXPECT_EQ(w->Project().Topics.FindByName("NewPopup1"), nullptr);
    // F4 on the popups page: the popup's dialog.
    Child<QListWidget>(*w, "lstPopups")->setCurrentRow(0);
    // Enables mnuProjectItemProperties for the popup row just selected, so that F4 reaches the
    // popup's dialog.
    w->updateActions();
    ui.ExpectDialog("frmPopupProps", [](QDialog& d) {
        d.reject();
        return d.result();
    });
    Act(*w, "mnuProjectItemProperties")->trigger();
}

// --- properties -------------------------------------------------------------------------------

TEST_F(TopicsTest, RenameThroughTheDialog) {
    // Runs the rename twice, once answering Yes to the link update and once No. Each run starts
    // from a fresh window.
    for (const MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
        // The links to Intro differ in letter case across One, Two and Pop, and Two also holds a
        // bare ="Intro". With Yes, all of them become "Start", so the update matches without
        // regard to case and is not limited to LINK tags.
        auto w = StartWith({{"Contents", TopicKind::Topic, 5, "start"},
                            {"Intro", TopicKind::Topic, 10, "the intro"},
                            {"One", TopicKind::Topic, 20, "see <LINK TOPIC=\"intro\">it</LINK>"},
                            {"Two", TopicKind::Topic, 30, "see <LINK TOPIC=\"INTRO\">it</LINK> and =\"Intro\""},
                            {"Pop", TopicKind::Popup, 40, "<LINK TOPIC=\"Intro\">back</LINK>"}});
        // Opens One so its text is in the editor. The update must reach the editor too, not only
        // the stored modules.
        OpenRow(*w, "lstTopics", "One");
        // Clears Modified so the check below shows the rename set it.
        w->Project().Modified = false;
        // Selects Intro without opening it, so the dialog acts on the selected row.
        Select(*w, "lstTopics", "Intro");
        ui.ExpectDialog("frmTopicProps", [](QDialog& dialog) {
            static_cast<qm::TfrmTopicProps&>(dialog).txtTopicName->setText("Start");
            return ClickOk(dialog);
        });
        ui.ExpectMessage(MsgKind::Confirmation, "Topic name has changed. Update all links throughout the project?",
                         answer);
        Act(*w, "actTopicProps")->trigger();
        const bool yes = answer == MsgResult::Yes;
        EXPECT_EQ(EditorPlain(*w), yes ? "see <LINK TOPIC=\"Start\">it</LINK>" : "see <LINK TOPIC=\"intro\">it</LINK>");
        EXPECT_EQ(Plain(*w, "Two"), yes ? "see <LINK TOPIC=\"Start\">it</LINK> and =\"Start\""
                                        : "see <LINK TOPIC=\"INTRO\">it</LINK> and =\"Intro\"");
        EXPECT_EQ(Plain(*w, "Pop"), yes ? "<LINK TOPIC=\"Start\">back</LINK>" : "<LINK TOPIC=\"Intro\">back</LINK>");
        // Modified is set even after No, since the name itself changed.
        EXPECT_TRUE(w->Project().Modified);
        // The renamed row keeps its place in the list, while the combo re-sorts by name.
        EXPECT_EQ(Rows(*w, "lstTopics"), (QStringList{"Contents", "Start", "One", "Two"}));
        EXPECT_EQ(ComboItems(*w, "cboTopics"), (QStringList{"Contents", "One", "Start", "Two"}));
        ui.ExpectAllAnswered();
    }
}

// The tool bar's boxes keep showing the open module while another one is
// renamed, by its properties dialog or by F2 in its list, on both pages.
TEST_F(TopicsTest, TheToolBarKeepsShowingTheOpenModuleWhenAnotherIsRenamed) {
    struct Row {
        const char* name;
        bool popups;
        bool byDialog;  // else F2
    } rows[] = {
        {"topic by its properties", false, true},
        {"topic by F2", false, false},
        {"popup by its properties", true, true},
        {"popup by F2", true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto w = StartWith({{"Contents", TopicKind::Topic, 5},
                            {"EditT", TopicKind::Topic, 10},
                            {"Intro", TopicKind::Topic, 20},
                            {"EditP", TopicKind::Popup, 30},
                            {"Def", TopicKind::Popup, 40}});
        // The window must be active for the F2 key click to reach the list.
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        const char* list = r.popups ? "lstPopups" : "lstTopics";
        const char* open = r.popups ? "EditP" : "EditT";
        const char* other = r.popups ? "Def" : "Intro";
        // `shown` is the combo for the page being tested. The other page's combo must stay without
        // a current item.
        auto* shown = Child<QComboBox>(*w, r.popups ? "cboPopups" : "cboTopics");
        auto* notShown = Child<QComboBox>(*w, r.popups ? "cboTopics" : "cboPopups");
        ShowPage(*w, r.popups ? 1 : 0);
        // Opens the module that must stay shown while the other module is renamed.
        OpenRow(*w, list, open);
        ASSERT_EQ(shown->currentText(), open);

        Select(*w, list, other);
        if (r.byDialog) {
            ui.ExpectDialog(r.popups ? "frmPopupProps" : "frmTopicProps", [&](QDialog& d) {
                // Both dialogs are searched by the name of their name field, so one handler serves
                // both kinds.
                d.findChild<QLineEdit*>(r.popups ? "txtPopupName" : "txtTopicName")->setText("Renamed2");
                return ClickOk(d);
            });
            // No to updating links, so only the rename itself runs.
            ui.ExpectMessage(MsgKind::Confirmation, r.popups ? qm::kMsgPopupRenamed : qm::kMsgTopicRenamed,
                             MsgResult::No);
            Act(*w, "mnuProjectItemProperties")->trigger();
        } else {
            ui.ExpectInput(QStringLiteral("Renamed2"), r.popups ? "New popup name:" : "New topic name:");
            // Focus goes to the list first, so F2 is handled as the list's key.
            QWidget* rows = Child<QListWidget>(*w, list);
            rows->setFocus();
            QTest::keyClick(rows, Qt::Key_F2);
        }
        ui.ExpectAllAnswered(r.name);
        ASSERT_NE(w->Project().Topics.FindByName("Renamed2"), nullptr);
        // The open module, and the combo showing it, are unchanged by the rename of another
        // module.
        EXPECT_EQ(CurrentName(*w), open);
        EXPECT_EQ(shown->currentText(), open);
        EXPECT_EQ(notShown->currentIndex(), -1);
        EXPECT_TRUE(ComboItems(*w, r.popups ? "cboPopups" : "cboTopics").contains("Renamed2"));
    }
}

// An open leaves the list in name order; whatever changes its rows after
// that (a sort by ID, a row added at the end, a rename), a sort by name
// puts them in name order again.
TEST_F(TopicsTest, ASortByNameFollowsEveryChangeOfTheRows) {
    // Each row holds a change to the topics list, the rows expected after that change, and the
    // rows expected after a sort by name.
    struct Row {
        const char* name;
        std::function<void(qm::TfrmMain&)> change;
        QStringList changed, sorted;
    };
    // IDs are Contents 5, Zeta 10 and Alpha 20, so a sort by ID gives Contents, Zeta, Alpha. An
    // added row goes to the end, and a renamed row keeps its place until the sort.
    const std::vector<Row> rows = {
        {"nothing", [](qm::TfrmMain&) {}, {"Alpha", "Contents", "Zeta"}, {"Alpha", "Contents", "Zeta"}},
        {"sorted by ID",
         [](qm::TfrmMain& w) { w.hdrTopicsSectionClick(0); },
         {"Contents", "Zeta", "Alpha"},
         {"Alpha", "Contents", "Zeta"}},
        {"a row added",
         [](qm::TfrmMain& w) {
             qm::TTopicNode& n = w.Project().Topics.AddNew();
             n.SetName("Aardvark");
             w.AddModuleRow(n.Id());
         },
         {"Alpha", "Contents", "Zeta", "Aardvark"},
         {"Aardvark", "Alpha", "Contents", "Zeta"}},
        {"a rename",
         [](qm::TfrmMain& w) {
             qm::TTopicNode* n = w.Project().Topics.FindByName("Zeta");
             n->SetName("Beta");
             w.ShowRenamedModule(n->Id());
         },
         {"Alpha", "Contents", "Beta"},
         {"Alpha", "Beta", "Contents"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto w = StartWith(
            {{"Contents", TopicKind::Topic, 5}, {"Zeta", TopicKind::Topic, 10}, {"Alpha", TopicKind::Topic, 20}});
        row.change(*w);
        EXPECT_EQ(Rows(*w, "lstTopics"), row.changed);
        // Re-sorting must give name order whatever came before it.
        w->SortListsByName();
        EXPECT_EQ(Rows(*w, "lstTopics"), row.sorted);
    }
}

TEST_F(TopicsTest, PropertiesWithoutANewNameAskNothing) {
    auto w = StartWith({{"Contents", TopicKind::Topic, 5}, {"Pop", TopicKind::Popup, 40}});
    ShowPage(*w, 1);
    // Selects the only popup, Pop, with ID 40.
    Child<QListWidget>(*w, "lstPopups")->setCurrentRow(0);
    w->Project().Modified = false;
    // Cancel: nothing changes, the project stays unmodified.
    ui.ExpectDialog("frmPopupProps", [](QDialog& d) {
        // The context field is edited before Cancel, so an unchanged ID shows that Cancel drops
        // edits.
        static_cast<qm::TfrmPopupProps&>(d).txtContext->setText("41");
        d.reject();
        return d.result();
    });
    Act(*w, "actPopupProps")->trigger();
    EXPECT_FALSE(w->Project().Modified);
    EXPECT_EQ(w->Project().Topics.FindByName("Pop")->ContextId, 40);
    // OK with the same name: modified, no question.
    ui.ExpectDialog("frmPopupProps", [](QDialog& d) {
        // OK with the name unchanged: the ID becomes 41 and Modified is set. No message is
        // scripted, so the rename question must not come.
        static_cast<qm::TfrmPopupProps&>(d).txtContext->setText("41");
        return ClickOk(d);
    });
    // Enables mnuProjectItemProperties for the selected popup.
    w->updateActions();
    Act(*w, "mnuProjectItemProperties")->trigger();
    EXPECT_TRUE(w->Project().Modified);
    EXPECT_EQ(w->Project().Topics.FindByName("Pop")->ContextId, 41);
    // A change of letter case is a new name: the question comes.
    ui.ExpectDialog("frmPopupProps", [](QDialog& d) {
        // "Pop" to "POP" differs only in case, yet it counts as a new name.
        static_cast<qm::TfrmPopupProps&>(d).txtPopupName->setText("POP");
        return ClickOk(d);
    });
    ui.ExpectMessage(MsgKind::Confirmation, "Popup name has changed.", MsgResult::No);
    Act(*w, "actPopupProps")->trigger();
    EXPECT_EQ(Rows(*w, "lstPopups"), QStringList{"POP"});
    EXPECT_EQ(ComboItems(*w, "cboPopups"), QStringList{"POP"});
}

// --- removing --------------------------------------------------------------------------------

TEST_F(TopicsTest, Remove) {
    // Topics in name order are Alpha, Beta, Contents, Zeta, and Alpha is the module open after
    // start-up. The popups are PopA and PopB.
    const std::vector<Module> project = {{"Contents", TopicKind::Topic, 5}, {"Alpha", TopicKind::Topic, 10},
                                         {"Beta", TopicKind::Topic, 20},    {"Zeta", TopicKind::Topic, 30},
                                         {"PopA", TopicKind::Popup, 40},    {"PopB", TopicKind::Popup, 50}};
    // Each row selects a module on one page, answers the box that comes, and states what is
    // selected and open afterwards.
    struct Row {
        const char* name;
        int page;
        const char* remove;  // the row selected to remove
        const char* open;    // opened first (nullptr: the one after start-up)
        int topicsRow;       // lstTopics' selection before the removal (-2: leave it)
        MsgKind kind;        // the box that comes
        const char* message;
        MsgResult answer;
        bool removed;
        const char* selectedAfter;  // the list's selected row afterwards
        const char* openAfter;      // the current module afterwards
    } rows[] = {
        {"the contents topic is refused", 0, "Contents", nullptr, -2, MsgKind::Information,
         "You cannot delete the Contents Page topic.", MsgResult::Ok, false, "Contents", "Alpha"},
        {"No keeps the module", 0, "Beta", nullptr, -2, MsgKind::Confirmation,
         "Remove the selected topic from the project?", MsgResult::No, false, "Beta", "Alpha"},
        {"the last row selects the new last row", 0, "Zeta", nullptr, -2, MsgKind::Confirmation,
         "Remove the selected topic", MsgResult::Yes, true, "Contents", "Alpha"},
        {"the open topic: the row now selected opens", 0, "Beta", "Beta", -2, MsgKind::Confirmation,
         "Remove the selected topic", MsgResult::Yes, true, "Contents", "Contents"},
        {"the open popup: the selected topic opens", 1, "PopB", "PopB", 2, MsgKind::Confirmation,
         "Remove the selected topic", MsgResult::Yes, true, "PopA", "Contents"},
        {"the open popup: with no topic selected, the first row", 1, "PopA", "PopA", -1, MsgKind::Confirmation,
         "Remove the selected topic", MsgResult::Yes, true, "PopB", "Alpha"},
    };
    // For example, the fifth row opens PopB, selects topic row 2 (Contents), and removes PopB.
    // PopA is then selected in its list and Contents opens.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto w = StartWith(project);
        const char* list = r.page == 1 ? "lstPopups" : "lstTopics";
        if (r.open) {
            ShowPage(*w, r.page);
            OpenRow(*w, list, r.open);
        }
        // The page is set again before selecting, so the removal acts on that page's list.
        ShowPage(*w, r.page);
        Select(*w, list, r.remove);
        // -2 leaves the topics selection as start-up or the open left it. -1 clears it, so the
        // first row, Alpha, opens.
        if (r.topicsRow != -2) Child<QListWidget>(*w, "lstTopics")->setCurrentRow(r.topicsRow);
        // Cleared so the check below shows that only a completed removal marks the project
        // modified.
        w->Project().Modified = false;
        ui.ExpectMessage(r.kind, r.message, r.answer);
        Act(*w, "actRemoveTopic")->trigger();
        ui.ExpectAllAnswered(r.name);
        EXPECT_EQ(w->Project().Topics.FindByName(r.remove) == nullptr, r.removed);
        EXPECT_EQ(Rows(*w, list).contains(r.remove), !r.removed);
        EXPECT_EQ(ComboItems(*w, r.page == 1 ? "cboPopups" : "cboTopics").contains(r.remove), !r.removed);
        EXPECT_EQ(w->Project().Modified, r.removed);
        auto* l = Child<QListWidget>(*w, list);
        // A row must stay selected after every case, refused or not.
        ASSERT_NE(l->currentItem(), nullptr);
        EXPECT_EQ(l->currentItem()->text(), r.selectedAfter);
        EXPECT_EQ(CurrentName(*w), r.openAfter);
        // The editor shows the open module's text, and what is typed goes to it.
        w->Editor()->SetSelStart(0);
        w->Editor()->SetSelText("typed ");
        w->StoreCurrentModule();
        EXPECT_EQ(Plain(*w, r.openAfter), EditorPlain(*w));
    }
}

TEST_F(TopicsTest, RemoveKeepsTheLastTopicAndTakesTheDeleteKey) {
    auto w = StartWith({{"Solo", TopicKind::Topic, 5}, {"PopA", TopicKind::Popup, 40}});
    // Clears IsContents, so the refusal comes from Solo being the last topic, not from it being
    // the contents topic.
    w->Project().Topics.FindByName("Solo")->IsContents = false;
    Select(*w, "lstTopics", "Solo");
    ui.ExpectMessage(MsgKind::Information, "You cannot delete the last topic of the project.");
    Act(*w, "actRemoveTopic")->trigger();
    EXPECT_NE(w->Project().Topics.FindByName("Solo"), nullptr);

    // Delete in the popups list removes the selected popup, and nothing without one.
    ShowPage(*w, 1);
    auto* popups = Child<QListWidget>(*w, "lstPopups");
    popups->setCurrentRow(-1);
    // The Delete key is sent straight to the popups list. With no row selected, no box is
    // scripted, so none may come.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(popups, &del);
    popups->setCurrentRow(0);
    ui.ExpectMessage(MsgKind::Confirmation, "Remove the selected topic", MsgResult::Yes);
    QApplication::sendEvent(popups, &del);
    EXPECT_EQ(w->Project().Topics.FindByName("PopA"), nullptr);
}

TEST_F(TopicsTest, RemovingALinkedTopicShowsInTheBuildLog) {
    auto w = StartWith({{"Contents", TopicKind::Topic, 5},
                        {"Alpha", TopicKind::Topic, 10, "go to <LINK TOPIC=\"Beta\">beta</LINK>"},
                        {"Beta", TopicKind::Topic, 20}});
    // Sets a compiler path. ui.compiler.calls staying empty shows that no compiler was run once
    // the link check failed.
    w->Options().CompilerPath = root_ + "hc";
    Select(*w, "lstTopics", "Beta");
    ui.ExpectMessage(MsgKind::Confirmation, "Remove the selected topic", MsgResult::Yes);
    Act(*w, "actRemoveTopic")->trigger();
    // Opens Contents, so the double-click below must move to Alpha.
    OpenRow(*w, "lstTopics", "Contents");
    Act(*w, "actCompile")->trigger();
    EXPECT_TRUE(ui.compiler.calls.empty());
    const QStringList log = AllRows(*w, "tvwQuillmark");
    EXPECT_TRUE(log.contains("Error   : Unresolved topic link in module Alpha.")) << log.join("\n").toStdString();
    EXPECT_TRUE(log.contains("1 errors, 0 warnings.")) << log.join("\n").toStdString();
    // The entry leads to the module that holds the link.
    auto* tree = Child<QTreeWidget>(*w, "tvwQuillmark");
    const auto found =
        tree->findItems("Error   : Unresolved topic link in module Alpha.", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    tree->setCurrentItem(found.front());
    // Emits the tree's double-click signal for the entry. The module holding the broken link must
    // open.
    emit tree->itemDoubleClicked(found.front(), 0);
    EXPECT_EQ(CurrentName(*w), "Alpha");
}

// --- keywords ----------------------------------------------------------------------------------

TEST_F(TopicsTest, AddToKeywords) {
    // In "see   Index   here", positions 3 to 12 are "   Index  " and positions 6 to 10 are
    // "Index". The popup's text "  Index  " is 9 characters long.
    auto w = StartWith(
        {{"Contents", TopicKind::Topic, 5, "see   Index   here"}, {"Pop", TopicKind::Popup, 40, "  Index  "}});
    OpenRow(*w, "lstTopics", "Contents");
    // Sets the selection, then updates the actions so the commands' enabling follows it.
    auto select = [&](int start, int length) {
        w->Editor()->SetSelStart(start);
        w->Editor()->SetSelLength(length);
        w->updateActions();
    };
    w->Project().Modified = false;
    select(3, 10);  // "   Index  "
    ASSERT_EQ(w->Editor()->GetSelText(), "   Index  ");
    // The selection is trimmed, so "   Index  " adds the keyword "Index".
    Act(*w, "actAddToKeywords")->trigger();
    EXPECT_EQ(w->Project().Topics.FindByName("Contents")->Keywords, qm::StringList{"Index"});
    EXPECT_TRUE(w->Project().Modified);
    // Again: already there.
    select(6, 5);
    ui.ExpectMessage(MsgKind::Information, "This keyword is already included.");
    Act(*w, "actAddToKeywords")->trigger();
    // The A-keywords are a list of their own, with their own message.
    Child<qm::TQorCommandBar>(*w, "ncbEditor")->Button(3)->click();
    EXPECT_EQ(w->Project().Topics.FindByName("Contents")->AKeywords, qm::StringList{"Index"});
    ui.ExpectMessage(MsgKind::Information, "This A-keyword is already included.");
    Act(*w, "actAddToAKeywords")->trigger();
    // Blanks only: nothing at all.
    select(3, 3);
    w->Project().Modified = false;
    Act(*w, "actAddToKeywords")->trigger();
    EXPECT_EQ(w->Project().Topics.FindByName("Contents")->Keywords, qm::StringList{"Index"});
    EXPECT_FALSE(w->Project().Modified);
    // On a popup: nothing, and no message.
    ShowPage(*w, 1);
    OpenRow(*w, "lstPopups", "Pop");
    select(0, 9);
    Act(*w, "actAddToKeywords")->trigger();
    Child<qm::TQorCommandBar>(*w, "ncbEditor")->Button(2)->click();
    EXPECT_TRUE(w->Project().Topics.FindByName("Pop")->Keywords.empty());
    EXPECT_FALSE(w->Project().Modified);
}

// --- the export ----------------------------------------------------------------------------------

TEST_F(TopicsTest, ExportRefusesAnUnsavedProject) {
    // Start() opens no file, so the project has never been saved.
    auto w = Start();
    ui.ExpectMessage(MsgKind::Information, "Project must be saved in order to export help ID constants.");
    Act(*w, "actExportIdConstants")->trigger();
    ui.ExpectAllAnswered("unsaved");
}

TEST_F(TopicsTest, ExportWritesTheTickedFiles) {
    // Each row gives the boxes ticked in the dialog, whether the .bas path is blocked by a folder,
    // whether the success box comes, and the files that must exist afterwards.
    struct Row {
        const char* name;
        qm::TExportChoice tick;  // the boxes ticked in the dialog
        bool blockVb;            // a folder where the Visual Basic file goes
        bool ok;                 // success message
        std::vector<const char*> written;
    } rows[] = {
        {"C and Pascal", {true, false, true}, false, true, {"topicsHelp.h", "topicsHelp.pas"}},
        {"Visual Basic only", {false, true, false}, false, true, {"topicsHelp.bas"}},
        {"a failed write stops the rest", {true, true, true}, true, false, {"topicsHelp.h"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Removes what an earlier row left behind.
        for (const char* f : {"topicsHelp.h", "topicsHelp.bas", "topicsHelp.pas"})
            std::filesystem::remove_all(qm::ToFsPath(root_ + f));
        if (r.blockVb) std::filesystem::create_directories(qm::ToFsPath(root_ + "topicsHelp.bas"));
        auto w = StartWith({{"Contents", TopicKind::Topic, 5}, {"Pop", TopicKind::Popup, 40}});
        // The project's flags preset the dialog's boxes to C only.
        w->Project().MakeCppInclude = true;
        w->Project().MakeVbInclude = false;
        w->Project().MakePascalInclude = false;
        w->Project().Modified = false;
        ui.ExpectDialog("frmExport", [&](QDialog& dialog) {
            auto& d = static_cast<qm::TfrmExport&>(dialog);
            EXPECT_EQ(d.Choice(), (qm::TExportChoice{true, false, false}));
            d.chkCpp->setChecked(r.tick.Cpp);
            d.chkVb->setChecked(r.tick.Vb);
            d.chkDelphi->setChecked(r.tick.Pascal);
            return ClickOk(d);
        });
        if (r.ok)
            ui.ExpectMessage(MsgKind::Information, "Include file(s) exported successfully to the project folder.");
        else
            ui.ExpectMessage(MsgKind::Error, "");
        Act(*w, "actExportIdConstants")->trigger();
        ui.ExpectAllAnswered(r.name);
        for (const char* f : {"topicsHelp.h", "topicsHelp.bas", "topicsHelp.pas"}) {
            const bool expected = std::find_if(r.written.begin(), r.written.end(),
                                               [&](const char* x) { return std::string(x) == f; }) != r.written.end();
            EXPECT_EQ(std::filesystem::is_regular_file(qm::ToFsPath(root_ + f)), expected) << f;
        }
        if (!r.written.empty() && std::string(r.written.front()) == "topicsHelp.h") {
            // The popup Pop with ID 40 becomes the constant IDH_POP, ending in CRLF.
            EXPECT_NE(ReadText(root_ + "topicsHelp.h").find("#define IDH_POP 40\r\n"), std::string::npos);
        }
        // The ticks in the dialog neither change the project's flags nor mark it modified.
        EXPECT_TRUE(w->Project().MakeCppInclude);
        EXPECT_FALSE(w->Project().MakeVbInclude);
        EXPECT_FALSE(w->Project().MakePascalInclude);
        EXPECT_FALSE(w->Project().Modified);
        // Removes the blocking folder before the next row.
        std::filesystem::remove_all(qm::ToFsPath(root_ + "topicsHelp.bas"));
    }
}

// A constant file the author keeps under the export's name is replaced only
// after a yes, and kept as a copy; the export's own file is replaced without
// a word.
TEST_F(TopicsTest, ExportAsksBeforeReplacingAFileItDidNotWrite) {
    const std::string header = root_ + "topicsHelp.h";
    // A header not written by the export, under the export's own file name.
    qm::WriteFileAtomic(header, "// my own\r\n");
    auto w = StartWith({{"Contents", TopicKind::Topic, 5}});
    // `answer` is the reply to the replace question, or nullopt when no question may come.
    const auto exportC = [&](std::optional<MsgResult> answer) {
        ui.ExpectDialog("frmExport", [](QDialog& dialog) {
            auto& d = static_cast<qm::TfrmExport&>(dialog);
            d.chkCpp->setChecked(true);
            d.chkVb->setChecked(false);
            d.chkDelphi->setChecked(false);
            return ClickOk(d);
        });
        if (answer)
            ui.ExpectMessage(
                MsgKind::Confirmation,
                "topicsHelp.h was not written by Quillmark. Replace it? A copy is kept as topicsHelp.h.bak.", *answer);
        // nullopt compares unequal to No, so the success box is expected both after Yes and when
        // no question comes.
        if (answer != MsgResult::No)
            ui.ExpectMessage(MsgKind::Information, "Include file(s) exported successfully to the project folder.");
        Act(*w, "actExportIdConstants")->trigger();
        ui.ExpectAllAnswered();
    };
    // No keeps the user's header and makes no copy.
    exportC(MsgResult::No);
    EXPECT_EQ(ReadText(header), "// my own\r\n");
    EXPECT_FALSE(std::filesystem::exists(qm::ToFsPath(header + ".bak")));
    // Yes keeps the old text in topicsHelp.h.bak and writes the constants, here IDH_CONTENTS 5
    // from the topic Contents.
    exportC(MsgResult::Yes);
    EXPECT_EQ(ReadText(header + ".bak"), "// my own\r\n");
    EXPECT_NE(ReadText(header).find("#define IDH_CONTENTS 5\r\n"), std::string::npos);
    // The header is now the export's own, so it is replaced without a question, and no second copy
    // appears.
    exportC(std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(qm::ToFsPath(header + ".bak2")));
}

// A picture of Topic Properties over the main window. tools/screenshot-topics.sh
// runs it under Xvfb and keeps out/screenshots/topicprops.png (QM_SCREENSHOT_DIR).
TEST_F(TopicsTest, ScreenshotOfTopicPropertiesOverTheWindow) {
    // Uses the example project under the tests' data folder, two levels up.
    const std::string sample = std::string(QM_TEST_DATA_DIR) + "/../../examples/Sample.qpf";
    ASSERT_TRUE(qm::FileExists(sample)) << sample;
    auto w = Start({qm::FromCp1252(sample)});
    ASSERT_TRUE(started);
    // A fixed size, so each picture has the same frame.
    w->resize(1100, 720);
    w->show();
    QApplication::processEvents();
    ui.ExpectDialog("frmTopicProps", [&](QDialog& d) {
        d.show();
        // Over the middle of the window, as the toolkit places a dialog.
        d.move(w->geometry().center() - d.rect().center());
        QApplication::processEvents();
        // The window's grab does not include the dialog, which is a window of its own. So the
        // dialog's own grab is painted onto it at the dialog's offset from the window.
        QImage shot = w->grab().toImage();
        {
            QPainter p(&shot);
            p.drawPixmap(d.geometry().topLeft() - w->geometry().topLeft(), d.grab());
        }
        // QM_SCREENSHOT_DIR picks the folder, and root_ is used when it is empty.
        QString dir = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        if (dir.isEmpty()) dir = QString::fromStdString(root_);
        EXPECT_TRUE(shot.save(QDir(dir).filePath("topicprops.png"), "PNG"));
        // Rejecting leaves the project unchanged.
        d.reject();
        return d.result();
    });
    Act(*w, "actTopicProps")->trigger();
}

}  // namespace
}  // namespace qmtest
