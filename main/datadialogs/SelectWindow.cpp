#include "datadialogs/SelectWindow.h"

#include "datadialogs/NameInputDialog.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/Language.h"
#include "foundation/PageNames.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "foundation/gui/UiHelpers.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr int ObjectRole = Qt::UserRole;
constexpr int PageRole = Qt::UserRole + 1;

TSelectWindow*& TheWindow()
{
    static TSelectWindow* W = nullptr;
    return W;
}

constexpr Word SymbolCaptionIds[6] = {63, 1616, 138, 1660, 166, 139};
constexpr Word LineCaptionIds[6] = {63, 65, 64, 66, 1660, 166};

String PositionText(const T3DLongPoint& APos)
{
    IDocWindowHost* Host = DocWindowHost();
    return FormatPoint3DText(APos.X, APos.Y, APos.Z, Host ? Host->MeasureUnitIndex() : 2, u'3',
                             true, true);
}

QStringList SymbolTexts(TGdrSymbol& S, const TDocPage* APage)
{
    String Types = GetSymbolTypeName(S.SymbolType1());
    if (S.SymbolType2() != st_None && S.SymbolType2() != S.SymbolType1())
        Types += u',' + GetSymbolTypeName(S.SymbolType2());
    return {S.SymbolTexts() ? S.SymbolTexts()->StringFullNameSubName() : String(),
            // Every pin: the count only cuts the text off.
            S.GetConnectionNames(std::numeric_limits<Integer>::max(), false), Types,
            APage ? APage->PageNumber() : String(),
            APage ? PageFunctionName(APage->PageFunction()) : String(), PositionText(S.Position())};
}

QStringList LineTexts(const TGdrLine& L, const TDocPage* APage)
{
    const TLineTexts* T = L.LineTexts();
    const auto Text = [T](TMainTextType AType) { return T ? T->LineString(AType) : String(); };
    return {Text(tt_LineName),
            Text(tt_LineType),
            Text(tt_LineArticle),
            Text(tt_LineFunction),
            APage ? APage->PageNumber() : String(),
            APage ? PageFunctionName(APage->PageFunction()) : String()};
}

template <class T> T* ItemObject(const QTreeWidgetItem* AItem, int ARole)
{
    return AItem ? static_cast<T*>(AItem->data(0, ARole).value<void*>()) : nullptr;
}

} // namespace

TSelectWindow::TSelectWindow(QWidget* AParent) : QWidget(AParent, Qt::Tool)
{
    setObjectName(QStringLiteral("SelectWindow"));
    resize(640, 260);
    auto* Box = new QVBoxLayout(this);
    Box->setContentsMargins(0, 0, 0, 0);
    ListView = new QTreeWidget(this);
    ListView->setColumnCount(6);
    ListView->setRootIsDecorated(false);
    ListView->setUniformRowHeights(true);
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->header()->setSectionsClickable(true);
    ListView->header()->setSortIndicatorShown(false);
    Box->addWidget(ListView);
    ListView->viewport()->installEventFilter(this);
    connect(ListView->header(), &QHeaderView::sectionClicked, this,
            [this](int AColumn) { SortByColumn(AColumn); });
    connect(ListView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* AItem) { RowClicked(AItem); });
    FSettleTimer = new QTimer(this);
    FSettleTimer->setSingleShot(true);
    FSettleTimer->setInterval(MoveSettleMs);
    connect(FSettleTimer, &QTimer::timeout, this, [this] { GeometrySettled(); });
    LoadResourceStrings();
}

void TSelectWindow::moveEvent(QMoveEvent* AEvent)
{
    QWidget::moveEvent(AEvent);
    GeometryChanged();
}

void TSelectWindow::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    GeometryChanged();
}

void TSelectWindow::GeometryChanged()
{
    if (isVisible() && DocWin)
        FSettleTimer->start();
}

void TSelectWindow::GeometrySettled()
{
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        FSettleTimer->start();
        return;
    }
    if (DocWin && isVisible())
        DocWin->RepaintFormAndCursor();
}

void TSelectWindow::SetCaptions(bool ASymbolCaptions)
{
    QStringList Captions;
    for (Word Id : ASymbolCaptions ? SymbolCaptionIds : LineCaptionIds)
        Captions << GetLanguageTextNoHotkey(Id);
    ListView->setHeaderLabels(Captions);
}

void TSelectWindow::LoadResourceStrings()
{
    // The captions of what the window lists now: a reload while it shows lines keeps them.
    SetCaptions(FSymbolMode);
    const QFontMetrics M(ListView->header()->font());
    for (int C = 0; C < 6; ++C)
        ListView->setColumnWidth(C, M.horizontalAdvance(ListView->headerItem()->text(C)) + 48);
}

void TSelectWindow::StartList(TDocWindow* ADocWin, bool ASymbols)
{
    ListView->clear();
    FMetrics = QFontMetrics(ListView->font());
    FNeed.fill(0);
    SetCaptions(ASymbols);
    FSymbolMode = ASymbols;
    DocWin = ADocWin;
    // The rows keep the list order until the user sorts; a header click on the page column
    // then sorts ascending.
    ColumnToSort = ASymbols ? 3 : 4;
    SortInc = true;
    ListView->header()->setSortIndicatorShown(false);
}

void TSelectWindow::AddRow(TObject* AObject, TDocPage* APage, const QStringList& ATexts)
{
    auto* Item = new QTreeWidgetItem(ATexts);
    Item->setData(0, ObjectRole, QVariant::fromValue<void*>(AObject));
    Item->setData(0, PageRole, QVariant::fromValue<void*>(APage));
    FNewRows << Item;
    // Columns only grow while filling; texts repeat, so each is measured once.
    for (int C = 0; C < ATexts.size() && C < ColumnCount; ++C) {
        auto Known = FTextWidths.constFind(ATexts[C]);
        if (Known == FTextWidths.constEnd())
            Known = FTextWidths.insert(ATexts[C], FMetrics.horizontalAdvance(ATexts[C]));
        FNeed[C] = std::max(FNeed[C], *Known + (C == 0 ? 32 : 16));
    }
}

void TSelectWindow::FinishRows()
{
    // One insertion for the whole list: the view is told once.
    ListView->addTopLevelItems(FNewRows);
    FNewRows.clear();
    for (int C = 0; C < ColumnCount; ++C)
        if (ListView->columnWidth(C) < FNeed[C])
            ListView->setColumnWidth(C, FNeed[C]);
    FTextWidths.clear();
}

void TSelectWindow::UpdateSymbols(TSymbols* ASymbols, TDocWindow* ADocWin, TDocPage* ASelectPage)
{
    StartList(ADocWin, true);
    FSymbols = ASymbols;
    FLines = nullptr;
    TDocPage* Page = ASelectPage;
    for (int I = 0; ASymbols && I < ASymbols->Count(); ++I) {
        TObject* O = ASymbols->GetItemAsPointer(I);
        if (auto* P = dynamic_cast<TDocPage*>(O))
            Page = P;
        else if (auto* S = dynamic_cast<TGdrSymbol*>(O))
            AddRow(S, Page, SymbolTexts(*S, Page));
    }
    FinishRows();
}

void TSelectWindow::UpdateLines(TLines* ALines, TDocWindow* ADocWin, TDocPage* ASelectPage)
{
    StartList(ADocWin, false);
    FLines = ALines;
    FSymbols = nullptr;
    for (int I = 0; ALines && I < ALines->Count(); ++I)
        if (TGdrLine* L = ALines->Line(I)) {
            // A line's page is the one that holds it, whatever the caller names.
            auto* Page = dynamic_cast<TDocPage*>(L->LineOnPageNo());
            AddRow(L, Page ? Page : ASelectPage, LineTexts(*L, Page ? Page : ASelectPage));
        }
    FinishRows();
}

void TSelectWindow::ShowSymbols(const String& ACaption, TSymbols* ASymbols, TDocPage* ASelectPage,
                                TDocWindow* ADocWin)
{
    setWindowTitle(ACaption);
    UpdateSymbols(ASymbols, ADocWin, ASelectPage);
    show();
    raise();
}

void TSelectWindow::ShowLines(const String& ACaption, TLines* ALines, TDocPage* ASelectPage,
                              TDocWindow* ADocWin)
{
    setWindowTitle(ACaption);
    UpdateLines(ALines, ADocWin, ASelectPage);
    show();
    raise();
}

TObject* TSelectWindow::RowObject(int ARow) const
{
    return ItemObject<TObject>(ListView->topLevelItem(ARow), ObjectRole);
}

TDocPage* TSelectWindow::RowPage(int ARow) const
{
    return ItemObject<TDocPage>(ListView->topLevelItem(ARow), PageRole);
}

bool TSelectWindow::SetItemIndex(TObject* AItem)
{
    for (int R = 0; AItem && R < ListView->topLevelItemCount(); ++R)
        if (RowObject(R) == AItem) {
            QTreeWidgetItem* Item = ListView->topLevelItem(R);
            ListView->clearSelection();
            ListView->setCurrentItem(Item);
            Item->setSelected(true);
            ListView->scrollToItem(Item, QAbstractItemView::EnsureVisible);
            ListView->setFocus();
            return true;
        }
    return false;
}

void TSelectWindow::GotoItemIndex()
{
    const QList<QTreeWidgetItem*> Selected = ListView->selectedItems();
    if (Selected.size() != 1 || !DocWin || !DocWin->Drawing())
        return;
    auto* Page = ItemObject<TDocPage>(Selected.front(), PageRole);
    const int Index = Page ? DocWin->Drawing()->Pages()->IndexOf(Page) : -1;
    if (Index < 0)
        return;
    DocWin->GotoObject(ItemObject<TObject>(Selected.front(), ObjectRole), Index + 1, true, true,
                       true);
    activateWindow();
    ListView->setFocus();
}

bool TSelectWindow::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonPress)
        FPressModifiers = static_cast<QMouseEvent*>(AEvent)->modifiers();
    return QWidget::eventFilter(AWatched, AEvent);
}

void TSelectWindow::RowClicked(QTreeWidgetItem*)
{
    // Ctrl and Shift clicks only build the list selection.
    if (FPressModifiers & (Qt::ControlModifier | Qt::ShiftModifier))
        return;
    GotoItemIndex();
}

void TSelectWindow::DoHide()
{
    ListView->clear();
    FSymbols = nullptr;
    FLines = nullptr;
    DocWin = nullptr;
    FSettleTimer->stop();
    hide();
}

void TSelectWindow::WriteBackOrder()
{
    // The selection list follows the rows, each symbol behind its page.
    if (FSymbolMode && FSymbols) {
        FSymbols->Shrink(0);
        TDocPage* Page = nullptr;
        for (int R = 0; R < ListView->topLevelItemCount(); ++R) {
            if (RowPage(R) != Page) {
                Page = RowPage(R);
                if (Page)
                    FSymbols->Add(Page);
            }
            FSymbols->Add(static_cast<TGdrSymbol*>(RowObject(R)));
        }
    } else if (!FSymbolMode && FLines) {
        // A line names its own page: the line list holds lines only.
        FLines->Shrink(0);
        for (int R = 0; R < ListView->topLevelItemCount(); ++R)
            FLines->Add(static_cast<TGdrLine*>(RowObject(R)));
    }
}

void TSelectWindow::SortByColumn(int AColumn)
{
    SortInc = AColumn == ColumnToSort ? !SortInc : true;
    ColumnToSort = AColumn;
    ListView->header()->setSortIndicatorShown(true);
    ListView->header()->setSortIndicator(AColumn,
                                         SortInc ? Qt::AscendingOrder : Qt::DescendingOrder);
    THourglass Busy;
    // Taken out at once and sorted on their texts read once each.
    const QList<QTreeWidgetItem*> Taken = ListView->invisibleRootItem()->takeChildren();
    std::vector<std::pair<String, QTreeWidgetItem*>> Keyed;
    Keyed.reserve(size_t(Taken.size()));
    for (QTreeWidgetItem* Item : Taken)
        Keyed.emplace_back(Item->text(AColumn), Item);
    const bool Inc = SortInc;
    std::stable_sort(Keyed.begin(), Keyed.end(), [Inc](const auto& A, const auto& B) {
        const int C = NaturalCompare(A.first, B.first);
        return Inc ? C < 0 : C > 0;
    });
    QList<QTreeWidgetItem*> Rows;
    Rows.reserve(Taken.size());
    for (const auto& [Key, Item] : Keyed)
        Rows << Item;
    ListView->addTopLevelItems(Rows);
    WriteBackOrder();
}

void TSelectWindow::RemoveSelectedRows()
{
    TDocPage* Current = DocWin ? DocWin->CurPage() : nullptr;
    bool OnCurrent = false;
    for (int R = ListView->topLevelItemCount() - 1; R >= 0; --R) {
        QTreeWidgetItem* Item = ListView->topLevelItem(R);
        if (!Item->isSelected())
            continue;
        TObject* O = RowObject(R);
        OnCurrent = OnCurrent || RowPage(R) == Current;
        if (FSymbolMode && FSymbols)
            FSymbols->Extract(O);
        else if (!FSymbolMode && FLines)
            FLines->Extract(O);
        delete Item;
    }
    if (OnCurrent && DocWin)
        DocWin->Redraw();
}

void TSelectWindow::keyPressEvent(QKeyEvent* AEvent)
{
    switch (AEvent->key()) {
    case Qt::Key_Delete:
        RemoveSelectedRows();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        GotoItemIndex();
        return;
    default:
        QWidget::keyPressEvent(AEvent);
    }
}

void TSelectWindow::closeEvent(QCloseEvent* AEvent)
{
    // Closing drops the whole multi-page selection.
    TDocWindow* W = DocWin;
    if (W) {
        try {
            W->ClearSelectStatus(true);
        } catch (const std::exception&) {
        }
    }
    DoHide();
    if (W)
        W->RepaintFormAndCursor();
    AEvent->accept();
}

TSelectWindow* SelectWindow()
{
    return TheWindow();
}

TSelectWindow& GetSelectWindow(QWidget* AParent)
{
    if (!TheWindow()) {
        TheWindow() = new TSelectWindow(AParent);
        // A window made without a parent goes with the application.
        QObject::connect(TheWindow(), &QObject::destroyed, [] { TheWindow() = nullptr; });
    }
    return *TheWindow();
}

void RegisterSelectWindow(std::function<QWidget*()> AParent)
{
    if (!AParent)
        AParent = [] { return static_cast<QWidget*>(nullptr); };
    TDataInputServices Input = DataInputServices();
    Input.ExecuteNameInputDialog = [](TDocWindow& AWindow, const String& ACaption, String& AName,
                                      TObjectType AType, bool AShowAvailable) {
        return ShowNameInputDialog(ACaption, AWindow.Drawing(), AName, AType, AShowAvailable);
    };
    Input.ShowSelectionWindow = [AParent](TDocWindow& AWindow, const String& ACaption) {
        const TSelectStatus* S = AWindow.SelectStatus();
        if (!S || !S->CurArea)
            return;
        TSelectWindow& W = GetSelectWindow(AParent());
        if (S->CurArea->HasSymbols() || !S->CurArea->Lines())
            W.ShowSymbols(ACaption, S->CurArea->Symbols(), AWindow.CurPage(), &AWindow);
        else
            W.ShowLines(ACaption, S->CurArea->Lines(), AWindow.CurPage(), &AWindow);
    };
    Input.SelectionWindowOwner = []() -> TDocWindow* {
        TSelectWindow* W = SelectWindow();
        return W && W->isVisible() ? W->DocWin : nullptr;
    };
    Input.HideSelectionWindow = [] {
        if (TSelectWindow* W = SelectWindow())
            W->DoHide();
    };
    SetDataInputServices(std::move(Input));
}
