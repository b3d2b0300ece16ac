/*
 * Shows and edits the accessories of a component's article in a table, and offers a second window
 * for picking the accessories that an added article brings along. The entry functions at the end
 * open the table window, which fills itself from the article's database record (fixed rows) and
 * from the given accessory list (editable rows), and hand back a new list when Apply was pressed
 * and something changed. Article data comes through the kvndbdlg functions, which share one
 * current record: find an article, call GetFieldValues, then read the single values before the
 * next article is looked up. The picker passes its choice back as "quantity,article" strings,
 * which the table window splits and writes as further rows.
 */
#include "datadialogs/AccessoryDialog.h"

#include "database/library/client/KvnDBDlg.h"
#include "datadialogs/DataDialogLayout.h"
#include "datadialogs/DataDlgSupport.h"
#include "datadialogs/DialogParts.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Accessory.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

using namespace datadlg;

namespace {

// Turns a dialog label into a plain heading: "&Art. No.:" becomes "Art No". The characters are
// removed wherever they stand, not just at the ends.
String CleanLabel(String S)
{
    for (QChar C : {u'&', u':', u'.'})
        S.remove(C);
    return S.trimmed();
}

constexpr int ColumnCount = 5;

// The static object lives as long as the program, so the bounds saved by one window's destructor
// are there for the next window's constructor.
TFormBounds& AccessoryBounds()
{
    static TFormBounds B;
    return B;
}

TFormBounds& PickerBounds()
{
    static TFormBounds B;
    return B;
}

// One article's database values, copied out so that they outlast the next look-up. Found tells a
// missing article from one whose fields are empty.
struct TDBArticle {
    bool Found = false;
    String Type, Description, Function;
};

// Moves the shared current record to AArticle. A caller that still needs values of the previous
// record must have read them before calling this.
TDBArticle FindArticle(const String& AArticle)
{
    TDBArticle R;
    if (kvndbdlg::FindDBArticle(AArticle) > 0) {
        kvndbdlg::GetFieldValues();
        R.Found = true;
        R.Type = kvndbdlg::GetTypeVal();
        R.Description = kvndbdlg::GetDescriptionVal();
        R.Function = kvndbdlg::GetFunctionVal();
    }
    return R;
}

// Compares text, so both paths must already be clean and in the same form. The match is
// case-sensitive, and the folder itself does not count as inside.
bool InsideFolder(const String& APath, const String& AFolder)
{
    String Folder = QDir::cleanPath(AFolder);
    // The closing slash keeps neighbours apart: without it "/data/db2/x" would count as inside
    // "/data/db".
    if (!Folder.endsWith(u'/'))
        Folder += u'/';
    return APath.startsWith(Folder);
}

// The file a "FILE=" accessory list names: names with a drive or a leading "\" as stored, any
// other inside the database folder (also after links); empty when it lies outside.
String AccessoryFile(const String& AName, const String& ADBPath, bool& AOutside)
{
    AOutside = false;
    if (AName.contains(u':') || AName.startsWith(u'\\') || ADBPath.isEmpty())
        return StoredToNativePath(AName);
    const String Folder = QDir::cleanPath(StoredToNativePath(ADBPath));
    // Cleaning resolves ".." before the comparison: folder "/data/db" with the name "../x" gives
    // "/data/x", which is outside.
    const String Path = QDir::cleanPath(Folder + u'/' + StoredToNativePath(AName));
    // Found starts as Path, so it still holds a usable name if the search for another letter case
    // finds nothing.
    String Found = Path;
    FindFileNoCase(Path, Found);
    // canonicalFilePath follows links but gives an empty string for a file that does not exist,
    // hence the fallback to the cleaned path.
    const String Real = QFileInfo(Found).exists() ? QFileInfo(Found).canonicalFilePath() : Path;
    const String RealFolder = QFileInfo(Folder).canonicalFilePath();
    // Two tests: the name as written must stay in the folder, and for an existing file so must the
    // place its links lead to. The folder is resolved too, since a database folder that is itself
    // a link would otherwise match none of its own files.
    if (!InsideFolder(Path, Folder) ||
        (QFileInfo(Found).exists() &&
         !InsideFolder(Real, RealFolder.isEmpty() ? Folder : RealFolder))) {
        AOutside = true;
        return String();
    }
    return Found;
}

// Splits "A#2;B" into its entries with whole-number quantities. Empty parts, as a trailing
// semicolon leaves, are skipped.
void AddEntries(const String& AList, std::vector<TAccessoryItem>& AItems)
{
    for (const String& Entry : AList.split(u';'))
        if (!Entry.isEmpty())
            AItems.push_back(ParseAccessoryItem(Entry, false));
}

} // namespace

// ---------------------------------------------------------------- accessory strings

TAccessoryItem ParseAccessoryItem(const String& AItem, bool ADecimal)
{
    TAccessoryItem R;
    const qsizetype Hash = AItem.indexOf(u'#');
    // "AB1#2" gives article "AB1" and quantity 2. Without a "#" the whole text is the article and
    // the quantity keeps the default of TAccessoryItem; the same default stays when the text after
    // "#" is no number.
    R.Article = Hash < 0 ? AItem : AItem.left(Hash);
    if (Hash < 0)
        return R;
    const String Q = AItem.mid(Hash + 1).trimmed();
    // ADecimal chooses the number format: the table window reads the article's own accessories
    // with fractions, while the picker's entries must parse as whole numbers.
    if (ADecimal) {
        double V = 0;
        if (TryStrToFloat(Q, V))
            R.Quantity = V;
    } else {
        int V = 0;
        if (TryStrToInt(Q, V))
            R.Quantity = V;
    }
    return R;
}

String FormatAccessoryQuantity(double AQuantity)
{
    return FloatToStr(AQuantity);
}

// Resolves the three forms of an accessory string: "FILE=" names a file with a list of entries on
// each line, "UNIT=" marks a set that is taken as a whole, and anything else is a plain list. On
// an error the text is in Error and Items stays empty.
TAccessoryOffer ReadAccessoryString(const String& AString, const String& ADBPath)
{
    TAccessoryOffer R;
    if (AString.startsWith(QStringLiteral("FILE="), Qt::CaseInsensitive)) {
        // Both prefixes are five characters long, so mid(5) is what follows them.
        const String Name = AString.mid(5).trimmed();
        bool Outside = false;
        const String File = AccessoryFile(Name, ADBPath, Outside);
        if (Outside) {
            R.Error = Format(Txt(63211), {Name});
            return R;
        }
        // A file that does not exist gives an empty offer without an error text, unlike one that
        // exists and cannot be read.
        if (!QFileInfo(File).exists())
            return R;
        QStringList Lines;
        String Error;
        if (!LoadValueList(File, Lines, Error)) {
            R.Error = Format(Txt(4481), {File});
            return R;
        }
        for (const String& Line : Lines)
            AddEntries(Line, R.Items);
    } else if (AString.startsWith(QStringLiteral("UNIT="), Qt::CaseInsensitive)) {
        R.IsUnit = true;
        AddEntries(AString.mid(5), R.Items);
    } else {
        AddEntries(AString, R.Items);
    }
    return R;
}

// ---------------------------------------------------------------- the accessory window

TFormShowAccessory::TFormShowAccessory(QWidget* AOwner, const TAccessoryLabels& ALabels,
                                       const String& AArticle, const TAccessoryList* AList,
                                       const String& ACaptionName, const String& ADBPath)
    : TMrlDialog(AOwner), FLabels(ALabels), FDBPath(ADBPath)
{
    // The order below matters: widgets first, then the rows, then the snapshot, and the signals
    // last, so that filling the table does not look like editing by the user.
    setObjectName(QStringLiteral("FormShowAccessory"));
    resize(700, 340);
    AdvStrGridAccessory = Make<QTableWidget>(this, 8, 8, 540, 296);
    AdvStrGridAccessory->verticalHeader()->setDefaultSectionSize(22);
    AdvStrGridAccessory->setColumnCount(ColumnCount);
    AdvStrGridAccessory->verticalHeader()->hide();
    AdvStrGridAccessory->setSelectionMode(QAbstractItemView::SingleSelection);
    AdvStrGridAccessory->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvStrGridAccessory->setEditTriggers(QAbstractItemView::DoubleClicked |
                                         QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed);
    auto* Add = Make<QGroupBox>(this, 556, 4, 136, 84);
    ButtonAdd = Make<QPushButton>(Add, 8, 20, 120, 25);
    ButtonAddManually = Make<QPushButton>(Add, 8, 50, 120, 25);
    ButtonEdit = Make<QPushButton>(this, 564, 96, 120, 25);
    ButtonRemove = Make<QPushButton>(this, 564, 126, 120, 25);
    CheckBoxAutomaticDBLookup = MakeCheck(this, 8, 312, 540);
    ButtonApply = Make<QPushButton>(this, 564, 272, 120, 25);
    ButtonCancel = Make<QPushButton>(this, 564, 304, 120, 25);
    Add->setTitle(Txt(4404));
    ButtonAdd->setText(Txt(4401));
    ButtonAddManually->setText(Txt(4402));
    ButtonRemove->setText(Txt(2938));
    ButtonApply->setText(Txt(2188));
    ButtonCancel->setText(Txt(56));
    ButtonEdit->setText(Txt(4411));
    CheckBoxAutomaticDBLookup->setText(
        Format(Txt(4484), {u'"' + CleanLabel(ALabels.Article) + u'"'}));
    ButtonAdd->setEnabled(IsDatabaseOn());
    ButtonEdit->setEnabled(IsDatabaseOn());
    setWindowTitle(Format(Txt(4505), {ACaptionName}));
    // Comes after resize, which sets the size to use when no bounds have been kept yet.
    LoadFormBounds(this, AccessoryBounds());
    FArticle = AArticle;
    // Held during the whole filling; CellEdited returns at once while it is set.
    FSettling = true;
    Fill(AArticle, AList);
    AdvStrGridAccessory->resizeColumnsToContents();
    for (int C = 0; C < ColumnCount; ++C)
        AdvStrGridAccessory->setColumnWidth(C, AdvStrGridAccessory->columnWidth(C) + 20);
    RemoveBlankRows(true);
    // Taken after the blank rows are gone and before the user can type: this is the state that
    // done() compares with.
    FRemembered = Snapshot();
    FSettling = false;
    connect(ButtonAdd, &QPushButton::clicked, this, [this] { ButtonAddClick(); });
    connect(ButtonAddManually, &QPushButton::clicked, this, [this] { ButtonAddManuallyClick(); });
    connect(ButtonEdit, &QPushButton::clicked, this, [this] { ButtonEditClick(); });
    connect(ButtonRemove, &QPushButton::clicked, this, [this] { ButtonRemoveClick(); });
    connect(ButtonApply, &QPushButton::clicked, this, [this] { ButtonApplyClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvStrGridAccessory, &QTableWidget::cellChanged, this,
            [this](int ARow, int ACol) { CellEdited(ARow, ACol); });
    connect(AdvStrGridAccessory, &QTableWidget::currentCellChanged, this,
            [this] { UpdateButtons(); });
    UpdateButtons();
}

TFormShowAccessory::~TFormShowAccessory()
{
    SaveFormBounds(this, AccessoryBounds());
}

// Writes the headings, then the fixed rows from the article's database record, then the editable
// rows from AList, which may be null.
void TFormShowAccessory::Fill(const String& AArticle, const TAccessoryList* AList)
{
    QTableWidget* G = AdvStrGridAccessory;
    G->setHorizontalHeaderLabels(
        {Txt(1637), CleanLabel(FLabels.Article), CleanLabel(FLabels.Type),
         CleanLabel(FLabels.Function),
         CleanLabel(FLabels.Description) + QStringLiteral(" (") + Txt(4416) + u')'});
    // One empty row to start with; SetAccessoryRow uses it for the first entry instead of
    // appending.
    G->setRowCount(1);
    InsertAtRow = 0;
    if (kvndbdlg::FindDBArticle(AArticle) != 0) {
        kvndbdlg::GetFieldValues();
        // Read before the loop, because FindArticle loads another record for each part.
        const String Field = kvndbdlg::GetAdditionalsField();
        if (!IsBlank(Field))
            for (const String& Part : Field.split(u';')) {
                const TAccessoryItem Item = ParseAccessoryItem(Part, true);
                const TDBArticle A = FindArticle(Item.Article);
                SetAccessoryRow(FormatAccessoryQuantity(Item.Quantity), A.Type, -1, true,
                                A.Description, A.Function, Item.Article);
            }
    }
    // Type and function come from the list itself; the description is looked up anew, as this code
    // takes none from the list.
    for (int I = 0; AList && I < AList->Count(); ++I) {
        const TAccessoryQuantity* E = AList->Items(I);
        SetAccessoryRow(FormatAccessoryQuantity(E->Quantity()), E->TypeText(), -1, false,
                        FindArticle(E->Article()).Description, E->FunctionText(), E->Article());
    }
}

// A cell that has no item yet reads as empty text, so callers need no null check.
String TFormShowAccessory::Cell(int ARow, int ACol) const
{
    const QTableWidgetItem* I = AdvStrGridAccessory->item(ARow, ACol);
    return I ? I->text() : String();
}

// Column 0 stands for the whole row, since SetAccessoryRow gives each cell of a row the same mark.
// A row without items is not fixed.
bool TFormShowAccessory::IsFixedRow(int ARow) const
{
    const QTableWidgetItem* I = AdvStrGridAccessory->item(ARow, 0);
    return I && !(I->flags() & Qt::ItemIsEditable) && I->data(Qt::UserRole).toBool();
}

bool TFormShowAccessory::IsBlankRow(int ARow) const
{
    for (int C = 0; C < ColumnCount; ++C)
        if (!Cell(ARow, C).trimmed().isEmpty())
            return false;
    return true;
}

// Writes one row and returns its index. With ATarget at 0 or above that row is overwritten and
// must exist; with a negative ATarget the row is chosen here. Fixed rows can be neither selected
// nor edited.
int TFormShowAccessory::SetAccessoryRow(const String& AQuantity, const String& AType, int ATarget,
                                        bool AFixed, const String& ADescription,
                                        const String& AFunction, const String& AArticle)
{
    QTableWidget* G = AdvStrGridAccessory;
    int Row = ATarget;
    if (Row < 0) {
        // Order of choice: the selected row if blank and not fixed, then the sole row of the table
        // if blank and not fixed, else a new row at the end.
        const int Selected = G->currentRow();
        if (Selected >= 0 && Selected < G->rowCount() && IsBlankRow(Selected) &&
            !IsFixedRow(Selected))
            Row = Selected;
        else if (G->rowCount() == 1 && IsBlankRow(0) && !IsFixedRow(0))
            Row = 0;
        else {
            Row = G->rowCount();
            G->setRowCount(Row + 1);
        }
        InsertAtRow = Row + 1;
    }
    // The old value is put back rather than false, because the constructor keeps the flag set over
    // many calls. Without the flag each setItem would reach CellEdited, and the article cell could
    // start a new look-up.
    const bool Was = FSettling;
    FSettling = true;
    const String Texts[ColumnCount] = {AQuantity, AArticle, AType, AFunction, ADescription};
    for (int C = 0; C < ColumnCount; ++C) {
        auto* I = new QTableWidgetItem(Texts[C]);
        Qt::ItemFlags Flags = Qt::ItemIsEnabled;
        if (!AFixed)
            Flags |= Qt::ItemIsSelectable;
        // Column 4 is the description, which is shown in italics and cannot be typed into.
        if (!AFixed && C != 4)
            Flags |= Qt::ItemIsEditable;
        I->setFlags(Flags);
        I->setData(Qt::UserRole, AFixed);
        QFont F = I->font();
        F.setItalic(AFixed || C == 4);
        I->setFont(F);
        if (AFixed)
            I->setBackground(palette().color(QPalette::Midlight));
        G->setItem(Row, C, I);
    }
    FSettling = Was;
    return Row;
}

// Without the database, adds an empty row and puts the cursor on its article. Otherwise the
// current record must already be loaded: it becomes a row at ATarget, or at a place of
// SetAccessoryRow's choosing when ATarget is -1, followed by the accessories picked for it.
void TFormShowAccessory::AddAccessoryRows(bool AFromDatabase, const String& AArticle, int ATarget)
{
    if (!AFromDatabase) {
        const int Row =
            SetAccessoryRow(String(), String(), -1, false, String(), String(), String());
        AdvStrGridAccessory->setCurrentCell(Row, 1);
        return;
    }
    int Last = -1;
    try {
        Last = SetAccessoryRow(QStringLiteral("1"), kvndbdlg::GetTypeVal(), ATarget, false,
                               kvndbdlg::GetDescriptionVal(), kvndbdlg::GetFunctionVal(),
                               AArticle.isEmpty() ? kvndbdlg::GetArticleVal() : AArticle);
        // Both are read before the picker is built, as its constructor looks up the offered
        // articles and so replaces the current record.
        const String Record = kvndbdlg::GetArticleVal();
        const String Extra = kvndbdlg::GetAdditionalsField();
        if (!IsBlank(Extra)) {
            TFormSelectAccessoryToAdd Picker(this, Record, Extra, FDBPath);
            if (Picker.Execute())
                for (const String& Chosen : Picker.AddedAccessory) {
                    // Splits at the first comma. The quantity is a whole number without commas, so
                    // an article may contain them: "2,AB,C" gives quantity 2 and article "AB,C".
                    const qsizetype Comma = Chosen.indexOf(u',');
                    const String Quantity = Chosen.left(Comma);
                    const String Article = Chosen.mid(Comma + 1);
                    const TDBArticle A = FindArticle(Article);
                    int Row;
                    if (ATarget >= 0) {
                        // Each accessory is inserted below the previous one: with ATarget 2 and
                        // two choices they land in rows 3 and 4, and the old row 3 moves to 5.
                        Row = Last + 1;
                        AdvStrGridAccessory->insertRow(Row);
                        Row = SetAccessoryRow(Quantity, A.Type, Row, false, A.Description,
                                              A.Function, Article);
                    } else {
                        Row = SetAccessoryRow(Quantity, A.Type, -1, false, A.Description,
                                              A.Function, Article);
                    }
                    Last = Row;
                }
        }
    } catch (const std::exception&) {
        Last = SetAccessoryRow(String(), String(), -1, false, String(), String(), String());
    }
    // After an edit the cursor returns to the edited row; after an addition it goes to the last
    // row written.
    if (Last >= 0)
        AdvStrGridAccessory->setCurrentCell(ATarget >= 0 ? ATarget : Last, 1);
}

void TFormShowAccessory::ButtonAddClick()
{
    // The optional accessories of the component's article, chosen in the database's look-up.
    if (kvndbdlg::SelectOptionalAccessories(FArticle))
        AddAccessoryRows(true, String(), -1);
}

void TFormShowAccessory::ButtonAddManuallyClick()
{
    // A blank row that is already there is used before a new one is made, so repeated clicks do
    // not pile up empty rows.
    const int Selected = AdvStrGridAccessory->currentRow();
    if (Selected >= 0 && IsBlankRow(Selected))
        return;
    for (int R = 0; R < AdvStrGridAccessory->rowCount(); ++R)
        if (IsBlankRow(R) && !IsFixedRow(R)) {
            AdvStrGridAccessory->setCurrentCell(R, 1);
            return;
        }
    AddAccessoryRows(false, String(), -1);
}

void TFormShowAccessory::ButtonEditClick()
{
    const int Row = AdvStrGridAccessory->currentRow();
    if (Row < 0 || IsFixedRow(Row) || !IsDatabaseOn())
        return;
    // The chosen record overwrites the current row; its own accessories go in below it.
    if (kvndbdlg::OpenLookupWithArticles(Cell(Row, 1)))
        AddAccessoryRows(true, String(), Row);
}

void TFormShowAccessory::ButtonRemoveClick()
{
    QTableWidget* G = AdvStrGridAccessory;
    const int Row = G->currentRow();
    if (Row < 0 || IsFixedRow(Row))
        return;
    // A blank row goes without a question; for any other the prompt lists each heading with its
    // value.
    if (!IsBlankRow(Row)) {
        String Text = Txt(4400) + QStringLiteral("\r\n\r\n");
        for (int C = 0; C < ColumnCount; ++C)
            Text += G->horizontalHeaderItem(C)->text() + QStringLiteral(" : ") + Cell(Row, C) +
                    QStringLiteral("\r\n");
        if (AskYesNo(ButtonRemove->text(), Text, mtConfirmation, true) != 1)
            return;
    }
    // The last row is emptied rather than removed: the table keeps a row to type into.
    if (G->rowCount() <= 1)
        SetAccessoryRow(String(), String(), Row, false, String(), String(), String());
    else
        G->removeRow(Row);
    UpdateButtons();
}

void TFormShowAccessory::ButtonApplyClick()
{
    // Must be set before accept(), which leads to done(), where the flag decides whether changes
    // are looked for.
    ApplyClicked = true;
    accept();
}

// Tidies a cell after typing and, if the check box is on, completes the row from the database once
// its article is known there.
void TFormShowAccessory::CellEdited(int ARow, int ACol)
{
    if (FSettling)
        return;
    // setText raises cellChanged again; the flag stops that second call.
    FSettling = true;
    QTableWidgetItem* I = AdvStrGridAccessory->item(ARow, ACol);
    if (I) {
        const String Clean = ReplaceLineBreaks(I->text(), QStringLiteral("^"));
        if (Clean != I->text())
            I->setText(Clean);
        double V = 0;
        // A quantity that is no number is cleared; ResultList counts a quantity it cannot read as
        // 1.
        if (ACol == 0 && !I->text().isEmpty() && !TryStrToFloat(I->text(), V))
            I->setText(String());
    }
    FSettling = false;
    if (I && ACol == 1 && CheckBoxAutomaticDBLookup->isChecked() && !I->text().isEmpty() &&
        kvndbdlg::FindDBArticle(I->text()) > 0) {
        kvndbdlg::SetDBArticleFound(I->text());
        kvndbdlg::GetFieldValues();
        AddAccessoryRows(true, I->text(), ARow);
    }
}

void TFormShowAccessory::UpdateButtons()
{
    const int Row = AdvStrGridAccessory->currentRow();
    const bool Editable = Row >= 0 && !IsFixedRow(Row);
    ButtonRemove->setEnabled(Editable);
    ButtonEdit->setEnabled(Editable && IsDatabaseOn());
}

// Goes from the bottom up, so that removing a row does not shift those still to be checked. Rows
// with just a quantity or a description are removed as well; with AKeepOne the table keeps at
// least one row.
void TFormShowAccessory::RemoveBlankRows(bool AKeepOne)
{
    QTableWidget* G = AdvStrGridAccessory;
    for (int R = G->rowCount() - 1; R >= 0; --R) {
        if (AKeepOne && G->rowCount() <= 1)
            break;
        if (!IsFixedRow(R) && IsEmptyEntry(R))
            G->removeRow(R);
    }
}

// Wider than IsBlankRow: quantity and description do not count, so a row holding just "1" is still
// no entry.
bool TFormShowAccessory::IsEmptyEntry(int ARow) const
{
    return Cell(ARow, 1).trimmed().isEmpty() && Cell(ARow, 2).trimmed().isEmpty() &&
           Cell(ARow, 3).trimmed().isEmpty();
}

QStringList TFormShowAccessory::Snapshot() const
{
    // Rows without article, type and function are no entries: dropping them is no change.
    QStringList R;
    // The cells are compared as text and in row order, so a moved entry or "1.0" in place of "1"
    // counts as a change. Fixed rows are included but stay the same on both sides.
    for (int Row = 0; Row < AdvStrGridAccessory->rowCount(); ++Row)
        if (!IsEmptyEntry(Row))
            for (int C = 0; C < ColumnCount; ++C)
                R << Cell(Row, C);
    return R;
}

void TFormShowAccessory::done(int AResult)
{
    // Runs however the window is closed; without Apply the result of Changed() is left as it was.
    if (ApplyClicked)
        ChangedHappened = Snapshot() != FRemembered;
    TMrlDialog::done(AResult);
}

bool TFormShowAccessory::Changed() const
{
    return ChangedHappened;
}

// Builds a new list that the caller owns. Fixed rows are left out because Fill reads them from the
// article's record at each opening; storing them would show them twice.
std::unique_ptr<TAccessoryList> TFormShowAccessory::ResultList() const
{
    auto L = std::make_unique<TAccessoryList>();
    for (int R = 0; R < AdvStrGridAccessory->rowCount(); ++R) {
        if (IsFixedRow(R) || IsEmptyEntry(R))
            continue;
        double Q = 1;
        // Q is set again after a failure, so the result does not depend on what the failed call
        // left in it.
        if (!TryStrToFloat(Cell(R, 0), Q))
            Q = 1;
        // The function (column 3) is passed before the type (column 2), unlike the order in the
        // table.
        L->AddAccessory(Q, Cell(R, 1), Cell(R, 3), Cell(R, 2));
    }
    return L;
}

// ---------------------------------------------------------------- the picker

TFormSelectAccessoryToAdd::TFormSelectAccessoryToAdd(QWidget* AOwner, const String& AArtNo,
                                                     const String& AAccessoryStr,
                                                     const String& ADBPath)
    : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("FormSelectAccessoryToAdd"));
    resize(480, 300);
    LabelAccessoryHasAccessory = Make<QLabel>(this, 8, 8, 460, 17);
    LabelSelectTheAccessoryToAdd = Make<QLabel>(this, 8, 28, 460, 17);
    CheckListBoxExtraAccessory = Make<QListWidget>(this, 8, 50, 464, 200);
    ButtonOK = Make<QPushButton>(this, 300, 262, 80, 25);
    ButtonCancel = Make<QPushButton>(this, 390, 262, 80, 25);
    setWindowTitle(Txt(4483) + QStringLiteral(" \"") + AArtNo + u'"');
    LabelAccessoryHasAccessory->setText(Format(Txt(4478), {AArtNo}));
    LabelSelectTheAccessoryToAdd->setText(Txt(4479));
    ButtonCancel->setText(Txt(56));
    ButtonOK->setText(Txt(119));
    LoadFormBounds(this, PickerBounds());
    const TAccessoryOffer Offer = ReadAccessoryString(AAccessoryStr, ADBPath);
    if (!Offer.Error.isEmpty())
        MessageDlgOk(String(), Offer.Error, mtError);
    AccStrIsUnit = Offer.IsUnit;
    for (const TAccessoryItem& Item : Offer.Items) {
        // CollectChosen reads article and quantity back out of this text, so the quotes and
        // brackets must stay in step with it. The quantities were parsed as whole numbers, so the
        // cast loses nothing.
        String Text = u'"' + Item.Article + QStringLiteral("\" (") +
                      QString::number(qint64(Item.Quantity)) + u')' + String(11, u' ');
        const TDBArticle A = FindArticle(Item.Article);
        if (A.Found)
            Text += Txt(65).toUpper() + u'=' + A.Type + QStringLiteral(", ") + Txt(240).toUpper() +
                    u'=' + A.Description;
        else
            Text += Txt(4482);
        // Giving the list as parent adds the item to it and leaves the list as its owner.
        auto* I = new QListWidgetItem(Text, CheckListBoxExtraAccessory);
        I->setFlags(I->flags() | Qt::ItemIsUserCheckable);
        I->setCheckState(Qt::Unchecked);
    }
    // No entries, be it from an empty list, a missing file or an error already reported above,
    // means that Execute returns false without showing the window.
    fSomethingWrongSoDoCloseForm = CheckListBoxExtraAccessory->count() == 0;
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        CollectChosen();
        OKClicked = true;
        accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns true when AddedAccessory has been filled. It may still be empty if the user pressed OK
// with nothing checked.
bool TFormSelectAccessoryToAdd::Execute()
{
    if (fSomethingWrongSoDoCloseForm)
        return false;
    // A unit is taken complete: all entries are checked and collected without asking the user.
    if (AccStrIsUnit) {
        for (int I = 0; I < CheckListBoxExtraAccessory->count(); ++I)
            CheckListBoxExtraAccessory->item(I)->setCheckState(Qt::Checked);
        CollectChosen();
        OKClicked = true;
        return true;
    }
    RunForm(this, QStringLiteral("TFormSelectAccessoryToAdd"));
    return OKClicked;
}

void TFormSelectAccessoryToAdd::CollectChosen()
{
    AddedAccessory.clear();
    const String Mark = QStringLiteral("\" (");
    for (int I = 0; I < CheckListBoxExtraAccessory->count(); ++I) {
        const QListWidgetItem* Item = CheckListBoxExtraAccessory->item(I);
        if (Item->checkState() != Qt::Checked)
            continue;
        const String T = Item->text();
        // For the text "AB1" (2), with its quotes, At is 4 and the closing bracket is at 8, which
        // gives quantity 2, article AB1 and the result "2,AB1".
        const qsizetype At = T.indexOf(Mark);
        const qsizetype Close = T.indexOf(u')', At + Mark.size());
        if (!T.startsWith(u'"') || At < 0 || Close < 0)
            continue;
        int Q = 1;
        if (!TryStrToInt(T.mid(At + Mark.size(), Close - At - Mark.size()), Q))
            Q = 1;
        AddedAccessory << QString::number(Q) + u',' + T.mid(1, At - 1);
    }
}

// ---------------------------------------------------------------- the roads in

String AccessoryDBPath()
{
    // Without global settings the path is empty, and AccessoryFile then takes file names as they
    // are stored.
    return Defs() ? Defs()->GetLibraries(lt_Database) : String();
}

// Returns true when the link has received a new list. Closing without Apply leaves the link
// untouched, while Apply without a change still resets fAccessoryListChanged to false.
bool ShowAccessoryWindowForLink(QWidget* AOwner, const TAccessoryLabels& ALabels,
                                TSymbolLink& ASymbolLink, const TSymbTextLink& ATextLink,
                                const String& ADBPath)
{
    const String ArtLabel = CleanLabel(ALabels.Article);
    const String Name = ATextLink.NameValid() ? ATextLink.Name() + QStringLiteral(", ") + ArtLabel +
                                                    QStringLiteral(": ") + ATextLink.Article()
                                              : ArtLabel + u' ' + ATextLink.Article();
    // The list is read just when the link marks it as valid; null makes the window start with the
    // database rows alone.
    const TAccessoryList* List =
        ASymbolLink.fAccessoryListValid ? ASymbolLink.AccessoryList() : nullptr;
    TFormShowAccessory Form(AOwner, ALabels, ATextLink.Article(), List, Name, ADBPath);
    RunForm(&Form, QStringLiteral("TFormShowAccessory"));
    if (!Form.ApplyClicked)
        return false;
    ASymbolLink.fAccessoryListChanged = Form.Changed();
    if (!Form.Changed())
        return false;
    // release() gives up ownership here, so from this point the link has to look after the list.
    ASymbolLink.SetAccessoryList(Form.ResultList().release());
    ASymbolLink.fAccessoryListValid = true;
    return true;
}

// Leaves the symbol as it is and hands the new list to the caller through AResult, which is not
// touched when false is returned. A symbol without texts gives an empty article, and one without a
// component gives no list.
bool ShowAccessoryWindowForSymbol(QWidget* AOwner, const TAccessoryLabels& ALabels,
                                  const TGdrSymbol& ASymbol, const String& ACaptionName,
                                  const String& ADBPath, std::unique_ptr<TAccessoryList>& AResult)
{
    const TElComponent* C = ASymbol.Component();
    const String Article = ASymbol.SymbolTexts() ? ASymbol.SymbolTexts()->Article() : String();
    TFormShowAccessory Form(AOwner, ALabels, Article, C ? C->Accessories() : nullptr, ACaptionName,
                            ADBPath);
    RunForm(&Form, QStringLiteral("TFormShowAccessory"));
    if (!Form.ApplyClicked || !Form.Changed())
        return false;
    AResult = Form.ResultList();
    return true;
}
