/*
 * Shows one dialog in three forms, plain text, a list box or a list with columns, and puts it
 * behind the window requests of the rest of the program. All three controls exist from the start;
 * SetListMode decides which one is visible, and filling, reading, printing and saving follow that
 * mode, so it has to be set before the content goes in. The buttons, double-clicks and the name
 * box close the dialog with different result codes. The Present functions at the end build a
 * window, fill it, run it and turn that code into the answer of their request, and
 * RegisterListWindows installs them.
 */
#include "lists/gui/ListWin.h"

#include "designations/ProjectCallbacks.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/ListViewHelpers.h"
#include "foundation/gui/UiHelpers.h"
#include "lists/ListErrors.h"
#include "lists/gui/XPrinter.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"
#include "uikit/DialogBase.h"
#include "uikit/MrlPanel.h"
#include "uikit/SmallDialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr Word txCancel = 56;
constexpr Word txClose = 75;
constexpr Word txListErrors = 903;
constexpr Word txOk = 119;
constexpr Word txSave = 1084;
constexpr Word txPrint = 1085;
constexpr Word txCannotWrite = 1257;
constexpr Word txTextFiles = 1945;

// Where list items keep their object and their place before any sort.
constexpr int ObjectRole = Qt::UserRole;
// Set on column 0 alone, as is the image number below; ObjectRole serves the list box items and
// the columns after the first.
constexpr int RowRole = Qt::UserRole + 1;
constexpr int ImageRole = Qt::UserRole + 2;

// One place for every list window of the run.
TFormPos& RememberedPos()
{
    // Built at the first call and kept for the whole run, so a reference to it outlives every
    // single window.
    static TFormPos Pos;
    return Pos;
}

QFont DialogFont()
{
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPointSize(8);
    return Font;
}

// Buttons are placed by hand, outside any layout. Auto-default is off because a focused button in
// a dialog would otherwise take over the Enter key from the one chosen with setDefault.
QPushButton* Button(QWidget* AParent, const String& AText, int ATop, bool AVisible)
{
    auto* B = new QPushButton(AText, AParent);
    B->setGeometry(7, ATop, 80, 24);
    B->setAutoDefault(false);
    B->setVisible(AVisible);
    return B;
}

// Six small marks told apart by colour.
QList<QIcon> SmallImages()
{
    const QColor Colors[] = {Qt::darkGreen, Qt::darkYellow, Qt::red,
                             Qt::blue,      Qt::darkGray,   Qt::darkCyan};
    QList<QIcon> Icons;
    for (const QColor& Color : Colors) {
        QPixmap Pixmap(16, 16);
        // A new pixmap has undefined content, so it is cleared before the circle is drawn; the
        // corners stay transparent.
        Pixmap.fill(Qt::transparent);
        QPainter P(&Pixmap);
        P.setRenderHint(QPainter::Antialiasing);
        P.setBrush(Color);
        P.setPen(Color.darker());
        P.drawEllipse(2, 2, 12, 12);
        Icons << QIcon(Pixmap);
    }
    return Icons;
}

int TextWidth(const QWidget* AControl, const String& AText)
{
    return AControl->fontMetrics().horizontalAdvance(AText);
}

// Items hold the object's address as a plain integer and never own the object. Data that was never
// set reads as 0 and so gives a null pointer.
TObject* ObjectOf(const QVariant& AData)
{
    return reinterpret_cast<TObject*>(AData.value<quintptr>());
}

QVariant DataOf(TObject* AObject)
{
    return QVariant::fromValue(reinterpret_cast<quintptr>(AObject));
}

} // namespace

TXListWindow::TXListWindow(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("XListWindow"));
    setFont(DialogFont());
    LPanel = new QWidget(this);
    Memo = new QPlainTextEdit(LPanel);
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ListBox = new QListWidget(LPanel);
    ListView = new QTreeWidget(LPanel);
    ListView->setRootIsDecorated(false);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setIconSize(QSize(16, 16));
    ListView->setColumnCount(0);
    ListView->header()->setSectionsClickable(true);
    ListView->header()->setStretchLastSection(false);
    auto* Content = new QHBoxLayout(LPanel);
    Content->setContentsMargins(0, 0, 0, 0);
    for (QWidget* W : {static_cast<QWidget*>(Memo), static_cast<QWidget*>(ListBox),
                       static_cast<QWidget*>(ListView)})
        Content->addWidget(W);
    RPanel = new TMrlPanel(this);
    RPanel->setFixedWidth(92);
    RPanel->SetDrawingStyle(dsGradient);
    RPanel->SetGradientDirection(gdHorizontal);
    CloseBtn = Button(RPanel, GetLanguageText(txClose), 4, true);
    PrintBtn = Button(RPanel, GetLanguageText(txPrint), 40, true);
    SaveBtn = Button(RPanel, GetLanguageText(txSave), 68, true);
    OKBtn = Button(RPanel, GetLanguageText(txOk), 104, false);
    AuxBtn = Button(RPanel, String(), 136, false);
    // Enter closes the window until SetOkCancel hands the default over to the OK button.
    CloseBtn->setDefault(true);
    NameBox = new QComboBox(RPanel);
    NameBox->setGeometry(7, 280, 80, NameBox->sizeHint().height());
    NameBox->hide();
    auto* Frame = new QHBoxLayout(this);
    Frame->setContentsMargins(0, 0, 0, 0);
    Frame->setSpacing(0);
    Frame->addWidget(LPanel, 1);
    Frame->addWidget(RPanel);
    SmallImageList = SmallImages();
    SaveFilter = GetLanguageText(txTextFiles);
    SaveDefaultExt = QStringLiteral("TXT");
    SaveFileName = QStringLiteral("*.TXT");

    connect(CloseBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(AuxBtn, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(PrintBtn, &QPushButton::clicked, this, &TXListWindow::PrintBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TXListWindow::SaveBtnClick);
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &TXListWindow::ListBoxDblClick);
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, &TXListWindow::ListViewDblClick);
    connect(ListView->header(), &QHeaderView::sectionClicked, this, &TXListWindow::ColumnClick);
    // Every change of the chosen name closes the dialog, also one made by code. Whoever fills the
    // box has to block its signals meanwhile.
    connect(NameBox, &QComboBox::currentIndexChanged, this, [this] { done(mrRetry); });
    // Needs all three controls to exist, since it shows one and hides the other two.
    SetListMode(ls_Memo);
    RememberFormPos(this, RememberedPos(), QStringLiteral("XListWindow"));
}

TXListWindow::~TXListWindow() = default;

// The number given to AddCol for the first column, even when no icon exists for it; -1 for no
// image.
int TXListWindow::ImageIndexOf(const QTreeWidgetItem* AItem)
{
    const QVariant Image = AItem->data(0, ImageRole);
    return Image.isValid() ? Image.toInt() : -1;
}

// The place the row had when AddCol made it, which stays the same however the view is sorted.
int TXListWindow::OriginalRowOf(const QTreeWidgetItem* AItem)
{
    return AItem->data(0, RowRole).toInt();
}

// Only switches visibility and focus. Content is not carried over from one control to another.
void TXListWindow::SetListMode(TXListMode AMode)
{
    FListMode = AMode;
    Memo->setVisible(AMode == ls_Memo);
    ListBox->setVisible(AMode == ls_ListBox);
    ListView->setVisible(AMode == ls_ListView);
    QWidget* Active = AMode == ls_Memo      ? static_cast<QWidget*>(Memo)
                      : AMode == ls_ListBox ? static_cast<QWidget*>(ListBox)
                                            : static_cast<QWidget*>(ListView);
    Active->setFocus();
}

// Gives the caller a fresh copy of the lines, or null in list view mode, so the result has to be
// tested or the mode known first. Objects come along from the list box only; a text window has
// none.
std::unique_ptr<TStringList> TXListWindow::Lines() const
{
    if (FListMode == ls_ListView)
        return nullptr;
    auto List = std::make_unique<TStringList>();
    if (FListMode == ls_Memo) {
        const String Text = Memo->toPlainText();
        // Splitting an empty text would give one empty line, while an empty window has to give an
        // empty list. "A\nB" gives two lines.
        if (!Text.isEmpty())
            for (const String& Line : Text.split(u'\n'))
                List->Add(Line);
    } else {
        for (int I = 0; I < ListBox->count(); ++I)
            List->AddObject(ListBox->item(I)->text(), ObjectOf(ListBox->item(I)->data(ObjectRole)));
    }
    return List;
}

// Replaces the content. Both controls are emptied whichever is showing, and a null ALines leaves
// the window empty. In list view mode nothing happens, as rows come from AddCol there.
void TXListWindow::SetLines(const TStrings* ALines)
{
    if (FListMode == ls_ListView)
        return;
    Memo->clear();
    ListBox->clear();
    AddLines(ALines);
}

// Adds below the existing lines. In text mode the objects of ALines are dropped; in list box mode
// each item keeps the address, so the objects must live as long as the window may answer with
// them.
void TXListWindow::AddLines(const TStrings* ALines)
{
    if (FListMode == ls_ListView || !ALines)
        return;
    if (FListMode == ls_Memo) {
        for (int I = 0; I < ALines->Count(); ++I)
            Memo->appendPlainText(ALines->Strings(I));
        return;
    }
    for (int I = 0; I < ALines->Count(); ++I) {
        // Naming the list box as parent appends the item and makes the box its owner.
        auto* Item = new QListWidgetItem(ALines->Strings(I), ListBox);
        Item->setData(ObjectRole, DataOf(ALines->Objects(I)));
    }
}

// Adds a column on the right and returns its index. The first column creates the rows, and later
// ones only fill rows that exist: after a first column of 3 values, a second one of 5 shows 3, and
// one of 2 leaves the last cell empty. The objects of the first column are read as image numbers,
// those of later columns are stored as objects.
int TXListWindow::AddCol(const TStrings& AList, const String& ACaption)
{
    ListView->setUpdatesEnabled(false);
    const int Column = ListView->columnCount();
    ListView->setColumnCount(Column + 1);
    ListView->headerItem()->setText(Column, ACaption);
    // A column is as wide as its widest text, caption included, plus 16 pixels of room. An empty
    // caption counts as 50 pixels.
    int Needed = ACaption.isEmpty() ? 50 : TextWidth(ListView, ACaption) + 16;
    if (Column == 0) {
        for (int I = 0; I < AList.Count(); ++I) {
            auto* Item = new QTreeWidgetItem(ListView);
            Item->setText(0, AList.Strings(I));
            Item->setData(0, RowRole, I);
            // Object 0 is no image.
            const auto Image = int(reinterpret_cast<std::intptr_t>(AList.Objects(I)));
            // The number is stored even if no icon matches it. With the six icons made in the
            // constructor, 1 shows the second icon, while 6 is kept for ImageIndexOf but draws
            // nothing.
            Item->setData(0, ImageRole, Image == 0 ? -1 : Image);
            if (Image > 0 && Image < SmallImageList.size())
                Item->setIcon(0, SmallImageList[Image]);
            // First column cells get 32 pixels rather than 16, as the 16 pixel icon stands before
            // the text.
            Needed = std::max(Needed, TextWidth(ListView, AList.Strings(I)) + 32);
        }
    } else {
        const int Count = std::min(AList.Count(), ListView->topLevelItemCount());
        for (int I = 0; I < Count; ++I) {
            QTreeWidgetItem* Item = ListView->topLevelItem(I);
            Item->setText(Column, AList.Strings(I));
            Item->setData(Column, ObjectRole, DataOf(AList.Objects(I)));
            Needed = std::max(Needed, TextWidth(ListView, AList.Strings(I)) + 16);
        }
    }
    FNeededWidths << Needed;
    ListView->setColumnWidth(Column, Needed);
    ListView->setUpdatesEnabled(true);
    return Column;
}

// Turns the window into a question: OK appears on top, and the close button moves below it and
// reads as Cancel while still closing with mrCancel. At a scale of 1.5 the tops become 6 and 48.
// Showing OK also makes double-clicks in the list view count, see ListViewDblClick.
void TXListWindow::SetOkCancel()
{
    const double Scale = ScreenScaleFactor();
    OKBtn->show();
    OKBtn->setDefault(true);
    OKBtn->move(OKBtn->x(), int(std::nearbyint(4 * Scale)));
    CloseBtn->move(CloseBtn->x(), int(std::nearbyint(32 * Scale)));
    CloseBtn->setText(GetLanguageText(txCancel));
    CloseBtn->setDefault(false);
    PrintBtn->hide();
    SaveBtn->hide();
}

// Fits the window's width to the columns and leaves its height alone. It has to run after the last
// AddCol, as it adds up the current column widths.
void TXListWindow::AutoSize()
{
    if (FListMode != ls_ListView)
        return;
    int Columns = 0;
    for (int C = 0; C < ListView->columnCount(); ++C)
        Columns += ListView->columnWidth(C);
    const int Bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room for the vertical scroll bar is always reserved, so that its appearing does not cover
    // the last column.
    const int Wanted = Columns + Bar;
    const int Now = ListView->viewport()->width();
    // The window changes by what the viewport lacks or has too much. With a window of 400, a
    // viewport of 290, columns of 350 and a bar of 17, it becomes 400 + 367 - 290 = 477. A
    // sizeable window from CreateMemoListWindow does not go below its starting width, which is its
    // minimum.
    const int Width = std::max(1, width() + Wanted - Now);
    // A window of fixed size is resized all the same, as its frame only stops the user.
    if (minimumWidth() == maximumWidth())
        setFixedWidth(Width);
    else
        resize(std::max(minimumWidth(), Width), height());
}

// Orders two rows by the column and direction held in the window's fields. With fDualColumn the
// next column to the right is handed to the comparison too, so the sorted column must then have a
// neighbour.
int TXListWindow::Compare(QTreeWidgetItem* AItem1, QTreeWidgetItem* AItem2) const
{
    int Result = 0;
    if (fDualColumn)
        CompareListItemsDual(AItem1, AItem2, fColumnToSort, Result, SortInc, fColumnToSort + 1);
    else
        CompareListItems(AItem1, AItem2, fColumnToSort, Result, SortInc);
    return Result;
}

// The helper gets the same column and direction fields that Compare reads, so both work from one
// sort state.
void TXListWindow::ColumnClick(int AColumn)
{
    SortListViewByColumn(ListView, AColumn, fColumnToSort, SortInc,
                         [this](QTreeWidgetItem* A, QTreeWidgetItem* B) { return Compare(A, B); });
}

// Only a line that carries an object closes the window; on other lines a double-click has no
// effect. The object is kept in a field because the caller asks for it after the dialog has
// closed.
void TXListWindow::ListBoxDblClick()
{
    QListWidgetItem* Item = ListBox->currentItem();
    if (!Item || !Item->isSelected())
        return;
    if (TObject* Object = ObjectOf(Item->data(ObjectRole))) {
        fSelectedObject = Object;
        done(mrYes);
    }
}

// Stands for OK, or for the extra button when that is offered and Ctrl is held. A window without
// an OK button only shows data, so the double-click is ignored there.
void TXListWindow::ListViewDblClick()
{
    if (OKBtn->isHidden())
        return;
    done(!AuxBtn->isHidden() && IsCtrlDown() ? mrYes : mrOk);
}

void TXListWindow::PrintBtnClick()
{
    // Lines returns null just in list view mode, which the first branch handles, so the second may
    // dereference it. The temporary list lives until the Print call has returned.
    PrintWithDialog(this, [this](TXPrinter& APrinter) {
        if (FListMode == ls_ListView)
            APrinter.Print(ListView, poPrintAll);
        else
            APrinter.Print(*Lines(), poPrintAll);
    });
}

void TXListWindow::SaveBtnClick()
{
    QFileDialog Dialog(this, windowTitle(), String(), SaveFilter);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added by the dialog when the user types a name without an extension.
    Dialog.setDefaultSuffix(SaveDefaultExt);
    Dialog.selectFile(SaveFileName);
    if (!RunForm(&Dialog, QStringLiteral("TSaveDialog")) || Dialog.selectedFiles().isEmpty())
        return;
    const String FileName = Dialog.selectedFiles().constFirst();
    if (FListMode == ls_ListView)
        SaveListViewToFile(ListView, FileName);
    else
        SaveLinesToFile(FileName);
}

// For the text and list box modes only, since Lines gives null for the list view; SaveBtnClick
// sends that mode to SaveListViewToFile. The file is written as UTF-16 little endian. An exception
// while writing ends in a message box and false, and does not leave this method.
bool TXListWindow::SaveLinesToFile(const String& AFileName) const
{
    try {
        Lines()->SaveToFile(AFileName, TTextEncoding::Utf16LE);
        return true;
    } catch (const Exception&) {
        ErrorMessageBox(Format(GetLanguageText(txCannotWrite), {AFileName}));
        return false;
    }
}

// The window has no parent, so the caller owns it and must delete it or have it delete itself. It
// starts in text mode. The given size becomes the minimum when sizeable, otherwise both minimum
// and maximum, which is how AutoSize recognises a fixed window.
TXListWindow* CreateMemoListWindow(const String& ACaption, int AClientWidth, int AClientHeight,
                                   bool ASizeable)
{
    auto* Window = new TXListWindow;
    Window->SetCaption(ACaption);
    Window->resize(AClientWidth, AClientHeight);
    if (ASizeable)
        Window->setMinimumSize(Window->size());
    else
        Window->setFixedSize(Window->size());
    return Window;
}

namespace {

QStringList LinesOf(const TXListWindow& AWindow)
{
    QStringList Lines;
    if (const std::unique_ptr<TStringList> List = AWindow.Lines())
        for (int I = 0; I < List->Count(); ++I)
            Lines << List->Strings(I);
    return Lines;
}

void FillLines(TXListWindow& AWindow, const QStringList& ALines)
{
    TStringList List;
    for (const String& Line : ALines)
        List.Add(Line);
    AWindow.SetLines(&List);
}

// Runs the text window and answers true only when it closed with OK. Only then are the request's
// lines replaced by the edited ones; after any other close they stay as they were. A width or
// height of 0 or less means the default of 420 by 300.
bool PresentMemoWindow(TMemoWindowRequest& ARequest)
{
    const std::unique_ptr<TXListWindow> Window(
        CreateMemoListWindow(ARequest.Caption, ARequest.Width > 0 ? ARequest.Width : 420,
                             ARequest.Height > 0 ? ARequest.Height : 300, ARequest.Sizeable));
    Window->Memo->setReadOnly(!ARequest.Editable);
    Window->Memo->setLineWrapMode(ARequest.WordWrap ? QPlainTextEdit::WidgetWidth
                                                    : QPlainTextEdit::NoWrap);
    FillLines(*Window, ARequest.Lines);
    if (ARequest.OkVisible)
        Window->SetOkCancel();
    RunForm(Window.get(), QStringLiteral("TXListWindow"));
    if (Window->result() != TXListWindow::mrOk)
        return false;
    ARequest.Lines = LinesOf(*Window);
    return true;
}

// Runs the list view window and reports which way it was closed. Index and NameBoxText are written
// back whatever the answer, so after a cancel they also hold what was chosen last.
TListWindowResult PresentListWindowRequest(TListWindowRequest& ARequest)
{
    const std::unique_ptr<TXListWindow> Window(
        CreateMemoListWindow(ARequest.Caption, ARequest.Width > 0 ? ARequest.Width : 400,
                             ARequest.Height > 0 ? ARequest.Height : 300, ARequest.Sizeable));
    // Has to come before the window is sized and shown, as the window starts in text mode and
    // AutoSize does nothing outside list view mode.
    Window->SetListMode(ls_ListView);
    for (const TListWindowRequest::TColumn& Column : ARequest.Columns) {
        TStringList Values;
        for (const String& Value : Column.Values)
            Values.Add(Value);
        Window->AddCol(Values, Column.Header);
    }
    QTreeWidget* View = Window->ListView;
    // Row numbers refer to the order of the request, which the view still has here, before the
    // user can sort. A number outside the list finds no item and is skipped.
    for (const int Row : ARequest.MarkedRows)
        if (QTreeWidgetItem* Item = View->topLevelItem(Row))
            for (int C = 0; C < View->columnCount(); ++C) {
                QFont Font = Item->font(C);
                Font.setBold(true);
                Item->setFont(C, Font);
            }
    if (ARequest.OkCancel)
        Window->SetOkCancel();
    if (ARequest.AuxVisible) {
        Window->AuxBtn->setText(ARequest.AuxCaption);
        if (ARequest.AuxTop > 0)
            Window->AuxBtn->move(Window->AuxBtn->x(), ARequest.AuxTop);
        Window->AuxBtn->show();
    }
    if (!ARequest.NameBoxItems.isEmpty()) {
        // Adding the first item changes the current index, and that signal would close the dialog
        // with mrRetry before it has been shown.
        const QSignalBlocker Block(Window->NameBox);
        Window->NameBox->addItems(ARequest.NameBoxItems);
        // A name that is not in the list gives -1 from indexOf and falls back to the first entry.
        Window->NameBox->setCurrentIndex(
            std::max(0, int(ARequest.NameBoxItems.indexOf(ARequest.NameBoxText))));
        Window->NameBox->show();
    }
    // An index outside the rows, such as -1, finds no item, so nothing is preselected.
    if (QTreeWidgetItem* Item = View->topLevelItem(ARequest.Index)) {
        View->setCurrentItem(Item);
        View->scrollToItem(Item);
    }
    // Only a request without a width of its own is fitted to its columns.
    if (ARequest.Width <= 0)
        Window->AutoSize();
    RunForm(Window.get(), QStringLiteral("TXListWindow"));
    const QTreeWidgetItem* Current = View->currentItem();
    // Translated back to the order of the request: if row 4 was sorted to the top and chosen, the
    // answer is 4, not 0. A current row that is not selected counts as no choice.
    ARequest.Index = Current && Current->isSelected() ? TXListWindow::OriginalRowOf(Current) : -1;
    if (!Window->NameBox->isHidden())
        ARequest.NameBoxText = Window->NameBox->currentText();
    switch (Window->result()) {
    case TXListWindow::mrOk:
        return TListWindowResult::Ok;
    case TXListWindow::mrYes:
        return TListWindowResult::Aux;
    case TXListWindow::mrRetry:
        return TListWindowResult::NameBox;
    default:
        return TListWindowResult::Cancel;
    }
}

// The kit's read-only text window: shown without waiting, gone when closed.
void PresentTextWindow(TDialogRequest& ARequest)
{
    // Held by a plain pointer on purpose of its lifetime: the function returns while the window is
    // open, and WA_DeleteOnClose lets it delete itself later.
    TXListWindow* Window =
        CreateMemoListWindow(ARequest.Caption, ARequest.Width > 0 ? ARequest.Width : 420,
                             ARequest.MemoHeight > 0 ? ARequest.MemoHeight : 180, true);
    Window->setAttribute(Qt::WA_DeleteOnClose);
    FillLines(*Window, ARequest.Items);
    Window->show();
    // Set while the window is still open, so it says nothing about how the user closes it.
    ARequest.Result = 1;
}

// The errors of a list run in a list box (the run adds the count line); a double-click on a line
// of a list answers its page.
// Lines carry their page index + 1, so that the first page is an object too.
int PresentListErrorWindow(const TListErrors& AErrors)
{
    const std::unique_ptr<TXListWindow> Window(
        CreateMemoListWindow(GetLanguageText(txListErrors), 540, 300, false));
    Window->SetListMode(ls_ListBox);
    // The objects put in here are numbers dressed as pointers and must never be dereferenced. Page
    // index 0 is stored as 1, and a line without a page gets null, which ListBoxDblClick ignores.
    TStringList Lines;
    for (const TListErrorLine& Line : AErrors.Lines())
        Lines.AddObject(Line.Text, Line.PageIndex >= 0 ? reinterpret_cast<TObject*>(
                                                             std::intptr_t(Line.PageIndex) + 1)
                                                       : nullptr);
    Window->SetLines(&Lines);
    ProcessMessagesGuarded();
    RunForm(Window.get(), QStringLiteral("TXListWindow"));
    if (Window->result() != TXListWindow::mrYes || !Window->SelectedObject())
        return -1;
    // Takes off the 1 added above: a stored 1 answers page index 0. Any other way of closing has
    // already returned -1.
    return int(reinterpret_cast<std::intptr_t>(Window->SelectedObject()) - 1);
}

} // namespace

// Only hands over function pointers; each window is created when a request arrives.
void RegisterListWindows()
{
    SetListErrorPresenter(&PresentListErrorWindow);
    SetMemoWindowProc(&PresentMemoWindow);
    SetListWindowProc(&PresentListWindowRequest);
    SetListWindowPresenter(&PresentTextWindow);
}
