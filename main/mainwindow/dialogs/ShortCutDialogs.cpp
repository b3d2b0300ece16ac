#include "mainwindow/dialogs/ShortCutDialogs.h"

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/ShortCuts.h"
#include "foundation/Language.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "platform/rtl/Classes.h"
#include "uicore/Dialogs.h"
#include "uikit/SmallDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The first id of the Tools entries in the command list.
constexpr int ToolsIdBase = 293;
TFormPos GPressPos;
TFormPos GDialogPos;

TShortCut ShortCutOf(const QKeyEvent* AEvent)
{
    switch (AEvent->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return 0;
    default:
        return QtKeyToShortCut(AEvent->key(), AEvent->modifiers());
    }
}

String NoHotKey(String AText)
{
    return AText.remove(u'&');
}

} // namespace

TPressShortCutDialog::TPressShortCutDialog(TShortCut AShortCut, const String& ACaption,
                                           QWidget* AParent)
    : QDialog(AParent)
{
    setObjectName(QStringLiteral("PressShortCutDialog"));
    setWindowTitle(ProgramTitle());
    TitleLbl = new QLabel(this);
    PressLbl = new QLabel(GetLanguageText(1582), this);
    ShortCutLbl = new QLabel(this);
    ContLbl = new QLabel(GetLanguageText(1585), this);
    CancelBtn = new QPushButton(GetLanguageText(56), this);
    if (AShortCut == 0) {
        PressLbl->setText(GetLanguageText(1581) + u' ' + GetLanguageText(1582));
        AShortCut = MakeShortCut(0x0D, false, true, false);
    }
    FFuncShortCut = AShortCut;
    const String Caption = ACaption.isEmpty() ? GetLanguageText(1583) : ACaption;
    TitleLbl->setText(GetLanguageText(1584).replace(QStringLiteral("%s"), Caption));
    ShortCutLbl->setText(ShortCutToText(AShortCut));
    QFont Big = ShortCutLbl->font();
    Big.setBold(true);
    ShortCutLbl->setFont(Big);
    auto* Layout = new QVBoxLayout(this);
    for (QWidget* W : {static_cast<QWidget*>(TitleLbl), static_cast<QWidget*>(PressLbl),
                       static_cast<QWidget*>(ShortCutLbl), static_cast<QWidget*>(ContLbl)})
        Layout->addWidget(W);
    auto* MrlPanel = new QHBoxLayout;
    MrlPanel->addStretch();
    MrlPanel->addWidget(CancelBtn);
    Layout->addLayout(MrlPanel);
    CancelBtn->setFocusPolicy(Qt::NoFocus);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    RememberFormPos(this, GPressPos);
}

void TPressShortCutDialog::keyReleaseEvent(QKeyEvent* AEvent)
{
    // A modifier alone never matches: the code of the key with its state must be the one asked.
    if (const TShortCut Pressed = ShortCutOf(AEvent); Pressed != 0 && Pressed == FFuncShortCut)
        accept();
    QDialog::keyReleaseEvent(AEvent);
}

bool ExecutePressShortCutDialog(TShortCut AShortCut, const String& ACaption)
{
    bool Ok = false;
    {
        TPressShortCutDialog Dialog(AShortCut, ACaption);
        Ok = Dialog.exec() == QDialog::Accepted;
    }
    ProcessMessagesGuarded();
    return Ok;
}

// ---- the shortcut dialog

TShortCutDialog::TShortCutDialog(QMenu* AToolsMenu, TStringList* ATools, QWidget* AParent)
    : QDialog(AParent), FToolsMenu(AToolsMenu), FTools(ATools)
{
    setObjectName(QStringLiteral("ShortCutDialog"));
    CatBox = new QListWidget(this);
    ComBox = new QListWidget(this);
    NewSCBox = new QLineEdit(this);
    CurSCBox = new QLineEdit(this);
    CurSCBox->setReadOnly(true);
    AssignLbl = new QLabel(this);
    AssToLbl = new QLabel(this);
    CatLbl = new QLabel(this);
    ComLbl = new QLabel(this);
    NewSCLbl = new QLabel(this);
    CurSCLbl = new QLabel(this);
    LanguageLbl = new QLabel(this);
    CloseBtn = new QPushButton(this);
    AssignBtn = new QPushButton(this);
    RemoveBtn = new QPushButton(this);
    ShowAllBtn = new QPushButton(this);
    RestoreBtn = new QPushButton(this);
    LanguageBox = new QComboBox(this);
    auto* Grid = new QGridLayout(this);
    Grid->addWidget(CatLbl, 0, 0);
    Grid->addWidget(ComLbl, 0, 1);
    Grid->addWidget(CatBox, 1, 0, 6, 1);
    Grid->addWidget(ComBox, 1, 1, 6, 1);
    Grid->addWidget(NewSCLbl, 0, 2);
    Grid->addWidget(NewSCBox, 1, 2);
    Grid->addWidget(CurSCLbl, 2, 2);
    Grid->addWidget(CurSCBox, 3, 2);
    Grid->addWidget(AssignLbl, 4, 2);
    Grid->addWidget(AssToLbl, 5, 2);
    Grid->addWidget(LanguageLbl, 7, 0);
    Grid->addWidget(LanguageBox, 7, 1);
    auto* Buttons = new QVBoxLayout;
    for (QPushButton* B : {AssignBtn, RemoveBtn, ShowAllBtn, RestoreBtn, CloseBtn})
        Buttons->addWidget(B);
    Buttons->addStretch();
    Grid->addLayout(Buttons, 0, 3, 8, 1);
    CatLbl->setBuddy(CatBox);
    ComLbl->setBuddy(ComBox);
    NewSCLbl->setBuddy(NewSCBox);
    CurSCLbl->setBuddy(CurSCBox);
    LanguageLbl->setBuddy(LanguageBox);
    SetTexts();
    // The language choice belongs to the service editions.
    LanguageBox->setVisible(IsServiceOemType());
    LanguageLbl->setVisible(IsServiceOemType());
    NewSCBox->installEventFilter(this);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(AssignBtn, &QPushButton::clicked, this, &TShortCutDialog::Assign);
    connect(RemoveBtn, &QPushButton::clicked, this, &TShortCutDialog::Remove);
    connect(RestoreBtn, &QPushButton::clicked, this, &TShortCutDialog::Restore);
    connect(ShowAllBtn, &QPushButton::clicked, this, [this] {
        QStringList Keys, Menus;
        if (CmdCtrl())
            CmdCtrl()->GetAllShortCuts(Keys, Menus, FToolsMenu);
        TListWindow List(500, 500, this);
        List.setWindowTitle(GetLanguageText(1571));
        QStringList Lines;
        Lines << GetLanguageText(1571) + u'\t' + GetLanguageText(1573);
        for (int I = 0; I < Keys.size(); ++I)
            Lines << Keys[I] + u'\t' + Menus.value(I);
        List.Memo->setPlainText(Lines.join(u'\n'));
        List.exec();
    });
    connect(CatBox, &QListWidget::currentRowChanged, this, [this] { FillCommands(); });
    connect(ComBox, &QListWidget::currentRowChanged, this, [this] {
        ShowCurrentShortCut();
        NewSCBox->clear();
    });
    QStringList Items;
    if (CmdCtrl())
        CmdCtrl()->GetMainMenuItems(Items, FCatIds);
    if (!Items.isEmpty()) {
        Items << GetLanguageText(1580);
        FCatIds.push_back(0);
        CatBox->addItems(Items);
        CatBox->setCurrentRow(0);
    }
    AssignBtn->setEnabled(false);
    AssignLbl->hide();
    UpdateRestoreBtn();
    RememberFormPos(this, GDialogPos);
}

void TShortCutDialog::SetTexts()
{
    setWindowTitle(GetLanguageText(1571));
    CatLbl->setText(GetLanguageText(1572));
    ComLbl->setText(GetLanguageText(1573));
    NewSCLbl->setText(GetLanguageText(1574));
    CurSCLbl->setText(GetLanguageText(1575));
    AssignLbl->setText(GetLanguageText(1576));
    CloseBtn->setText(GetLanguageText(75));
    AssignBtn->setText(GetLanguageText(1577));
    RemoveBtn->setText(GetLanguageText(1578));
    ShowAllBtn->setText(GetLanguageText(1984));
    RestoreBtn->setText(GetLanguageText(2122) + QStringLiteral("..."));
    LanguageLbl->setText(GetLanguageText(1387));
}

void TShortCutDialog::UpdateRestoreBtn()
{
    TCmdCtrl* Ctrl = CmdCtrl();
    RestoreBtn->setEnabled(Ctrl && (Ctrl->ShortCutsChanged() || Ctrl->ShortCutsLoaded() ||
                                    Ctrl->ToolsHaveShortCuts()));
}

void TShortCutDialog::FillCommands()
{
    const int Row = CatBox->currentRow();
    if (Row < 0 || Row >= int(FCatIds.size()) || !CmdCtrl())
        return;
    const int MenuId = FCatIds[size_t(Row)];
    QStringList Items;
    std::vector<int> Ids;
    CmdCtrl()->GetSubMenuItems(MenuId, Items, Ids, FToolsMenu);
    // All commands are sorted by caption, a menu's in id order.
    std::vector<std::pair<QString, int>> Rows;
    for (int I = 0; I < Items.size(); ++I)
        Rows.emplace_back(Items[I], Ids[size_t(I)]);
    if (MenuId == 0)
        std::stable_sort(Rows.begin(), Rows.end(), [](const auto& A, const auto& B) {
            return QString::localeAwareCompare(NoHotKey(A.first), NoHotKey(B.first)) < 0;
        });
    const QSignalBlocker Block(ComBox);
    ComBox->clear();
    FComIds.clear();
    for (const auto& [Caption, Id] : Rows) {
        ComBox->addItem(Caption);
        FComIds.push_back(Id);
    }
    ComBox->setCurrentRow(FComIds.empty() ? -1 : 0);
    ShowCurrentShortCut();
    NewSCBox->clear();
}

int TShortCutDialog::SelectedId() const
{
    const int Row = ComBox->currentRow();
    return Row >= 0 && Row < int(FComIds.size()) ? FComIds[size_t(Row)] : -1;
}

void TShortCutDialog::ShowCurrentShortCut()
{
    const int Id = SelectedId();
    if (Id < 0) {
        CurSCBox->clear();
    } else if (Id < ToolsIdBase) {
        CurSCBox->setText(CmdCtrl() ? ShortCutToText(CmdCtrl()->GetShortCut(Id)) : String());
    } else if (FToolsMenu && Id - ToolsIdBase < FToolsMenu->actions().size()) {
        CurSCBox->setText(FToolsMenu->actions()[Id - ToolsIdBase]->shortcut().toString());
    }
    RemoveBtn->setEnabled(!CurSCBox->text().isEmpty());
}

bool TShortCutDialog::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == NewSCBox) {
        switch (AEvent->type()) {
        case QEvent::ShortcutOverride:
            // Every key belongs to the box while it has the focus.
            AEvent->accept();
            return true;
        case QEvent::KeyPress:
            // Typed characters are swallowed.
            FNewSC = ShortCutOf(static_cast<QKeyEvent*>(AEvent));
            return true;
        case QEvent::KeyRelease:
            if (const TShortCut Code = ShortCutOf(static_cast<QKeyEvent*>(AEvent)); Code != 0)
                NewShortCutPressed(Code);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TShortCutDialog::NewShortCutPressed(TShortCut AShortCut)
{
    FNewSC = AShortCut;
    NewSCBox->setText(ShortCutToText(AShortCut));
    int CmdId = -1;
    int ToolsIndex = 0;
    TCmdCtrl* Ctrl = CmdCtrl();
    if (!Ctrl || !Ctrl->ShortCutFindCmdId(AShortCut, CmdId, ToolsIndex, FToolsMenu)) {
        AssignLbl->hide();
        AssToLbl->clear();
        AssignBtn->setEnabled(SelectedId() >= 0);
        return;
    }
    const String Format = GetLanguageText(1579);
    auto Owner = [&](const String& AMenu, const String& AItem) {
        AssignLbl->show();
        String Text = Format;
        Text.replace(Text.indexOf(QStringLiteral("%s")), 2, NoHotKey(AMenu));
        Text.replace(Text.indexOf(QStringLiteral("%s")), 2, NoHotKey(AItem));
        AssToLbl->setText(Text);
        AssignBtn->setEnabled(false);
    };
    if (CmdId == ci_Tools && ToolsIndex > 0 && FToolsMenu) {
        Owner(GetLanguageText(232), FToolsMenu->actions()[ToolsIndex - 1]->text());
    } else if (QAction* Action = Ctrl->GetActionItem(CmdId)) {
        String Menu;
        Ctrl->GetMainMenuCaption(CmdId, Menu);
        Owner(Menu, Action->text());
    }
    // A command without an action leaves the labels and the button as they were.
}

void TShortCutDialog::Assign()
{
    const int Id = SelectedId();
    if (Id < 0)
        return;
    CurSCBox->setText(NewSCBox->text());
    if (Id < ToolsIdBase) {
        if (CmdCtrl())
            CmdCtrl()->SetActionShortCut(Id, KeySequenceToShortCut(QKeySequence(NewSCBox->text())));
    } else {
        SetToolsShortCut(Id - ToolsIdBase, NewSCBox->text(), false);
    }
    AssignBtn->setEnabled(false);
    RemoveBtn->setEnabled(!CurSCBox->text().isEmpty());
    UpdateRestoreBtn();
}

void TShortCutDialog::Remove()
{
    const int Id = SelectedId();
    if (Id < 0)
        return;
    if (Id < ToolsIdBase) {
        if (CmdCtrl())
            CmdCtrl()->SetActionShortCut(Id, 0);
    } else {
        SetToolsShortCut(Id - ToolsIdBase, String(), false);
    }
    CurSCBox->clear();
    RemoveBtn->setEnabled(false);
    UpdateRestoreBtn();
}

void TShortCutDialog::SetToolsShortCut(int APosition, const String& AText, bool ASkipSingleKeys)
{
    if (!FToolsMenu || APosition < 0 || APosition >= FToolsMenu->actions().size())
        return;
    QAction* Item = FToolsMenu->actions()[APosition];
    const QKeySequence Key(AText);
    if (Item->shortcut() != Key)
        Item->setShortcut(Key);
    const int Tag = Item->property("Tag").toInt();
    if ((Tag == 0 || Tag == 1) && FTools) {
        // The entry's definition line carries its shortcut in its "#S(" parameter.
        const int Line = APosition - FToolsMenu->property("Tag").toInt();
        if (Line >= 0 && Line < FTools->Count()) {
            String Def = FTools->Strings(Line);
            const int At = Def.indexOf(QStringLiteral("#S("));
            if (At >= 0) {
                const int End = Def.indexOf(u')', At);
                Def.remove(At, (End < 0 ? Def.size() : End + 1) - At);
            }
            if (!AText.isEmpty())
                Def += QStringLiteral("#S(") + AText + u')';
            FTools->SetStrings(Line, Def);
        }
    } else {
        Item->setProperty("PluginShortCut", AText);
    }
    if (!AText.isEmpty() && CmdCtrl())
        CmdCtrl()->SetToolsHaveShortCuts(true);
    FToolsChanged = true;
    if (!ASkipSingleKeys && CmdCtrl())
        CmdCtrl()->SingleShortCuts().CheckAddRemove(Item);
}

void TShortCutDialog::Restore()
{
    if (AskOkCancel(GetLanguageText(1622), GetLanguageText(2123), mtConfirmation) != 1)
        return;
    if (FToolsMenu)
        for (int I = 0; I < FToolsMenu->actions().size(); ++I)
            SetToolsShortCut(I, String(), true);
    if (CmdCtrl()) {
        CmdCtrl()->SetToolsHaveShortCuts(false);
        CmdCtrl()->RestoreStdShortCuts();
    }
    NewSCBox->clear();
    ShowCurrentShortCut();
    RestoreBtn->setEnabled(false);
}

bool ExecuteShortCutDialog(QMenu* AToolsMenu, TStringList* ATools)
{
    bool Changed = false;
    {
        TShortCutDialog Dialog(AToolsMenu, ATools);
        Dialog.exec();
        Changed = Dialog.ToolsChanged();
    }
    ProcessMessagesGuarded();
    return Changed;
}
