#include "dialogs/ActiveListDialog.h"

#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/Gui.h"
#include "foundation/gui/UiHelpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

TActiveListDialog::TActiveListDialog(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("ActiveListDialog"));
    setWindowTitle(ProgramTitle());
    auto* Column = new QVBoxLayout(this);
    ToolBar1 = new QWidget(this);
    auto* Tools = new QHBoxLayout(ToolBar1);
    Tools->setContentsMargins(0, 0, 0, 0);
    ListToolBtn = new QToolButton(ToolBar1);
    ReportToolBtn = new QToolButton(ToolBar1);
    // Both buttons have ToolBar1 as parent, so auto-exclusive makes checking one uncheck the
    // other.
    for (auto [B, Image, Hint] : {std::tuple{ListToolBtn, 81, 1862}, {ReportToolBtn, 79, 1863}}) {
        B->setCheckable(true);
        B->setAutoExclusive(true);
        B->setToolTip(GetLanguageText(Word(Hint)));
        if (Gui())
            B->setIcon(Gui()->Icon(Image, false));
        Tools->addWidget(B);
    }
    Tools->addStretch(1);
    Column->addWidget(ToolBar1);
    MsgLbl1 = new QLabel(this);
    MsgLbl2 = new QLabel(this);
    for (QLabel* L : {MsgLbl1, MsgLbl2}) {
        L->setAlignment(Qt::AlignCenter);
        L->setWordWrap(true);
        Column->addWidget(L);
    }
    ListView = new QTreeWidget(this);
    ListView->setRootIsDecorated(false);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Column->addWidget(ListView, 1);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    YesBtn = new QPushButton(GetLanguageText(54), this);
    NoBtn = new QPushButton(GetLanguageText(55), this);
    CancelBtn = new QPushButton(GetLanguageText(56), this);
    YesBtn->setDefault(true);
    for (QPushButton* B : {YesBtn, NoBtn, CancelBtn})
        Buttons->addWidget(B);
    Column->addLayout(Buttons);
    // Yes and No both end in accept(), so ModalResult is what tells them apart; Cancel rejects and
    // leaves it at mrActiveCancel.
    connect(YesBtn, &QPushButton::clicked, this, [this] {
        ModalResult = mrActiveYes;
        accept();
    });
    connect(NoBtn, &QPushButton::clicked, this, [this] {
        ModalResult = mrActiveNo;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListToolBtn, &QToolButton::clicked, this, [this] { SetListStyle(false); });
    connect(ReportToolBtn, &QToolButton::clicked, this, [this] { SetListStyle(true); });
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, &TActiveListDialog::ListViewDblClick);
    static TFormPos Pos;
    RememberFormPos(this, Pos);
}

// Column 0 stays visible in both styles. The columns must exist before the call, since the loop
// reaches only those the tree has by then.
void TActiveListDialog::SetListStyle(bool AReport)
{
    FReport = AReport;
    (AReport ? ReportToolBtn : ListToolBtn)->setChecked(true);
    ListView->setHeaderHidden(!AReport);
    for (int C = 1; C < ListView->columnCount(); ++C)
        ListView->setColumnHidden(C, !AReport);
}

// A row out of range has no item and counts as unchecked.
bool TActiveListDialog::RowChecked(int ARow) const
{
    const QTreeWidgetItem* Item = ListView->topLevelItem(ARow);
    return Item && Item->checkState(0) == Qt::Checked;
}

void TActiveListDialog::SetRowChecked(int ARow, bool AOn)
{
    if (QTreeWidgetItem* Item = ListView->topLevelItem(ARow))
        Item->setCheckState(0, AOn ? Qt::Checked : Qt::Unchecked);
}

void TActiveListDialog::ListViewDblClick()
{
    // Without a current item the index is -1, and a row beyond the end of Objects has nothing to
    // go to.
    const int Row = ListView->indexOfTopLevelItem(ListView->currentItem());
    if (!OnGotoObject || Row < 0 || Row >= int(Objects.size()))
        return;
    OnGotoObject(Objects[std::size_t(Row)], 0, true, false, true);
}

int ShowActiveListDialog(const String& AMsg, const String& AColumn0Caption,
                         const String& AColumn1Caption, const String& AColumn2Caption,
                         TStrings& AItems, const TStrings* AColumn1Texts,
                         const TStrings* AColumn2Texts, const std::vector<TObject*>& AObjects,
                         TGotoObjectEvent AOnGotoObject)
{
    TActiveListDialog Form;
    Form.Objects = AObjects;
    Form.OnGotoObject = std::move(AOnGotoObject);
    // The first "&&" splits the message: "Delete?&&3 objects" is cut at 7 into "Delete?" and, from
    // 9 on, "3 objects". Only the second part is limited, to 255 characters.
    const qsizetype Split = AMsg.indexOf(QStringLiteral("&&"));
    if (Split >= 0) {
        Form.MsgLbl1->setText(AMsg.left(Split));
        Form.MsgLbl2->setText(AMsg.mid(Split + 2).left(255));
    } else {
        Form.MsgLbl1->setText(AMsg);
    }
    // The third column is dropped when the second is missing, because its texts go to the fixed
    // index 2.
    const TStrings* Col2 = AColumn1Texts ? AColumn2Texts : nullptr;
    QStringList Heads{AColumn0Caption};
    if (AColumn1Texts)
        Heads << AColumn1Caption;
    if (Col2)
        Heads << AColumn2Caption;
    Form.ListView->setColumnCount(int(Heads.size()));
    Form.ListView->setHeaderLabels(Heads);
    // A text list shorter than AItems gives empty cells for the remaining rows.
    const auto Cell = [](const TStrings* AList, int ARow) {
        return AList && ARow < AList->Count() ? AList->Strings(ARow) : String();
    };
    for (int I = 0; I < AItems.Count(); ++I) {
        auto* Item = new QTreeWidgetItem(Form.ListView);
        Item->setText(0, AItems.Strings(I));
        Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        Item->setCheckState(0, AItems.Objects(I) ? Qt::Checked : Qt::Unchecked);
        if (AColumn1Texts)
            Item->setText(1, Cell(AColumn1Texts, I));
        if (Col2)
            Item->setText(2, Cell(Col2, I));
    }
    Form.ToolBar1->setVisible(AColumn1Texts != nullptr);
    // Up to 10 second-column texts open in report style, 11 or more in list style. Without that
    // column it is list style too, and the tool bar to change it is hidden.
    Form.SetListStyle(AColumn1Texts && AColumn1Texts->Count() <= 10);
    const QFontMetrics Metrics(Form.ListView->font());
    // Hidden columns get their width as well, so they fit once report style shows them. Cell texts
    // are measured, heads are not: a widest text of 100 pixels makes column 0 148 wide and another
    // column 116.
    for (int C = 0; C < Form.ListView->columnCount(); ++C) {
        int Widest = 0;
        for (int I = 0; I < Form.ListView->topLevelItemCount(); ++I)
            Widest = std::max(Widest,
                              Metrics.horizontalAdvance(Form.ListView->topLevelItem(I)->text(C)));
        Form.ListView->setColumnWidth(C, Widest + (C == 0 ? 48 : 16));
    }
    int Result = mrActiveCancel;
    // An accepted close counts as Yes unless the No button set the result.
    if (RunForm(&Form, QStringLiteral("TActiveListDialog")))
        Result = Form.ModalResult == mrActiveNo ? mrActiveNo : mrActiveYes;
    // With two entries in AObjects, a checked row 2 gets null just like an unchecked one. After No
    // or Cancel the items keep their objects.
    if (Result == mrActiveYes)
        for (int I = 0; I < AItems.Count(); ++I)
            AItems.SetObjects(I, Form.RowChecked(I) && I < int(AObjects.size())
                                     ? AObjects[std::size_t(I)]
                                     : nullptr);
    ProcessMessagesGuarded();
    return Result;
}
