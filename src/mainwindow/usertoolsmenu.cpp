/*
 * Keeps a run of menu actions, one per user tool, matching the TUserTools list. The run is built
 * in the constructor and rebuilt from scratch each time the list reports a change through its
 * change callback. Each action stores its tool's index and re-emits that index as toolChosen when
 * triggered.
 */
#include "mainwindow/usertoolsmenu.h"

#include <QFileIconProvider>
#include <QFileInfo>

#include "platform/qtcp1252.h"
#include "platform/qtpath.h"

namespace qm {

QString TUserToolsMenu::MenuCaption(int index, const TTool& tool) {
    // The index digit is the mnemonic; an "&" of the name is text.
    QString name = FromCp1252(tool.Name);
    // Doubling each "&" makes Qt show it as a literal ampersand. For example, the tool "R&D" at
    // index 2 becomes "&2 R&&D": it displays as "2 R&D" with 2 as the mnemonic.
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 ").arg(index) + name;
}

TUserToolsMenu::TUserToolsMenu(TUserTools& tools, QMenu* menu, QAction* separator, QObject* parent)
    : QObject(parent), tools_(tools), menu_(menu), separator_(separator) {
    // The QPointer makes the callback do nothing once this object is gone. The destructor also
    // clears the callback.
    QPointer<TUserToolsMenu> self(this);
    tools_.SetOnChange([self] {
        if (self) self->Rebuild();
    });
    Rebuild();
}

TUserToolsMenu::~TUserToolsMenu() { tools_.SetOnChange({}); }

QIcon TUserToolsMenu::ToolIcon(const TTool& tool) {
    // One provider, created on first use, serves every call.
    static QFileIconProvider provider;
    return provider.icon(QFileInfo(PathToQt(tool.Path)));
}

void TUserToolsMenu::Rebuild() {
    // The old actions are dropped even when the menu is gone, so items_ never holds stale
    // pointers.
    for (QAction* a : items_) {
        if (menu_) menu_->removeAction(a);
        a->deleteLater();
    }
    items_.clear();
    if (!menu_) return;

    // The tools follow the separator in list order.
    const QList<QAction*> actions = menu_->actions();
    const qsizetype at = separator_ ? actions.indexOf(separator_.data()) : -1;
    // Each tool is inserted before the item that followed the separator; a null target appends at
    // the end. This keeps the tools in list order right after the separator.
    QAction* before = at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;
    for (int i = 0; i < tools_.Count(); ++i) {
        const TTool tool = tools_.GetTool(i);
        auto* action = new QAction(ToolIcon(tool), MenuCaption(i, tool), menu_);
        action->setStatusTip(FromCp1252(tool.Name));
        action->setData(i);
        connect(action, &QAction::triggered, this, [this, i] { emit toolChosen(i); });
        menu_->insertAction(before, action);
        items_.push_back(action);
    }
    // With no tools, the separator is hidden.
    if (separator_) separator_->setVisible(tools_.Count() > 0);
}

}  // namespace qm
