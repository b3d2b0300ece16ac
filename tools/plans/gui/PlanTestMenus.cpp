/*
 * Backs the test aids of the plan windows: a guarded popup menu, small reports on the page, log
 * and process, and two dialogs that draw symbols. The line-direction dialog works on a project it
 * creates and closes itself. The symbol window is driven by messages: event() takes the program's
 * selection message, ReadSelection stores the handle, and a repaint caught by eventFilter draws
 * that symbol. Handle and zoom are function statics, so they outlast a window. Calls made to the
 * program from the symbol window's event handlers and destructor go through CallProgram.
 */
#include "PlanTestMenus.h"

#include "tools/plans/app/PlanStart.h"
#include "tools/plans/core/PlanSymbols.h"
#include "tools/toolclient/ClientReceiver.h"
#include "tools/toolclient/Kvn.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include <cmath>
#include <exception>
#include <limits>
#include <unistd.h>

namespace plan {

bool PopupTestMenu(QMenu* AMenu, const QMouseEvent* AEvent)
{
    // The modifiers are compared for equality, so Ctrl + Alt + Shift does not open the menu
    // either.
    if (!IsCmdSwitch(QStringLiteral("TEST")) || AEvent->button() != Qt::RightButton ||
        AEvent->modifiers() != (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // popup() returns at once, so the caller gets true before an entry is chosen and the menu must
    // outlive this call.
    AMenu->popup(AEvent->globalPosition().toPoint());
    return true;
}

void OutlineDrawingArea(TKvn& AKvn)
{
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    AKvn.GetPageBox(0, X1, Y1, X2, Y2);
    // Each line starts at the corner where the last one ended, and the fourth returns to X1, Y1,
    // so the outline closes.
    AKvn.PlaceLine(0, 1, X1, Y1, 0, X2, Y1, 0);
    AKvn.PlaceLine(0, 1, X2, Y1, 0, X2, Y2, 0);
    AKvn.PlaceLine(0, 1, X2, Y2, 0, X1, Y2, 0);
    AKvn.PlaceLine(0, 1, X1, Y2, 0, X1, Y1, 0);
}

void ShowDebugLog()
{
    const String Name = LogFileName();
    TStringList Lines;
    if (QFileInfo::exists(Name))
        Lines.LoadFromFile(Name);
    else
        Lines.Add(QStringLiteral("No log: %1").arg(Name));
    ShowInNotepad(&Lines);
}

// Multiplies the first field by the page size: a line starting "5000 1200" with pages of 4096
// bytes gives 20480000.
std::int64_t ProcessAddressSpace()
{
    QFile Statm(QStringLiteral("/proc/self/statm"));
    if (!Statm.open(QIODevice::ReadOnly))
        throw EInOutError(
            QStringLiteral("Cannot read %1: %2").arg(Statm.fileName(), Statm.errorString()));
    bool Ok = false;
    const std::int64_t Pages =
        QString::fromLatin1(Statm.readLine().split(' ').value(0)).trimmed().toLongLong(&Ok);
    // An empty read ends here too, since an empty field does not convert to a number.
    if (!Ok)
        throw EInOutError(QStringLiteral("No size in %1").arg(Statm.fileName()));
    return Pages * std::int64_t(::sysconf(_SC_PAGESIZE));
}

String MemCaption()
{
    return QStringLiteral("MEM=") + QString::number(ProcessAddressSpace());
}

TTestLineDirForm::TTestLineDirForm(TKvn& AKvn, QWidget* AParent) : QDialog(AParent), FKvn(AKvn)
{
    setObjectName(QStringLiteral("TestLineDirForm"));
    setWindowTitle(QStringLiteral("TestLineDir"));
    auto* Layout = new QHBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Symbol:"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button1 = new QPushButton(QStringLiteral("Check"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // As the default button, Check also answers the Enter key in the edit.
    Button1->setDefault(true);
    Layout->addWidget(Label1);
    Layout->addWidget(Edit1, 1);
    Layout->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    resize(383, 84);
}

void TTestLineDirForm::Button1Click()
{
    constexpr int32_t At = 100000;
    constexpr int32_t Length = 20000;
    const int32_t Project = FKvn.CreateProject(String(), String());
    // Set up directly after the project is made, so the early return below and any exception close
    // it as well.
    const auto Close = qScopeGuard([this, Project] { FKvn.CloseProject(Project, false); });
    const int32_t Handle = FKvn.PlaceSymbol(Edit1->text(), 0, At, At, 0, 1);
    if (Handle == 0) {
        ToolMessageBox(QStringLiteral("Unable to place symbol"), windowTitle(),
                       TToolDialogType::Error, 0, QMessageBox::Ok);
        return;
    }
    TPlanHost Host(FKvn);
    const std::unique_ptr<TKvnSymbol> Symbol = CreateKvnSymbol(Host, -1, Handle);
    // Has to run before the loop, which chooses each line's end by the pin's LineDir.
    Symbol->CalcLineDirs();
    const TKvnSymbolConnPointList& Pins = Symbol->ConnectionsPoints();
    for (int K = 0; K < Pins.Count(); ++K) {
        // Pin positions count from the symbol's own origin, so its place on the page is added: a
        // pin at 500, -1000 is drawn from 100500, 99000.
        const int32_t X = Pins[K].Pos().X + At, Y = Pins[K].Pos().Y + At;
        int32_t EX = X, EY = Y;
        FKvn.SetLineOptions(0, 0, -1);
        switch (Pins[K].LineDir) {
        case dirLeft:
            EX = X - Length;
            break;
        case dirRight:
            EX = X + Length;
            break;
        case dirUp:
            // Y grows upwards on the page, so up adds the length and down takes it off.
            EY = Y + Length;
            break;
        case dirDown:
            EY = Y - Length;
            break;
        default:
            // The diagonal goes 80000 units left and down, far longer than the 20000 of a computed
            // direction, so it stands out by length as well as colour.
            EX = X - 4 * Length;
            EY = Y - 4 * Length;
            FKvn.SetLineOptions(2, 0, -1);
            break;
        }
        FKvn.PlaceLine(0, 1, X, Y, 0, EX, EY, 0);
        // Puts the options back so that the diagonal's setting does not stay in force after the
        // last pin.
        FKvn.SetLineOptions(0, 0, -1);
    }
    FKvn.CreateJoins(0);
    // The modal box holds this method open; the guard closes the project only once it is answered.
    ToolMessageBox(QStringLiteral("Continue..."), windowTitle(), TToolDialogType::Information, 0,
                   QMessageBox::Ok);
}

// The form is declared after the guard and so is destroyed first: its destructor still talks to
// the program before the interface is locked again. The guard catches its own errors, because an
// exception leaving a destructor ends the process.
void ShowSymbolTestWindow(TKvn& AKvn, QWidget* AOver)
{
    AKvn.LockUserInterface(int32_t(PlanWindowToken()), false);
    const auto Lock = qScopeGuard([&AKvn] {
        try {
            // Skipped when the program ended while the window was up.
            CallProgram([&AKvn] { AKvn.LockUserInterface(int32_t(PlanWindowToken()), true); });
        } catch (const std::exception& E) {
            LogMessage(QString::fromUtf8(E.what()));
        }
    });
    TFormTest Form(AKvn, AOver);
    Form.exec();
}

// 0 stands for no selection. A new window starts with the handle the last one left and draws it on
// its first paint.
int32_t& TFormTest::Selection()
{
    static int32_t Handle = 0;
    return Handle;
}

// Pixels per drawing unit: at 0.005 a length of 20000 units takes 100 pixels.
double& TFormTest::Zoom()
{
    static double Factor = 0.005;
    return Factor;
}

TFormTest::TFormTest(TKvn& AKvn, QWidget* AParent) : QDialog(AParent), FKvn(AKvn)
{
    setObjectName(QStringLiteral("FormTest"));
    setWindowTitle(QStringLiteral("Test"));
    // Not parented across processes: it stays on top instead.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* Grid = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Selected symbol:"), this);
    LabelSelect = new QLabel(QStringLiteral("(NONE)"), this);
    LabelSelect->setObjectName(QStringLiteral("LabelSelect"));
    LabelZoom = new QLabel(this);
    LabelZoom->setObjectName(QStringLiteral("LabelZoom"));
    UpDown1Up = new QToolButton(this);
    UpDown1Up->setArrowType(Qt::UpArrow);
    UpDown1Down = new QToolButton(this);
    UpDown1Down->setArrowType(Qt::DownArrow);
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(2);
    auto* Inner = new QVBoxLayout(Panel1);
    Inner->setContentsMargins(2, 2, 2, 2);
    PaintBox1 = new QWidget(Panel1);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    // The filter lets this dialog paint the plain widget without a widget class of its own.
    PaintBox1->installEventFilter(this);
    Inner->addWidget(PaintBox1);
    Grid->addWidget(Label1, 0, 0);
    Grid->addWidget(LabelSelect, 0, 1);
    Grid->addWidget(LabelZoom, 1, 0);
    Grid->addWidget(UpDown1Up, 1, 1, Qt::AlignLeft);
    Grid->addWidget(UpDown1Down, 1, 2, Qt::AlignLeft);
    Grid->addWidget(Panel1, 2, 0, 1, 3);
    Grid->setRowStretch(2, 1);
    connect(UpDown1Up, &QToolButton::clicked, this, [this] { UpDown1Click(true); });
    connect(UpDown1Down, &QToolButton::clicked, this, [this] { UpDown1Click(false); });
    LabelZoom->setText(QString::number(Zoom()));
    resize(331, 171);
    // A failure here is only logged: the window still opens and zooms, but does not follow the
    // selection. If the receiver cannot be made, FToken stays 0 and the destructor has nothing to
    // undo.
    try {
        FToken =
            (new TClientReceiver(this, QStringLiteral("TFormTest"), windowTitle(), &FKvn))->Token();
        FKvn.SendOnSelection(int32_t(FToken), int32_t(MsgSelectionChanged));
    } catch (const Exception& E) {
        LogMessage(QStringLiteral("The program does not tell its selection: ") + E.Message());
    }
}

TFormTest::~TFormTest()
{
    if (!FToken)
        return;
    // Passes message 0 in place of the constructor's number. Nothing may escape, since a
    // destructor that throws ends the process.
    try {
        CallProgram([this] { FKvn.SendOnSelection(int32_t(FToken), 0); });
    } catch (const std::exception& E) {
        LogMessage(QString::fromUtf8(E.what()));
    }
}

void TFormTest::SelectionChanged()
{
    CallProgram([this] { ReadSelection(); });
}

void TFormTest::ReadSelection()
{
    // Label and handle are reset before the program is asked, so a failing call leaves "(NONE)"
    // and 0 rather than an outdated handle.
    LabelSelect->setText(QStringLiteral("(NONE)"));
    Selection() = 0;
    // Nothing selected gives no array; the old picture stays.
    QVariant Selected;
    FKvn.Call([&](const auto& AApp) { AApp.GetSelection(0, Selected); });
    if (!Selected.isValid())
        return;
    const QVariantList Handles = VariantArrayItems(Selected);
    if (Handles.isEmpty())
        return;
    // With several symbols selected, only the first is shown.
    Selection() = Handles[0].toInt();
    LabelSelect->setText(FKvn.GetSymbolName(Selection()));
    PaintBox1->update();
}

// Steps are factors, not differences: 0.005 goes up to 0.0075 and back down to 0.005. There is no
// limit here; ScaleToTestView raises when a coordinate grows too large.
void TFormTest::UpDown1Click(bool AUp)
{
    Zoom() = AUp ? Zoom() * 1.5 : Zoom() / 1.5;
    LabelZoom->setText(QString::number(Zoom()));
    PaintBox1->update();
}

// Drawing origin and picture centre coincide: at zoom 0.005 in a picture of 300 by 200, the point
// 2000, 1000 lands on 160, 105.
QRect TFormTest::ScaleToTestView(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom,
                                 int AWidth, int AHeight)
{
    const auto Scaled = [](int32_t AValue) {
        const double V = std::round(double(AValue) * Zoom());
        // Checked before the cast, because converting a double outside the range of int is
        // undefined.
        if (V < double(std::numeric_limits<int32_t>::min()) ||
            V > double(std::numeric_limits<int32_t>::max()))
            throw ERangeError(QStringLiteral("A zoomed coordinate beyond 32 bits"));
        return int(V);
    };
    const int DX = AWidth / 2, DY = AHeight / 2;
    return QRect(QPoint(Scaled(ALeft) + DX, Scaled(ATop) + DY),
                 QPoint(Scaled(ARight) + DX, Scaled(ABottom) + DY));
}

void TFormTest::PaintSymbolTest()
{
    QPainter Painter(PaintBox1);
    // Filled before the selection is tested, so without a symbol the area is plain white.
    Painter.fillRect(PaintBox1->rect(), Qt::white);
    if (Selection() == 0)
        return;
    // A failure must not leave through the paint event: the program gone ends the run.
    CallProgram([&] { PaintSelectedSymbol(Painter); });
}

void TFormTest::PaintSelectedSymbol(QPainter& APainter)
{
    APainter.setPen(Qt::black);
    const int W = PaintBox1->width(), H = PaintBox1->height();
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    FKvn.GetSymbolBox(0, Selection(), 2, X1, Y1, X2, Y2);
    APainter.drawRect(ScaleToTestView(X1, Y2, X2, Y1, W, H));
    // Doc is declared before Host and so outlives it, as Host receives only the bare pointer.
    // Outside the program's process that pointer is null.
    const kvn::KvnPtr<kvn::IKvnDocument> Doc =
        FKvn.InProcess() ? FKvn.GetActiveOleProject() : kvn::KvnPtr<kvn::IKvnDocument>();
    TPlanHost Host(FKvn, Doc.Get());
    const std::unique_ptr<TKvnSymbol> Symbol = CreateKvnSymbol(Host, -1, Selection());
    Symbol->CalcLineDirs();
    const TKvnSymbolConnPointList& Pins = Symbol->ConnectionsPoints();
    for (int K = 0; K < Pins.Count(); ++K) {
        const TPoint3D& P = Pins[K].Pos();
        // The square is 1000 units wide, about 5 pixels at zoom 0.005, and scales with the zoom
        // like the box.
        APainter.drawRect(ScaleToTestView(P.X - 500, P.Y + 500, P.X + 500, P.Y - 500, W, H));
    }
}

bool TFormTest::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == PaintBox1 && AEvent->type() == QEvent::Paint) {
        PaintSymbolTest();
        // Returning true keeps the widget's own paint handling from running after the picture is
        // drawn.
        return true;
    }
    return QDialog::eventFilter(AObject, AEvent);
}

bool TFormTest::event(QEvent* AEvent)
{
    // The type is tested first, since the cast is valid only for that event class; client messages
    // with other numbers go on to QDialog.
    if (AEvent->type() == TClientMessageEvent::EventType() &&
        static_cast<TClientMessageEvent*>(AEvent)->Message() == MsgSelectionChanged) {
        SelectionChanged();
        return true;
    }
    return QDialog::event(AEvent);
}

} // namespace plan
