/*
 * Runs four small modal dialogs: the start and end stamps of project revisions, a list with tick
 * boxes, a picker of unit pages and the options of an index page. Each Show function makes a fresh
 * form, loads it, runs it through RunForm and takes the user's choices out only when the form was
 * accepted; the tick list does the same in Execute. The forms work on their own copies, so Cancel
 * changes none of the edited data.
 */
#include "dialogs/EditorSmallDialogs.h"

#include "datadialogs/DataDlgSupport.h"
#include "dialogs/FormPlace.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListMaster.h"
#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "model/CompTexts.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The static is built on first use and handed out by reference, so what SetRevisionClock assigns
// is what RevisionNow calls.
std::function<Integer()>& RevisionClock()
{
    static std::function<Integer()> Clock;
    return Clock;
}

// An empty function tests false, so without a clock the stamp comes from the system time. A clock
// must not return 0, which the dialog takes as no time.
Integer RevisionNow()
{
    return RevisionClock() ? RevisionClock()() : DateTimeToFileDate(Now());
}

// OK and Cancel at the right of a row.
QHBoxLayout* OkCancelRow(QWidget* AOwner, QPushButton*& AOk, QPushButton*& ACancel)
{
    // The stretch takes index 0 and pushes the buttons right, so OK has index 1; the index set-up
    // counts on this when it inserts its Update button. The caller connects both buttons.
    auto* Row = new QHBoxLayout;
    Row->addStretch();
    AOk = new QPushButton(GetLanguageText(119), AOwner);
    ACancel = new QPushButton(GetLanguageText(56), AOwner);
    Row->addWidget(AOk);
    Row->addWidget(ACancel);
    return Row;
}

} // namespace

// ------------------------------------------------------------------------------- revisions

void SetRevisionClock(std::function<Integer()> AClock)
{
    RevisionClock() = std::move(AClock);
}

TRevisionDialog::TRevisionDialog(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("RevisionDialog"));
    SetCaptionText(2020);
    auto* Grid = new QGridLayout(this);
    UseRevChk = new QCheckBox(GetLanguageText(2026), this);
    Grid->addWidget(UseRevChk, 0, 0, 1, 2);
    StartBtn = new QPushButton(GetLanguageText(2027), this);
    EndBtn = new QPushButton(GetLanguageText(2028), this);
    ContBtn = new QPushButton(GetLanguageText(2029), this);
    StartLbl = new QLabel(this);
    EndLbl = new QLabel(this);
    StartLbl->setMinimumWidth(260);
    Grid->addWidget(StartBtn, 1, 0);
    Grid->addWidget(StartLbl, 1, 1);
    Grid->addWidget(EndBtn, 2, 0);
    Grid->addWidget(EndLbl, 2, 1);
    Grid->addWidget(ContBtn, 3, 0);
    QPushButton *Ok = nullptr, *Cancel = nullptr;
    Grid->addLayout(OkCancelRow(this, Ok, Cancel), 4, 0, 1, 2);
    Ok->setDefault(true);
    connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(StartBtn, &QPushButton::clicked, this, [this] { StartBtnClick(); });
    connect(EndBtn, &QPushButton::clicked, this, [this] { EndBtnClick(); });
    connect(ContBtn, &QPushButton::clicked, this, [this] { ContBtnClick(); });
    // The signal also comes when the program sets the box. FSetting holds those changes back from
    // UseRevChkClick, which clears the stamps.
    connect(UseRevChk, &QCheckBox::toggled, this, [this] {
        if (!FSetting)
            UseRevChkClick();
    });
    static TFormPos Pos;
    RememberFormPos(this, Pos);
}

// The flag must be up during setChecked, because toggled is delivered inside that call, and down
// afterwards, or the user's clicks would be ignored.
void TRevisionDialog::SetUseRevisions(bool AOn)
{
    FSetting = true;
    UseRevChk->setChecked(AOn);
    FSetting = false;
}

// Derives buttons and labels from the two stamps. Without a start only Start can be enabled, with
// a start alone only End, with both Continue and Start; Start also needs the ticked box. Call it
// after each change of a stamp, as nothing else updates the controls.
void TRevisionDialog::RefreshRevision()
{
    const bool Started = StartTime != 0;
    const bool Stopped = StopTime != 0;
    StartBtn->setEnabled(UseRevChk->isChecked() && (!Started || Stopped));
    EndBtn->setEnabled(Started && !Stopped);
    ContBtn->setEnabled(Started && Stopped);
    if (Started) {
        StartLbl->setText(Format(GetLanguageText(2021), {FileDateText(StartTime)}));
        EndLbl->setText(Stopped ? Format(GetLanguageText(2022), {FileDateText(StopTime)})
                                : GetLanguageText(2023));
    } else {
        StartLbl->clear();
        EndLbl->clear();
    }
}

void TRevisionDialog::StartBtnClick()
{
    // Asks only when an existing start would be overwritten; a first start goes through without a
    // question.
    if (StartTime != 0 && AskOkCancel(windowTitle(), GetLanguageText(2024), mtConfirmation) != 1)
        return;
    StartTime = RevisionNow();
    StopTime = 0;
    RefreshRevision();
}

void TRevisionDialog::EndBtnClick()
{
    StopTime = RevisionNow();
    RefreshRevision();
}

void TRevisionDialog::ContBtnClick()
{
    StopTime = 0;
    RefreshRevision();
}

void TRevisionDialog::UseRevChkClick()
{
    // Ticking clears both stamps and frees the Start button, but sets no start. OK before Start is
    // clicked therefore returns 0, the same as no revisions.
    if (UseRevChk->isChecked()) {
        StartTime = 0;
        StopTime = 0;
        RefreshRevision();
        return;
    }
    if (AskOkCancel(windowTitle(), GetLanguageText(2025), mtConfirmation) != 1) {
        // The click has already removed the tick, so a refusal must put it back. A plain
        // setChecked(true) would come back here through toggled, take the branch above and wipe
        // the stamps the user just chose to keep.
        SetUseRevisions(true);
        return;
    }
    StartTime = 0;
    StopTime = 0;
    RefreshRevision();
}

bool ShowRevisionDialog(Integer& AStartTime, Integer& AStopTime)
{
    TRevisionDialog Form;
    Form.StartTime = AStartTime;
    Form.StopTime = AStopTime;
    Form.SetUseRevisions(AStartTime != 0);
    Form.RefreshRevision();
    const bool Ok = RunForm(&Form, QStringLiteral("TRevisionDialog"));
    if (Ok) {
        AStartTime = Form.StartTime;
        AStopTime = Form.StopTime;
    }
    ProcessMessagesGuarded();
    return Ok;
}

// ------------------------------------------------------------------------------- check list

namespace editordialogs {

TSelectListItems::TSelectListItems(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("SelectListItems"));
    setSizeGripEnabled(true);
    auto* Column = new QVBoxLayout(this);
    CheckListBox = new QListWidget(this);
    Column->addWidget(CheckListBox, 1);
    auto* Status = new QStatusBar(this);
    Status->setSizeGripEnabled(false);
    OkBtn = new QPushButton(GetLanguageText(119), Status);
    CancelBtn = new QPushButton(GetLanguageText(56), Status);
    Status->addPermanentWidget(OkBtn);
    Status->addPermanentWidget(CancelBtn);
    Column->addWidget(Status);
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(CheckListBox, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* AItem) { ToggleItem(CheckListBox->row(AItem)); });
    setMinimumWidth(sizeHint().width());
}

void TSelectListItems::ToggleItem(int ARow)
{
    QListWidgetItem* Item = CheckListBox->item(ARow);
    if (!Item || !(Item->flags() & Qt::ItemIsEnabled))
        return;
    Item->setCheckState(Item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool TSelectListItems::Execute(const QStringList& AValues, QStringList& ASelected)
{
    // Use a fresh object for each call: rows are added without clearing the list.
    for (const String& V : AValues) {
        auto* Item = new QListWidgetItem(V, CheckListBox);
        Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
        Item->setCheckState(ASelected.contains(V) ? Qt::Checked : Qt::Unchecked);
    }
    if (!RunForm(this, QStringLiteral("TSelectListItems")))
        return false;
    // With A, B and C listed and B and X selected before, ticking A and clearing B gives X, A: A
    // is appended, B is removed, and X has no row and stays. The contains test keeps an already
    // selected text from being added twice.
    for (int I = 0; I < CheckListBox->count(); ++I) {
        const QListWidgetItem* Item = CheckListBox->item(I);
        const bool Ticked = Item->checkState() == Qt::Checked;
        if (Ticked && !ASelected.contains(Item->text()))
            ASelected.append(Item->text());
        else if (!Ticked)
            ASelected.removeAll(Item->text());
    }
    return true;
}

} // namespace editordialogs

// ------------------------------------------------------------------------------- units

TUnitsDialog::TUnitsDialog(QWidget* AOwner, TDrawing* ADrawing) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("UnitsDialog"));
    SetCaptionText(647);
    auto* Column = new QVBoxLayout(this);
    // Row 0 holds the column heads as ordinary cells in place of the hidden header, so unit pages
    // start at row 1.
    PageGrid = new QTableWidget(1, 5, this);
    PageGrid->horizontalHeader()->hide();
    PageGrid->verticalHeader()->hide();
    PageGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    PageGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    PageGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PageGrid->verticalHeader()->setDefaultSectionSize(16);
    const Word Heads[] = {67, 63, 64, 65, 66};
    for (int C = 0; C < 5; ++C) {
        auto* Head = new QTableWidgetItem(GetLanguageText(Heads[C]));
        Head->setFlags(Qt::ItemIsEnabled);
        Head->setBackground(palette().button());
        PageGrid->setItem(0, C, Head);
    }
    if (ADrawing)
        for (int I = 0; I < ADrawing->Pages()->Count(); ++I) {
            TDocPage* P = ADrawing->Pages()->Page(I);
            if (P->PageFunction() != pf_Unit)
                continue;
            // The texts must exist before the next step, because their pointer is what the dialog
            // returns for this page.
            if (!P->CompTexts())
                P->InitPageCompTexts();
            // One entry goes with one inserted row, so entry N belongs to grid row N + 1; Choose
            // relies on this.
            FPageList.push_back(P->CompTexts());
            const int Row = PageGrid->rowCount();
            PageGrid->insertRow(Row);
            const String Cells[] = {P->PageNumber(), P->GetPageCompText(tt_SymbolName),
                                    P->GetPageCompText(tt_SymbolArticle),
                                    P->GetPageCompText(tt_SymbolType),
                                    P->GetPageCompText(tt_SymbolFunction)};
            for (int C = 0; C < 5; ++C)
                PageGrid->setItem(Row, C, new QTableWidgetItem(Cells[C]));
        }
    PageGrid->resizeColumnsToContents();
    PageGrid->horizontalHeader()->setStretchLastSection(true);
    Column->addWidget(PageGrid, 1);
    QPushButton *Ok = nullptr, *Cancel = nullptr;
    Column->addLayout(OkCancelRow(this, Ok, Cancel));
    Ok->setDefault(true);
    connect(Ok, &QPushButton::clicked, this, [this] { Choose(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(PageGrid, &QTableWidget::cellDoubleClicked, this, [this] { Choose(); });
    resize(560, 300);
    CentreOnMainForm(this);
    static TFormBounds Bounds;
    RememberFormBounds(this, Bounds);
}

void TUnitsDialog::Choose()
{
    // Row 1 is entry 0 of the page list. On the head row, or with no current row (-1),
    // SelectedData stays as it is and the dialog still closes with OK, so an accepted dialog can
    // yield null.
    const int Row = PageGrid->currentRow();
    if (Row >= 1 && Row <= PageCount())
        SelectedData = FPageList[std::size_t(Row - 1)];
    accept();
}

TCompTexts* ShowUnitsDialog(TDrawing* ADrawing)
{
    TUnitsDialog Form(nullptr, ADrawing);
    TCompTexts* Chosen =
        RunForm(&Form, QStringLiteral("TUnitsDialog")) ? Form.SelectedData : nullptr;
    ProcessMessagesGuarded();
    return Chosen;
}

// ------------------------------------------------------------------------------- index set-up

TIndexSetupDialog::TIndexSetupDialog(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("IndexSetupDialog"));
    SetCaptionText(1706);
    auto* Column = new QVBoxLayout(this);
    // Makes a box and ties its changes to EnableRule. The rule tells boxes apart by their member
    // pointers, so the members must be assigned before a box changes; none does during
    // construction.
    const auto Check = [&](Word AText) {
        auto* C = new QCheckBox(GetLanguageText(AText), this);
        Column->addWidget(C);
        connect(C, &QCheckBox::toggled, this, [this, C] { EnableRule(C); });
        return C;
    };
    DividersOnlyChk = Check(1707);
    ChapterOnlyChk = Check(1708);
    AllPagesChk = Check(2339);
    TabNormalPageChk = Check(1709);
    DividersTitleChk = Check(1710);
    InColumnsChk = Check(1924);
    auto* Row = OkCancelRow(this, OkBtn, CancelBtn);
    UpdateBtn = new QPushButton(GetLanguageText(693), this);
    Row->insertWidget(1, UpdateBtn);
    UpdateBtn->setDefault(true);
    Column->addLayout(Row);
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        // OK and Update both accept the dialog, so only ModalResult tells them apart; it is set
        // before accept ends the run.
        ModalResult = mrOk;
        accept();
    });
    connect(UpdateBtn, &QPushButton::clicked, this, [this] {
        ModalResult = mrYes;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    static TFormPos Pos;
    RememberFormPos(this, Pos);
}

// Changes only what is enabled or captioned, not the ticks: a disabled box keeps its state, and
// WriteTo still compares it. InColumnsChk has no rule.
void TIndexSetupDialog::EnableRule(QCheckBox* ABox)
{
    const bool On = ABox->isChecked();
    if (ABox == DividersOnlyChk) {
        for (QCheckBox* C : {ChapterOnlyChk, TabNormalPageChk, DividersTitleChk, AllPagesChk})
            C->setEnabled(!On);
    } else if (ABox == ChapterOnlyChk) {
        for (QCheckBox* C : {DividersOnlyChk, TabNormalPageChk, DividersTitleChk})
            C->setEnabled(!On);
        AllPagesChk->setText(GetLanguageText(On ? 4209 : 2339));
    } else if (ABox == AllPagesChk) {
        // Clearing this box frees DividersOnlyChk only while DividersTitleChk is clear, since that
        // one blocks it too.
        DividersOnlyChk->setEnabled(!On && !DividersTitleChk->isChecked());
    } else if (ABox == TabNormalPageChk || ABox == DividersTitleChk) {
        DividersOnlyChk->setEnabled(!On);
        ChapterOnlyChk->setEnabled(!On);
    }
}

void TIndexSetupDialog::SetFrom(const TIndexMaster& AMaster)
{
    // The boxes of a new form are clear and toggled comes only on a real change, so the enable
    // rules run just for the settings that are on.
    DividersOnlyChk->setChecked(AMaster.DividersOnly());
    ChapterOnlyChk->setChecked(AMaster.ChapterOnly());
    AllPagesChk->setChecked(AMaster.AllPages());
    TabNormalPageChk->setChecked(AMaster.TabNormalPage());
    DividersTitleChk->setChecked(AMaster.DividersTitle());
    InColumnsChk->setChecked(AMaster.InColumns());
}

bool TIndexSetupDialog::WriteTo(TIndexMaster& AMaster) const
{
    bool Changed = false;
    // Compares one box with its getter and calls the setter only on a difference, so equal
    // settings are not written again. Once true, Changed stays true for the remaining boxes.
    const auto Take = [&Changed, &AMaster](QCheckBox* ABox, bool (TIndexMaster::*AGet)() const,
                                           void (TIndexMaster::*ASet)(bool)) {
        if (ABox->isChecked() != (AMaster.*AGet)()) {
            (AMaster.*ASet)(ABox->isChecked());
            Changed = true;
        }
    };
    Take(DividersOnlyChk, &TIndexMaster::DividersOnly, &TIndexMaster::SetDividersOnly);
    Take(ChapterOnlyChk, &TIndexMaster::ChapterOnly, &TIndexMaster::SetChapterOnly);
    Take(AllPagesChk, &TIndexMaster::AllPages, &TIndexMaster::SetAllPages);
    Take(TabNormalPageChk, &TIndexMaster::TabNormalPage, &TIndexMaster::SetTabNormalPage);
    Take(DividersTitleChk, &TIndexMaster::DividersTitle, &TIndexMaster::SetDividersTitle);
    Take(InColumnsChk, &TIndexMaster::InColumns, &TIndexMaster::SetInColumns);
    return Changed;
}

int ShowIndexSetupDialog(TDrawing& ADrawing, int& AMasterPageIndex, bool& AChanged)
{
    TIndexSetupDialog Form;
    TDocPage* MasterPage = ADrawing.GetMasterPage(ADrawing.PageIndex() - 1);
    AMasterPageIndex = MasterPage ? ADrawing.Pages()->IndexOf(MasterPage) : -1;
    // Null without a master page and also when its data is of another type, as the cast then
    // fails. The dialog still runs, with clear boxes, but writes nothing.
    auto* Master = MasterPage ? dynamic_cast<TIndexMaster*>(MasterPage->MasterData()) : nullptr;
    if (Master)
        Form.SetFrom(*Master);
    int Result = RunForm(&Form, QStringLiteral("TIndexSetupDialog"))
                     ? (Form.ModalResult == mrYes ? mrYes : mrOk)
                     : mrCancel;
    if (Result != mrCancel) {
        // The && keeps WriteTo from being called without a master; AChanged is then false.
        AChanged = Master && Form.WriteTo(*Master);
        Form.AllPagesChk->setText(GetLanguageText(Form.ChapterOnlyChk->isChecked() ? 4209 : 2339));
    }
    ProcessMessagesGuarded();
    return Result;
}
