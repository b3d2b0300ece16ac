/*
 * Edits the symbol substitutions kept in one section of an INI file: for a symbol, the codes and
 * file names it is used with. EditSymbolSubstitutions reads the section into rows, lets the modal
 * window work on them and writes them back once it is accepted. Inside the window the grid holds
 * the data; the two edit fields mirror the selected row, typing goes straight into its cells, and
 * the checks read the cells. The grid keeps at least one row, and an empty symbol in row 0 stands
 * for an empty list, which HasEntries tests.
 */
#include "SymbolSubstDlg.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/IntList.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace plan {

namespace {

const String SubstSection = QStringLiteral("SymbolSubstitutions");
// Put before the key of a disabled entry while reading; a key that already carries it in the file
// counts as disabled too.
const String DisabledMark = QStringLiteral("$$$");

// Text without a leading quote comes back trimmed but otherwise unchanged, so quoted and bare
// values can both be read.
String Unquoted(const String& AText)
{
    const String T = AText.trimmed();
    return T.startsWith(u'"') ? AnsiDequotedStr(T, u'"') : T;
}

// Empty items are dropped, so "A,,B" gives A and B, and an empty cell gives an empty list.
QStringList CommaItems(const String& AText)
{
    TStringList Items;
    SplitDelimited(AText, u',', Items);
    QStringList Result;
    for (int i = 0; i < Items.Count(); ++i) {
        if (!Items[i].isEmpty())
            Result << Items[i];
    }
    return Result;
}

String JoinComma(const QStringList& AItems)
{
    TStringList List;
    for (const String& S : AItems)
        List.Add(S);
    return AItems.isEmpty() ? String() : JoinDelimited(List, u',');
}

// A file name without folder and extension.
String BareName(const String& AFile)
{
    // With neither separator present both searches give -1, so the name starts at 0. The folder
    // goes first so that a dot in a folder name is not taken for the extension.
    const String Name = AFile.mid(std::max(AFile.lastIndexOf(u'\\'), AFile.lastIndexOf(u'/')) + 1);
    const qsizetype Dot = Name.lastIndexOf(u'.');
    // Just the last extension goes: "C:\sym\relay.v2.sym" becomes "relay.v2".
    return Dot < 0 ? Name : Name.left(Dot);
}

} // namespace

// Gives one row per enabled key, with its prefixes and file names joined by commas for the grid
// cells. Raises ETools when AFileName is not an existing file.
std::vector<TSubstRow> ReadSubstRows(const String& AFileName)
{
    if (!QFileInfo(AFileName).isFile())
        throw ETools(Format(GetToolString(51069), {AFileName}));
    TMemIniFile Ini(AFileName);
    TStringList Keys;
    Ini.ReadSection(SubstSection, &Keys);
    std::vector<TSubstRow> Rows;
    for (int k = 0; k < Keys.Count(); ++k) {
        String Rest = Ini.ReadString(SubstSection, Keys[k], String());
        QStringList Prefixes, Filenames;
        bool Disabled = false;
        // Takes the value apart item by item. For Prefix:"K1",Filename:"relay" the first pass
        // splits off Prefix:"K1", then the name PREFIX, and adds K1 to the prefixes; the second
        // adds relay to the file names. Names are compared in upper case, unknown ones are
        // ignored, and repeated ones accumulate.
        while (!Rest.isEmpty()) {
            String Item;
            SplitFirstToken(QStringLiteral(","), Rest, Item);
            String Name;
            SplitFirstToken(QStringLiteral(":"), Item, Name);
            Name = Name.trimmed().toUpper();
            const String Value = Unquoted(Item);
            if (Name == QStringLiteral("PREFIX"))
                Prefixes << Value;
            else if (Name == QStringLiteral("FILENAME"))
                Filenames << Value;
            else if (Name == QStringLiteral("DISABLED") && Value.toUpper() == QStringLiteral("YES"))
                Disabled = true;
        }
        const String Key = Disabled ? DisabledMark + Keys[k] : Keys[k];
        if (!Key.startsWith(DisabledMark))
            Rows.push_back({Key, JoinComma(Prefixes), JoinComma(Filenames)});
    }
    return Rows;
}

// Replaces the whole section with ARows. Two rows for M with the prefixes A and B become one key M
// with Prefix:"A",Prefix:"B", since a key can hold just one value.
void WriteSubstRows(const String& AFileName, const std::vector<TSubstRow>& ARows)
{
    // Rows of one symbol gather their codes and names in row order.
    std::vector<std::pair<String, std::pair<QStringList, QStringList>>> Entries;
    for (const TSubstRow& Row : ARows) {
        // Without a symbol there is no key to store the row under.
        if (Row.Symbol.isEmpty())
            continue;
        // A linear search in a vector rather than a map keeps the symbols in the order of their
        // first row. The comparison is case-sensitive.
        auto It = std::find_if(Entries.begin(), Entries.end(),
                               [&Row](const auto& AEntry) { return AEntry.first == Row.Symbol; });
        if (It == Entries.end()) {
            Entries.push_back({Row.Symbol, {}});
            It = std::prev(Entries.end());
        }
        It->second.first << CommaItems(Row.Prefixes);
        It->second.second << CommaItems(Row.Filenames);
    }
    TMemIniFile Ini(AFileName);
    // Clears the old keys first; otherwise a symbol removed in the window would stay in the file.
    Ini.EraseSection(SubstSection);
    for (const auto& [Symbol, Lists] : Entries) {
        String Value;
        for (const String& Code : Lists.first)
            Value += QStringLiteral("Prefix:") + AnsiQuotedStr(Code, u'"') + u',';
        for (const String& Name : Lists.second)
            Value += QStringLiteral("Filename:") + AnsiQuotedStr(Name, u'"') + u',';
        Value += QStringLiteral("DISABLED=NO");
        Ini.WriteString(SubstSection, Symbol, Value);
    }
    // The changes so far are in memory; this call writes them to the file.
    Ini.UpdateFile();
}

TFormSymbolSubst::TFormSymbolSubst(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("FormSymbolSubst"));
    resize(572, 286);
    auto* Top = new QVBoxLayout(this);
    FGrpSymbolsToUse = new QGroupBox(this);
    FGrpSymbolsToUse->setObjectName(QStringLiteral("GrpSymbolsToUse"));
    Top->addWidget(FGrpSymbolsToUse, 1);
    auto* Group = new QHBoxLayout(FGrpSymbolsToUse);

    // The single row starts without items, so the cell readers have to accept a null item.
    FGrid = new QTableWidget(1, 3, FGrpSymbolsToUse);
    FGrid->setObjectName(QStringLiteral("GridSubst"));
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->verticalHeader()->hide();
    FGrid->setColumnWidth(0, 209);
    FGrid->setColumnWidth(1, 50);
    FGrid->setColumnWidth(2, 96);
    FGrid->setMinimumWidth(360);
    Group->addWidget(FGrid, 1);

    auto* Right = new QVBoxLayout;
    Group->addLayout(Right);
    auto* Buttons = new QHBoxLayout;
    FBtnSelect = new QPushButton(FGrpSymbolsToUse);
    FBtnSelect->setObjectName(QStringLiteral("BtnSelect"));
    FBtnRemove = new QPushButton(FGrpSymbolsToUse);
    FBtnRemove->setObjectName(QStringLiteral("BtnRemove"));
    Buttons->addWidget(FBtnSelect);
    Buttons->addWidget(FBtnRemove);
    Right->addLayout(Buttons);

    FGroupUseWith = new QGroupBox(FGrpSymbolsToUse);
    FGroupUseWith->setObjectName(QStringLiteral("GroupUseWith"));
    auto* Use = new QVBoxLayout(FGroupUseWith);
    FLabelPrefix = new QLabel(FGroupUseWith);
    FEditPrefix = new QLineEdit(FGroupUseWith);
    FEditPrefix->setObjectName(QStringLiteral("EditPrefix"));
    FLabelFilename = new QLabel(FGroupUseWith);
    FEditFilename = new QLineEdit(FGroupUseWith);
    FEditFilename->setObjectName(QStringLiteral("EditFilename"));
    FLabelUseComma = new QLabel(FGroupUseWith);
    FLabelUseComma->setWordWrap(true);
    for (QWidget* W : {static_cast<QWidget*>(FLabelPrefix), static_cast<QWidget*>(FEditPrefix),
                       static_cast<QWidget*>(FLabelFilename), static_cast<QWidget*>(FEditFilename),
                       static_cast<QWidget*>(FLabelUseComma)})
        Use->addWidget(W);
    Right->addWidget(FGroupUseWith);
    Right->addStretch();

    auto* Bottom = new QHBoxLayout;
    Bottom->addStretch();
    FBtnOk = new QPushButton(this);
    FBtnOk->setObjectName(QStringLiteral("BtnOk"));
    FBtnOk->setDefault(true);
    FBtnCancel = new QPushButton(this);
    FBtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    Bottom->addWidget(FBtnOk);
    Bottom->addWidget(FBtnCancel);
    Top->addLayout(Bottom);

    connect(FBtnSelect, &QPushButton::clicked, this, [this] { Select(); });
    connect(FBtnRemove, &QPushButton::clicked, this, [this] { Remove(); });
    connect(FBtnOk, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(FBtnCancel, &QPushButton::clicked, this, [this] { done(Rejected); });
    // The fields follow the grid through Update, which has to be called wherever code changes the
    // selection, because selectRow does not emit cellClicked.
    connect(FGrid, &QTableWidget::cellClicked, this, [this] {
        Update();
        FEditPrefix->setFocus();
    });
    // textEdited reports the user's typing but not setText, so Update can fill the fields without
    // writing back into the grid.
    connect(FEditPrefix, &QLineEdit::textEdited, this,
            [this](const QString& AText) { EditTyped(1, AText); });
    connect(FEditFilename, &QLineEdit::textEdited, this,
            [this](const QString& AText) { EditTyped(2, AText); });
    FEditPrefix->installEventFilter(this);
    FEditFilename->installEventFilter(this);

    LoadCaptions();
    FGrid->selectRow(0);
    Update();
}

void TFormSymbolSubst::LoadCaptions()
{
    setWindowTitle(GetToolString(51076));
    FGrpSymbolsToUse->setTitle(GetToolString(51065));
    // One tool text holds the three column titles, separated by commas.
    FGrid->setHorizontalHeaderLabels(GetToolString(51070).split(u','));
    FBtnSelect->setText(GetToolString(51077));
    FBtnRemove->setText(GetToolString(51078));
    FGroupUseWith->setTitle(GetToolString(51082));
    FLabelPrefix->setText(GetToolString(51066));
    FLabelFilename->setText(GetToolString(51067));
    FLabelUseComma->setText(GetToolString(51068));
    FBtnOk->setText(GetToolString(1));
    FBtnCancel->setText(GetToolString(2));
}

// An empty list still gets one blank row, the placeholder that HasEntries recognises and Select
// fills first.
void TFormSymbolSubst::SetRows(const std::vector<TSubstRow>& ARows)
{
    FGrid->setRowCount(std::max<int>(1, static_cast<int>(ARows.size())));
    for (int r = 0; r < FGrid->rowCount(); ++r) {
        const TSubstRow Row = r < static_cast<int>(ARows.size()) ? ARows[r] : TSubstRow();
        FGrid->setItem(r, 0, new QTableWidgetItem(Row.Symbol));
        FGrid->setItem(r, 1, new QTableWidgetItem(Row.Prefixes));
        FGrid->setItem(r, 2, new QTableWidgetItem(Row.Filenames));
    }
    FGrid->selectRow(0);
    Update();
}

// The placeholder row is not returned: an empty list gives no rows, and saving that leaves the
// section without entries.
std::vector<TSubstRow> TFormSymbolSubst::Rows() const
{
    std::vector<TSubstRow> Result;
    if (!HasEntries())
        return Result;
    const auto Cell = [this](int r, int c) {
        const QTableWidgetItem* Item = FGrid->item(r, c);
        return Item ? Item->text() : String();
    };
    for (int r = 0; r < FGrid->rowCount(); ++r)
        Result.push_back({Cell(r, 0), Cell(r, 1), Cell(r, 2)});
    return Result;
}

bool TFormSymbolSubst::HasEntries() const
{
    const QTableWidgetItem* First = FGrid->item(0, 0);
    return First && !First->text().isEmpty();
}

// Without a current row currentRow gives -1; row 0 is used then, which exists because the grid is
// never emptied completely.
int TFormSymbolSubst::SelectedRow() const
{
    const int Row = FGrid->currentRow();
    return Row < 0 ? 0 : Row;
}

void TFormSymbolSubst::Update()
{
    const bool Entries = HasEntries();
    if (Entries) {
        const int Row = SelectedRow();
        const QTableWidgetItem* Codes = FGrid->item(Row, 1);
        const QTableWidgetItem* Names = FGrid->item(Row, 2);
        FEditPrefix->setText(Codes ? Codes->text() : String());
        FEditFilename->setText(Names ? Names->text() : String());
    }
    for (QWidget* W : {static_cast<QWidget*>(FLabelPrefix), static_cast<QWidget*>(FEditPrefix),
                       static_cast<QWidget*>(FLabelFilename), static_cast<QWidget*>(FEditFilename)})
        W->setEnabled(Entries);
}

void TFormSymbolSubst::Select()
{
    const String Answer =
        QInputDialog::getText(this, GetToolString(51071), GetToolString(51072)).toUpper();
    // A cancelled or empty input leaves the grid alone, which also keeps an empty symbol out of
    // row 0.
    if (!Answer.isEmpty()) {
        int Row = 0;
        // The first symbol takes over the placeholder row; later ones are appended. A symbol
        // already listed may be added again, as its rows are merged on writing.
        if (HasEntries()) {
            Row = FGrid->rowCount();
            FGrid->insertRow(Row);
        }
        FGrid->setItem(Row, 0, new QTableWidgetItem(Answer));
        FGrid->setItem(Row, 1, new QTableWidgetItem);
        FGrid->setItem(Row, 2, new QTableWidgetItem);
        FGrid->selectRow(Row);
    }
    Update();
    FEditPrefix->setFocus();
}

void TFormSymbolSubst::Remove()
{
    // The last row is blanked instead of removed, which turns it back into the placeholder.
    if (FGrid->rowCount() <= 1) {
        for (int c = 0; c < 3; ++c)
            FGrid->setItem(0, c, new QTableWidgetItem);
    } else {
        FGrid->removeRow(SelectedRow());
    }
    Update();
}

// AColumn is 1 for the codes and 2 for the file names. Without entries nothing is stored, so the
// placeholder stays blank.
void TFormSymbolSubst::EditTyped(int AColumn, const String& AText)
{
    if (!HasEntries())
        return;
    FGrid->setItem(SelectedRow(), AColumn, new QTableWidgetItem(AText));
}

// Looks for an item of the selected row in the other rows, warns about the first one found,
// focuses its field and returns true. With "K1,K2" selected and "K2" in another row, the warning
// names K2. Items compare case-sensitively, and repeats within the selected row are not reported.
bool TFormSymbolSubst::TestExists(bool AFilenames)
{
    const int Column = AFilenames ? 2 : 1;
    const auto Items = [this, Column](int r) {
        const QTableWidgetItem* Item = FGrid->item(r, Column);
        return CommaItems(Item ? Item->text() : String());
    };
    const int Selected = SelectedRow();
    const QStringList Own = Items(Selected);
    for (int r = 0; r < FGrid->rowCount(); ++r) {
        if (r == Selected)
            continue;
        for (const String& Other : Items(r)) {
            if (!Own.contains(Other))
                continue;
            ToolMessageBox(Format(GetToolString(AFilenames ? 51074 : 51075), {Other}), String(),
                           TToolDialogType::Warning, 0, QMessageBox::Ok);
            (AFilenames ? FEditFilename : FEditPrefix)->setFocus();
            return true;
        }
    }
    return false;
}

// A row needs at least one code or file name. The first row with neither is selected and shown in
// the fields, so the user can complete it; an empty list passes.
bool TFormSymbolSubst::Validate()
{
    if (!HasEntries())
        return true;
    for (int r = 0; r < FGrid->rowCount(); ++r) {
        const QTableWidgetItem* Codes = FGrid->item(r, 1);
        const QTableWidgetItem* Names = FGrid->item(r, 2);
        if ((!Codes || Codes->text().isEmpty()) && (!Names || Names->text().isEmpty())) {
            ToolMessageBox(GetToolString(51073), String(), TToolDialogType::Warning, 0,
                           QMessageBox::Ok);
            FGrid->setFocus();
            FGrid->selectRow(r);
            Update();
            return false;
        }
    }
    return true;
}

void TFormSymbolSubst::done(int AResult)
{
    // The checks stop at the first failure, so one message appears at a time, and the window stays
    // open with the field or row in question focused.
    if (TestExists(true) || TestExists(false) || !Validate())
        return;
    QDialog::done(AResult);
}

void TFormSymbolSubst::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    Update();
    FEditPrefix->setFocus();
}

bool TFormSymbolSubst::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::FocusOut) {
        // A message box or a popup taking the focus is no exit from the field.
        const Qt::FocusReason Reason = static_cast<QFocusEvent*>(AEvent)->reason();
        if (Reason != Qt::ActiveWindowFocusReason && Reason != Qt::PopupFocusReason &&
            HasEntries()) {
            if (AWatched == FEditFilename) {
                QStringList Names;
                // File names are reduced before the comparison, because TestExists reads the
                // cells: "C:\sym\relay.sym,coil" becomes "relay,coil".
                for (const String& Name : CommaItems(FEditFilename->text()))
                    Names << BareName(Name);
                const String Bare = JoinComma(Names);
                if (Bare != FEditFilename->text()) {
                    FEditFilename->setText(Bare);
                    // setText does not emit textEdited, so the cell has to be updated here.
                    EditTyped(2, Bare);
                }
                TestExists(true);
            } else if (AWatched == FEditPrefix) {
                TestExists(false);
            }
        }
    }
    // The event is passed on, so the field still handles its own loss of focus.
    return QDialog::eventFilter(AWatched, AEvent);
}

// Returns true once the rows are written; cancelling returns false and leaves the file untouched.
// A missing file raises from ReadSubstRows before the window is created.
bool EditSymbolSubstitutions(const String& AFileName, QWidget* AParent)
{
    const std::vector<TSubstRow> Rows = ReadSubstRows(AFileName);
    TFormSymbolSubst Form(AParent);
    Form.SetRows(Rows);
    if (Form.exec() != QDialog::Accepted)
        return false;
    WriteSubstRows(AFileName, Form.Rows());
    return true;
}

} // namespace plan
