/*
 * Shows position, layer, page title and hints in four panels of the status bar, and fills further
 * small panels that the main form hands out by name. Callers push new values in; clicks on the
 * panels go back to the form as named actions. Long operations report through the progress
 * handlers, which write to panel 3 and may lay a stop button over panel 0, where the gauge also
 * sits. After an error the red bar takes over the whole line: it is requested through the event
 * queue, shrinks the first three panels to nothing and is painted by the widget itself.
 */
#include "mainwindow/bars/StatusLine.h"

#include "designations/RefIDStrings.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/PageNames.h"
#include "foundation/Quantities.h"
#include "foundation/Units.h"
#include "foundation/gui/UiHelpers.h"
#include "mainwindow/CrashReport.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/bars/SpeedBars.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

namespace {

const int PanelWidths[] = {180, 180, 180, 500};

// While a stoppable operation lets the waiting events run, user input reaches only its stop
// control; Escape anywhere presses it. Other input is dropped, so nothing edits the drawing the
// operation is working on.
class TStopOnlyInput : public QObject {
public:
    TStopOnlyInput(QAbstractButton& AStop, bool& APressed) : FStop(AStop), FPressed(APressed)
    {
        // Installed on the application, the filter sees the events of every window; it must live
        // only as long as the guarded event processing, and the destructor takes it out.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TStopOnlyInput() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        switch (AEvent->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape)
                FPressed = true;
            // Key presses are swallowed whatever the key, Escape included, so no open editor or
            // dialog reacts to it as well.
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // The window system's event reaches the top-level window first, which hands it on
            // to the widget under the pointer: only there is it taken or dropped.
            return !AWatched->isWindowType() && AWatched != &FStop;
        // Shortcuts are stopped along with the keys, since they could start a menu command in the
        // middle of the operation.
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            // Painting, timers and other events pass, so the window keeps redrawing while input is
            // locked.
            return false;
        }
    }

private:
    QAbstractButton& FStop;
    bool& FPressed;
};

// The narrow panels at the foot of the left bar show a longer text cut at its end with an
// ellipsis, so its start stays readable; the whole text is kept for the panel's hint.
void SetPanelTextElided(QLabel* APanel, const String& AText)
{
    // Two pixels are kept free: with 80 inside the frame, a text 78 wide is shown whole and one 79
    // wide is cut.
    const int Room = APanel->contentsRect().width() - 2;
    APanel->setProperty("FullText", AText);
    APanel->setText(APanel->fontMetrics().horizontalAdvance(AText) <= Room
                        ? AText
                        : APanel->fontMetrics().elidedText(AText, Qt::ElideRight, Room));
}

} // namespace

String StatusPanelHint(const QLabel* APanel, const String& AHint)
{
    // A panel that never got its text through SetPanelTextElided has no such property and returns
    // the plain hint. Otherwise "Size" with the full text "A4" gives "Size: A4".
    const String Full = APanel->property("FullText").toString();
    return Full.isEmpty() ? AHint : AHint + QStringLiteral(": ") + Full;
}

TStatusLine::TStatusLine(TMainForm& AForm) : QWidget(AForm.statusBar()), FForm(AForm)
{
    setObjectName(QStringLiteral("StatusLine"));
    auto* Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    for (int I = 0; I < 4; ++I) {
        auto* Panel = new QLabel(this);
        Panel->setObjectName(QStringLiteral("StatusBarPanel%1").arg(I));
        Panel->setFrameShape(QFrame::Panel);
        Panel->setFrameShadow(QFrame::Sunken);
        Panel->setFixedWidth(PanelWidths[I]);
        // The labels let mouse events through to this widget, where mousePressEvent works out the
        // panel from the coordinates.
        Panel->setAttribute(Qt::WA_TransparentForMouseEvents);
        Layout->addWidget(Panel);
        FPanels[I] = Panel;
    }
    Layout->addStretch(1);
    AForm.statusBar()->addWidget(this, 1);
    // The text measure and the clock are held as functions so that they can be replaced through
    // the setters below.
    FMeasure = [this](const String& AText) { return fontMetrics().horizontalAdvance(AText); };
    FTicks = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

int TStatusLine::StatusPanelAt(int AX, int AY) const
{
    int Left = 0;
    for (int I = 0; I < 4; ++I) {
        // A hidden panel takes no room. While the whole line is hidden, no panel counts as
        // visible, so the widths are used as they are.
        const int W = FPanels[I]->isVisible() || !isVisible() ? FPanels[I]->width() : 0;
        // The right edge belongs to the next panel: with the starting widths, x = 179 is panel 0
        // and x = 180 is panel 1.
        if (AX >= Left && AX < Left + W && AY >= 0 && AY < height())
            return I;
        Left += W;
    }
    return -1;
}

void TStatusLine::PanelClick(int APanel)
{
    const char* Action = nullptr;
    switch (APanel) {
    case 0:
        Action = "ActFunctionsCoordinats";
        break;
    case 1:
        Action = "ActViewLay";
        break;
    case 2:
        Action = FForm.ActiveInDesignSymbol() ? "ActFunctionsSymbolOpt" : "ActOptionsPageData";
        break;
    // Panel 3 and the -1 for a click outside the panels have no action.
    default:
        return;
    }
    if (QAction* A = FForm.Action(Action))
        FForm.ExecuteAction(A);
}

void TStatusLine::mousePressEvent(QMouseEvent* AEvent)
{
    PanelClick(StatusPanelAt(AEvent->position().toPoint().x(), AEvent->position().toPoint().y()));
}

void TStatusLine::paintEvent(QPaintEvent* AEvent)
{
    QWidget::paintEvent(AEvent);
    if (!FRedBar)
        return;
    // The report's panel: the bar's colour and its text at (left + 2, top).
    QPainter P(this);
    P.fillRect(rect(), QColor(Qt::red));
    // After a reported crash a fixed message is shown; otherwise the red bar carries the current
    // text of panel 3.
    const String Text = CrashReported() ? QStringLiteral("  ") +
                                              Format(GetLanguageText(1473), {GetLanguageText(1902)})
                                        : FPanels[3]->text();
    P.setPen(Qt::white);
    P.drawText(QRect(2, 0, width() - 2, height()), Qt::AlignLeft | Qt::AlignVCenter, Text);
}

void TStatusLine::SetPanel3(const String& AText)
{
    FPanels[3]->setText(AText);
    // Paints at once, because a long operation may not return to the event loop, and setText alone
    // would only schedule the painting.
    FPanels[3]->repaint();
}

void TStatusLine::DisplayHint(const String& AHint)
{
    SetPanel3(AHint);
}

void TStatusLine::SetPanelText(int APanel, const String& AText)
{
    // Panel 3 is still written under the red bar, which shows its text; the other three are left
    // alone then, and other indexes are ignored.
    if (APanel == 3)
        SetPanel3(AText);
    else if (APanel >= 0 && APanel < 3 && !FRedBar)
        FPanels[APanel]->setText(AText);
}

void TStatusLine::ShowPosition(const T3DLongPoint& APos, const T3DLongPoint& AOrigin, bool A3D,
                               const T3DLongPoint* ARefOrigin)
{
    const int Unit = FForm.MeasureUnitIndex();
    const auto Text = [&](const T3DLongPoint& P) {
        return A3D ? FormatPoint3DText(P.X, P.Y, P.Z, Unit, u'2', true, true)
                   : FormatPoint2DText(P.X, P.Y, Unit);
    };
    // In 2D the position is relative to the origin: (5000, 3000) with the origin (1000, 1000)
    // shows 4000 and 2000. In 3D it is shown as passed in.
    SetPanelText(0, Text(A3D ? APos : T3DLongPoint{APos.X - AOrigin.X, APos.Y - AOrigin.Y, 0}));
    // Panel 1 is shared with the layer text of StatusLineLay; without a reference origin it keeps
    // what it shows.
    if (ARefOrigin)
        SetPanelText(
            1, Text({APos.X - ARefOrigin->X, APos.Y - ARefOrigin->Y, APos.Z - ARefOrigin->Z}));
}

void TStatusLine::StatusLineLay(int ALayer, const String& AName)
{
    FPanels[1]->setText(Format(GetLanguageText(3), {ALayer, AName}));
}

void TStatusLine::SetTextWidthMeasure(std::function<int(const String&)> AMeasure)
{
    FMeasure = std::move(AMeasure);
}

void TStatusLine::SetTickSource(std::function<qint64()> ATicks)
{
    FTicks = std::move(ATicks);
    // Ticks of two sources can't be compared, so the next progress text is shown without waiting.
    FLastTick = -1;
}

void TStatusLine::SetStatusPage(TDrawing* ADrawing, TDocPage* APage, bool AInDesignSymbol)
{
    QLabel* Page = FForm.StatusPanel("StatusPage");
    // isVisibleTo asks whether the panel would show along with the form, so it is filled even
    // before the form itself is on screen.
    if (!Page || !Page->isVisibleTo(&FForm) || !APage)
        return;
    if (AInDesignSymbol) {
        Page->setText(QStringLiteral("SYMB"));
        Page->setToolTip(String());
        Page->setAutoFillBackground(true);
        return;
    }
    Page->setAutoFillBackground(false);
    String Marks;
    // A revision time of 0 counts as none. A page changed after its revision gets R in front of
    // the status signs, so the longest mark is "R+!".
    if (ADrawing && ADrawing->RevisionTime() != 0 && ADrawing->RevisionTime() < APage->PageTime())
        Marks += u'R';
    switch (APage->ChangeStatus()) {
    case pc_Save:
        Marks += u'+';
        break;
    case pc_Seccion:
        Marks += u'!';
        break;
    case pc_SeccionAndSave:
        Marks += QStringLiteral("+!");
        break;
    default:
        break;
    }
    Page->setText(Format(GetLanguageText(2), {Marks}));
    Page->setToolTip(GetLanguageText(464));
}

void TStatusLine::StatusLinePage(TDrawing* ADrawing, TDocPage* APage, bool AInDesignSymbol)
{
    if (!APage)
        return;
    SetStatusPage(ADrawing, APage, AInDesignSymbol);
    if (QLabel* Type = FForm.StatusPanel("StatusPageType")) {
        SetPanelTextElided(Type, PageTypeName(APage->PageType()) + u' ' +
                                     PageFunctionName(APage->PageFunction()));
        // Only a panel whose Tag is 0 or not set gets the hint here; another value leaves its
        // present tooltip alone.
        if (Type->property("Tag").toInt() == 0)
            Type->setToolTip(StatusPanelHint(Type, GetLanguageText(462)));
    }
    const bool Inch = FForm.IsInInchMode();
    if (QLabel* Size = FForm.StatusPanel("StatusPageSize"); Size && Size->isVisibleTo(&FForm)) {
        // Only the part before the first bar is the name to show: "A4|x" gives "A4".
        const String Name = APage->SizeName().section(u'|', 0, 0);
        SetPanelTextElided(Size, Name);
        // The page size comes in thousandths of a millimetre: 210000 reads 210mm, and in inch mode
        // 279400 / 25400 reads 11.00.
        if (Inch)
            Size->setToolTip(QStringLiteral("%1: %2 %3\",%4\"")
                                 .arg(GetLanguageText(463), Name)
                                 .arg(APage->DisplayWidth() / 25400.0, 0, 'f', 2)
                                 .arg(APage->DisplayHeight() / 25400.0, 0, 'f', 2));
        else
            Size->setToolTip(QStringLiteral("%1: %2 %3mm,%4mm")
                                 .arg(GetLanguageText(463), Name)
                                 .arg(APage->DisplayWidth() / 1000)
                                 .arg(APage->DisplayHeight() / 1000));
    }
    if (QLabel* Scale = FForm.StatusPanel("StatusScale"))
        Scale->setText(APage->Scale() > 0 ? FormatScaleRatio(APage->Scale()) : String());
    if (QLabel* Grid = FForm.StatusPanel("StatusGrid"))
        Grid->setText(Inch ? FormatLengthInUnit(APage->Grid(), u'3', FForm.MeasureUnitIndex())
                           : FormatLengthInUnit(APage->Grid(), u'1', 2));
    const String Title = APage->FullTitle();
    String Text;
    if (APage->ReferenceID()) {
        const String RefID = APage->GetPageRefBet(DefaultRefIDSyntax());
        // A title of blanks counts as empty, which avoids a gap in front of the reference.
        Text = Title.trimmed().isEmpty() ? RefID : QStringLiteral("%1 %2").arg(Title, RefID);
    } else {
        Text = Title;
    }
    FPanels[2]->setText(Text);
    const int W = FMeasure(Text);
    // The panel is never narrower than 150 and the two cases meet without a jump: 134 gives 134 +
    // 16 = 150, 135 gives 151 and 200 gives 216.
    FPanels[2]->setFixedWidth(W >= 134 ? W + 16 : 150);
}

void TStatusLine::StatusLineSnap(Integer ASnap, Integer ANormalSnap)
{
    QLabel* Snap = FForm.StatusPanel("StatusSnap");
    if (!Snap)
        return;
    QPalette Palette = Snap->palette();
    if (ASnap == ANormalSnap) {
        TDefsObject* Settings = Defs();
        const bool Gradient = Settings && Settings->GradientBars() && VisualThemesInUse();
        Palette.setColor(QPalette::Window, Gradient
                                               ? ToQColor(Settings->GetColor(kk_GradientBarColor))
                                               : FForm.palette().color(QPalette::Button));
    } else {
        // Red warns that the snap differs from the normal one; equal values bring back the colour
        // of the bars.
        Palette.setColor(QPalette::Window, Qt::red);
    }
    // A label does not paint its Window colour by itself, so without this the palette change would
    // stay invisible.
    Snap->setAutoFillBackground(true);
    Snap->setPalette(Palette);
    Snap->setText(FForm.IsInInchMode() ? FormatLengthInUnit(ASnap, u'3', FForm.MeasureUnitIndex())
                                       : FormatLengthInUnit(ASnap, u'2', 2));
}

void TStatusLine::ProgressHandler(int AMicroPercentDone, bool&, const String& AMessage)
{
    // 100000 stands for finished and clears the text; before that, an unchanged message is not
    // painted again.
    if (AMicroPercentDone >= 100000)
        SetPanel3(String());
    else if (AMessage != FPanels[3]->text())
        SetPanel3(AMessage);
}

void TStatusLine::ProgressHandlerSimple(int AMicroPercentDone, bool&, const String& AMessage)
{
    try {
        const bool Final = AMessage.isEmpty() || AMicroPercentDone == 100000;
        const qint64 Now = FTicks();
        // Lets a text through only when more than 200 ms have passed: after one at 1000, a call at
        // 1200 is dropped and one at 1201 is shown. The final call skips the wait, so the last
        // message can't remain standing.
        if (!Final && FLastTick >= 0 && Now - FLastTick <= 200)
            return;
        FLastTick = Now;
        const String Text = Final ? String() : AMessage + String(FDots, u'.');
        if (Text != FPanels[3]->text()) {
            SetPanel3(Text);
            // The dots run from none to three and start over, which shows that work goes on even
            // when the message stays the same.
            FDots = FDots >= 3 ? 0 : FDots + 1;
        }
    } catch (...) {
        // A progress text never stops the work it reports.
    }
}

void TStatusLine::ProgressHandlerWithStop(int AMicroPercentDone, bool& AAbort,
                                          const String& AMessage)
{
    ProgressHandlerSimple(AMicroPercentDone, AAbort, AMessage);
    if (AMessage.isEmpty() || AMicroPercentDone >= 100000) {
        if (FStop)
            FStop->hide();
        // Cleared at the end, so a press meant for this operation does not abort the next one.
        FStopPressed = false;
        return;
    }
    if (!FStop) {
        auto* Stop = new QToolButton(this);
        Stop->setObjectName(QStringLiteral("StopButton"));
        Stop->setText(GetLanguageText(636));
        connect(Stop, &QAbstractButton::clicked, this, [this] { FStopPressed = true; });
        FStop = Stop;
    }
    // isHidden tells whether the button itself was hidden, independent of its parents, so it is
    // placed and raised only when it appears anew.
    if (FStop->isHidden()) {
        FStop->setGeometry(2, 2, std::max(0, FPanels[0]->width() - 4), std::max(0, height() - 4));
        FStop->show();
        FStop->raise();
    }
    {
        // The filter lives only in this block, so normal input works again as soon as the waiting
        // events are done. Both a click on the button and Escape end in FStopPressed.
        const TStopOnlyInput OnlyStop(*FStop, FStopPressed);
        ProcessMessagesGuarded();
    }
    // AAbort is only ever set, never reset, and the press is remembered until the final call, so
    // each report in between asks for the abort again.
    if (FStopPressed)
        AAbort = true;
}

void TStatusLine::ActivateRedErrorBar()
{
    // Queued, so the panels change from the event loop and not in the middle of the code that met
    // the error.
    QMetaObject::invokeMethod(this, &TStatusLine::ShowRedErrorBar, Qt::QueuedConnection);
}

void TStatusLine::ShowRedErrorBar()
{
    FRedBar = true;
    for (int I = 0; I < 3; ++I)
        FPanels[I]->setFixedWidth(0);
    // The last panel gets the full width, so StatusPanelAt finds only panel 3, which has no click
    // action.
    FPanels[3]->setFixedWidth(std::max(0, width()));
    update();
}

QProgressBar* TStatusLine::StartGauge(int AMax)
{
    // A running gauge is reused with its value; only a new one starts at 0.
    if (!FGauge) {
        FGauge = new QProgressBar(this);
        FGauge->setObjectName(QStringLiteral("Gauge"));
        FGauge->setTextVisible(false);
        FGauge->setGeometry(2, 2, std::max(0, FPanels[0]->width() - 4), std::max(0, height() - 4));
        FGauge->setValue(0);
        FGauge->show();
    }
    // A negative maximum keeps the present one. With 0, Qt shows a busy indicator instead of a
    // share done.
    if (AMax >= 0)
        FGauge->setMaximum(AMax);
    return FGauge;
}

void TStatusLine::UpdateGauge(int AProgress)
{
    if (FGauge)
        FGauge->setValue(std::min(FGauge->maximum(), FGauge->value() + AProgress));
}

void TStatusLine::EndGauge()
{
    if (!FGauge)
        return;
    FGauge->hide();
    // Deletes the gauge, so a pointer obtained from StartGauge must not be used after this.
    delete FGauge;
    FGauge = nullptr;
}
