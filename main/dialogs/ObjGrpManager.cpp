/*
 * Lists the object groups of a page and the objects now selected, and lets the user select,
 * rename, explode, create or shrink a group. Init takes over the selection and the page, and
 * RefreshLists fills both grids; their rows carry group ids and object pointers that the click
 * handlers read back. SelectionMode decides which buttons work and whether the lower one creates a
 * group or removes objects from one. Changes to groups go through the window's command manager,
 * and picking a group or rows also changes the selection in the drawing itself.
 */
#include "dialogs/ObjGrpManager.h"

#include "datadialogs/DataDlgSupport.h"
#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "docwindow/commands/ObjGrpCommands.h"
#include "editing/Commands.h"
#include "editing/ObjGrpCommands.h"
#include "foundation/Language.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/gui/UiHelpers.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/SysUtils.h"
#include "selection/AreaLists.h"
#include "selection/SelectStatus.h"
#include "symbols/DataFields.h"
#include "symbols/DrawingObjects.h"
#include "symbols/ExtObj.h"
#include "symbols/ObjectGroups.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>
#include <set>

namespace {

// The order matters: a row's label is language text 4728 plus the kind, so rkSymbol shows 4728 and
// rkPicture 4733. A new kind at the end would land on 4734, which is already the refusal of a
// blank name.
enum TRowKind {
    rkSymbol,
    rkLine,
    rkArc,
    rkText,
    rkDataField,
    rkPicture
};
// KindRole sits in column 0 of the selection grid. ObjectRole holds the object pointer in column 1
// there, but the group id in column 0 of the group grid.
constexpr int KindRole = Qt::UserRole;
constexpr int ObjectRole = Qt::UserRole + 1;
constexpr int GroupPanelHeight = 140;

void Each(const TObjectList* AList, const std::function<void(TMainObject*)>& AFunc)
{
    for (int I = 0; AList && I < AList->Count(); ++I)
        if (auto* O = dynamic_cast<TMainObject*>(AList->GetItem(I)))
            AFunc(O);
}

void EachPicture(const TExtObjs* AList, const std::function<void(TMainObject*)>& AFunc)
{
    for (int I = 0; AList && I < AList->Count(); ++I)
        AFunc(AList->Items(I));
}

// Every groupable object of a container in the order symbols, lines, arcs, texts, data fields,
// pictures.
void ForEachGroupable(const TDrawingObjects& A, const std::function<void(TMainObject*)>& AFunc)
{
    Each(A.Symbols(), AFunc);
    Each(A.Lines(), AFunc);
    Each(A.Arcs(), AFunc);
    Each(A.Texts(), AFunc);
    Each(A.DataFields(), AFunc);
    EachPicture(A.Pictures(), AFunc);
}

String DisplayText(TGdrText* AText)
{
    return AText ? AText->GetPASDisplayText() : String();
}

void SetCell(QTableWidget* AGrid, int ARow, int ACol, const String& AText)
{
    auto* Item = new QTableWidgetItem(AText);
    Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    AGrid->setItem(ARow, ACol, Item);
}

// Row 0 is the grid's header row: not selectable, drawn like a header.
void SetHeader(QTableWidget* AGrid, int ACol, const String& AText)
{
    auto* Item = new QTableWidgetItem(AText);
    Item->setFlags(Qt::ItemIsEnabled);
    Item->setBackground(AGrid->palette().button());
    AGrid->setItem(0, ACol, Item);
}

QTableWidget* NewGrid(QWidget* AParent, QAbstractItemView::SelectionMode AMode)
{
    auto* Grid = new QTableWidget(AParent);
    // Qt's own headers are hidden because row 0 serves as the header, so data starts at row 1 in
    // both grids.
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(AMode);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    return Grid;
}

} // namespace

bool ObjectGroupsOn()
{
    return ProgramType() == GdrCAD || OemType() == oem_Dravo || TDocWindow::ObjectGroupHints();
}

// --------------------------------------------------------------------------------- routines

void ChangeObjGrpIDs(TCommandManager& AManager, TDrawingObjects& APage, Integer AOldID,
                     Integer ANewID)
{
    // Gathers the members first and changes them afterwards, so no command runs while the page's
    // lists are being walked. A new id of 0 takes the objects out of their group.
    std::vector<TMainObject*> Members;
    ForEachGroupable(APage, [&](TMainObject* O) {
        if (ObjGrpIDOf(O) == AOldID)
            Members.push_back(O);
    });
    for (TMainObject* O : Members)
        TChangeObjGrpIDCommand::Execute(AManager, O, ANewID);
}

// The members go back to id 0 before the group entry is deleted, both within one session, so no
// object is left pointing at a group that has gone. The id is copied up front, and AGroup should
// be treated as gone after the call.
void ExplodeObjGrp(TCommandManager& AManager, TDrawingObjects& APage, TObjGrp& AGroup)
{
    TObjGrps* Groups = APage.ObjGrps();
    const Integer Id = AGroup.ObjGrpID();
    RunInSession(AManager, 4709, 4712, AGroup.ObjGrpName(), [&] {
        ChangeObjGrpIDs(AManager, APage, Id, 0);
        TDeleteObjGrpIDCommand::Execute(AManager, Groups, &AGroup);
    });
}

// Returns the message to show, or nullopt when the name may be used. Names are compared in upper
// case, so Pump is refused when PUMP exists; with no group list just the blank test applies.
std::optional<String> ObjGrpNameRefusal(const TObjGrps* AGroups, const String& AName)
{
    if (AName.trimmed().isEmpty())
        return GetLanguageText(4734);
    const String Upper = AName.toUpper();
    if (AGroups)
        for (const auto& G : *AGroups)
            if (G->ObjGrpName().toUpper() == Upper)
                return Format(GetLanguageText(4735), {Upper});
    return std::nullopt;
}

// ---------------------------------------------------------------------------------- window

TObjGrpManager::TObjGrpManager(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("ObjGrpManager"));
    setMinimumSize(645, 381);
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setHandleWidth(3);

    PanelObjGrpOnPage = new QWidget(Splitter);
    auto* Top = new QVBoxLayout(PanelObjGrpOnPage);
    LabelObjGrpOnPage = new QLabel(PanelObjGrpOnPage);
    AdvStringGridObjGrpOnPage = NewGrid(PanelObjGrpOnPage, QAbstractItemView::SingleSelection);
    auto* GroupButtons = new QHBoxLayout;
    ButtonSelectObjGrp = new QPushButton(PanelObjGrpOnPage);
    ButtonRenameObjGrp = new QPushButton(PanelObjGrpOnPage);
    ButtonExplodeObjGrp = new QPushButton(PanelObjGrpOnPage);
    GroupButtons->addStretch();
    for (QPushButton* B : {ButtonSelectObjGrp, ButtonRenameObjGrp, ButtonExplodeObjGrp})
        GroupButtons->addWidget(B);
    Top->addWidget(LabelObjGrpOnPage);
    Top->addWidget(AdvStringGridObjGrpOnPage, 1);
    Top->addLayout(GroupButtons);

    PanelCurrentSelection = new QWidget(Splitter);
    auto* Bottom = new QVBoxLayout(PanelCurrentSelection);
    LabelcurrentSelection = new QLabel(PanelCurrentSelection);
    AdvStringGridCurrentSelection =
        NewGrid(PanelCurrentSelection, QAbstractItemView::ExtendedSelection);
    ButtonCreateRemoveObjGrp = new QPushButton(PanelCurrentSelection);
    auto* SelButtons = new QHBoxLayout;
    SelButtons->addStretch();
    SelButtons->addWidget(ButtonCreateRemoveObjGrp);
    Bottom->addWidget(LabelcurrentSelection);
    Bottom->addWidget(AdvStringGridCurrentSelection, 1);
    Bottom->addLayout(SelButtons);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({GroupPanelHeight, 240});
    // A moved splitter keeps the groups panel above 140 pixels and the selection 150 high.
    PanelObjGrpOnPage->setMinimumHeight(GroupPanelHeight + 1);
    PanelCurrentSelection->setMinimumHeight(150);

    StatusBar = new QStatusBar(this);
    auto* Column = new QVBoxLayout(this);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->addWidget(Splitter, 1);
    Column->addWidget(StatusBar);

    connect(AdvStringGridObjGrpOnPage, &QTableWidget::cellClicked, this, [this](int ARow, int) {
        // A click on the header row, or on the blank row shown when the page has no groups, finds
        // no group id and does nothing.
        if (ARow > 0 && GroupIdOfRow(ARow) > 0)
            ViewObjGrp(false);
    });
    connect(ButtonSelectObjGrp, &QPushButton::clicked, this, [this] { ViewObjGrp(true); });
    connect(ButtonRenameObjGrp, &QPushButton::clicked, this, [this] { ButtonRenameObjGrpClick(); });
    connect(ButtonExplodeObjGrp, &QPushButton::clicked, this,
            [this] { ButtonExplodeObjGrpClick(); });
    connect(ButtonCreateRemoveObjGrp, &QPushButton::clicked, this,
            [this] { ButtonCreateRemoveObjGrpClick(); });
    connect(AdvStringGridCurrentSelection, &QTableWidget::itemSelectionChanged, this, [this] {
        // Filling the grid can change its selection as well; without the flag the handler would
        // rebuild the drawing's selection from half-filled rows.
        if (!FFilling)
            CurrentSelectionRowsSelected();
    });
}

TObjGrps* TObjGrpManager::Groups() const
{
    return DrawObject ? DrawObject->ObjGrps() : nullptr;
}

// Caches the name along with the id, with -1 standing for no group. It has to be called again
// after a rename, even with the same id, or the cached name goes stale.
void TObjGrpManager::SetCurrentlyViewingObjGrpId(Integer AId)
{
    fCurrentlyViewingObjGrpId = AId;
    fCurrentlyViewingObjGrpName = AId > 0 && Groups() ? Groups()->GetObjGrpName(AId) : String();
}

// Gives 0 for the header, for a row without a cell and for a current row of -1, so callers need
// just one test for a positive id.
Integer TObjGrpManager::GroupIdOfRow(int ARow) const
{
    const QTableWidgetItem* Item = AdvStringGridObjGrpOnPage->item(ARow, 0);
    return ARow > 0 && Item ? Item->data(ObjectRole).toInt() : 0;
}

// The pointer is the one FillSelection stored, so a row may be used only as long as its object
// exists. The header and the blank row give null.
TMainObject* TObjGrpManager::ObjectOfRow(int ARow) const
{
    const QTableWidgetItem* Item = AdvStringGridCurrentSelection->item(ARow, 1);
    return ARow > 0 && Item
               ? reinterpret_cast<TMainObject*>(Item->data(ObjectRole).value<quintptr>())
               : nullptr;
}

void TObjGrpManager::Init(TSelectStatus* ASelectStatus, TDocPage* APage, TDrawControl* ADrawControl,
                          TDocWindow* ADocWindow)
{
    SetCurrentlyViewingObjGrpId(-1);
    FCaption = GetLanguageText(4709);
    setWindowTitle(FCaption);
    ButtonSelectObjGrp->setText(GetLanguageText(4710));
    ButtonRenameObjGrp->setText(GetLanguageText(4711));
    ButtonExplodeObjGrp->setText(GetLanguageText(4712));
    ButtonCreateRemoveObjGrp->setText(GetLanguageText(4713));
    LabelObjGrpOnPage->setText(GetLanguageText(4714));
    LabelcurrentSelection->setText(GetLanguageText(4715));
    SelectStatus = ASelectStatus;
    FPage = APage;
    DrawObject = APage;
    DrawControl = ADrawControl;
    Docwin = ADocWindow;

    // The selection's group: the current object's, else the one group the whole area lies in.
    Integer Group = 0;
    TSelectStatus* S = SelectStatus;
    // The first current object in this order decides; its group may be 0, in which case the area
    // below is tried.
    if (S->CurSymbol)
        Group = S->CurSymbol->ObjGrpID();
    else if (S->CurLine)
        Group = S->CurLine->ObjGrpID();
    else if (S->CurArc)
        Group = S->CurArc->ObjGrpID();
    else if (S->CurText)
        Group = S->CurText->ObjGrpID();
    if (Group == 0 && S->CurArea && S->AreaHighLighted()) {
        std::set<Integer> Ids;
        ForEachGroupable(*S->CurArea, [&](TMainObject* O) { Ids.insert(ObjGrpIDOf(O)); });
        // Id 0 counts as well here: an area with groups 4, 4 and 0 gives two ids and so no common
        // group, while 4 and 4 gives group 4.
        if (Ids.size() == 1)
            Group = *Ids.begin();
    }
    // Stored before RefreshLists, because UpdateSelectionMode takes a positive value here as one
    // group selected, without looking at the rows.
    S->ObjGrpID = Group;
    if (Group > 0) {
        SetCurrentlyViewingObjGrpId(Group);
        // The group is selected in the drawing before the lists are filled, since FillSelection
        // reads its rows from the selection.
        if (Docwin)
            SelectThisObjGrp(*Docwin, Group, FPage->GetOrigo());
        setWindowTitle(FCaption + QStringLiteral(" : ") + fCurrentlyViewingObjGrpName);
    } else {
        SetCurrentlyViewingObjGrpId(-1);
    }
    RefreshLists(true);
}

void TObjGrpManager::RefreshLists(bool AFirstTime)
{
    const QSignalBlocker Block(AdvStringGridObjGrpOnPage);
    QTableWidget* G = AdvStringGridObjGrpOnPage;
    G->clear();
    G->setColumnCount(1);
    const TObjGrps* List = Groups();
    const int Count = List ? List->Count() : 0;
    // One header row plus the groups, but at least 2 rows: no groups gives 2 with a blank one, 3
    // groups give 4.
    G->setRowCount(std::max(2, Count + 1));
    SetHeader(G, 0, GetLanguageText(4721));
    for (int I = 0; I < Count; ++I) {
        const TObjGrp* Grp = List->GetItem(I);
        SetCell(G, I + 1, 0, Grp->ObjGrpName());
        G->item(I + 1, 0)->setData(ObjectRole, int(Grp->ObjGrpID()));
        if (Grp->ObjGrpID() == fCurrentlyViewingObjGrpId)
            G->setCurrentCell(I + 1, 0);
    }
    // This comes before UpdateButtons, which may switch the group buttons off again but never on.
    SetGroupButtons(Count > 0);

    FillSelection();
    // Reads the rows just filled, so it has to follow FillSelection.
    UpdateSelectionMode();
    if (AFirstTime && SelectionMode != sm_NothingSelected) {
        // Opened over a selection: only its list shows.
        PanelObjGrpOnPage->setMinimumHeight(0);
        PanelObjGrpOnPage->hide();
        Splitter->handle(1)->hide();
    }
    UpdateButtons();
    FitWidths();
}

void TObjGrpManager::FillSelection()
{
    FFilling = true;
    QTableWidget* G = AdvStringGridCurrentSelection;
    G->clear();
    G->setColumnCount(5);
    G->setRowCount(2);
    const bool Gdr = ProgramType() == GdrCAD;
    const Word Heads[5] = {4724, 4725, Word(Gdr ? 2967 : 65), 64, Word(Gdr ? 2965 : 66)};
    for (int C = 0; C < 5; ++C)
        SetHeader(G, C, GetLanguageText(Heads[C]));
    CurrentRow = 1;
    const TSelectStatus* S = SelectStatus;
    const TSelectArea* Area = S->CurArea;
    const auto Add = [&](TRowKind AKind, TMainObject* AObject, const String& AName,
                         const String& AFirst, TSymbolTexts* ATexts) {
        // The grid starts with 2 rows and grows when needed: the first object goes into row 1, and
        // a third one raises the count to 4.
        if (G->rowCount() <= CurrentRow)
            G->setRowCount(CurrentRow + 1);
        String Kind = GetLanguageText(Word(4728 + AKind));
        if (!AFirst.isEmpty())
            Kind += u'.' + AFirst;
        SetCell(G, CurrentRow, 0, Kind);
        G->item(CurrentRow, 0)->setData(KindRole, int(AKind));
        SetCell(G, CurrentRow, 1, AName);
        // Stored from a TMainObject pointer, because ObjectOfRow casts the number back to exactly
        // that type.
        G->item(CurrentRow, 1)->setData(ObjectRole, quintptr(AObject));
        SetCell(G, CurrentRow, 2, ATexts ? DisplayText(ATexts->TypeText()) : String());
        SetCell(G, CurrentRow, 3, ATexts ? DisplayText(ATexts->ArticleText()) : String());
        SetCell(G, CurrentRow, 4, ATexts ? DisplayText(ATexts->FunctionText()) : String());
        ++CurrentRow;
    };
    const auto AddSymbol = [&](TGdrSymbol* Sy, bool AInArea) {
        TSymbolTexts* T = Sy->SymbolTexts();
        Add(rkSymbol, Sy, T ? T->StringFullName() : String(),
            AInArea ? GetSymbolTypeName(Sy->SymbolType1()) : String(), T);
    };
    const auto AddLine = [&](TGdrLine* L) {
        // A line without texts is left out of the list.
        if (TLineTexts* T = L->LineTexts())
            Add(rkLine, L, T->StringFullName(), String(), T);
    };
    const auto AddText = [&](TRowKind AKind, TGdrText* T) {
        Add(AKind, T, DisplayText(T), String(), nullptr);
    };
    // For symbols, lines, arcs and texts the current object takes the place of the area's list of
    // that kind, so a current symbol hides the area's symbols but not its lines.
    if (S->CurSymbol)
        AddSymbol(S->CurSymbol, false);
    else if (Area)
        Each(Area->Symbols(),
             [&](TMainObject* O) { AddSymbol(static_cast<TGdrSymbol*>(O), true); });
    if (S->CurLine)
        AddLine(S->CurLine);
    else if (Area)
        Each(Area->Lines(), [&](TMainObject* O) { AddLine(static_cast<TGdrLine*>(O)); });
    if (S->CurArc)
        Add(rkArc, S->CurArc, String(), String(), nullptr);
    else if (Area)
        Each(Area->Arcs(), [&](TMainObject* O) { Add(rkArc, O, String(), String(), nullptr); });
    if (S->CurText)
        AddText(rkText, S->CurText);
    else if (Area)
        Each(Area->Texts(), [&](TMainObject* O) { AddText(rkText, static_cast<TGdrText*>(O)); });
    if (Area) {
        // Data fields are handled as texts too, so the row kind is what later tells
        // CurrentSelectionRowsSelected to put them into a separate list.
        Each(Area->DataFields(),
             [&](TMainObject* O) { AddText(rkDataField, static_cast<TGdrText*>(O)); });
        EachPicture(Area->Pictures(), [&](TMainObject* O) {
            Add(rkPicture, O, static_cast<TExtObj*>(O)->Filename(), String(), nullptr);
        });
    }
    FFilling = false;
}

void TObjGrpManager::UpdateSelectionMode()
{
    if (SelectStatus->ObjGrpID > 0) {
        SelectionMode = sm_OneObjGrpSelected;
        return;
    }
    const QTableWidgetItem* First = AdvStringGridCurrentSelection->item(1, 0);
    // A blank label in row 1 means FillSelection added nothing.
    if (!First || First->text().isEmpty()) {
        SelectionMode = sm_NothingSelected;
        return;
    }
    // Ungrouped objects are ignored here, unlike in Init: ids 0, 0 and 5 count as one group, 5 and
    // 7 as several, and all zeros as objects in no group.
    std::set<Integer> Ids;
    for (int R = 1; R < AdvStringGridCurrentSelection->rowCount(); ++R)
        if (const Integer Id = ObjGrpIDOf(ObjectOfRow(R)); Id != 0)
            Ids.insert(Id);
    SelectionMode = Ids.empty()       ? sm_ItemsNotInObjGrp
                    : Ids.size() == 1 ? sm_OneObjGrpSelected
                                      : sm_MultipleObjGrpSelected;
}

void TObjGrpManager::SetGroupButtons(bool AEnabled)
{
    for (QPushButton* B : {ButtonSelectObjGrp, ButtonRenameObjGrp, ButtonExplodeObjGrp})
        B->setEnabled(AEnabled);
}

void TObjGrpManager::UpdateButtons()
{
    const bool Nothing = SelectionMode == sm_NothingSelected;
    ButtonCreateRemoveObjGrp->setEnabled(!Nothing);
    // Hiding the selections also leaves the group buttons without a group to act on.
    AdvStringGridCurrentSelection->setSelectionMode(Nothing ? QAbstractItemView::NoSelection
                                                            : QAbstractItemView::ExtendedSelection);
    AdvStringGridObjGrpOnPage->setSelectionMode(Nothing ? QAbstractItemView::NoSelection
                                                        : QAbstractItemView::SingleSelection);
    if (Nothing)
        SetGroupButtons(false);
    // A selection spanning several groups offers creation, since its objects are then merged into
    // one new group.
    const bool Create =
        SelectionMode == sm_ItemsNotInObjGrp || SelectionMode == sm_MultipleObjGrpSelected;
    ButtonCreateRemoveObjGrp->setText(GetLanguageText(Create ? 4713 : 4727));
}

void TObjGrpManager::FitWidths()
{
    AdvStringGridObjGrpOnPage->setColumnWidth(0, AdvStringGridObjGrpOnPage->viewport()->width());
    AdvStringGridCurrentSelection->resizeColumnsToContents();
    FitGridColumnsToWidth(AdvStringGridCurrentSelection, 1, {0}, 50);
}

void TObjGrpManager::resizeEvent(QResizeEvent* AEvent)
{
    TMrlDialog::resizeEvent(AEvent);
    FitWidths();
}

void TObjGrpManager::showEvent(QShowEvent* AEvent)
{
    TMrlDialog::showEvent(AEvent);
    // The grids know their client widths only now.
    FitWidths();
}

void TObjGrpManager::SelectNothing()
{
    if (Docwin)
        SelectThisObjGrp(*Docwin, -1, FPage->GetOrigo());
}

// Selects the group of the current row in the drawing, then either closes the window and leaves
// that selection standing, or reloads the lower grid from it. A current row without a group
// changes nothing.
void TObjGrpManager::ViewObjGrp(bool AClose)
{
    const int Row = AdvStringGridObjGrpOnPage->currentRow();
    const Integer Id = GroupIdOfRow(Row);
    if (Id <= 0)
        return;
    SetCurrentlyViewingObjGrpId(Id);
    if (Docwin)
        SelectThisObjGrp(*Docwin, Id, FPage->GetOrigo());
    if (AClose) {
        accept();
        return;
    }
    SelectionMode = sm_OneObjGrpSelected;
    FillSelection();
    UpdateButtons();
    FitWidths();
    // Follows UpdateButtons because that may just have turned selection back on; in NoSelection
    // mode the row would not be highlighted.
    AdvStringGridObjGrpOnPage->setCurrentCell(Row, 0);
    // Needed when nothing was selected before: UpdateButtons had switched these off and does not
    // switch them on.
    SetGroupButtons(true);
}

// Turns the rows picked in the lower grid into the drawing's selection: the old one is cleared,
// the area is rebuilt from the rows and then highlighted. With objects that are in no group
// nothing is done, so the drawing's selection stands whatever rows are picked.
void TObjGrpManager::CurrentSelectionRowsSelected()
{
    if (SelectionMode == sm_ItemsNotInObjGrp || !ObjectOfRow(1))
        return;
    SelectNothing();
    TSelectStatus* S = SelectStatus;
    if (!S->CurArea)
        return;
    using namespace selection_detail;
    bool Taken = false;
    // Borrowing lists: the area's list helpers release them without freeing the entries.
    auto* Fields = new TDataFields;
    auto* Pictures = new TExtObjs(2);
    Pictures->SetOwnsObjects(false);
    for (int R = 1; R < AdvStringGridCurrentSelection->rowCount(); ++R) {
        const QTableWidgetItem* Item = AdvStringGridCurrentSelection->item(R, 0);
        if (!Item || !Item->isSelected())
            continue;
        TMainObject* O = ObjectOfRow(R);
        if (!O)
            continue;
        if (!Taken)
            S->AreaBox = false;
        Taken = true;
        switch (Item->data(KindRole).toInt()) {
        case rkSymbol:
            AddSymbol(*S->CurArea, static_cast<TGdrSymbol*>(O));
            break;
        case rkLine:
            // The whole line is taken, so all its points are marked before it joins the area.
            static_cast<TGdrLine*>(O)->SelectAllPoints();
            selection_detail::AddLine(*S->CurArea, static_cast<TGdrLine*>(O));
            break;
        case rkArc:
            AddArc(*S->CurArea, static_cast<TArc*>(O));
            break;
        case rkText:
            AddText(*S->CurArea, static_cast<TGdrText*>(O));
            break;
        case rkDataField:
            Fields->Add(static_cast<TGdrText*>(O));
            break;
        case rkPicture:
            Pictures->Add(static_cast<TExtObj*>(O));
            break;
        }
    }
    if (Fields->Count() > 0)
        ReplaceDataFields(*S->CurArea, Fields);
    else
        DropList(Fields);
    if (Pictures->Count() > 0)
        ReplacePictures(*S->CurArea, Pictures);
    else
        DropList(Pictures);
    if (!Taken)
        return;
    S->HighLight(DrawControl);
    if (Docwin) {
        Docwin->OnSelectionChangedMC()->Fire(Docwin);
        Docwin->UpdateSymbolSpeedBar();
    }
}

// Has two jobs, depending on SelectionMode. With one group selected it takes the highlighted rows
// out of that group; otherwise it asks for a name and puts every listed object into a new group,
// highlighted or not.
void TObjGrpManager::ButtonCreateRemoveObjGrpClick()
{
    QTableWidget* G = AdvStringGridCurrentSelection;
    if (G->rowCount() == 2 && !ObjectOfRow(1))
        return;
    // Only the answer 1 goes on; the same test guards the removal below and the explosion of a
    // group.
    if (SelectionMode == sm_MultipleObjGrpSelected &&
        AskYesNoCancel(ProgramTitle(), QStringLiteral("Merge selected ObjGrps to one new ObjGrp?"),
                       mtConfirmation, 1) != 1)
        return;
    TCommandManager* Manager = Docwin ? Docwin->CommandManager() : nullptr;
    // From here on Docwin is known to be set, because a null one gives a null manager.
    if (!Manager)
        return;
    String Name;
    if (SelectionMode != sm_OneObjGrpSelected) {
        TTextInputDialogArgs Args;
        Args.Caption = GetLanguageText(4716);
        Args.Prompt = GetLanguageText(4717);
        Args.MemoMode = 3;
        if (!ShowTextInputDialog(Args))
            return;
        Name = Args.Value;
        // The check also makes the later lookup by name unambiguous, as no existing group can have
        // the new name.
        if (const auto Refusal = ObjGrpNameRefusal(Groups(), Name)) {
            MessageDlgOk(ProgramTitle(), *Refusal, mtPlain);
            return;
        }
    }
    if (SelectionMode == sm_OneObjGrpSelected) {
        std::vector<int> Rows;
        for (int R = 1; R < G->rowCount(); ++R)
            if (G->item(R, 0) && G->item(R, 0)->isSelected() && ObjectOfRow(R))
                Rows.push_back(R);
        const String Text = Format(GetLanguageText(4718),
                                   {String::number(Rows.size()), fCurrentlyViewingObjGrpName});
        if (AskYesNoCancel(ProgramTitle(), Text, mtConfirmation, 1) != 1)
            return;
        RunInSession(*Manager, 4709, 4720, String(), [&] {
            for (const int R : Rows)
                TChangeObjGrpIDCommand::Execute(*Manager, ObjectOfRow(R), 0);
        });
        {
            const QSignalBlocker Block(G);
            FFilling = true;
            // Backwards, so that the remaining row numbers stay right: with rows 2 and 4, removing
            // 2 first would move row 4 to 3.
            for (auto R = Rows.rbegin(); R != Rows.rend(); ++R)
                G->removeRow(*R);
            FFilling = false;
        }
        Docwin->FileHasChanged();
        ViewObjGrp(false);
        return;
    }
    RunInSession(*Manager, 4709, 4716, u'"' + Name + u'"', [&] {
        TCreateObjGrpCommand::Execute(*Manager, Groups(), Name);
        // The id is looked up after the command has run, since the group must exist before the
        // objects can be given its id.
        const TObjGrp* New = Groups()->FindObjGrp(Name);
        const Integer Id = New ? New->ObjGrpID() : 0;
        for (int R = 1; R < G->rowCount(); ++R)
            if (TMainObject* O = ObjectOfRow(R))
                TChangeObjGrpIDCommand::Execute(*Manager, O, Id);
    });
    Docwin->FileHasChanged();
    accept();
}

TObjGrp* TObjGrpManager::CurrentGroup() const
{
    // Looked up by id at each call, so no group pointer is kept between clicks.
    const Integer Id = GroupIdOfRow(AdvStringGridObjGrpOnPage->currentRow());
    return Id > 0 && Groups() ? Groups()->FindObjGrp(Id) : nullptr;
}

void TObjGrpManager::ButtonRenameObjGrpClick()
{
    TObjGrp* Group = CurrentGroup();
    TCommandManager* Manager = Docwin ? Docwin->CommandManager() : nullptr;
    if (!Group || !Manager)
        return;
    const String Old = Group->ObjGrpName();
    TTextInputDialogArgs Args;
    Args.Caption = GetLanguageText(4722);
    Args.Prompt = Format(GetLanguageText(4723), {Old});
    Args.MemoMode = 3;
    if (!ShowTextInputDialog(Args))
        return;
    if (const auto Refusal = ObjGrpNameRefusal(Groups(), Args.Value)) {
        MessageDlgOk(ProgramTitle(), *Refusal, mtPlain);
        return;
    }
    Groups()->RenameObjGrp(Manager, Old, Args.Value);
    // The same id again, to fetch the new name.
    SetCurrentlyViewingObjGrpId(fCurrentlyViewingObjGrpId);
    RefreshLists(false);
    Docwin->FileHasChanged();
}

void TObjGrpManager::ButtonExplodeObjGrpClick()
{
    TObjGrp* Group = CurrentGroup();
    TCommandManager* Manager = Docwin ? Docwin->CommandManager() : nullptr;
    if (!Group || !Manager)
        return;
    // The id is saved first, since Group must not be used once ExplodeObjGrp has deleted it.
    const Integer Id = Group->ObjGrpID();
    const String Text = GetLanguageText(4719) + QStringLiteral("\r\n") + GetLanguageText(63420) +
                        QStringLiteral(" = ") + String::number(Id) + QStringLiteral("\r\n") +
                        GetLanguageText(4721) + QStringLiteral(" = ") + Group->ObjGrpName();
    if (AskYesNoCancel(ProgramTitle(), Text, mtConfirmation, 1) != 1)
        return;
    ExplodeObjGrp(*Manager, *DrawObject, *Group);
    if (fCurrentlyViewingObjGrpId == Id)
        SetCurrentlyViewingObjGrpId(-1);
    // Clears the drawing's selection before RefreshLists, which fills the lower grid from it.
    SelectNothing();
    RefreshLists(false);
    Docwin->FileHasChanged();
}

// ADocWindow may be null: the lists still show, but the buttons that change groups do nothing, as
// they need its command manager.
void ShowObjGrpManager(TSelectStatus* ASelectStatus, TDocPage* APage, TDrawControl* ADrawControl,
                       TDocWindow* ADocWindow)
{
    if (!ObjectGroupsOn() || !ASelectStatus || !APage)
        return;
    {
        // The block destroys the form, and with it the stored object pointers, before pending
        // messages are handled.
        TObjGrpManager Form;
        Form.Init(ASelectStatus, APage, ADrawControl, ADocWindow);
        RunForm(&Form, QStringLiteral("TObjGrpManager"));
    }
    ProcessMessagesGuarded();
}
