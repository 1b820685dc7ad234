/*
 * Puts a fixed number of recent-file items into a menu and reports the slot and file of the one
 * chosen. The owning list captions and enables the items through the function Setter returns, and
 * that function copies guarded pointers so it stays harmless after the menu is gone.
 */
#include "widgets/mrumenu.h"

#include <QAction>

#include "platform/qtcp1252.h"

namespace qm {

TMruMenu::TMruMenu(QMenu* menu, int count, SlotReader fileOf, QObject* parent)
    : QObject(parent), fileOf_(std::move(fileOf)) {
    // Every item is inserted before the same first action, so the items keep their order 0 to
    // count-1 above it. On an empty menu they are appended.
    QAction* before = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    for (int k = 0; k < count; ++k) {
        auto* action = new QAction(menu);
        menu->insertAction(before, action);
        // The file is read when the item is clicked, so a slot that is free by then emits nothing.
        connect(action, &QAction::triggered, this, [this, k] {
            const DiskPath file = fileOf_(k + 1);
            if (!file.empty()) emit projectChosen(k + 1, file);
        });
        items_.push_back(action);
    }
}

TMruMenu::ItemSetter TMruMenu::Setter() const {
    // The items are guarded: a menu deleted first leaves the list harmless.
    QVector<QPointer<QAction>> items = items_;
    return [items](int k, const std::string& caption, bool enabled) {
        if (k < 0 || k >= items.size() || !items[k]) return;
        items[k]->setText(FromMessage(caption));
        items[k]->setEnabled(enabled);
    };
}

}  // namespace qm
