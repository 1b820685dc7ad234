/*
 * Shows a help contents tree as a flat list of indented rows and carries entries and topics into
 * it by dragging. TCntRowsModel flattens the TCntTree by a preorder walk into rows of node pointer
 * and depth; the rows point into the tree, so the model has to be rebuilt when the tree changes.
 * TCntRowDelegate paints a row's icon at its level's indent and its text through DrawCntRowText.
 * TCntTreeView lays the rows out at the fixed height kCntRowHeight with pixel scrolling, asks
 * CanDrop whether to take a drop and hands it to OnDrop with the target row, marking the row under
 * the pointer meanwhile. TTopicDragList is a drag-only source of topic names, read back by
 * DraggedTopic.
 */
#include "dialogs/cnttreeview.h"

#include <algorithm>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>

#include "platform/qtcp1252.h"
#include "widgets/icons.h"

namespace qm {

// An unlisted kind value gives an empty icon.
QIcon CntKindIcon(TCntNodeKind kind) {
    switch (kind) {
        case TCntNodeKind::Topic: return QmIcon(QStringLiteral("topic"));
        case TCntNodeKind::Book: return QmIcon(QStringLiteral("contents-book"));
        case TCntNodeKind::Include: return QmIcon(QStringLiteral("contents-include"));
        case TCntNodeKind::Macro: return QmIcon(QStringLiteral("tag-macro"));
        case TCntNodeKind::Comment: return QmIcon(QStringLiteral("accessories-text-editor"));
    }
    return {};
}

// ------------------------------------------------------------- TCntRowsModel

TCntRowsModel::TCntRowsModel(const TCntTree& tree, QObject* parent)
    : QAbstractListModel(parent),
      tree_(tree),
      token_(QByteArray::number(QRandomGenerator::global()->generate64(), 16)) {
    // The random token, made once per model, tags the drag data so that DraggedRow takes only rows
    // dragged out of this same model.
    Rebuild();
}

// A row's level is the number of books above it plus one: book A holding B, followed by C, gives A
// at 1, B at 2, C at 1.
void TCntRowsModel::Rebuild() {
    beginResetModel();
    rows_.clear();
    rows_.reserve(static_cast<std::size_t>(tree_.Count()));
    // One preorder walk, keeping the books it went down into, so that going
    // up never walks a sibling chain back to its first node.
    std::vector<const TCntTreeNode*> books;
    const TCntTreeNode* node = tree_.First();
    while (node) {
        rows_.push_back({node, static_cast<int>(books.size()) + 1});
        if (node->FirstChild) {
            books.push_back(node);
            node = node->FirstChild;
            continue;
        }
        // With no next sibling, books are popped until one has a sibling; past the tree's last
        // node the stack empties, NextSibling is null and the walk ends.
        while (!node->NextSibling && !books.empty()) {
            node = books.back();
            books.pop_back();
        }
        node = node->NextSibling;
    }
    endResetModel();
}

// Any row outside rows_, negatives included, gives nullptr.
const TCntTreeNode* TCntRowsModel::NodeAt(int row) const {
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)].node : nullptr;
}

int TCntRowsModel::LevelAt(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return 0;
    // Looked at here, for the rows painted, so that the walk reads no entry.
    const Row& r = rows_[static_cast<std::size_t>(row)];
    // An Include entry always draws at level 1, whatever its depth; other entries draw at their
    // depth from the walk.
    return r.node->Item->Kind == TCntNodeKind::Include ? 1 : r.level;
}

// A flat list: only the invisible root has rows.
int TCntRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant TCntRowsModel::data(const QModelIndex& index, int role) const {
    const TCntTreeNode* node = NodeAt(index.row());
    if (!node) return {};
    const TCntNode& e = *node->Item;
    switch (role) {
        case Qt::DisplayRole:
            // An include row shows ":INCLUDE " and its help file, any other row its title, both
            // converted from Windows-1252.
            return e.Kind == TCntNodeKind::Include ? QStringLiteral(":INCLUDE ") + FromCp1252(e.HelpFile)
                                                   : FromCp1252(e.Title);
        case Qt::DecorationRole: return CntKindIcon(e.Kind);
        case LevelRole: return LevelAt(index.row());
        default: return {};
    }
}

Qt::ItemFlags TCntRowsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Rows can be dragged but are not drop targets; the view's own dropEvent handles drops.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList TCntRowsModel::mimeTypes() const {
    return {QString::fromLatin1(kMimeCntRow), QString::fromLatin1(kMimeCntTopic)};
}

// Only the first index naming an existing row goes into the data, as the token, a blank and the
// row, e.g. row 7 gives the token followed by " 7". With no such index the result is null and
// startDrag does nothing.
QMimeData* TCntRowsModel::mimeData(const QModelIndexList& indexes) const {
    for (const QModelIndex& index : indexes) {
        if (!NodeAt(index.row())) continue;
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(kMimeCntRow), token_ + ' ' + QByteArray::number(index.row()));
        return data;
    }
    return nullptr;
}

// Gives -1 for missing data, another model's token, text that is not a number, or a row past the
// end of rows_.
int TCntRowsModel::DraggedRow(const QMimeData* data) const {
    if (!data || !data->hasFormat(QString::fromLatin1(kMimeCntRow))) return -1;
    const QList<QByteArray> parts = data->data(QString::fromLatin1(kMimeCntRow)).split(' ');
    if (parts.size() != 2 || parts[0] != token_) return -1;
    bool ok = false;
    const int row = parts[1].toInt(&ok);
    return ok && NodeAt(row) ? row : -1;
}

// ----------------------------------------------------------- TCntRowDelegate

namespace {

// Whether a single-line drawText of `text` lays it out as one run of plain
// text: nothing it would replace or split at, no bidi, no trailing blank
// (which the layout's width leaves out and the eliding counts).
bool IsPlainRowText(const QString& text) {
    // Refuses C0 controls, DEL and C1 controls, '&', and everything from U+0590 up, where the
    // Hebrew block begins, so no right-to-left script and no later script passes.
    if (text.isEmpty() || text.back().isSpace()) return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == u'&' || u >= 0x0590) return false;
    }
    return true;
}

}  // namespace

void DrawCntRowText(QPainter& painter, const QRect& rect, const QString& text, const QFontMetrics& metrics) {
    const QFont font = painter.font();
    // The common case shapes the text once: laid out as drawText lays out a
    // single line, it is drawn from that layout when it fits. Anything else
    // (a text to elide, one with what drawText treats specially) goes the
    // long way, shaped to elide and again to draw.
    if (IsPlainRowText(text) && text.size() > 1 && painter.layoutDirection() != Qt::RightToLeft && !font.underline() &&
        !font.overline() && !font.strikeOut() && painter.pen().style() != Qt::NoPen) {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setTextDirection(painter.layoutDirection());
        option.setAlignment(Qt::AlignLeft);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        // The line is far wider than any row, so it never wraps and its natural width measures the
        // whole text.
        const qreal width = line.naturalTextWidth();
        // A text wider than the rect falls through to the eliding drawText below.
        if (layout.lineCount() == 1 && width <= rect.width()) {
            const qreal height = line.ascent() + line.descent();
            const QRectF r(rect);
            // Centred vertically on ascent plus descent: a row 20 high with a text 14 high gives
            // yoff 3.
            const qreal yoff = (r.height() - height) / 2;
            // The clip is set only when the centred text box pokes out of the rect, as in a row
            // lower than the font, so the common case draws without a save and restore.
            const bool clip = !r.contains(QRectF(r.x(), r.y() + yoff, width, height));
            if (clip) {
                painter.save();
                painter.setClipRect(r, Qt::IntersectClip);
            }
            line.draw(&painter, QPointF(r.x(), r.y() + yoff));
            if (clip) painter.restore();
            return;
        }
    }
    // Elided at the right to the rect's width, single line, vertically centred.
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(text, Qt::ElideRight, rect.width()));
}

void TCntRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QIcon icon = opt.icon;
    const QString text = opt.text;
    // The row's background (the selection's colours) without its own text and picture.
    opt.text.clear();
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    // The style gets the option with text and icon emptied, so it draws the background and
    // selection colours but not its own picture and text.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    // At least 1, so an index without a level role gets no negative indent.
    const int level = std::max(1, index.data(TCntRowsModel::LevelRole).toInt());
    const QRect r = opt.rect;
    // Each level past the first moves the row right by kCntLevelIndent; the 16 by 16 icon sits 3
    // pixels in and the text starts 23 pixels in, past it.
    const int x = r.left() + (level - 1) * kCntLevelIndent;
    const bool selected = opt.state & QStyle::State_Selected;
    const QIcon::Mode mode = !(opt.state & QStyle::State_Enabled) ? QIcon::Disabled
                             : selected                           ? QIcon::Selected
                                                                  : QIcon::Normal;
    icon.paint(painter, QRect(x + 3, r.top() + 2, 16, 16), Qt::AlignCenter, mode);
    // Clamped at 0, so a deep row in a narrow view gets an empty rect rather than a negative
    // width.
    const QRect textRect(x + 23, r.top(), std::max(0, r.right() - x - 23), r.height());
    // A disabled row uses the disabled colours, a row in the active window the active ones,
    // otherwise the inactive ones; selected rows take HighlightedText.
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                            : QPalette::Inactive;
    // Saved and restored so that the pen and font set here do not carry over to the focus frame.
    painter->save();
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    DrawCntRowText(*painter, textRect, text, opt.fontMetrics);
    painter->restore();
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        // The focus frame covers the whole row, indent included.
        focus.rect = r;
        focus.state |= QStyle::State_KeyboardFocusChange;
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

QSize TCntRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int level = std::max(1, index.data(TCntRowsModel::LevelRole).toInt());
    // Mirrors paint's layout: the indent, 23 pixels for the icon and its gap, the text's advance
    // and 4 pixels more; the height is always kCntRowHeight.
    const int width =
        (level - 1) * kCntLevelIndent + 23 + option.fontMetrics.horizontalAdvance(index.data().toString()) + 4;
    return {width, kCntRowHeight};
}

// -------------------------------------------------------------- TCntTreeView

TCntTreeView::TCntTreeView(QWidget* parent) : QAbstractItemView(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows are as wide as the view; a text too long for it is elided.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    setAcceptDrops(true);
    // Drag events reach an item view through its viewport, so the viewport takes drops as well.
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // The row under the pointer is marked instead of a line between rows.
    setDropIndicatorShown(false);
    // Every drag in or out is a copy, so the base never removes a row when a drag ends.
    setDefaultDropAction(Qt::CopyAction);
}

void TCntTreeView::setModel(QAbstractItemModel* m) {
    // Every connection from the old model to this view, the relayouts below included, is dropped
    // before the base switches models.
    if (model()) disconnect(model(), nullptr, this, nullptr);
    QAbstractItemView::setModel(m);
    if (!m) return;
    // A reset is laid out by the base; rows coming or going change the range too.
    const auto relayout = [this] {
        updateGeometries();
        viewport()->update();
    };
    connect(m, &QAbstractItemModel::rowsInserted, this, relayout);
    connect(m, &QAbstractItemModel::rowsRemoved, this, relayout);
    connect(m, &QAbstractItemModel::rowsMoved, this, relayout);
    connect(m, &QAbstractItemModel::layoutChanged, this, relayout);
}

// Without a model the view has no rows, and the methods below then see an empty list.
int TCntTreeView::Rows() const { return model() ? model()->rowCount(rootIndex()) : 0; }

int TCntTreeView::verticalOffset() const { return verticalScrollBar()->value(); }

// Adds the scroll offset and divides by the row height: with rows 20 high, y 10 at offset 35 gives
// row 2. A point above the rows gives -1; rows past the end are left to the callers to clamp.
int TCntTreeView::RowAtY(int y) const {
    const int at = y + verticalOffset();
    return at < 0 ? -1 : at / kCntRowHeight;
}

// Only column 0 of this model under the root gets a rect, as wide as the viewport, at the row's
// place less the scroll offset, which may lie outside the viewport.
QRect TCntTreeView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() || index.column() != 0)
        return {};
    return {0, index.row() * kCntRowHeight - verticalOffset(), viewport()->width(), kCntRowHeight};
}

// A point outside the viewport's width, above it or below the last row gives no index.
QModelIndex TCntTreeView::indexAt(const QPoint& point) const {
    if (!model() || point.x() < 0 || point.x() >= viewport()->width() || point.y() < 0) return {};
    const int row = RowAtY(point.y());
    return row >= 0 && row < Rows() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

void TCntTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // The range may still be that of the rows before a reset.
    updateGeometries();
    const QRect r = visualRect(index);
    if (!r.isValid()) return;
    const int height = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    const int top = r.top() + bar->value();  // in the rows' own coordinates
    switch (hint) {
        case PositionAtTop: bar->setValue(top); break;
        case PositionAtBottom: bar->setValue(top + kCntRowHeight - height); break;
        case PositionAtCenter: bar->setValue(top + kCntRowHeight / 2 - height / 2); break;
        // Scrolls only when the row is cut at the top or the bottom, bringing it to that edge;
        // QScrollBar clamps each value to its range, so the first row asked to be centred leaves
        // the bar at 0.
        case EnsureVisible:
            if (r.top() < 0)
                bar->setValue(top);
            else if (r.bottom() >= height)
                bar->setValue(top + kCntRowHeight - height);
            break;
    }
}

// With no current row the first row is the answer, whatever the action. A page is the number of
// whole rows that fit, at least one: 95 pixels of rows 20 high gives 4. Left and right keep the
// row, and the result is clamped to the rows there are.
QModelIndex TCntTreeView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const int rows = Rows();
    if (rows == 0) return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return model()->index(0, 0, rootIndex());
    const int page = std::max(1, viewport()->height() / kCntRowHeight);
    int row = current.row();
    switch (cursorAction) {
        case MoveUp:
        case MovePrevious: --row; break;
        case MoveDown:
        case MoveNext: ++row; break;
        case MovePageUp: row -= page; break;
        case MovePageDown: row += page; break;
        case MoveHome: row = 0; break;
        case MoveEnd: row = rows - 1; break;
        case MoveLeft:
        case MoveRight: break;
    }
    return model()->index(std::clamp(row, 0, rows - 1), 0, rootIndex());
}

// Selects the rows the rect covers from top to bottom, clamped to the rows there are; a rect
// outside them or beside the viewport sends an empty selection with the same command, so a
// clearing command still clears.
void TCntTreeView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (!selectionModel()) return;
    const QRect r = rect.normalized();
    const int first = std::max(0, RowAtY(r.top()));
    const int last = std::min(Rows() - 1, RowAtY(r.bottom()));
    if (first > last || r.right() < 0 || r.left() >= viewport()->width()) {
        selectionModel()->select(QItemSelection(), command);
        return;
    }
    selectionModel()->select(
        QItemSelection(model()->index(first, 0, rootIndex()), model()->index(last, 0, rootIndex())), command);
}

// Ranges of another parent or not starting at column 0 are skipped; each kept range becomes one
// band across the viewport, clipped to it.
QRegion TCntTreeView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const QRect view = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.parent() != rootIndex() || range.left() > 0) continue;
        const QRect r(0, range.top() * kCntRowHeight - verticalOffset(), view.width(),
                      (range.bottom() - range.top() + 1) * kCntRowHeight);
        region += r.intersected(view);
    }
    return region;
}

void TCntTreeView::updateGeometries() {
    const int height = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    bar->setSingleStep(kCntRowHeight);
    bar->setPageStep(std::max(1, height));
    // The last row ends at the viewport's bottom when scrolled fully: 50 rows 20 high in 300
    // pixels give a maximum of 700; rows that all fit give 0.
    bar->setRange(0, std::max(0, Rows() * kCntRowHeight - height));
    // The scroll area shows or hides the bar for a new range on its next
    // pass of the events, after a repaint already asked for, and so the
    // window painted twice; laid out now, the one repaint shows it.
    if (!layingOut_ && verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && isVisible() &&
        (bar->maximum() > 0) != bar->isVisibleTo(this)) {
        // The layout resizes the rows' area, which comes back here.
        layingOut_ = true;
        QEvent layout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &layout);
        layingOut_ = false;
    }
    // The base still runs, so QAbstractItemView's own geometry work is not skipped.
    QAbstractItemView::updateGeometries();
}

void TCntTreeView::scrollContentsBy(int dx, int dy) {
    // QAbstractItemView::scrollContentsBy would also move the editors; there are none.
    viewport()->scroll(dx, dy);
}

// With no CanDrop callback set, every drop is refused.
bool TCntTreeView::Takes(const QMimeData* data) const { return data && CanDrop && CanDrop(data); }

void TCntTreeView::startDrag(Qt::DropActions) {
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty() || !model()) return;
    // The model's data holds only the first selected row.
    QMimeData* data = model()->mimeData(indexes);
    if (!data) return;
    // A copy: the drop moves the entry itself, so nothing may remove the row
    // when the drag ends, whoever takes it.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void TCntTreeView::dragEnterEvent(QDragEnterEvent* event) {
    QAbstractItemView::dragEnterEvent(event);  // scrolling near the edges
    if (!Takes(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // An accepted drag marks the row under the pointer, or none when over empty space.
    const QModelIndex index = indexAt(event->position().toPoint());
    MarkRow(index.isValid() ? index.row() : -1);
}

void TCntTreeView::dragMoveEvent(QDragMoveEvent* event) {
    QAbstractItemView::dragMoveEvent(event);
    // Each move checks the data again; refused data also clears the mark.
    if (!Takes(event->mimeData())) {
        event->ignore();
        MarkRow(-1);
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    const QModelIndex index = indexAt(event->position().toPoint());
    MarkRow(index.isValid() ? index.row() : -1);
}

void TCntTreeView::dragLeaveEvent(QDragLeaveEvent* event) {
    QAbstractItemView::dragLeaveEvent(event);
    MarkRow(-1);
}

// Auto-scrolling, the drag state and the mark end first, so they end for a refused drop too. The
// base dropEvent is not called, so the model never sees the drop; OnDrop gets the data and the
// target row, -1 below the rows.
void TCntTreeView::dropEvent(QDropEvent* event) {
    stopAutoScroll();
    setState(NoState);
    MarkRow(-1);
    if (!Takes(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (OnDrop) OnDrop(event->mimeData(), index.isValid() ? index.row() : -1);
}

// -1 means no mark; only the old and new marked rows are repainted, and nothing when the mark
// stays.
void TCntTreeView::MarkRow(int row) {
    if (row == dragRow_) return;
    for (int r : {dragRow_, row})
        if (r >= 0 && model()) viewport()->update(visualRect(model()->index(r, 0)));
    dragRow_ = row;
}

void TCntTreeView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const int rows = Rows();
    const QRect area = event->rect();
    const int first = std::max(0, RowAtY(area.top()));
    // Only rows meeting the damaged rect are painted.
    const int last = std::min(rows - 1, RowAtY(area.bottom()));
    if (first <= last) {
        QStyleOptionViewItem base;
        initViewItemOption(&base);
        const bool focus = hasFocus() || viewport()->hasFocus();
        const QModelIndex current = currentIndex();
        const QItemSelectionModel* selection = selectionModel();
        const bool enabled = isEnabled();
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = model()->index(row, 0, rootIndex());
            QStyleOptionViewItem option = base;
            option.rect = visualRect(index);
            // Selection, focus and enabled come from the base option for the view as a whole, so
            // they are cleared and set again row by row.
            option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Enabled);
            if (enabled && (model()->flags(index) & Qt::ItemIsEnabled)) option.state |= QStyle::State_Enabled;
            if (selection && selection->isSelected(index)) option.state |= QStyle::State_Selected;
            if (focus && index == current) option.state |= QStyle::State_HasFocus;
            // Without it the delegate paints the row in the inactive colours.
            if (isActiveWindow()) option.state |= QStyle::State_Active;
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    }
    // The drop mark is a dotted frame in the text colour, drawn after all rows so none covers it,
    // and shrunk by one pixel so its right and bottom edges stay inside the row.
    if (dragRow_ < 0 || !model()) return;
    painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
    painter.drawRect(visualRect(model()->index(dragRow_, 0)).adjusted(0, 0, -1, -1));
}

// ------------------------------------------------------------ TTopicDragList

TTopicDragList::TTopicDragList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    // Topics leave the list by dragging; nothing is dropped into it.
    setDragDropMode(QAbstractItemView::DragOnly);
    setIconSize(QSize(16, 16));
    setDefaultDropAction(Qt::CopyAction);
}

void TTopicDragList::AddTopic(const std::string& name) {
    // Made whole before it joins the list: an item made in the list with its
    // picture looks itself up among all the rows before it is one of them,
    // which made filling the list of a large project grow with the square of
    // its topics.
    auto* item = new QListWidgetItem(CntKindIcon(TCntNodeKind::Topic), FromCp1252(name));
    // The raw Windows-1252 bytes ride in the user role, so a drag and TopicAt give the name
    // itself, not its conversion for display.
    item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    // The row's own width, so that the picture is not cut off.
    item->setSizeHint(QSize(fontMetrics().horizontalAdvance(item->text()) + iconSize().width() + 12, kCntRowHeight));
    addItem(item);
}

std::string TTopicDragList::TopicAt(int row) const {
    const QListWidgetItem* i = item(row);
    // A row that does not exist gives an empty string.
    return i ? i->data(Qt::UserRole).toByteArray().toStdString() : std::string();
}

QStringList TTopicDragList::mimeTypes() const { return {QString::fromLatin1(kMimeCntTopic)}; }

QMimeData* TTopicDragList::mimeData(const QList<QListWidgetItem*>& items) const {
    // Only the first item's name goes into the data; with no items the result is null and
    // startDrag does nothing.
    if (items.isEmpty() || !items.front()) return nullptr;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeCntTopic), items.front()->data(Qt::UserRole).toByteArray());
    return data;
}

void TTopicDragList::startDrag(Qt::DropActions) {
    QMimeData* data = mimeData(selectedItems());
    if (!data) return;
    // A copy: a move would take the topic out of the list.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

std::optional<std::string> DraggedTopic(const QMimeData* data) {
    // Data that is null or lacks the topic format gives nullopt; otherwise the bytes as they were
    // dragged.
    if (!data || !data->hasFormat(QString::fromLatin1(kMimeCntTopic))) return std::nullopt;
    return data->data(QString::fromLatin1(kMimeCntTopic)).toStdString();
}

}  // namespace qm
