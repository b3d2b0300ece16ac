// The Tools menu: the plug-in entries of the module files and the user's tools, and running them.

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/control/CmdCtrl.h"
#include "mainwindow/control/MainActions.h"
#include "platform/rtl/Classes.h"

#include <QAction>
#include <QMenu>

int TMainForm::FindTool(const String& AText) const
{
    if (!FTools.ProgNames)
        return -1;
    const String Upper = AText.toUpper();
    for (int I = 0; I < FTools.ProgNames->Count(); ++I)
        if (FTools.ProgNames->Strings(I).toUpper().contains(Upper))
            return I;
    return -1;
}

void TMainForm::CommandProgramEnded()
{
    if (!CmdCtrl() || CmdCtrl()->McsWindow() == 0)
        return;
    const int Index = FindTool(QStringLiteral("MRLMCS.EXE"));
    if (Index < 0)
        return;
    String Cmd = FTools.ProgNames->Strings(Index);
    const qsizetype At = Cmd.indexOf(QLatin1String("#R(1)"), 0, Qt::CaseInsensitive);
    if (At < 9)
        return;
    Cmd[At + 3] = u'0';
    if (QMenu* Menu = FindMainMenu(this, QStringLiteral("ToolMenu"))) {
        const QList<QAction*> Items = Menu->actions();
        const int Item = Menu->property("FirstTool").toInt() + Index;
        if (Item >= 0 && Item < Items.size()) {
            Items.at(Item)->setChecked(false);
            Items.at(Item)->setData(0);
        }
    }
    CmdCtrl()->ClearMcs();
    FTools.ProgNames->SetStrings(Index, Cmd);
    if (Defs())
        Defs()->WriteTool(Index, FTools);
}
