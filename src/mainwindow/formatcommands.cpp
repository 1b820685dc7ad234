// The formatting commands, the style box and the ruler link.
#include "mainwindow/formatcommands.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <cmath>

#include "dialogs/dialogfactory.h"
#include "editor/qtfont.h"
#include "editor/richtext2.h"
#include "editor/ruler.h"
#include "mainwindow/maincontext.h"
#include "mainwindow/stylecombo.h"
#include "model/options.h"
#include "model/styles.h"
#include "widgets/actiontable.h"
#include "widgets/commandguard.h"

namespace qm {

namespace {

// Alignment 1 is right, 2 is centre, and any other value is left.
TAlignment StyleAlignment(int alignment) {
    if (alignment == 1) return TAlignment::taRightJustify;
    if (alignment == 2) return TAlignment::taCenter;
    return TAlignment::taLeftJustify;
}

// x of `widget`'s point `p` on `target` (both in one window).
int MapX(const QWidget& widget, QPoint p, const QWidget& target) {
    // Maps through window coordinates, so both widgets must share one window; UpdateRulerOrigin
    // checks this before mapping.
    return target.mapFrom(target.window(), widget.mapTo(widget.window(), p)).x();
}

}  // namespace

TFormatCommands::TFormatCommands(TMainContext& context) : TCommandHandler(context) {}

TFormatCommands::~TFormatCommands() = default;

// Besides the two actions, this wires the ruler, style box, guide line, scale menu and origin
// tracking. The editor is dereferenced unchecked here, so it must already exist.
void TFormatCommands::CreateActions(ActionTable& table) {
    actParagraph = table.Add({"actParagraph", "&Paragraph...", "",
                              "Paragraph|Changes the indents, spacing and tab stops of the paragraph.",
                              "format-indent-more", [this] { actParagraphExecute(); }});
    actStyles = table.Add({"actStyles", "&Styles...", "", "Styles|Creates, changes, orders and applies the styles.",
                           "styles", [this] { actStylesExecute(); }});

    TRuler& ruler = ctx_.RulerControl();
    TRichText2* editor = ctx_.Editor();
    // markerMove gives a ruler x that RulerMarkerMove maps to the viewport; changed hides the
    // guide and applies the indents.
    connect(&ruler, &TRuler::markerMove, this, [this](int x) { runCommand(ctx_.Ui(), [&] { RulerMarkerMove(x); }); });
    connect(&ruler, &TRuler::changed, this, [this] { runCommand(ctx_.Ui(), [this] { RulerChange(); }); });
    if (QComboBox* box = ctx_.StyleBox())
        connect(box, &QComboBox::activated, this, [this] { runCommand(ctx_.Ui(), [this] { cboStylesChange(); }); });

    // The guide: a line over the editor that the mouse goes through.
    guide_ = new QWidget(editor->viewport());
    guide_->setObjectName(QStringLiteral("RulerGuide"));
    guide_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Drawn in the editor's text colour, which its palette keeps readable on
    // its background. (Left to itself a child of the viewport fills with the
    // viewport's own background role: white on white.)
    guide_->setAutoFillBackground(true);
    guide_->setBackgroundRole(QPalette::Text);
    guide_->hide();

    // The scale menu is the ruler's context menu.
    mnuPopScaleMode = new QMenu(&ctx_.Window());
    mnuPopScaleMode->setObjectName(QStringLiteral("mnuPopScaleMode"));
    // The group makes the three mode actions exclusive.
    auto* modes = new QActionGroup(mnuPopScaleMode);
    auto addMode = [&](const char* name, const QString& caption, int mode) {
        QAction* a = mnuPopScaleMode->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        modes->addAction(a);
        // mode is captured by value for each action. The inner lambda's references only live
        // during the runCommand call.
        connect(a, &QAction::triggered, this, [this, mode] { runCommand(ctx_.Ui(), [&] { SetScaleMode(mode); }); });
        return a;
    };
    mnuPopScalePixels = addMode("mnuPopScalePixels", QStringLiteral("&Pixels"), 0);
    mnuPopScaleInches = addMode("mnuPopScaleInches", QStringLiteral("&Inches"), 1);
    mnuPopScaleCentimeters = addMode("mnuPopScaleCentimeters", QStringLiteral("&Centimeters"), 2);
    // The check marks are refreshed from the ruler each time the menu opens, so they match it even
    // if its mode was set elsewhere.
    connect(mnuPopScaleMode, &QMenu::aboutToShow, this, [this] { mnuPopScaleModePopup(); });
    ruler.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&ruler, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuPopScaleMode->popup(ctx_.RulerControl().mapToGlobal(at)); });

    // The zero follows the text wherever the editor's frame puts it.
    for (QObject* watched :
         {static_cast<QObject*>(&ruler), static_cast<QObject*>(editor), static_cast<QObject*>(editor->viewport())})
        watched->installEventFilter(this);
    // ... and the text's own margins (the gutter moves the text, not the editor).
    connect(editor->document()->documentLayout(), &QAbstractTextDocumentLayout::update, this,
            [this] { UpdateRulerOrigin(); });
}

// No event is consumed. Resize, move, show and layout requests only recompute the ruler's origin.
bool TFormatCommands::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::LayoutRequest: UpdateRulerOrigin(); break;
        default: break;
    }
    return QObject::eventFilter(watched, e);
}

// --- the ruler link -----------------------------------------------------------------

void TFormatCommands::SetParagraphIndents(int startIndent, int offset, int rightIndent) {
    TRichText2* editor = ctx_.Editor();
    editor->Paragraph.SetFirstIndent(startIndent);
    editor->Paragraph.SetLeftIndent(offset);
    editor->Paragraph.SetRightIndent(rightIndent);
}

void TFormatCommands::RulerMarkerMove(int x) {
    QWidget* viewport = ctx_.Editor()->viewport();
    const int at = MapX(ctx_.RulerControl(), QPoint(x, 0), *viewport);
    // The guide runs the viewport's full height at the mapped x.
    guide_->setGeometry(at, 0, 1, viewport->height());
    guide_->show();
    guide_->raise();
}

void TFormatCommands::RulerChange() {
    guide_->hide();
    const TRuler& ruler = ctx_.RulerControl();
    SetParagraphIndents(ruler.GetLeftIndent(), ruler.GetFirstIndent(), ruler.GetRightIndent());
}

void TFormatCommands::UpdateRulerOrigin() {
    TRuler& ruler = ctx_.RulerControl();
    TRichText2* editor = ctx_.Editor();
    // MapX needs both widgets in one window.
    if (!editor || ruler.window() != editor->window()) return;
    const QWidget& viewport = *editor->viewport();
    // The text lies inside the document's root frame: its margin, border
    // and padding on each side.
    const QTextFrameFormat frame = editor->document()->rootFrame()->frameFormat();
    const int scroll = editor->horizontalScrollBar() ? editor->horizontalScrollBar()->value() : 0;
    // For example, a margin of 4 with no border or padding, scrolled by 10, gives left = −6: the
    // origin moves left as the text scrolls.
    const int left = static_cast<int>(std::lround(frame.leftMargin() + frame.border() + frame.padding())) - scroll;
    const int right = viewport.width() -
                      static_cast<int>(std::lround(frame.rightMargin() + frame.border() + frame.padding())) - scroll;
    const int origin = MapX(viewport, QPoint(left, 0), ruler);
    const int end = MapX(viewport, QPoint(right, 0), ruler);
    // The right margin is the distance from the text's end to the ruler's right edge.
    const int rightMargin = ruler.width() - end;
    // Unchanged values return early, so frequent layout updates do not call SetOrigin each time.
    if (origin == ruler.Origin() && rightMargin == ruler.RightMargin) return;
    ruler.RightMargin = rightMargin;
    ruler.SetOrigin(origin);
}

void TFormatCommands::mnuPopScaleModePopup() {
    // Modes 0, 1 and 2 are pixels, inches and centimetres, as added in CreateActions.
    const int mode = ctx_.RulerControl().ScaleMode();
    mnuPopScalePixels->setChecked(mode == 0);
    mnuPopScaleInches->setChecked(mode == 1);
    mnuPopScaleCentimeters->setChecked(mode == 2);
}

void TFormatCommands::SetScaleMode(int mode) {
    ctx_.RulerControl().SetScaleMode(mode);
    // The mode is also kept in the options.
    ctx_.Options().ScaleMode = static_cast<std::uint8_t>(mode);
}

// --- the style box --------------------------------------------------------------------

void TFormatCommands::MatchStyleToSelection() {
    QComboBox* box = ctx_.StyleBox();
    TRichText2* editor = ctx_.Editor();
    if (!box || !editor || !ctx_.StyleCombo()) return;
    const TTextAttributes2& sel = editor->SelAttributes;
    const std::string name = sel.GetName();
    const int size = sel.GetSize();
    const unsigned style = sel.GetStyle();
    // A style holds a plain colour: the text's automatic colour is compared
    // as the colour it shows.
    const TColor color = ColorToRGB(sel.GetColor());
    const TStyles& styles = ctx_.Styles();
    // Box entry i − 1 shows style i, since styles are numbered from 1. The loop stops at the
    // smaller of both counts.
    for (int i = 1; i <= styles.Count() && i <= box->count(); ++i) {
        const TFontInfo& f = styles.GetStyle(i)->Font;
        if (f.Name == name && f.Size == size && f.Style == style &&
            (static_cast<TColor>(f.Color) & 0xFFFFFF) == color) {
            box->setCurrentIndex(i - 1);
            return;
        }
    }
    // With no matching style the box shows no selection.
    box->setCurrentIndex(-1);
}

void TFormatCommands::cboStylesChange() {
    QComboBox* box = ctx_.StyleBox();
    TRichText2* editor = ctx_.Editor();
    if (!box || !editor || box->currentIndex() < 0) return;
    // This is the reverse of MatchStyleToSelection's mapping: index + 1.
    const TStyle* style = ctx_.Styles().GetStyle(box->currentIndex() + 1);
    if (!style) return;
    TTextAttributes2& sel = editor->SelAttributes;
    sel.SetName(style->Font.Name);
    sel.SetSize(style->Font.Size);
    sel.SetStyle(style->Font.Style);
    sel.SetColor(static_cast<TColor>(style->Font.Color) & 0xFFFFFF);
    // A style whose StyleType is 1 also sets the ruler and the paragraph.
    if (style->StyleType == 1) {
        ctx_.RulerControl().SetIndents(style->StartIndent, style->Offset, style->RightIndent);
        SetParagraphIndents(style->StartIndent, style->Offset, style->RightIndent);
        // The paragraph's line-spacing rule stays as it is.
        editor->Paragraph.SetAlignment(StyleAlignment(style->Alignment));
        editor->Paragraph.SetSpaceBefore(style->SpaceBefore);
        editor->Paragraph.SetSpaceAfter(style->SpaceAfter);
        editor->Paragraph.SetLineSpacing(style->LineSpacing);
        // A bullet is only switched on, never off.
        if (style->Bullet) editor->Paragraph.SetNumbering(TNumberingStyle::nsBullet);
    }
    // The context is told of a selection change, then focus returns to the editor.
    ctx_.EditorSelectionChanged();
    editor->setFocus();
}

// --- the commands ---------------------------------------------------------------------

void TFormatCommands::actParagraphExecute() {
    TRichText2* editor = ctx_.Editor();
    TParaAttributes2& para = editor->Paragraph;
    TParagraphRequest request;
    // The dialog gets the ruler's scale mode along with a snapshot of the paragraph.
    request.ScaleMode = ctx_.RulerControl().ScaleMode();
    TParagraphFormat& before = request.Format;
    before.StartIndent = para.GetFirstIndent();
    before.Offset = para.GetLeftIndent();
    before.RightIndent = para.GetRightIndent();
    before.Alignment = static_cast<int>(para.GetAlignment());
    before.SpaceBefore = para.GetSpaceBefore();
    before.SpaceAfter = para.GetSpaceAfter();
    before.LineSpacingRule = para.GetLineSpacingRule();
    before.LineSpacing = para.GetLineSpacing();
    // Tab stops are copied by index.
    for (int i = 0; i < para.GetTabCount(); ++i) before.Tabs.push_back(para.GetTab(i));

    const std::optional<TParagraphFormat> after = ctx_.Dialogs().RunParagraph(request);
    if (!after) return;
    // Only what the dialog changed is set: the editor keeps its values finer
    // than a pixel, and what the dialog cannot show, where nothing changed.
    if (after->StartIndent != before.StartIndent || after->Offset != before.Offset ||
        after->RightIndent != before.RightIndent) {
        // The ruler is updated too, so it matches the new indents.
        ctx_.RulerControl().SetIndents(after->StartIndent, after->Offset, after->RightIndent);
        SetParagraphIndents(after->StartIndent, after->Offset, after->RightIndent);
    }
    if (after->Alignment != before.Alignment) para.SetAlignment(static_cast<TAlignment>(after->Alignment));
    // The rule and the spacing are written together when either changed.
    if (after->LineSpacingRule != before.LineSpacingRule || after->LineSpacing != before.LineSpacing) {
        para.SetLineSpacingRule(after->LineSpacingRule);
        para.SetLineSpacing(after->LineSpacing);
    }
    if (after->SpaceBefore != before.SpaceBefore) para.SetSpaceBefore(after->SpaceBefore);
    if (after->SpaceAfter != before.SpaceAfter) para.SetSpaceAfter(after->SpaceAfter);
    if (after->Tabs != before.Tabs) {
        // The count first: a stop set at or past the count is dropped.
        para.SetTabCount(static_cast<int>(after->Tabs.size()));
        for (std::size_t i = 0; i < after->Tabs.size(); ++i) para.SetTab(static_cast<int>(i), after->Tabs[i]);
    }
    editor->setFocus();
}

void TFormatCommands::actStylesExecute() {
    QComboBox* box = ctx_.StyleBox();
    TRichText2* editor = ctx_.Editor();
    const TFontInfo font = FontInfoOf(editor->SelAttributes);
    const int line = box && box->currentIndex() >= 0 ? box->currentIndex() : 0;

    const std::optional<int> apply = ctx_.Dialogs().RunStyles(ctx_.Styles(), line, font);
    // The dialog changed the list as it went, whichever button closed it.
    if (TStyleCombo* combo = ctx_.StyleCombo()) combo->FillList(ctx_.Styles());
    ctx_.EditorSelectionChanged();
    // The returned index is checked against the refilled box, then applied through
    // cboStylesChange.
    if (apply && box && *apply >= 0 && *apply < box->count()) {
        box->setCurrentIndex(*apply);
        cboStylesChange();
    }
}

}  // namespace qm
