/*
 * Shows one picture with its hotspots in a scrolling window, and edits the hotspots with the
 * mouse, the arrow keys and a properties dialog. TShgCanvas only passes its paint, mouse, key and
 * context-menu events to the TfrmShg that owns it; the owner holds the picture, the hotspot list,
 * the selection and the drag state. A left press starts one of three drags: resizing by a handle
 * of the selection, moving a hotspot that was hit, or drawing a new one on empty picture.
 * resizing_, moving_ or creating_ records which, moves reshape the rectangle through SetRect, and
 * the release ends the drag. Painting inverts the outlines over a buffered copy of the exposed
 * picture.
 */
#include "shgedit/shgchild.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qtcp1252.h"
#include "platform/qtpath.h"
#include "platform/uiservices.h"
#include "shgedit/dibimage.h"
#include "shgedit/hspropsdlg.h"
#include "shgedit/mainform.h"
#include "shgedit/rundialog.h"
#include "widgets/commandguard.h"

namespace qm::shgedit {

namespace {

// What a handle becomes when the rectangle turns over: across the vertical
// axis (left and right swap) and across the horizontal one.
int MirrorVertical(int h) {
    // Handle numbers follow Handles: 2 and 3 are the left and right middles, 4 and 5 the top
    // corners, 6 and 7 the bottom corners. Example: dragging the right middle (3) past the left
    // edge turns it into 2.
    switch (h) {
        case 2: return 3;
        case 3: return 2;
        case 4: return 5;
        case 5: return 4;
        case 6: return 7;
        case 7: return 6;
        default: return h;
    }
}

// Swaps top and bottom: 0 and 1 are the top and bottom middles, and corner 4 pairs with 6, 5 with
// 7; the side middles 2 and 3 stay.
int MirrorHorizontal(int h) {
    switch (h) {
        case 0: return 1;
        case 1: return 0;
        case 4: return 6;
        case 6: return 4;
        case 5: return 7;
        case 7: return 5;
        default: return h;
    }
}

// The outline of a rectangle (right and bottom exclusive), each pixel once,
// so inverting twice restores it.
void DrawFrame(QPainter& p, int left, int top, int right, int bottom) {
    // Right and bottom are exclusive, so the outline covers columns left to right - 1.
    const int w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0) return;
    // With a side of one pixel the opposite strips would fall on the same pixels and invert them
    // twice; filling the whole small rectangle draws each pixel once.
    if (w <= 2 || h <= 2) {
        p.fillRect(left, top, w, h, Qt::black);
        return;
    }
    p.fillRect(left, top, w, 1, Qt::black);
    p.fillRect(left, bottom - 1, w, 1, Qt::black);
    p.fillRect(left, top + 1, 1, h - 2, Qt::black);
    p.fillRect(right - 1, top + 1, 1, h - 2, Qt::black);
}

// The area a hotspot and its handles cover.
QRect Area(int left, int top, int right, int bottom) {
    // The corners are put in order, then grown by 4 on each side so the handles repaint too (each
    // reaches 3 past an edge). Example: (10,10)-(50,30) repaints (6,6)-(54,34).
    const QRect r = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                          QPoint(std::max(left, right), std::max(top, bottom)));
    return r.adjusted(-4, -4, 4, 4);
}

}  // namespace

// ---- the canvas ----------------------------------------------------------------

TShgCanvas::TShgCanvas(TfrmShg& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setObjectName(QStringLiteral("pbxPicture"));
    // Mouse tracking delivers moves with no button held, which UpdateCursor needs.
    setMouseTracking(true);
    // Strong focus lets the arrow keys reach FormKeyDown.
    setFocusPolicy(Qt::StrongFocus);
    // FormPaint fills every exposed pixel, so no background erase is needed first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The picture's size, so the scroll area scrolls when the picture is larger than the view.
QSize TShgCanvas::sizeHint() const { return {owner_.PictureWidth(), owner_.PictureHeight()}; }

void TShgCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    owner_.FormPaint(painter, event->rect());
}

void TShgCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    owner_.FormMouseDown(event->button(), p.x(), p.y());
}

void TShgCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    owner_.FormMouseMove(p.x(), p.y());
}

void TShgCanvas::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    owner_.FormMouseUp(event->button(), p.x(), p.y());
}

void TShgCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends this in place of the second press: it opens the properties and
    // starts no drag, and nothing is kept that would swallow a later click.
    if (event->button() == Qt::LeftButton) owner_.FormDblClick();
}

void TShgCanvas::keyPressEvent(QKeyEvent* event) {
    // Keys FormKeyDown does not take go on to the base class and from there to the parents.
    if (!owner_.FormKeyDown(event->key(), event->modifiers())) QWidget::keyPressEvent(event);
}

void TShgCanvas::contextMenuEvent(QContextMenuEvent* event) {
    if (!owner_.PopMenu) return;
    // From the keyboard the menu appears only when a hotspot is selected; a request from the mouse
    // always shows it.
    if (event->reason() == QContextMenuEvent::Keyboard && !owner_.HasSelection()) return;
    owner_.PopMenu->popup(event->globalPos());
}

// ---- the window ----------------------------------------------------------------

TfrmShg::TfrmShg(TfrmMain& frame, std::unique_ptr<TShg> shg, QWidget* parent)
    : QWidget(parent), frame_(frame), shg_(std::move(shg)) {
    setObjectName(QStringLiteral("frmShg"));
    setWindowTitle(PathToQt(shg_->FileName));
    // The picture is converted once; with no bitmap picture_ stays null and PictureWidth and
    // PictureHeight give 0.
    if (shg_->Bitmap) picture_ = DibToImage(*shg_->Bitmap);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("sbxPicture"));
    scroll_->setBackgroundRole(QPalette::Base);
    // White base and window roles make the view white around a picture smaller than it.
    QPalette white = scroll_->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Window, Qt::white);
    scroll_->setPalette(white);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The canvas fills the view when the picture is smaller, so a press beside
    // the picture reaches it (and is refused there).
    scroll_->setWidgetResizable(true);
    canvas_ = new TShgCanvas(*this);
    scroll_->setWidget(canvas_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    // Focusing the window focuses the canvas, so the keys reach FormKeyDown.
    setFocusProxy(canvas_);

    PopMenu = new QMenu(this);
    PopMenu->setObjectName(QStringLiteral("PopMenu"));
    // The menu holds the frame's own actions, so their handlers and enabled states come from the
    // frame.
    for (QAction* a : {frame_.actCut, frame_.actCopy, frame_.actPaste, frame_.actDelete}) PopMenu->addAction(a);
    PopMenu->addSeparator();
    PopMenu->addAction(frame_.actHSProps);
    PopMenu->setDefaultAction(frame_.actHSProps);
    // The action states are refreshed just before showing, so they match the current selection.
    connect(PopMenu, &QMenu::aboutToShow, this, [this] { frame_.UpdateActionsNow(); });
}

TfrmShg::~TfrmShg() = default;

int TfrmShg::PictureWidth() const { return shg_->Bitmap ? shg_->Bitmap->Width : 0; }
int TfrmShg::PictureHeight() const { return shg_->Bitmap ? shg_->Bitmap->Height : 0; }

void TfrmShg::SetModified(bool modified) {
    // Only a real change emits stateChanged.
    if (modified_ == modified) return;
    modified_ = modified;
    emit stateChanged();
}

std::array<QRect, 8> TfrmShg::Handles(const THotspot& h) {
    // Example: Left 10 and Right 51 give midX 30.
    const int midX = h.Left + (h.Right - h.Left) / 2;
    const int midY = h.Top + (h.Bottom - h.Top) / 2;
    // Order 0 top, 1 bottom, 2 left, 3 right, 4 top-left, 5 top-right, 6 bottom-left, 7
    // bottom-right; HandleAt, the mirror functions, UpdateCursor and FormMouseMove depend on it.
    const QPoint centres[8] = {{midX, h.Top},   {midX, h.Bottom}, {h.Left, midY},     {h.Right, midY},
                               {h.Left, h.Top}, {h.Right, h.Top}, {h.Left, h.Bottom}, {h.Right, h.Bottom}};
    std::array<QRect, 8> out;
    // Each handle covers centre - 3 to centre + 2 on both axes.
    for (int i = 0; i < 8; ++i) out[static_cast<std::size_t>(i)] = QRect(centres[i].x() - 3, centres[i].y() - 3, 6, 6);
    return out;
}

int TfrmShg::HandleAt(int x, int y) const {
    if (!hasSelection_) return -1;
    const auto handles = Handles(Item(selectedIndex_));
    // The first handle containing the point wins, which matters when the handles of a small
    // rectangle overlap.
    for (int i = 0; i < 8; ++i)
        if (handles[static_cast<std::size_t>(i)].contains(x, y)) return i;
    return -1;
}

void TfrmShg::UpdateHotspotArea(int left, int top, int right, int bottom) {
    canvas_->update(Area(left, top, right, bottom));
}

void TfrmShg::UpdateSelectionArea() {
    if (!hasSelection_) return;
    const THotspot& h = Item(selectedIndex_);
    UpdateHotspotArea(h.Left, h.Top, h.Right, h.Bottom);
}

void TfrmShg::SelectHotspot(int index) {
    // An index past the end, like any negative one, clears the selection.
    if (index >= shg_->Hotspots.Count()) index = -1;
    // The old selection is repainted before the change and the new one after it, so the handles
    // leave the old hotspot and appear on the new one.
    UpdateSelectionArea();
    hasSelection_ = index >= 0;
    selectedIndex_ = index;
    UpdateSelectionArea();
    emit stateChanged();
}

void TfrmShg::SetRect(int index, int left, int top, int right, int bottom) {
    THotspot& h = Item(index);
    // The old and the new area are both repainted, so nothing of the old outline is left.
    UpdateHotspotArea(h.Left, h.Top, h.Right, h.Bottom);
    h.Left = left;
    h.Top = top;
    h.Right = right;
    h.Bottom = bottom;
    UpdateHotspotArea(left, top, right, bottom);
}

void TfrmShg::DeleteSelected() {
    if (!hasSelection_) return;
    const int index = selectedIndex_;
    UpdateSelectionArea();
    // The selection is cleared before the delete, so selectedIndex_ never names a removed entry.
    hasSelection_ = false;
    selectedIndex_ = -1;
    shg_->Hotspots.Delete(index);
    modified_ = true;
    emit stateChanged();
}

void TfrmShg::AppendHotspot(const THotspot& h) {
    UpdateSelectionArea();
    shg_->Hotspots.Add(h);
    hasSelection_ = true;
    // The appended hotspot is the last entry, so it is the one selected.
    selectedIndex_ = shg_->Hotspots.Count() - 1;
    UpdateSelectionArea();
    modified_ = true;
    emit stateChanged();
}

void TfrmShg::PictureReplaced() {
    picture_ = shg_->Bitmap ? DibToImage(*shg_->Bitmap) : QImage();
    // updateGeometry makes the layout read the new sizeHint; adjustSize resizes the canvas to it.
    canvas_->updateGeometry();
    canvas_->adjustSize();
    canvas_->update();
}

void TfrmShg::ClampHotspots() {
    const int w = PictureWidth(), h = PictureHeight();
    // One axis: [lo, hi) brought into [0, size).
    auto clamp = [](std::int32_t& lo, std::int32_t& hi, int size) {
        if (size < hi - lo) {
            lo = 0;
            hi = size;
        } else if (lo >= size) {
            // Moved in whole: cutting it at the edge would leave no width.
            const std::int32_t width = hi - lo;
            hi = size;
            lo = size - width;
        } else if (hi > size) {
            hi = size;
        }
    };
    for (std::int32_t i = 0; i < shg_->Hotspots.Count(); ++i) {
        THotspot& spot = Item(i);
        clamp(spot.Left, spot.Right, w);
        clamp(spot.Top, spot.Bottom, h);
    }
    canvas_->update();
    emit stateChanged();
}

void TfrmShg::EditHotspotProperties() {
    if (!hasSelection_) return;
    TfrmHsProps dialog(frame_.Ui(), frame_.TopicNames(), frame_.PopupNames(), this);
    dialog.SetFields(THotspotFields::Of(Item(selectedIndex_)));
    // A cancelled dialog changes nothing.
    if (!RunShgDialog(dialog)) return;
    const THotspotFields& f = dialog.Result();
    THotspot& h = Item(selectedIndex_);
    h.ID = f.ID;
    h.Kind = f.Kind;
    // The binding goes to Macro or Context by kind; the other field keeps its old value.
    if (f.Kind == THotspotKind::Macro)
        h.Macro = f.Binding;
    else
        h.Context = f.Binding;
    // Attribute 0 means visible, the same encoding as DefAttribute.
    h.Visible = f.Attribute == 0;
    // Stored the right way round and inside the picture, whatever was typed.
    const int w = PictureWidth(), ht = PictureHeight();
    // Example: typed Left 200 and Right 50 on a picture 150 wide give left 50 and right 150.
    const int left = std::clamp(std::min(f.Left, f.Right), 0, w);
    const int right = std::clamp(std::max(f.Left, f.Right), 0, w);
    const int top = std::clamp(std::min(f.Top, f.Bottom), 0, ht);
    const int bottom = std::clamp(std::max(f.Top, f.Bottom), 0, ht);
    SetRect(selectedIndex_, left, top, right, bottom);
    modified_ = true;
    emit stateChanged();
}

bool TfrmShg::QuerySave() {
    // An unchanged hotspot list closes without asking.
    if (!modified_) return true;
    const MsgResult answer = frame_.Ui().Confirm(
        QStringLiteral("Save changes to ") + PathToQt(shg_->FileName) + QStringLiteral("?"), MsgButtons::YesNoCancel);
    switch (answer) {
        case MsgResult::No: return true;
        // The answer Yes closes only if the frame's save succeeds.
        case MsgResult::Yes: return frame_.SaveChild(*this);
        // Cancel, or any other answer, keeps the window open.
        default: return false;
    }
}

void TfrmShg::closeEvent(QCloseEvent* event) {
    bool canClose = false;
    // canClose starts false and the second callback sets it false, so only a QuerySave that
    // returns true lets the window close.
    runCommand(
        frame_.Ui(), [&] { canClose = QuerySave(); }, [&] { canClose = false; });
    if (canClose)
        event->accept();
    else
        event->ignore();
}

// ---- mouse, keys, paint -----------------------------------------------------------

void TfrmShg::FormMouseDown(Qt::MouseButton button, int x, int y) {
    const int w = PictureWidth(), h = PictureHeight();
    // Presses on the canvas beside the picture are refused; x == w is allowed because right edges
    // are exclusive.
    if (x < 0 || y < 0 || x > w || y > h) return;
    if (button == Qt::RightButton || button == Qt::MiddleButton) {
        // A right or middle press selects the hotspot under the point, or clears the selection
        // when HitTest gives -1.
        SelectHotspot(shg_->Hotspots.HitTest(x, y));
        return;
    }
    if (button != Qt::LeftButton) return;
    // The press point is the start of a move's first step and a fixed corner of a new hotspot.
    dragOrigin_ = QPoint(x, y);
    // Handles are tested before hotspots, so a handle reaching past the rectangle wins over a
    // hotspot beneath it.
    if (hasSelection_) {
        const int handle = HandleAt(x, y);
        if (handle != -1) {
            resizing_ = true;
            handleIndex_ = handle;
            return;
        }
    }
    const int hit = shg_->Hotspots.HitTest(x, y);
    SelectHotspot(hit);
    if (hit != -1) {
        moving_ = true;
        return;
    }
    // The press is on empty picture: a hotspot is appended at once with the default rectangle, and
    // the moves and the release give it its size.
    const TOptions& options = frame_.Options();
    THotspot created;
    created.Visible = options.DefAttribute == 0;
    // Clamping keeps the cast within the three kinds even for an out-of-range setting.
    created.Kind = static_cast<THotspotKind>(std::clamp(options.DefType, 0, 2));
    // Example: DefID "Hotspot" with three hotspots already present gives "Hotspot4".
    created.ID = options.DefID + std::to_string(shg_->Hotspots.Count() + 1);
    shg_->Hotspots.Add(created);
    // The new hotspot stays unselected while it is drawn; SelectHotspot(-1) above has already
    // cleared the selection.
    creatingIndex_ = shg_->Hotspots.Count() - 1;
    creating_ = true;
    emit stateChanged();
}

void TfrmShg::UpdateCursor(int x, int y) {
    const int handle = HandleAt(x, y);
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Middles get straight arrows; corners 4 and 7 (top-left and bottom-right) share one diagonal,
    // and 5 and 6 the other.
    switch (handle) {
        case 2:
        case 3: shape = Qt::SizeHorCursor; break;
        case 4:
        case 7: shape = Qt::SizeFDiagCursor; break;
        case 5:
        case 6: shape = Qt::SizeBDiagCursor; break;
        case 0:
        case 1: shape = Qt::SizeVerCursor; break;
        default: shape = shg_->Hotspots.HitTest(x, y) != -1 ? Qt::PointingHandCursor : Qt::ArrowCursor; break;
    }
    // The cursor is set only when its shape changes.
    if (canvas_->cursor().shape() != shape) canvas_->setCursor(shape);
}

void TfrmShg::FormMouseMove(int x, int y) {
    UpdateCursor(x, y);
    const int w = PictureWidth(), ht = PictureHeight();
    if (resizing_ && hasSelection_) {
        const THotspot& h = Item(selectedIndex_);
        int left = h.Left, top = h.Top, right = h.Right, bottom = h.Bottom;
        // Only the edges the dragged handle owns follow the pointer.
        switch (handleIndex_) {
            case 0: top = y; break;
            case 1: bottom = y; break;
            case 2: left = x; break;
            case 3: right = x; break;
            case 4: left = x, top = y; break;
            case 5: right = x, top = y; break;
            case 6: left = x, bottom = y; break;
            case 7: right = x, bottom = y; break;
            default: break;
        }
        // The handle is mirrored when the pointer crosses the opposite edge, so later moves drag
        // the edge now on that side. Example: Left 10, Right 50, handle 3 dragged to x = 5 becomes
        // handle 2, and the swap gives left 5, right 10.
        if (right < left) handleIndex_ = MirrorVertical(handleIndex_);
        if (bottom < top) handleIndex_ = MirrorHorizontal(handleIndex_);
        if (right < left) std::swap(left, right);
        if (bottom < top) std::swap(top, bottom);
        // Clipping to the picture comes after the swap, so it works on ordered edges.
        top = std::max(top, 0);
        bottom = std::min(bottom, ht);
        left = std::max(left, 0);
        right = std::min(right, w);
        SetRect(selectedIndex_, left, top, right, bottom);
    } else if (moving_ && hasSelection_) {
        const THotspot& h = Item(selectedIndex_);
        // The delta runs from the previous move, because dragOrigin_ is reset below.
        const int dx = x - dragOrigin_.x(), dy = y - dragOrigin_.y();
        int left = h.Left + dx, top = h.Top + dy, right = h.Right + dx, bottom = h.Bottom + dy;
        // Held inside the picture without changing its size.
        if (top < 0) {
            // Example: top 5 moved up by 8 gives top -3; the bottom also moves up 3 and top
            // becomes 0, so the height stays the same.
            bottom -= top;
            top = 0;
        } else if (bottom > ht) {
            top -= bottom - ht;
            bottom = ht;
        }
        if (left < 0) {
            right -= left;
            left = 0;
        } else if (right > w) {
            left -= right - w;
            right = w;
        }
        SetRect(selectedIndex_, left, top, right, bottom);
        // Pointer travel that was clipped at an edge is not made up later, so the pointer and the
        // hotspot can drift apart.
        dragOrigin_ = QPoint(x, y);
    } else if (creating_ && creatingIndex_ >= 0) {
        // The rectangle spans the press point and the pointer, put in order and clipped to the
        // picture.
        const int left = std::clamp(std::min(dragOrigin_.x(), x), 0, w);
        const int right = std::clamp(std::max(dragOrigin_.x(), x), 0, w);
        const int top = std::clamp(std::min(dragOrigin_.y(), y), 0, ht);
        const int bottom = std::clamp(std::max(dragOrigin_.y(), y), 0, ht);
        SetRect(creatingIndex_, left, top, right, bottom);
    } else {
        // Plain hovering only updates the cursor and marks nothing modified.
        return;
    }
    modified_ = true;
    emit stateChanged();
}

void TfrmShg::FormMouseUp(Qt::MouseButton button, int x, int y) {
    // Only the left button ends a drag.
    if (button != Qt::LeftButton) return;
    moving_ = false;
    resizing_ = false;
    if (!creating_) return;
    creating_ = false;
    const int index = creatingIndex_;
    creatingIndex_ = -1;
    // This guards against an index that is no longer in the list.
    if (index < 0 || index >= shg_->Hotspots.Count()) return;
    // The rectangle as the release point makes it, whatever the moves made.
    const int w = PictureWidth(), ht = PictureHeight();
    const int left = std::clamp(std::min(dragOrigin_.x(), x), 0, w);
    const int right = std::clamp(std::max(dragOrigin_.x(), x), 0, w);
    const int top = std::clamp(std::min(dragOrigin_.y(), y), 0, ht);
    const int bottom = std::clamp(std::max(dragOrigin_.y(), y), 0, ht);
    // A click without a drag leaves no width or height: the new hotspot is repainted away and
    // removed, and modified_ stays as it was.
    if (left == right || top == bottom) {
        const THotspot& h = Item(index);
        UpdateHotspotArea(h.Left, h.Top, h.Right, h.Bottom);
        shg_->Hotspots.Delete(index);
        emit stateChanged();
        return;
    }
    SetRect(index, left, top, right, bottom);
    modified_ = true;
    // The finished hotspot becomes the selection.
    SelectHotspot(index);
}

void TfrmShg::FormDblClick() {
    if (hasSelection_) EditHotspotProperties();
}

bool TfrmShg::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Keys are refused during a mouse move, and returning false lets the base class have them.
    if (moving_ || !hasSelection_) return false;
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) return false;
    const THotspot& h = Item(selectedIndex_);
    const int w = PictureWidth(), ht = PictureHeight();
    int left = h.Left, top = h.Top, right = h.Right, bottom = h.Bottom;
    bool ok = false;
    // Shift resizes by the right or bottom edge; plain arrows move the whole rectangle one pixel.
    // Example: Shift+Left with Left 10 and Right 11 fails the check, so the width stays 1.
    if (modifiers & Qt::ShiftModifier) {
        // The right or bottom edge, never below one pixel or beyond the picture.
        if (key == Qt::Key_Left) {
            ok = right - 1 > left;
            --right;
        } else if (key == Qt::Key_Right) {
            ok = right + 1 <= w;
            ++right;
        } else if (key == Qt::Key_Up) {
            ok = bottom - 1 > top;
            --bottom;
        } else {
            ok = bottom + 1 <= ht;
            ++bottom;
        }
    } else {
        int dx = 0, dy = 0;
        if (key == Qt::Key_Left) {
            ok = left - 1 >= 0;
            dx = -1;
        } else if (key == Qt::Key_Right) {
            ok = right + 1 <= w;
            dx = 1;
        } else if (key == Qt::Key_Up) {
            ok = top - 1 >= 0;
            dy = -1;
        } else {
            ok = bottom + 1 <= ht;
            dy = 1;
        }
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // A key at its limit is used up all the same, so the view does not scroll.
    if (!ok) return true;
    SetRect(selectedIndex_, left, top, right, bottom);
    modified_ = true;
    emit stateChanged();
    return true;
}

void TfrmShg::FormPaint(QPainter& painter, const QRect& exposed) {
    // Nothing is exposed, so there is nothing to draw.
    if (exposed.isEmpty()) return;
    // One buffer for every paint, grown to the largest area painted (the
    // whole view, at the open): a drag's frames allocate nothing.
    if (buffer_.width() < exposed.width() || buffer_.height() < exposed.height())
        buffer_ = QImage(std::max(buffer_.width(), exposed.width()), std::max(buffer_.height(), exposed.height()),
                         QImage::Format_RGB32);
    // The buffer region that stands for the exposed rectangle, at the buffer's origin.
    const QRect area(QPoint(0, 0), exposed.size());
    {
        QPainter p(&buffer_);
        p.setClipRect(area);
        p.fillRect(area, Qt::white);
        // After the translation, picture coordinates land at the matching place in the buffer.
        p.translate(-exposed.topLeft());
        // Only the part of the picture inside the exposed area is drawn; the rest stays white.
        const QRect shown = exposed & picture_.rect();
        if (!shown.isEmpty()) p.drawImage(shown.topLeft(), picture_, shown);
        // Outlines and handles invert what lies under them; an outline wholly
        // outside the area has nothing to invert there.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        for (std::int32_t i = 0; i < shg_->Hotspots.Count(); ++i) {
            const THotspot& h = Item(i);
            // Right and Bottom are exclusive while exposed.right() and exposed.bottom() are
            // inclusive, hence <= on one side and > on the other.
            if (h.Right <= exposed.left() || h.Left > exposed.right() || h.Bottom <= exposed.top() ||
                h.Top > exposed.bottom())
                continue;
            DrawFrame(p, h.Left, h.Top, h.Right, h.Bottom);
        }
        if (hasSelection_)
            for (const QRect& r : Handles(Item(selectedIndex_))) p.fillRect(r, Qt::black);
    }
    // Only the part of the buffer holding this paint is copied, since the buffer may be larger.
    painter.drawImage(exposed.topLeft(), buffer_, area);
}

}  // namespace qm::shgedit
