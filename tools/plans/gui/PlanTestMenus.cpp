#include "PlanTestMenus.h"

#include "tools/plans/core/PlanSymbols.h"
#include "tools/toolclient/Kvn.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>

#include <unistd.h>

namespace plan {

bool PopupTestMenu(QMenu* AMenu, const QMouseEvent* AEvent)
{
    if (!IsCmdSwitch(QStringLiteral("TEST")) || AEvent->button() != Qt::RightButton ||
        AEvent->modifiers() != (Qt::ControlModifier | Qt::AltModifier))
        return false;
    AMenu->popup(AEvent->globalPosition().toPoint());
    return true;
}

void OutlineDrawingArea(TKvn& AKvn)
{
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    AKvn.GetPageBox(0, X1, Y1, X2, Y2);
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

std::int64_t ProcessAddressSpace()
{
    QFile Statm(QStringLiteral("/proc/self/statm"));
    if (!Statm.open(QIODevice::ReadOnly))
        throw EInOutError(
            QStringLiteral("Cannot read %1: %2").arg(Statm.fileName(), Statm.errorString()));
    bool Ok = false;
    const std::int64_t Pages =
        QString::fromLatin1(Statm.readLine().split(' ').value(0)).trimmed().toLongLong(&Ok);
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
    const auto Close = qScopeGuard([this, Project] { FKvn.CloseProject(Project, false); });
    const int32_t Handle = FKvn.PlaceSymbol(Edit1->text(), 0, At, At, 0, 1);
    if (Handle == 0) {
        ToolMessageBox(QStringLiteral("Unable to place symbol"), windowTitle(),
                       TToolDialogType::Error, 0, QMessageBox::Ok);
        return;
    }
    TPlanHost Host(FKvn);
    const std::unique_ptr<TKvnSymbol> Symbol = CreateKvnSymbol(Host, -1, Handle);
    Symbol->CalcLineDirs();
    const TKvnSymbolConnPointList& Pins = Symbol->ConnectionsPoints();
    for (int K = 0; K < Pins.Count(); ++K) {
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
            EY = Y + Length;
            break;
        case dirDown:
            EY = Y - Length;
            break;
        default:
            EX = X - 4 * Length;
            EY = Y - 4 * Length;
            FKvn.SetLineOptions(2, 0, -1);
            break;
        }
        FKvn.PlaceLine(0, 1, X, Y, 0, EX, EY, 0);
        FKvn.SetLineOptions(0, 0, -1);
    }
    FKvn.CreateJoins(0);
    ToolMessageBox(QStringLiteral("Continue..."), windowTitle(), TToolDialogType::Information, 0,
                   QMessageBox::Ok);
}

} // namespace plan
