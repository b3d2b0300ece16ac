/*
 * Runs a four-page dialog whose pages are told apart by their index: 0 picks a definition, 1 the
 * list file, 2 shows the list as read, 3 the changes. Each step fills a member the next one needs:
 * ReadDefinition fills Definition, ReadList uses it to fill Rows, and ShowChanges turns both into
 * Changes, which the last Next applies to the drawing. NextBtnClick checks the current page before
 * EnterPage does the work of the following one, while PrevBtnClick only switches back and resets
 * the buttons. ShowPLCImportDialog supplies the drawing, undo list and folders, and
 * RegisterPLCImportDialog hooks the dialog into the list file services.
 */
#include "lists/gui/PlcImportDialog.h"

#include "lists/ListFileWriter.h"

#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "foundation/FileNames.h"
#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "lists/gui/XPrinter.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// One position shared by successive dialogs: the constructor loads from it and the destructor
// saves to it.
TFormPos& FormPos()
{
    static TFormPos Pos;
    return Pos;
}

// The two options keep their values of the last use while the program runs.
bool& LastKeepLineBreaks()
{
    static bool Value = false;
    return Value;
}
bool& LastUppercase()
{
    static bool Value = false;
    return Value;
}

// A name with ":" or a leading "\" or "/" stands alone; otherwise it is joined to the folder.
String Joined(const String& AFolder, const String& AName)
{
    // With the folder "C:/plc", "io.txt" becomes "C:/plc/io.txt", while "D:/io.txt" comes back
    // unchanged. That lets PLCIOFile hold either a bare name or the full path that Browse puts
    // there.
    if (AName.contains(u':') || AName.startsWith(u'\\') || AName.startsWith(u'/') ||
        AFolder.isEmpty())
        return AName;
    return QDir(AFolder).filePath(AName);
}

void SetCell(QTableWidget* AGrid, int ARow, int AColumn, const String& AText)
{
    // The grid grows on demand, so callers can write cells without sizing it first. It never
    // shrinks here; whoever refills a grid has to reset its counts.
    if (AGrid->columnCount() <= AColumn)
        AGrid->setColumnCount(AColumn + 1);
    if (AGrid->rowCount() <= ARow)
        AGrid->setRowCount(ARow + 1);
    // The table owns the new item and deletes the one it replaces, so writing the same cell twice
    // is allowed. ShowChanges does that with the address.
    AGrid->setItem(ARow, AColumn, new QTableWidgetItem(AText));
}

// Each column as wide as its widest cell and one "M".
void FitColumns(QTableWidget* AGrid)
{
    const QFontMetrics M(AGrid->font());
    for (int c = 0; c < AGrid->columnCount(); ++c) {
        // ShowChanges has to hide its columns before this runs, which is why EnterPage calls the
        // two in that order.
        if (AGrid->isColumnHidden(c))
            continue;
        int W = 0;
        for (int r = 0; r < AGrid->rowCount(); ++r)
            if (const QTableWidgetItem* I = AGrid->item(r, c))
                W = std::max(W, M.horizontalAdvance(I->text()));
        // The extra "M" also keeps a column without any text visible.
        AGrid->setColumnWidth(c, W + M.horizontalAdvance(u'M'));
    }
}

String Compact(const QLabel* ALabel, const String& APath)
{
    // The path can be set before the dialog is shown and laid out, when the label's width means
    // little, so at least 300 pixels are assumed.
    return QFontMetrics(ALabel->font())
        .elidedText(APath, Qt::ElideMiddle, std::max(ALabel->width(), 300));
}

} // namespace

// The order in which the pages are added to PageControl fixes the indexes 0 to 3 that EnterPage,
// NextBtnClick and PrevBtnClick test; a page put in between would shift them all. The texts are
// left empty here and come from SetCaptions.
TPLCImportDialog::TPLCImportDialog(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("PLCImportDialog"));
    auto* Main = new QVBoxLayout(this);
    PageControl = new QStackedWidget(this);
    Main->addWidget(PageControl);

    auto* DefFile = new QWidget;
    auto* DL = new QVBoxLayout(DefFile);
    DefLbl1 = new QLabel(DefFile);
    DefLbl2 = new QLabel(DefFile);
    DefLbl2->setWordWrap(true);
    DefFileDirLbl = new QLabel(DefFile);
    DefFileList = new QListWidget(DefFile);
    DefBrowseBtn = new QPushButton(DefFile);
    KeeplinebreaksChk = new QCheckBox(DefFile);
    UppercaseChk = new QCheckBox(DefFile);
    for (QWidget* W :
         std::initializer_list<QWidget*>{DefLbl1, DefLbl2, DefFileDirLbl, DefFileList, DefBrowseBtn,
                                         KeeplinebreaksChk, UppercaseChk})
        DL->addWidget(W);
    PageControl->addWidget(DefFile);

    auto* PLCFile = new QWidget;
    auto* PL = new QVBoxLayout(PLCFile);
    PLCLbl1 = new QLabel(PLCFile);
    PLCLbl1->setWordWrap(true);
    PLCFileGrp = new QGroupBox(PLCFile);
    auto* GL = new QHBoxLayout(PLCFileGrp);
    PLCFileLbl = new QLabel(PLCFileGrp);
    PLCBrowseBtn = new QPushButton(PLCFileGrp);
    GL->addWidget(PLCFileLbl, 1);
    GL->addWidget(PLCBrowseBtn);
    PL->addWidget(PLCLbl1);
    PL->addWidget(PLCFileGrp);
    PL->addStretch();
    PageControl->addWidget(PLCFile);

    auto* TestRead = new QWidget;
    auto* TL = new QVBoxLayout(TestRead);
    TestReadLbl = new QLabel(TestRead);
    IOnoLbl = new QLabel(TestRead);
    ReadStringGrid = new QTableWidget(TestRead);
    for (QWidget* W : std::initializer_list<QWidget*>{TestReadLbl, IOnoLbl, ReadStringGrid})
        TL->addWidget(W);
    PageControl->addWidget(TestRead);

    auto* UpdateTest = new QWidget;
    auto* UL = new QVBoxLayout(UpdateTest);
    UpdateLbl = new QLabel(UpdateTest);
    IOMissLbl = new QLabel(UpdateTest);
    ConnMissLbl = new QLabel(UpdateTest);
    UpdateStringGrid = new QTableWidget(UpdateTest);
    for (QWidget* W :
         std::initializer_list<QWidget*>{UpdateLbl, IOMissLbl, ConnMissLbl, UpdateStringGrid})
        UL->addWidget(W);
    PageControl->addWidget(UpdateTest);
    // Both grids only display. Their captions are ordinary cells in row 0, so the built-in headers
    // are hidden and data starts at row 1.
    for (QTableWidget* G : {ReadStringGrid, UpdateStringGrid}) {
        G->setEditTriggers(QAbstractItemView::NoEditTriggers);
        G->horizontalHeader()->hide();
        G->verticalHeader()->hide();
    }

    auto* Buttons = new QHBoxLayout;
    PrintBtn = new QPushButton(this);
    PrevBtn = new QPushButton(this);
    NextBtn = new QPushButton(this);
    CancelBtn = new QPushButton(this);
    Buttons->addWidget(PrintBtn);
    Buttons->addStretch();
    Buttons->addWidget(PrevBtn);
    Buttons->addWidget(NextBtn);
    Buttons->addWidget(CancelBtn);
    Main->addLayout(Buttons);
    NextBtn->setDefault(true);
    PrevBtn->setEnabled(false);
    // Shown only by ShowChanges, once there are changes to print.
    PrintBtn->hide();

    connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
    connect(PrevBtn, &QPushButton::clicked, this, [this] { PrevBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(DefBrowseBtn, &QPushButton::clicked, this, [this] { Browse(true); });
    connect(PLCBrowseBtn, &QPushButton::clicked, this, [this] { Browse(false); });
    // The printer chosen in the dialog (a form the tests can answer), the change grid printed.
    connect(PrintBtn, &QPushButton::clicked, this, [this] {
        PrintWithDialog(
            this, [this](TXPrinter& APrinter) { APrinter.Print(PrintGridOf(UpdateStringGrid)); });
    });
    KeeplinebreaksChk->setChecked(LastKeepLineBreaks());
    UppercaseChk->setChecked(LastUppercase());
    Definition.Index.fill(-1);
    resize(640, 440);
    // Comes after the default size, which would otherwise overwrite a stored one.
    LoadFormPos(this, FormPos());
}

// Runs after Cancel as well, so the options and the position are remembered however the dialog was
// closed.
TPLCImportDialog::~TPLCImportDialog()
{
    LastKeepLineBreaks() = KeeplinebreaksChk->isChecked();
    LastUppercase() = UppercaseChk->isChecked();
    SaveFormPos(this, FormPos());
}

// Must be called once after construction. The three counters start at 0 and get their real numbers
// from ReadList and ShowChanges.
void TPLCImportDialog::SetCaptions()
{
    const auto T = [](Word N) { return GetLanguageText(N); };
    SetCaptionText(1427);
    CancelBtn->setText(T(56));
    DefBrowseBtn->setText(T(1073));
    PLCBrowseBtn->setText(T(1073));
    NextBtn->setText(T(58) + QStringLiteral(" >>"));
    PrevBtn->setText(QStringLiteral("<< ") + T(1426));
    PrintBtn->setText(T(1191));
    DefLbl1->setText(T(1428));
    DefLbl2->setText(T(1429));
    PLCFileGrp->setTitle(T(1430));
    PLCLbl1->setText(T(1431));
    TestReadLbl->setText(T(1432));
    IOnoLbl->setText(Format(T(1433), {0}));
    UpdateLbl->setText(T(1434));
    IOMissLbl->setText(Format(T(1435), {0}));
    ConnMissLbl->setText(Format(T(1436), {0}));
    KeeplinebreaksChk->setText(T(1812));
    UppercaseChk->setText(T(2545));
}

int TPLCImportDialog::Page() const
{
    return PageControl->currentIndex();
}

void TPLCImportDialog::ListDefinitions(const String& AFolder, const String& AFile)
{
    DefFileDir = AFolder;
    DefFileDirLbl->setText(Compact(DefFileDirLbl, AFolder));
    DefFileList->clear();
    // The extension of AFile decides what is listed: "C:/defs/a.xyz" lists the xyz files, and an
    // empty AFile lists the plc files.
    String Ext = QFileInfo(AFile).suffix();
    if (Ext.isEmpty())
        Ext = QStringLiteral("plc");
    const QStringList Any =
        QDir(AFolder).entryList({QStringLiteral("*")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const String& F : Any)
        if (QFileInfo(F).suffix().compare(Ext, Qt::CaseInsensitive) == 0)
            DefFileList->addItem(F);
    const String Name = QFileInfo(AFile).fileName();
    // MatchFixedString compares the whole name without regard to case, so a stored name in other
    // capitals still finds its entry.
    QList<QListWidgetItem*> Hit = DefFileList->findItems(Name, Qt::MatchFixedString);
    // In an empty folder nothing gets selected, and Next then does nothing on page 0.
    if (!Hit.isEmpty())
        DefFileList->setCurrentItem(Hit.first());
    else if (DefFileList->count() > 0)
        DefFileList->setCurrentRow(0);
}

void TPLCImportDialog::SetListFile(const String& AFile)
{
    PLCIOFile = AFile;
    // An empty name leaves the folder alone, so Browse still opens in the one the caller set.
    if (!AFile.isEmpty())
        PLCFileDir = QFileInfo(AFile).absolutePath();
    PLCFileLbl->setText(AFile.isEmpty() ? QStringLiteral("-----") : Compact(PLCFileLbl, AFile));
}

void TPLCImportDialog::Browse(bool ADefinition)
{
    // The list's extension comes from the definition, with its first character cut off: ".txt"
    // gives "txt". The button for it sits on page 1, which is reached only after a definition was
    // read.
    const String Ext = ADefinition ? QStringLiteral("plc") : Definition.FileExt.mid(1);
    // Qt separates filters with ";;", so the bars of the text are turned into that, and only the
    // part before the first one is handed to the file dialog.
    const String Filter =
        Format(GetLanguageText(1365), {Ext, Ext}).replace(u'|', QStringLiteral(";;"));
    const String Start = ADefinition ? DefFileDir : PLCFileDir;
    const String Chosen = QFileDialog::getOpenFileName(this, windowTitle(), Start,
                                                       Filter.split(QStringLiteral(";;")).first());
    // Cancel returns an empty string and changes nothing.
    if (Chosen.isEmpty())
        return;
    // A chosen definition is not read yet. The list is rebuilt for its folder and extension with
    // the file selected, and Next reads it.
    if (ADefinition)
        ListDefinitions(QFileInfo(Chosen).absolutePath(), Chosen);
    else
        SetListFile(Chosen);
}

bool TPLCImportDialog::ReadDefinition(const String& AFile)
{
    String Error;
    // clear() empties the cells but keeps the table's size, so the counts are set back too;
    // otherwise the columns of an earlier, wider definition would remain.
    ReadStringGrid->clear();
    ReadStringGrid->setRowCount(2);
    ReadStringGrid->setColumnCount(1);
    if (!ReadPlcDefinition(AFile, Definition, Error)) {
        // Reading can fail without a message; the page then simply stays.
        if (!Error.isEmpty())
            ErrorMessageBox(Error);
        return false;
    }
    for (size_t c = 0; c < Definition.Columns.size(); ++c)
        SetCell(ReadStringGrid, 0, int(c), Definition.Columns[c].Caption);
    FitColumns(ReadStringGrid);
    // Set only after a successful read, so the caller never gets back a definition that could not
    // be used.
    PLCDefFile = AFile;
    return true;
}

bool TPLCImportDialog::ReadList()
{
    String Error;
    const bool Ok = ReadPlcList(Joined(PLCFileDir, PLCIOFile), Definition, Rows, Error);
    // One row more than the list has, for the captions ReadDefinition put in row 0: 12 entries
    // make 13 rows. The rows are shown even when reading failed, to let the user see how far it
    // got.
    ReadStringGrid->setRowCount(int(Rows.size()) + 1);
    for (size_t r = 0; r < Rows.size(); ++r)
        for (size_t c = 0; c < Rows[r].size(); ++c)
            SetCell(ReadStringGrid, int(r) + 1, int(c), Rows[r][c]);
    IOnoLbl->setText(Format(GetLanguageText(1433), {int(Rows.size())}));
    FitColumns(ReadStringGrid);
    if (!Ok && !Error.isEmpty())
        ErrorMessageBox(Error);
    // On false, EnterPage locks Next, and Prev is the way on.
    return Ok;
}

// Builds Changes from the definition and the rows, then lays it out as a grid. It runs on each
// entry to page 3, so options altered after going back take effect.
void TPLCImportDialog::ShowChanges()
{
    UpdateStringGrid->clear();
    UpdateStringGrid->setRowCount(1);
    // Removing all columns also drops the hidden state that an earlier visit gave them.
    UpdateStringGrid->setColumnCount(0);
    TPlcImportOptions Options;
    Options.KeepLineBreaks = KeeplinebreaksChk->isChecked();
    Options.Uppercase = UppercaseChk->isChecked();
    // ANames is both input and output: from A, B, C with rows 0 and 2 chosen, A and C remain. On
    // Cancel it is left as it was and false is returned.
    Options.ChoosePlcs = [](TStringList& ANames) {
        QStringList Items;
        for (int I = 0; I < ANames.Count(); ++I)
            Items << ANames.Strings(I);
        QList<int> Chosen;
        if (!ChoosePlcsFromList(Items, -1, Chosen))
            return false;
        TStringList Kept;
        for (int I : Chosen)
            if (I >= 0 && I < ANames.Count())
                Kept.Add(ANames.Strings(I));
        ANames.Assign(&Kept);
        return true;
    };
    const TPlcBuild Build = Drawing ? BuildPlcChanges(*Drawing, Definition, Rows, Options, Changes)
                                    : TPlcBuild::NoChanges;
    if (Build == TPlcBuild::NoPlc)
        ErrorMessageBox(GetLanguageText(1447));
    // Headers: name, pin, then address (with its new value in pin mode) and the value pairs.
    const auto Header = [this](TPlcRole ARole) {
        // A role the definition has no column for gets an empty caption.
        const int C = Definition.Column(ARole);
        return C >= 0 ? Definition.Columns[size_t(C)].Caption : String();
    };
    int Col = 0;
    int NameCol = -1, PinCol = -1, AddrCol = -1;
    // Pair holds the column of a value's old text; the new text is always in the column right
    // after it, and -1 means the value is not shown. With name, pin, address and label all
    // present, name is 0, pin 1, the address pair 2 and 3, and the label pair 4 and 5.
    std::array<int, PlcValueCount> Pair;
    Pair.fill(-1);
    if (Definition.Column(pr_Name) >= 0)
        SetCell(UpdateStringGrid, 0, NameCol = Col++, Header(pr_Name));
    if (Definition.Column(pr_Pin) >= 0)
        SetCell(UpdateStringGrid, 0, PinCol = Col++, Header(pr_Pin));
    if (Definition.Column(pr_Address) >= 0) {
        SetCell(UpdateStringGrid, 0, AddrCol = Col++, Header(pr_Address));
        if (Changes.Present[pv_Address]) {
            // The address column doubles as the old half of its pair. When addresses are not among
            // the values compared, it stands alone without a second column.
            Pair[pv_Address] = AddrCol;
            SetCell(UpdateStringGrid, 0, Col++, GetLanguageText(1446));
        }
    }
    // Indexed by the pv_ value, so the order here must follow that enumeration.
    const TPlcRole Roles[] = {pr_Address, pr_Label, pr_Descr, pr_ToLabel, pr_ToDescr, pr_ToFunc};
    for (int v = pv_Label; v < PlcValueCount; ++v)
        if (Changes.Present[size_t(v)]) {
            Pair[size_t(v)] = Col;
            SetCell(UpdateStringGrid, 0, Col++, Header(Roles[v]));
            SetCell(UpdateStringGrid, 0, Col++, GetLanguageText(1446));
        }
    for (size_t r = 0; r < Changes.Rows.size(); ++r) {
        const TPlcChangeRow& Row = Changes.Rows[r];
        const int R = int(r) + 1;
        if (NameCol >= 0)
            SetCell(UpdateStringGrid, R, NameCol, Row.Name);
        if (PinCol >= 0)
            SetCell(UpdateStringGrid, R, PinCol, Row.Pin);
        if (AddrCol >= 0)
            SetCell(UpdateStringGrid, R, AddrCol, Row.Address);
        for (int v = 0; v < PlcValueCount; ++v) {
            const TPlcValue& V = Row.Values[size_t(v)];
            // Cells of an unchanged value stay empty, so that only differences stand out.
            if (Pair[size_t(v)] < 0 || (!V.Changed && !V.Missing))
                continue;
            // For the address this replaces the text written just above with the old value.
            SetCell(UpdateStringGrid, R, Pair[size_t(v)], V.Old);
            SetCell(UpdateStringGrid, R, Pair[size_t(v)] + 1, V.New);
        }
    }
    // Values that change in no row lose both columns. The address keeps its first one, because it
    // identifies the row: of a pair at 2 and 3 only 3 is hidden.
    for (int v = 0; v < PlcValueCount; ++v) {
        if (Pair[size_t(v)] < 0 || Changes.AnyChange[size_t(v)])
            continue;
        if (v != pv_Address)
            UpdateStringGrid->setColumnHidden(Pair[size_t(v)], true);
        UpdateStringGrid->setColumnHidden(Pair[size_t(v)] + 1, true);
    }
    IOMissLbl->setText(Format(GetLanguageText(1435), {Changes.MissingIO}));
    ConnMissLbl->setText(Format(GetLanguageText(1436), {Changes.MissingConnections}));
    // EnterPage disabled Next beforehand, so with no changes, no PLC or a cancelled choice it
    // stays disabled and nothing can be written.
    if (Build == TPlcBuild::Changes) {
        NextBtn->setEnabled(true);
        PrintBtn->show();
    }
}

void TPLCImportDialog::EnterPage(int AIndex)
{
    PageControl->setCurrentIndex(AIndex);
    if (AIndex == 2 && !ReadList())
        NextBtn->setEnabled(false);
    if (AIndex == 3) {
        // Has to come before ShowChanges, which enables the button again when there is something
        // to write.
        NextBtn->setEnabled(false);
        NextBtn->setText(GetLanguageText(1450));
        ShowChanges();
        FitColumns(UpdateStringGrid);
    }
}

void TPLCImportDialog::NextBtnClick()
{
    const int P = Page();
    if (P == 3) {
        // Written keeps its false unless both pointers were set and ApplyPlcChanges reports
        // success; the dialog closes either way.
        if (Drawing && UndoList)
            Written = ApplyPlcChanges(*Drawing, Changes, *UndoList);
        accept();
        return;
    }
    if (P == 0) {
        if (!DefFileList->currentItem())
            return;
        const String File = Joined(DefFileDir, DefFileList->currentItem()->text());
        // The file may have gone since the folder was listed.
        if (!QFileInfo(File).isFile()) {
            PrevBtn->setEnabled(false);
            ErrorMessageBox(GetLanguageText(1448) + QStringLiteral("&&") + File);
            return;
        }
        if (!ReadDefinition(File))
            return;
    }
    // Enabled before the check of the list file, so the user can still go back to the definition
    // when that file is missing.
    PrevBtn->setEnabled(true);
    if (P == 1) {
        const String File = Joined(PLCFileDir, PLCIOFile);
        if (PLCIOFile.isEmpty() || !QFileInfo(File).isFile()) {
            ErrorMessageBox(GetLanguageText(1449) + QStringLiteral("&&") + File);
            return;
        }
    }
    EnterPage(P + 1);
}

void TPLCImportDialog::PrevBtnClick()
{
    const int P = Page() - 1;
    if (P < 0)
        return;
    // Switches directly instead of through EnterPage, so going back reads nothing again.
    PageControl->setCurrentIndex(P);
    PrevBtn->setEnabled(P > 0);
    if (P != 3) {
        // Takes back what page 3 did to the buttons, and also releases Next after a list that
        // could not be read.
        NextBtn->setText(GetLanguageText(58) + QStringLiteral(" >>"));
        NextBtn->setEnabled(true);
        PrintBtn->hide();
    }
}

bool ShowPLCImportDialog(TUndoList* AUndo, TDrawing& AProject, const String& ADefFolder,
                         String& APlcFile, String& ADefFile, const String& AListFolder)
{
    bool Result = false;
    {
        // The inner block destroys the form, and so saves its options and position, before pending
        // messages are processed.
        TPLCImportDialog Form;
        Form.UndoList = AUndo;
        Form.Drawing = &AProject;
        Form.SetCaptions();
        // Must precede SetListFile, which replaces this folder by the file's own when a file name
        // is given.
        Form.PLCFileDir = AListFolder;
        Form.SetListFile(APlcFile);
        Form.ListDefinitions(ADefFile.isEmpty() ? ADefFolder : QFileInfo(ADefFile).absolutePath(),
                             ADefFile);
        // After Cancel the result stays false.
        if (RunForm(&Form, QStringLiteral("TPLCImportDialog")))
            Result = Form.Written;
        // Both names go back to the caller even after Cancel, so the next call can start with the
        // files chosen last.
        APlcFile = Form.PLCIOFile.isEmpty() ? APlcFile : Joined(Form.PLCFileDir, Form.PLCIOFile);
        if (!Form.PLCDefFile.isEmpty())
            ADefFile = Form.PLCDefFile;
    }
    ProcessMessagesGuarded();
    return Result;
}

// Serves two callers: ShowChanges, which passes -1 for no preselection, and the list file writer
// through the registration below.
bool ChoosePlcsFromList(const QStringList& AItems, int AIndex, QList<int>& AChosen)
{
    TStringList Items;
    for (const String& Item : AItems)
        Items.Add(Item);
    return SelectFromList(GetLanguageText(1911), GetLanguageText(1912), Items, true, true, AIndex,
                          true, &AChosen);
}

void RegisterPLCImportDialog()
{
    SetListFilePlcChooser(&ChoosePlcsFromList);
    // The current services are copied, one entry is set and the whole is stored back, so the other
    // entries survive.
    TListFileServices Files = ListFileServices();
    Files.ShowPLCImportDialog = [](TDocWindow& AWindow, const String& ADefPath, String& AFileName,
                                   String& AFormatName, const String& AFolder) {
        // Without a drawing the command returns false and no dialog appears. The format name takes
        // the place of the definition file, so it receives the definition that was read.
        return AWindow.Drawing() && ShowPLCImportDialog(AWindow.MainUndoList(), *AWindow.Drawing(),
                                                        ADefPath, AFileName, AFormatName, AFolder);
    };
    SetListFileServices(std::move(Files));
}
