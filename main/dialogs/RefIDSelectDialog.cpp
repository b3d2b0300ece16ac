/*
 * Maps every reference designation found in a selected area to a target: one of the drawing's own
 * designations, a temporary one, no designation, or nothing assigned yet. Fill reads the stored
 * pairs, a flat list of source, target, source, target, into one row per source; combo boxes laid
 * over the third column then change the rows, not the pairs. StoreMapping writes the rows back on
 * OK, while DiscardNewTemps drops what was created on cancel. Temporary designations are owned by
 * hand through two sets: FStored for those the pairs held on entry, FCreated for those made while
 * the dialog was open.
 */
#include "dialogs/RefIDSelectDialog.h"

#include "datadialogs/SignalIDFrame.h"
#include "designations/ReferenceIDs.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// This order is also the order of the rows: function sources first, then location, then product.
constexpr TAspectKind Aspects[] = {asFunction, asLocation, asProduct};
// Qt::UserRole is where QComboBox::addItem puts its user data, so the kind given to addItem is
// read back through this role. The pointer needs a second role and a separate setItemData call.
constexpr int KindRole = Qt::UserRole;
constexpr int IDRole = Qt::UserRole + 1;

// The third column and the combo boxes both take their text from here, so a chosen entry reads the
// same in the cell beneath it.
String DesignationText(const TReferenceID* AID)
{
    return AID->StringID() + u'\t' + AID->Discription();
}

// Both tables are indexed by the numeric value of the aspect, so their entries must stay in the
// order of the enum. The default is used when there is no settings object and also when the
// setting is a null character.
QChar AspectPrefix(TAspectKind AAspect)
{
    static const TKvnKey Keys[] = {kk_FuncPreText, kk_LocPreText, kk_ProdPreText};
    const QChar Defaults[] = {u'=', u'+', u'-'};
    TDefsObject* D = Defs();
    const QChar C = D ? D->GetChar(Keys[int(AAspect)]) : QChar();
    return C.isNull() ? Defaults[int(AAspect)] : C;
}

// Entries without a pointer, such as the two fixed ones at the top of each box, give nullptr,
// because an invalid QVariant converts to 0.
TReferenceID* IDOf(const QComboBox* ABox, int AItem)
{
    return reinterpret_cast<TReferenceID*>(ABox->itemData(AItem, IDRole).value<quintptr>());
}

} // namespace

TRefIDSelectDialog::TRefIDSelectDialog(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("RefIDSelectDialog"));
    SetCaptionText(1375);
    setSizeGripEnabled(true);
    auto* Column = new QVBoxLayout(this);
    ListView = new QTreeWidget(this);
    ListView->setColumnCount(3);
    ListView->setHeaderLabels(
        {GetLanguageText(2196), GetLanguageText(2197), GetLanguageText(2468)});
    ListView->setRootIsDecorated(false);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Column->addWidget(ListView, 1);
    // The choosers lie in the list, over the target cell of the selected row.
    FunctionsBox = new QComboBox(ListView->viewport());
    LocationsBox = new QComboBox(ListView->viewport());
    ProductsBox = new QComboBox(ListView->viewport());
    for (QComboBox* B : {FunctionsBox, LocationsBox, ProductsBox}) {
        B->hide();
        B->setEnabled(false);
        // The activated signal comes only from a choice by the user, so setCurrentIndex in
        // ListViewSelectItem does not come back here as a change.
        connect(B, &QComboBox::activated, this, [this](int I) { RefIDBoxChange(I); });
    }
    Symbolsbtn = new QToolButton(ListView->viewport());
    Symbolsbtn->setText(QStringLiteral("..."));
    Symbolsbtn->hide();
    SymbolsBox = new QComboBox(ListView->viewport());
    SymbolsBox->hide();
    auto* Row = new QHBoxLayout;
    MarkedLbl = new QLabel(QStringLiteral("<<= ") + GetLanguageText(2469), this);
    MarkedLbl->hide();
    Row->addWidget(MarkedLbl);
    Row->addStretch();
    NewIDBtn = new QPushButton(GetLanguageText(2466), this);
    TempBtn = new QPushButton(GetLanguageText(2467), this);
    OKBtn = new QPushButton(GetLanguageText(119), this);
    CancelBtn = new QPushButton(GetLanguageText(56), this);
    for (QPushButton* B : {NewIDBtn, TempBtn, OKBtn, CancelBtn})
        Row->addWidget(B);
    Column->addLayout(Row);
    NewIDBtn->setEnabled(HasSelectRefIDDialog());
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(NewIDBtn, &QPushButton::clicked, this, [this] { NewIDBtnClick(); });
    connect(TempBtn, &QPushButton::clicked, this, [this] { TempBtnClick(); });
    connect(Symbolsbtn, &QToolButton::clicked, this, [this] { SymbolsbtnClick(); });
    // Clearing the list reports a null item, which is ignored.
    connect(ListView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem) {
        if (AItem)
            ListViewSelectItem(ListView->indexOfTopLevelItem(AItem));
    });
    // The chooser follows its cell when columns are resized.
    connect(ListView->header(), &QHeaderView::sectionResized, this, [this] {
        if (FBoxRow >= 0)
            ListViewSelectItem(FBoxRow);
    });
    // Static, because the dialog is built anew for each call and the bounds have to outlive it.
    static TFormBounds Bounds;
    RememberFormBounds(this, Bounds, QStringLiteral("RefIDSelectDialog"));
}

TRefIDSelectDialog::~TRefIDSelectDialog() = default;

// Any value other than function or location ends up at the products box.
QComboBox* TRefIDSelectDialog::AspectBox(TAspectKind AAspect) const
{
    return AAspect == asFunction   ? FunctionsBox
           : AAspect == asLocation ? LocationsBox
                                   : ProductsBox;
}

// Reads the sources and their stored pairs. Without RefIDs both lists are null for each aspect and
// the dialog stays empty. The area and the drawing are kept as pointers, so both must outlive the
// dialog.
void TRefIDSelectDialog::Fill(TSelectArea& AArea, TDrawing& ADrawing)
{
    Drawing = &ADrawing;
    DrawingRefIDs = ADrawing.ReferenceIDs();
    Selected = &AArea;
    RefIDs = AArea.ReferenceIDs();
    FRows.clear();
    ListView->clear();
    for (TAspectKind A : Aspects) {
        const TReferenceIDList* L = RefIDs ? RefIDs->List(A) : nullptr;
        const TReferenceIDList* Pairs = RefIDs ? RefIDs->LastIDList(A) : nullptr;
        for (int I = 0; L && I < L->Count(); ++I) {
            TReferenceID* Source = L->GetReferenceIDs(I);
            if (!Source)
                continue;
            TRow R;
            R.Source = Source;
            R.Aspect = A;
            // Pairs lie at K (source) and K + 1 (target); the bound leaves out a last source
            // without a partner. The first match wins. A pair with a null target means "no
            // designation", whereas a source with no pair keeps the row's initial kind.
            for (int K = 0; Pairs && K + 1 < Pairs->Count(); K += 2)
                if (Pairs->GetItemAsPointer(K) == Source) {
                    R.Target = static_cast<TReferenceID*>(Pairs->GetItemAsPointer(K + 1));
                    R.Kind = R.Target ? TTarget::Designation : TTarget::NoDesignation;
                    break;
                }
            if (Source->Marked())
                MarkedLbl->show();
            FRows.push_back(R);
            // The item adds itself to the list through its parent argument. It must exist, and the
            // row must be in FRows, before SetTarget writes to both under the same index.
            auto* Item = new QTreeWidgetItem(ListView, {Source->StringID(), Source->Discription()});
            (void)Item;
            SetTarget(RowCount() - 1, R.Kind, R.Target);
        }
        // Targets sit at the odd positions. They are gathered from all pairs, including those
        // whose source has no row, so that StoreMapping can free a temporary designation once the
        // pairs are rebuilt without it.
        for (int K = 1; Pairs && K < Pairs->Count(); K += 2)
            if (auto* T = static_cast<TReferenceID*>(Pairs->GetItemAsPointer(K)); T && T->IsTemp())
                FStored.insert(T);
    }
    FillBoxes();
    FitColumns();
}

// The first column only ever grows, the other two follow their widest text. With a text 100 px
// wide the first gets at least 132 px and another one 116 px. The dialog is widened when the
// columns need it but never made narrower.
void TRefIDSelectDialog::FitColumns()
{
    const QFontMetrics M = ListView->fontMetrics();
    for (int C = 0; C < 3; ++C) {
        int W = M.horizontalAdvance(ListView->headerItem()->text(C));
        for (int R = 0; R < ListView->topLevelItemCount(); ++R)
            W = std::max(W, M.horizontalAdvance(ListView->topLevelItem(R)->text(C)));
        if (C == 0)
            ListView->setColumnWidth(0, std::max(ListView->columnWidth(0), W + 32));
        else
            ListView->setColumnWidth(C, W + 16);
    }
    int Total = 2 * ListView->frameWidth() + 24;
    for (int C = 0; C < 3; ++C)
        Total += ListView->columnWidth(C);
    resize(std::max(width(), Total + 24), height());
}

// Rebuilds one box: the two fixed choices, then the drawing's designations. Temporary targets are
// not put in here; ListViewSelectItem adds one when its row is selected.
void TRefIDSelectDialog::FillBox(TAspectKind AAspect)
{
    QComboBox* B = AspectBox(AAspect);
    B->clear();
    B->addItem(Format(QStringLiteral("(%s)"), {GetLanguageText(2465)}), int(TTarget::NotAssigned));
    B->addItem(GetLanguageText(1381), int(TTarget::NoDesignation));
    std::vector<TReferenceID*> IDs;
    const TReferenceIDList* L = DrawingRefIDs ? DrawingRefIDs->List(AAspect) : nullptr;
    for (int I = 0; L && I < L->Count(); ++I)
        if (TReferenceID* ID = L->GetReferenceIDs(I))
            IDs.push_back(ID);
    // The arguments are swapped to turn "greater" into ascending order; equal texts keep their
    // order from the list.
    std::stable_sort(IDs.begin(), IDs.end(), [](const TReferenceID* X, const TReferenceID* Y) {
        return NaturalGreater(Y->StringID(), X->StringID());
    });
    for (TReferenceID* ID : IDs) {
        B->addItem(DesignationText(ID), int(TTarget::Designation));
        B->setItemData(B->count() - 1, QVariant::fromValue(reinterpret_cast<quintptr>(ID)), IDRole);
    }
}

void TRefIDSelectDialog::FillBoxes()
{
    for (TAspectKind A : Aspects)
        FillBox(A);
}

String TRefIDSelectDialog::TargetText(int ARow) const
{
    const QTreeWidgetItem* Item = ListView->topLevelItem(ARow);
    return Item ? Item->text(2) : String();
}

// Keeps row and cell text in step. A target is required for the Designation kind and dropped for
// the others. The former target is merely overwritten, so a caller that may replace a temporary
// one calls ReleaseTarget first.
void TRefIDSelectDialog::SetTarget(int ARow, TTarget AKind, TReferenceID* ATarget)
{
    TRow& R = FRows.at(std::size_t(ARow));
    R.Kind = AKind;
    R.Target = AKind == TTarget::Designation ? ATarget : nullptr;
    const String Text = AKind == TTarget::Designation ? DesignationText(ATarget)
                        : AKind == TTarget::NoDesignation
                            ? GetLanguageText(1381)
                            : Format(QStringLiteral("(%s)"), {GetLanguageText(2465)});
    ListView->topLevelItem(ARow)->setText(2, Text);
}

// True for temporary designations in either set. The lookup compares pointers and does not read
// the object, so it also works for a designation that has been deleted.
bool TRefIDSelectDialog::KnownTemp(const TReferenceID* AID) const
{
    auto* ID = const_cast<TReferenceID*>(AID);
    return FCreated.count(ID) || FStored.count(ID);
}

// Lets go of a row's temporary target; a designation of the drawing is left alone. The row is left
// as not assigned but its cell text is stale, so SetTarget has to follow.
void TRefIDSelectDialog::ReleaseTarget(int ARow)
{
    TRow& R = FRows.at(std::size_t(ARow));
    TReferenceID* Old = R.Target;
    if (!Old || !KnownTemp(Old))
        return;
    // Box entries hold raw pointers, so they go before the object may be deleted. Counting down
    // keeps a removal from shifting entries still to be looked at.
    for (TAspectKind A : Aspects) {
        QComboBox* B = AspectBox(A);
        for (int I = B->count() - 1; I >= 0; --I)
            if (IDOf(B, I) == Old)
                B->removeItem(I);
    }
    R.Target = nullptr;
    R.Kind = TTarget::NotAssigned;
    // One the stored pairs hold stays until OK rebuilds them; Cancel keeps them as they were.
    if (FCreated.erase(Old))
        delete Old;
}

// Puts the box for the row's aspect over its target cell. It is also called again for the same row
// to refresh the box after a resize or a change of targets; a row out of range, such as -1 for no
// current item, just hides everything.
void TRefIDSelectDialog::ListViewSelectItem(int ARow)
{
    for (TAspectKind A : Aspects) {
        AspectBox(A)->hide();
        AspectBox(A)->setEnabled(false);
    }
    FBoxRow = -1;
    SymbolsBox->hide();
    Symbolsbtn->hide();
    if (ARow < 0 || ARow >= RowCount())
        return;
    const TRow& R = FRows[std::size_t(ARow)];
    QComboBox* B = AspectBox(R.Aspect);
    int Found = -1;
    // The two fixed entries match by kind alone, a designation only by its pointer as well, since
    // all designations share one kind.
    for (int I = 0; I < B->count() && Found < 0; ++I) {
        const auto Kind = TTarget(B->itemData(I, KindRole).toInt());
        if (Kind == R.Kind && (Kind != TTarget::Designation || IDOf(B, I) == R.Target))
            Found = I;
    }
    if (Found < 0 && R.Kind == TTarget::Designation) {
        // A target outside the project's list (a temporary one) is offered all the same.
        B->addItem(DesignationText(R.Target), int(TTarget::Designation));
        Found = B->count() - 1;
        B->setItemData(Found, QVariant::fromValue(reinterpret_cast<quintptr>(R.Target)), IDRole);
    }
    // FBoxRow is set only when the box shows the row's real state. Otherwise it stays -1 and
    // RefIDBoxChange ignores the choice.
    if (Found >= 0) {
        B->setCurrentIndex(Found);
        FBoxRow = ARow;
    }
    const QRect Cell = ListView->visualRect(ListView->model()->index(ARow, 2));
    B->setGeometry(Cell.left() - 2, Cell.top() - 1, Cell.width(), Cell.height() + 2);
    // A row scrolled partly or wholly above the viewport has a negative top and gets no chooser.
    const bool Visible = Cell.top() >= 0;
    B->setVisible(Visible);
    B->setEnabled(Visible);
    Symbolsbtn->move(2, Cell.top() - 1);
    SymbolsBox->move(2, Cell.top() - 1);
    Symbolsbtn->setVisible(Visible);
}

void TRefIDSelectDialog::RefIDBoxChange(int AItem)
{
    if (FBoxRow < 0 || FBoxRow >= RowCount())
        return;
    QComboBox* B = AspectBox(FRows[std::size_t(FBoxRow)].Aspect);
    const TReferenceID* Old = FRows[std::size_t(FBoxRow)].Target;
    // Kind and pointer are read before ReleaseTarget, which can remove entries from this very box:
    // if it takes out entry 4, the entry chosen as 5 moves to 4 and AItem would point at the wrong
    // one.
    const auto Kind = TTarget(B->itemData(AItem, KindRole).toInt());
    TReferenceID* Chosen = IDOf(B, AItem);
    // Choosing the current target again must stop here, as ReleaseTarget could delete the
    // designation that is about to be set.
    if (Kind == TTarget::Designation && Chosen == Old)
        return;
    ReleaseTarget(FBoxRow);
    SetTarget(FBoxRow, Kind, Chosen);
    HasNewIDs = true;
}

void TRefIDSelectDialog::NewIDBtnClick()
{
    if (!Drawing)
        return;
    const bool WasSaved = Drawing->Saved();
    // The saved flag serves as a change detector: it is set before the dialog opens, and finding
    // it cleared afterwards means the project was changed. If it is still set, the former state is
    // put back, so an earlier unsaved change is not lost.
    Drawing->SetSaved(true);
    TRefIDRec Chosen;
    ShowSelectRefIDDialog(Drawing, Chosen, TAspect::AllAspectKindsSet());
    if (Drawing->Saved()) {
        Drawing->SetSaved(WasSaved);
    } else {
        FillBoxes();
        // A target the dialog deleted is no longer in its list; pointers are compared only,
        // never followed, since the designation may be gone.
        DrawingRefIDs = Drawing->ReferenceIDs();
        for (int I = 0; I < RowCount(); ++I) {
            const TRow& R = FRows[std::size_t(I)];
            // Temporary targets are skipped because they are not expected in the drawing's list
            // and would be taken for deleted ones.
            if (R.Kind != TTarget::Designation || KnownTemp(R.Target))
                continue;
            const TReferenceIDList* L = DrawingRefIDs ? DrawingRefIDs->List(R.Aspect) : nullptr;
            if (!L || L->IndexOf(R.Target) < 0) {
                SetTarget(I, TTarget::NoDesignation, nullptr);
                HasNewIDs = true;
            }
        }
        // Stored pairs must not keep a deleted designation either, whatever closes the dialog.
        for (TAspectKind A : Aspects) {
            TReferenceIDList* Pairs = RefIDs ? RefIDs->LastIDList(A) : nullptr;
            const TReferenceIDList* L = DrawingRefIDs ? DrawingRefIDs->List(A) : nullptr;
            for (int K = 1; Pairs && K < Pairs->Count(); K += 2) {
                // Raw entries: a checked read or a change notice would look into the deleted
                // designation. Pair lists are walked by position only, never by text.
                auto* T = static_cast<TReferenceID*>(Pairs->TList::Items(K));
                // Only the target is cleared, the source stays. The positions of the pairs are
                // kept, and the pair now reads as "no designation".
                if (T && !KnownTemp(T) && (!L || L->IndexOf(T) < 0))
                    Pairs->TList::List()[K] = nullptr;
            }
        }
    }
    ListViewSelectItem(ListView->indexOfTopLevelItem(ListView->currentItem()));
}

// Gives each row a temporary designation of its own, replacing whatever target it had. A temporary
// one made by an earlier click is deleted by ReleaseTarget; one from the stored pairs lives on
// until StoreMapping.
void TRefIDSelectDialog::TempBtnClick()
{
    for (TAspectKind A : Aspects)
        AspectBox(A)->hide();
    for (int I = 0; I < RowCount(); ++I) {
        const TRow& R = FRows[std::size_t(I)];
        TReferenceIDList* L = DrawingRefIDs ? DrawingRefIDs->List(R.Aspect) : nullptr;
        // Used when the drawing has no list for the aspect, so a temporary designation can be
        // created in that case too.
        TReferenceIDList Empty(nullptr, false);
        // The plain text: a marked source shows a marker that is no part of its designation.
        TReferenceID* Temp =
            (L ? L : &Empty)
                ->CreateTempID(AspectPrefix(R.Aspect), R.Source->ID(), R.Source->Discription());
        // Registered at once, since FCreated is what StoreMapping and DiscardNewTemps go by when
        // they free these objects.
        FCreated.insert(Temp);
        ReleaseTarget(I);
        SetTarget(I, TTarget::Designation, Temp);
    }
    if (Selected && RowCount() > 0)
        Selected->SetHasTempRefIDs(true);
    HasNewIDs = HasNewIDs || RowCount() > 0;
    ListViewSelectItem(ListView->indexOfTopLevelItem(ListView->currentItem()));
}

// Lists the symbols of the area that belong to the current row's source. The box only informs:
// nothing here reacts to a choice in it.
void TRefIDSelectDialog::SymbolsbtnClick()
{
    SymbolsBox->clear();
    const int Row = ListView->indexOfTopLevelItem(ListView->currentItem());
    if (Row < 0 || Row >= RowCount() || !Selected || !Selected->HasSymbols())
        return;
    const TRow& R = FRows[std::size_t(Row)];
    TSymbols* Found = nullptr;
    Selected->Symbols()->TextReferenceIdFindSymbols(R.Source->StringID(), R.Aspect, Found);
    // Frees the result list on each way out but leaves the symbols themselves, which are not its
    // own. The check is needed for a search that hands back no list.
    std::unique_ptr<TSymbols, void (*)(TSymbols*)> Owned(Found, [](TSymbols* S) {
        if (S)
            S->FreeKeepObjects();
    });
    if (!Found || Found->Count() == 0)
        return;
    std::vector<TGdrSymbol*> List;
    for (int I = 0; I < Found->Count(); ++I)
        List.push_back(Found->Symbol(I));
    std::stable_sort(List.begin(), List.end(), [](TGdrSymbol* A, TGdrSymbol* B) {
        return NaturalGreater(B->SymbolNameSubName(), A->SymbolNameSubName());
    });
    // The first entry holds the column titles, with tabs between the columns as in the entries
    // below. Index 1 is therefore the first symbol, and it exists because an empty result has
    // already returned.
    SymbolsBox->addItem(GetLanguageText(63) + u'\t' + GetLanguageText(1206) + u'\t' +
                        GetLanguageText(65) + u'\t' + GetLanguageText(138));
    for (TGdrSymbol* S : List) {
        String TypeName;
        GetSymbolTypeName(S->SymbolType1(), TypeName);
        SymbolsBox->addItem(
            S->SymbolNameSubName() + u'\t' + S->GetConnectionNames(2, true) + u'\t' +
            (S->SymbolTexts() ? S->SymbolTexts()->GetSymbStringText(tt_SymbolType) : String()) +
            u'\t' + TypeName);
    }
    SymbolsBox->setCurrentIndex(1);
    SymbolsBox->move(2, Symbolsbtn->y());
    SymbolsBox->resize(ListView->viewport()->width() - 4, Symbolsbtn->height());
    FitDropDownCountToScreen(SymbolsBox);
    SymbolsBox->show();
    if (isVisible())
        SymbolsBox->showPopup();
}

// Rebuilds the pairs from the rows. With no change made it leaves them untouched, and then there
// are no created designations to free either, since creating one sets HasNewIDs.
void TRefIDSelectDialog::StoreMapping()
{
    if (!HasNewIDs || !RefIDs)
        return;
    for (TAspectKind A : Aspects)
        if (TReferenceIDList* Pairs = RefIDs->LastIDList(A))
            Pairs->TList::Clear();
    std::set<TReferenceID*> Kept;
    // An unassigned row writes no pair, a row without designation writes a null target. Rows A to
    // T, B unassigned and C without designation give A, T, C, null, which Fill reads back as the
    // same three states.
    for (const TRow& R : FRows) {
        if (R.Kind == TTarget::NotAssigned)
            continue;
        TReferenceIDList* Pairs = RefIDs->LastIDList(R.Aspect);
        if (!Pairs)
            continue;
        Pairs->TList::Add(R.Source);
        Pairs->TList::Add(R.Target);
        Kept.insert(R.Target);
    }
    // Temporary designations no pair holds any more are freed, so none is left behind dangling.
    for (std::set<TReferenceID*>* S : {&FStored, &FCreated})
        for (TReferenceID* T : *S)
            if (!Kept.count(T))
                delete T;
    FStored.clear();
    FCreated.clear();
}

// Rows and boxes may still point at the deleted objects, so the dialog must not be used after
// this. Those in FStored are spared because the stored pairs still refer to them.
void TRefIDSelectDialog::DiscardNewTemps()
{
    for (TReferenceID* T : FCreated)
        delete T;
    FCreated.clear();
}

bool ShowRefIDSelectDialog(TSelectArea& AArea, TDrawing& ADrawing)
{
    TRefIDSelectDialog Form;
    Form.Fill(AArea, ADrawing);
    const bool Ok = RunForm(&Form, QStringLiteral("TRefIDSelectDialog"));
    // One of the two calls has to follow every run: the destructor does not free the designations
    // in FCreated.
    if (Ok)
        Form.StoreMapping();
    else
        Form.DiscardNewTemps();
    ProcessMessagesGuarded();
    return Ok;
}
