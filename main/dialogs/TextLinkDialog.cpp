/*
 * Lists the texts of one link set as tree rows and lets the user extend, shrink, switch and follow
 * that set. A selection change in the owner window reaches FindAndSet, which stores the text, page
 * and reference object that the Add and Load buttons work on later. Rows hold raw pointers to
 * objects the drawing may drop meanwhile, so the methods compare them with a fresh LinkSet result
 * before dereferencing them. GDialog holds the single open instance: the constructor sets it, the
 * destructor clears it, and OpenTextLinkDialog decides between reusing and replacing it.
 */
#include "dialogs/TextLinkDialog.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/Gui.h"
#include "model/GdrText.h"
#include "model/ObjectLists.h"
#include "model/Texts.h"
#include "selection/SelectStatus.h"
#include "uicore/Dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

TTextLinkDialog* GDialog = nullptr;

constexpr int TextRole = Qt::UserRole + 1;
constexpr int PageRole = Qt::UserRole + 2;
constexpr int RefRole = Qt::UserRole + 3;

// The cast is unchecked: T has to be the type AddRow stored under ARole. A missing item gives
// null, so callers can pass the result of topLevelItem for a row that does not exist.
template <class T> T* Pointer(const QTreeWidgetItem* AItem, int ARole)
{
    return AItem ? static_cast<T*>(AItem->data(0, ARole).value<void*>()) : nullptr;
}

// The link set as the project has it: (text, page, owner) triples.
std::vector<std::array<TObject*, 3>> LinkSet(TDrawing* ADrawing, Integer ALinkID)
{
    std::vector<std::array<TObject*, 3>> Out;
    TObjectList* Raw = nullptr;
    // Link number 0 marks an unlinked text, so it yields an empty set instead of a search.
    if (ADrawing && ALinkID > 0)
        ADrawing->LinkIDFindTexts(ALinkID, Raw);
    const TBorrowedList<TObjectList> Found(Raw);
    // Testing I + 2 keeps an incomplete triple at the end from being read: with 7 entries the loop
    // takes 0 and 3 and stops at 6, because 8 is not below 7.
    for (int I = 0; Found && I + 2 < Found->Count(); I += 3)
        Out.push_back({static_cast<TObject*>(Found->GetItemAsPointer(I)),
                       static_cast<TObject*>(Found->GetItemAsPointer(I + 1)),
                       static_cast<TObject*>(Found->GetItemAsPointer(I + 2))});
    return Out;
}

} // namespace

TTextLinkDialog::TTextLinkDialog(TDocWindow& AOwner) : TMrlDialog(&AOwner), FOwner(&AOwner)
{
    setObjectName(QStringLiteral("TextLinkDialog"));
    setWindowFlag(Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(GetLanguageTextNoHotkey(825));
    GDialog = this;
    auto* Column = new QVBoxLayout(this);
    auto* Tools = new QHBoxLayout;
    const bool Hints = !Defs() || Defs()->GetBool(kk_HintsIsOn);
    const auto Tool = [&](int AImage, Word AHint) {
        auto* B = new QToolButton(this);
        if (Gui())
            B->setIcon(Gui()->Icon(AImage, false));
        if (Hints)
            B->setToolTip(GetLanguageText(AHint));
        Tools->addWidget(B);
        return B;
    };
    AddBtn = Tool(56, 826);
    RemoveBtn = Tool(57, 886);
    GotoBtn = Tool(82, 934);
    LoadBtn = Tool(96, 2018);
    Tools->addStretch(1);
    Column->addLayout(Tools);
    ListView = new QTreeWidget(this);
    ListView->setRootIsDecorated(false);
    ListView->setColumnCount(3);
    ListView->setHeaderLabels(
        {GetLanguageText(1406), GetLanguageText(2015), GetLanguageText(2016)});
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QFontMetrics M(ListView->font());
    ListView->setColumnWidth(0, M.horizontalAdvance(GetLanguageText(1406)) + 48);
    ListView->setColumnWidth(1, M.horizontalAdvance(GetLanguageText(2015)) + 48);
    ListView->header()->setStretchLastSection(true);
    Column->addWidget(ListView, 1);
    // The dialog opens with its current text already listed, so there is nothing to load or add
    // until FindAndSet sees a text outside the list.
    LoadBtn->setEnabled(false);
    AddBtn->setEnabled(false);
    connect(AddBtn, &QToolButton::clicked, this, &TTextLinkDialog::AddBtnClick);
    connect(RemoveBtn, &QToolButton::clicked, this, &TTextLinkDialog::RemoveBtnClick);
    connect(GotoBtn, &QToolButton::clicked, this, &TTextLinkDialog::GotoBtnClick);
    connect(LoadBtn, &QToolButton::clicked, this, &TTextLinkDialog::LoadBtnClick);
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (GotoBtn->isEnabled())
            GotoBtnClick();
    });
    connect(ListView, &QTreeWidget::itemActivated, this, [this] { GotoBtnClick(); });
    // These three registrations need their matching Exclude calls in the destructor, because the
    // window can outlive the dialog and would otherwise call into a freed object.
    FOwner->OnSelectionChangedMC()->Include({this, &TTextLinkDialog::SelectionChanged});
    FOwner->OnMDIActivateMC()->Include({this, &TTextLinkDialog::OwnerActivated});
    FOwner->OnMDIDeactivateMC()->Include({this, &TTextLinkDialog::OwnerDeactivated});
    // Static, so the bounds outlast this instance and serve the next dialog opened in the same
    // run.
    static TFormBounds Bounds;
    RememberFormBounds(this, Bounds);
}

TTextLinkDialog::~TTextLinkDialog()
{
    // A set of one text does not stay linked.
    DropGoneRows();
    if (ListView->topLevelItemCount() == 1)
        if (TGdrText* T = RowText(0))
            T->SetLinkID(0);
    FOwner->OnSelectionChangedMC()->Exclude({this, &TTextLinkDialog::SelectionChanged});
    FOwner->OnMDIActivateMC()->Exclude({this, &TTextLinkDialog::OwnerActivated});
    FOwner->OnMDIDeactivateMC()->Exclude({this, &TTextLinkDialog::OwnerDeactivated});
    // The global is cleared only if it still names this instance, so a newer dialog would keep its
    // entry.
    if (GDialog == this)
        GDialog = nullptr;
}

bool TTextLinkDialog::IsOwner(const TDocWindow* AOwner) const
{
    return AOwner == FOwner;
}

void TTextLinkDialog::FollowOwner(const TDocWindow* AOwner)
{
    setVisible(IsOwner(AOwner));
}

void TTextLinkDialog::OwnerActivated(TObject*)
{
    FollowOwner(FOwner);
}

void TTextLinkDialog::OwnerDeactivated(TObject*)
{
    hide();
}

// A text that cannot be linked is passed on as null, which switches Add and Load off just as an
// empty selection does.
void TTextLinkDialog::SelectionChanged(TObject*)
{
    TSelectStatus* S = FOwner->SelectStatus();
    TGdrText* T = S ? S->CurText : nullptr;
    FindAndSet(T && T->IsLinkAble() ? T : nullptr, FOwner->CurPage(),
               S ? static_cast<TObject*>(S->RefObject) : nullptr);
}

TGdrText* TTextLinkDialog::RowText(int ARow) const
{
    return Pointer<TGdrText>(ListView->topLevelItem(ARow), TextRole);
}

// Compares addresses without reading through them, so rows of deleted texts do no harm here. A
// null text gives -1, never the row of an item without a pointer.
int TTextLinkDialog::RowOf(const TGdrText* AText) const
{
    for (int R = 0; AText && R < ListView->topLevelItemCount(); ++R)
        if (RowText(R) == AText)
            return R;
    return -1;
}

void TTextLinkDialog::SetCurrent(TGdrText* AText, TDocPage* APage, TObject* ARefObj)
{
    Txt = AText;
    Pg = APage;
    Ro = ARefObj;
}

// AText is read here and must be alive. The page is shown counted from 1, so index 0 appears as
// "1"; without a drawing the column shows "0".
void TTextLinkDialog::AddRow(TGdrText* AText, TDocPage* APage, TObject* ARefObj)
{
    auto* Item = new QTreeWidgetItem(ListView);
    String Kind;
    TextTypeCaption(AText->TextType(), Kind);
    Item->setText(0, Kind);
    const int PageNo = FOwner->Drawing() ? FOwner->Drawing()->Pages()->IndexOf(APage) + 1 : 0;
    Item->setText(1, QString::number(PageNo));
    Item->setText(2, AText->TheText());
    Item->setData(0, TextRole, QVariant::fromValue<void*>(AText));
    Item->setData(0, PageRole, QVariant::fromValue<void*>(APage));
    Item->setData(0, RefRole, QVariant::fromValue<void*>(ARefObj));
}

// The icon marks the row of Txt, while ARow becomes the tree's current row; the two can differ.
// With ARow -1 there is no item, and the tree is left without a current row.
void TTextLinkDialog::SelectRow(int ARow)
{
    for (int R = 0; R < ListView->topLevelItemCount(); ++R) {
        QTreeWidgetItem* Item = ListView->topLevelItem(R);
        Item->setIcon(0, R == RowOf(Txt) && Gui() ? Gui()->Icon(105, false) : QIcon());
    }
    QTreeWidgetItem* Item = ListView->topLevelItem(ARow);
    ListView->setCurrentItem(Item);
    if (Item)
        ListView->scrollToItem(Item);
}

// Rows are appended, so the list has to be empty beforehand, and Txt must be set. A text with link
// number 12 brings in the whole set 12. A text with number 0 gets a new number at once and starts
// as a set of one, which the destructor or LoadBtnClick dissolves if no other text joins.
void TTextLinkDialog::LoadLinkSet()
{
    TDrawing* D = FOwner->Drawing();
    if (!Txt || !D || !Txt->IsLinkAble())
        return;
    if (Txt->LinkID() != 0) {
        CurrentLinkID = Txt->LinkID();
        for (const auto& [T, P, R] : LinkSet(D, CurrentLinkID))
            AddRow(static_cast<TGdrText*>(T), dynamic_cast<TDocPage*>(P), R);
    } else {
        CurrentLinkID = D->GetNewTextLinkID();
        Txt->SetLinkID(CurrentLinkID);
        AddRow(Txt, Pg, Ro);
    }
    SelectRow(RowOf(Txt));
}

void TTextLinkDialog::AddBtnClick()
{
    if (!Txt || !Txt->IsLinkAble())
        return;
    // A text already in the set is only selected, so no text gets two rows and no undo step is
    // recorded.
    if (const int Row = RowOf(Txt); Row >= 0) {
        SelectRow(Row);
        return;
    }
    // The text belongs to a different set and would leave it, hence the question; any answer other
    // than 1 changes nothing.
    if (Txt->LinkID() != 0 &&
        AskYesNo(ProgramTitle(), GetLanguageText(2017), mtConfirmation, true) != 1)
        return;
    // The link and the content taken over are one step of the window's history.
    TMainUndoList* History = FOwner->MainUndoList();
    if (History && Pg) {
        History->SetNextTitle(825, 0, FOwner->LastPointed(), String());
        // The copy has to be taken before SetLinkID and SetTheText below, since it keeps the old
        // link number and content for undo.
        History->AddUndoItem(uf_Change, Pg, Txt, Txt->Copy());
    }
    Txt->SetLinkID(CurrentLinkID);
    DropGoneRows();
    // The first row lends its content to the newcomer: adding "B2" to a set showing "A1" turns it
    // into "A1". Gone rows were dropped just before, as First is dereferenced. With no rows left
    // the text keeps its own content.
    if (ListView->topLevelItemCount() > 0)
        if (TGdrText* First = RowText(0); First && First != Txt)
            Txt->SetTheText(First->TheText());
    if (FOwner->Drawing())
        FOwner->Drawing()->SetSaved(false);
    AddRow(Txt, Pg, Ro);
    SelectRow(ListView->topLevelItemCount() - 1);
    FOwner->Redraw();
}

// Stale rows go before the current item is fetched, so the item cannot be one that DropGoneRows
// deletes. The removed text loses its link number but keeps its content.
void TTextLinkDialog::RemoveBtnClick()
{
    DropGoneRows();
    QTreeWidgetItem* Item = ListView->currentItem();
    if (!Item)
        return;
    if (TGdrText* T = Pointer<TGdrText>(Item, TextRole))
        T->SetLinkID(0);
    delete Item;
}

void TTextLinkDialog::GotoBtnClick()
{
    QTreeWidgetItem* Item = ListView->currentItem();
    if (!Item)
        return;
    // T may point to a deleted text, so it is only compared until the loop has found it in the
    // set. The page also comes from the fresh set, not from the row.
    TGdrText* T = Pointer<TGdrText>(Item, TextRole);
    // A text deleted from the project is not followed: its row goes.
    bool Present = false;
    TDocPage* Page = nullptr;
    for (const auto& [Text, P, R] : LinkSet(FOwner->Drawing(), CurrentLinkID))
        if (Text == T) {
            Present = true;
            Page = dynamic_cast<TDocPage*>(P);
        }
    const int PageNo =
        Page && FOwner->Drawing() ? FOwner->Drawing()->Pages()->IndexOf(Page) + 1 : 0;
    // The order of the tests matters: GotoObject gets T only once it is known to be present on a
    // page numbered 1 or higher. A failed jump removes the row too, but leaves the link number
    // alone.
    if (!Present || PageNo <= 0 || !FOwner->GotoObject(T, PageNo, true, true, false))
        delete Item;
    activateWindow();
}

// Switches the list to the set of Txt. A set of one left behind is unlinked as in the destructor,
// and the list is cleared because LoadLinkSet appends.
void TTextLinkDialog::LoadBtnClick()
{
    if (!Txt)
        return;
    DropGoneRows();
    if (ListView->topLevelItemCount() == 1)
        if (TGdrText* T = RowText(0))
            T->SetLinkID(0);
    ListView->clear();
    LoadLinkSet();
    LoadBtn->setEnabled(false);
    AddBtn->setEnabled(false);
}

// A listed text is marked in its row and needs neither Add nor Load. An unlisted one becomes
// current without a row and enables both; null disables both.
void TTextLinkDialog::FindAndSet(TGdrText* AText, TDocPage* APage, TObject* ARefObj)
{
    const int Row = RowOf(AText);
    if (Row >= 0) {
        SetCurrent(AText, APage, ARefObj);
        SelectRow(Row);
        LoadBtn->setEnabled(false);
        AddBtn->setEnabled(false);
        return;
    }
    ListView->setCurrentItem(nullptr);
    SetCurrent(AText, APage, ARefObj);
    LoadBtn->setEnabled(AText != nullptr);
    AddBtn->setEnabled(AText != nullptr);
}

// Runs from the last row to the first because deleting row 1 moves row 2 into its place; going
// down, the moved row has already been checked. An empty set, as with link number 0, removes every
// row.
void TTextLinkDialog::DropGoneRows()
{
    const auto Set = LinkSet(FOwner->Drawing(), CurrentLinkID);
    for (int R = ListView->topLevelItemCount() - 1; R >= 0; --R) {
        TGdrText* T = RowText(R);
        bool Present = false;
        for (const auto& Triple : Set)
            Present = Present || Triple[0] == T;
        if (!Present)
            delete ListView->topLevelItem(R);
    }
}

// Rows are read without further checks, which holds only because DropGoneRows has just left those
// whose text is still in the set.
void TTextLinkDialog::UpdateTexts()
{
    DropGoneRows();
    for (int R = 0; R < ListView->topLevelItemCount(); ++R)
        ListView->topLevelItem(R)->setText(2, RowText(R)->TheText());
}

// LoadBtn is left out: its state follows the selection, through FindAndSet.
void TTextLinkDialog::EnableFunctions(bool AEnable)
{
    for (QToolButton* B : {AddBtn, RemoveBtn, GotoBtn})
        B->setEnabled(AEnable);
}

void OpenTextLinkDialog(TDocWindow& AOwner, TGdrText* AText, TDocPage* APage, TObject* ARefObj)
{
    if (GDialog && GDialog->IsOwner(&AOwner)) {
        GDialog->SetCurrent(AText, APage, ARefObj);
        GDialog->AddBtnClick();
        return;
    }
    // The old dialog goes first, since its destructor may still unlink a lone text and clears
    // GDialog, which the new constructor then sets. SetCurrent must come before LoadLinkSet, which
    // reads Txt.
    delete GDialog;
    auto* Form = new TTextLinkDialog(AOwner);
    Form->SetCurrent(AText, APage, ARefObj);
    Form->LoadLinkSet();
    Form->show();
}

TTextLinkDialog* TextLinkDialog()
{
    return GDialog;
}

// Whether the text can be linked is tested later, in LoadLinkSet and AddBtnClick. The buttons are
// then enabled only while the window's command is c_Text.
void OpenTextLinkDialogFor(TDocWindow& AWindow)
{
    TSelectStatus* S = AWindow.SelectStatus();
    TGdrText* T = S ? S->CurText : nullptr;
    if (!T)
        return;
    OpenTextLinkDialog(AWindow, T, AWindow.CurPage(), static_cast<TObject*>(S->RefObject));
    if (GDialog)
        GDialog->EnableFunctions(AWindow.CurCommand() == c_Text);
}
