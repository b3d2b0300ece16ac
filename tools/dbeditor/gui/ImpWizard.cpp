/*
 * Leads an import from the choice of a file to the finished run. ImportIntoTable drives the loop:
 * it loads the formats, asks for a file, tries it as a database and otherwise shows the wizard
 * page for text. Both ways fill the same TDBImpRecord, which then passes through the RunSetup and
 * RunImport callbacks. The steps answer with modal results, and these numbers decide whether the
 * loop ends or asks for another file. LoadImpFilters has to run before a file is looked at,
 * because the choice of a format searches its list.
 */
#include "tools/dbeditor/gui/ImpWizard.h"

#include "tools/dbeditor/core/EditorHelpers.h"
#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/gui/EditorForms.h"
#include "tools/dbeditor/gui/ImportForm.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/core/DBEditorRoutines.h"
#include "database/library/gui/OpenDBDialog.h"
#include "main/files/KvnFiles.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvndb {

namespace {

// Outlives the single window, so a wizard opened later in the same session comes up where the last
// one was closed.
TFormPlace GImpWizardPlace;

// Qt keeps override cursors on a stack, so a set needs its restore; the destructor gives it even
// when a database call throws. The blocks in OpenDatabaseSource end before a dialog or message
// appears, which would otherwise show under the hourglass.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Linux has no OEM code page of its own: the western one of the systems these files come from.
constexpr int OemCodePage = 850;

// The fallback for formats that name no code page of their own.
int AnsiCodePage()
{
    return TKvnEncoding::Default().CodePage();
}

// FileName stays empty here, and NextClick relies on that to tell a built-in format from one read
// out of a filter file.
std::unique_ptr<TImpFilterRec> BuiltIn(int Text, const char* Ext, TImportTypes Kind,
                                       TimportFilterTypes FilterType)
{
    auto f = std::make_unique<TImpFilterRec>();
    f->Name = GetDBLangString(Text);
    f->DefaultExt = QLatin1String(Ext);
    f->imptype = Kind;
    f->filtertype = FilterType;
    f->delimit = ListSeparator();
    f->CodePage = AnsiCodePage();
    return f;
}

// LoadImpFilters passes -1 when the key is absent, so a missing or unknown number gives the
// standard layout.
TimportFilterTypes FilterTypeOf(int Value)
{
    switch (Value) {
    case 0:
        return ftSingleRecord;
    case 1:
        return ftMultiRecord;
    case 2:
        return ftTable;
    default:
        return ftStandard;
    }
}

// Index counts from 1 on both sides of the call, while the list counts from 0: 5 preselects
// names[4], and picking the first entry returns 1. A chosen entry that is not found in the list
// comes back as 0.
String DefaultFileDialog(const String& Filter, int& Index)
{
    QStringList names = QtFileFilter(Filter).split(QStringLiteral(";;"));
    String chosen = names.value(Index - 1);
    const String file = QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                                     GetDBLangString(58), QDir::currentPath(),
                                                     names.join(QStringLiteral(";;")), &chosen);
    Index = int(names.indexOf(chosen)) + 1;
    return file;
}

// The library's open-database dialog on its table page; a blank name is not accepted.
String DefaultTableDialog(TmrlDBConnection& Connection, const String& SysDir, const String& HomeDir)
{
    TOpenDBDialog d(QApplication::activeWindow());
    d.SetTitle(GetDBLangString(58));
    d.SysDir = SysDir;
    d.HomeDir = HomeDir;
    d.SetDBConnection(&Connection);
    return d.Execute(dlgOpenTable, false) ? d.TableName : String();
}

// The form's destructor closes the import file, so the caller need not do so after this returns.
int DefaultImport(TDBImpRecord& Rec, TmrlTable& Table, const TImpFilterRec& Filter)
{
    TImportForm form(QApplication::activeWindow());
    form.impFilter = &Filter;
    // The wizard's loop counts in modal results: OK 1, Cancel 2.
    return form.Import(&Rec, &Table) == QDialog::Accepted ? 1 : 2;
}

} // namespace

// Workbooks go by their extension alone, without being opened. The other kinds go by content,
// whatever the name: SQLite has its signature at the very start, Jet and ACE have theirs after
// four leading bytes, hence mid(4). A file that cannot be opened answers false.
bool IsDatabaseFile(const String& FileName)
{
    const String ext = QFileInfo(FileName).suffix().toUpper();
    if (ext == QLatin1String("XLS") || ext == QLatin1String("XLSX"))
        return true;
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(32);
    return head.startsWith("SQLite format 3") || head.mid(4).startsWith("Standard Jet DB") ||
           head.mid(4).startsWith("Standard ACE DB");
}

// Builds the empty page; its values arrive later through LoadImpFilters and InitImp. SystemFolder
// and HomeFolder may still be set after construction, because the table dialog reads them when it
// is called.
TImpwizard::TImpwizard(QWidget* AParent) : QDialog(AParent), fImprecord(new TDBImpRecord)
{
    setObjectName(QStringLiteral("Impwizard"));
    setWindowTitle(GetDBLangString(58));
    auto* outer = new QVBoxLayout(this);
    auto* page = new QWidget(this);
    page->setFixedSize(620, 425);
    auto* grid = new QGridLayout(page);
    outer->addWidget(page);

    ImportBox = new QGroupBox(GetDBLangString(309), page);
    ImportBox->setObjectName(QStringLiteral("ImportBox"));
    auto* ib = new QGridLayout(ImportBox);
    ImpFileLab = new QLabel(ImportBox);
    ImpFileLab->setObjectName(QStringLiteral("ImpFileLab"));
    FromZipLab = new QLabel(ImportBox);
    FromZipLab->setObjectName(QStringLiteral("FromZipLab"));
    ZipLabel = new QLabel(ImportBox);
    ZipLabel->setObjectName(QStringLiteral("ZipLabel"));
    ib->addWidget(ImpFileLab, 0, 0, 1, 2);
    ib->addWidget(FromZipLab, 1, 0);
    ib->addWidget(ZipLabel, 1, 1);
    grid->addWidget(ImportBox, 0, 0, 1, 3);

    FileformatBox = new QGroupBox(GetDBLangString(307), page);
    FileformatBox->setObjectName(QStringLiteral("FileformatBox"));
    FilterBox = new QComboBox(FileformatBox);
    FilterBox->setObjectName(QStringLiteral("FilterBox"));
    (new QVBoxLayout(FileformatBox))->addWidget(FilterBox);
    grid->addWidget(FileformatBox, 1, 0);

    Filetypebox = new QGroupBox(GetDBLangString(306), page);
    Filetypebox->setObjectName(QStringLiteral("Filetypebox"));
    auto* fl = new QVBoxLayout(Filetypebox);
    CodePageBox = new QComboBox(Filetypebox);
    CodePageBox->setObjectName(QStringLiteral("CodePageBox"));
    // The code page travels as item data, which SetCodepageBox searches and CodePageChange reads
    // back. The box is filled before its signal is connected below, so no change reaches the
    // record yet.
    for (const TCodePageEntry& e : FillCodePageList(false))
        CodePageBox->addItem(e.Name, e.CodePage);
    CodePageLab = new QLabel(Filetypebox);
    CodePageLab->setObjectName(QStringLiteral("CodePageLab"));
    fl->addWidget(CodePageBox);
    fl->addWidget(CodePageLab);
    grid->addWidget(Filetypebox, 1, 1);

    DelimiterBox = new QGroupBox(GetDBLangString(308), page);
    DelimiterBox->setObjectName(QStringLiteral("DelimiterBox"));
    auto* dl = new QHBoxLayout(DelimiterBox);
    // The clicked signal follows the user's action but not setChecked, so SetDelimitBox can move
    // the mark without running DelimiterClick.
    auto radio = [&](const char* Name, int Text) {
        auto* b = new QRadioButton(GetDBLangString(Text), DelimiterBox);
        b->setObjectName(QLatin1String(Name));
        dl->addWidget(b);
        connect(b, &QRadioButton::clicked, this, &TImpwizard::DelimiterClick);
        return b;
    };
    rbComma = radio("rbComma", 311);
    rbSEMI = radio("rbSEMI", 312);
    rbTab = radio("rbTab", 313);
    rbOther = radio("rbOther", 314);
    DelimitEdit = new QLineEdit(DelimiterBox);
    DelimitEdit->setObjectName(QStringLiteral("DelimitEdit"));
    DelimitEdit->setMaxLength(3); // "TAB" is the text form of the tab
    DelimitEdit->setFrame(false);
    QFont bold = DelimitEdit->font();
    bold.setBold(true);
    DelimitEdit->setFont(bold);
    DelimitEdit->setFixedWidth(40);
    dl->addWidget(DelimitEdit);
    grid->addWidget(DelimiterBox, 1, 2);

    IgnoreFieldNames = new QCheckBox(GetDBLangString(441), page);
    IgnoreFieldNames->setObjectName(QStringLiteral("IgnoreFieldNames"));
    grid->addWidget(IgnoreFieldNames, 2, 0, 1, 3);

    PreviewBox = new QGroupBox(GetDBLangString(310), page);
    PreviewBox->setObjectName(QStringLiteral("PreviewBox"));
    Memo1 = new QPlainTextEdit(PreviewBox);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(PreviewBox))->addWidget(Memo1);
    grid->addWidget(PreviewBox, 3, 0, 1, 3);
    grid->setRowStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    PrevBtn = new QPushButton(GetDBLangString(60), this);
    PrevBtn->setObjectName(QStringLiteral("PrevBtn"));
    NextBtn = new QPushButton(GetDBLangString(35), this);
    NextBtn->setObjectName(QStringLiteral("NextBtn"));
    NextBtn->setDefault(true);
    CancelBtn = new QPushButton(GetDBLangString(27), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(PrevBtn);
    buttons->addWidget(NextBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);

    // 4 is the answer for going back: ImportIntoTable then empties the file name and asks again.
    connect(PrevBtn, &QPushButton::clicked, this, [this] { done(4); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(NextBtn, &QPushButton::clicked, this, &TImpwizard::NextClick);
    connect(FilterBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TImpwizard::FilterBoxChange);
    connect(CodePageBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TImpwizard::CodePageChange);
    // An emptied box keeps the last delimiter, so there is still one to use between deleting and
    // typing.
    connect(DelimitEdit, &QLineEdit::textEdited, this, [this](const QString& Text) {
        if (!Text.isEmpty())
            fDelimiter = TextToDelimiter(Text);
    });
    connect(IgnoreFieldNames, &QCheckBox::toggled, this,
            [this](bool On) { fImprecord->FieldNamesInFirstRecord = On; });

    // The callbacks can be replaced by the caller. RunSetup gets no default; while it is empty,
    // the places that need it take 2, Cancel. RunImport is called without such a check and has to
    // stay set.
    FileDialog = DefaultFileDialog;
    TableDialog = [this](TmrlDBConnection& Connection, const QStringList&) {
        return DefaultTableDialog(Connection, SystemFolder, HomeFolder);
    };
    RunImport = DefaultImport;
    RestoreFormPlace(this, GImpWizardPlace);
}

TImpwizard::~TImpwizard()
{
    SaveFormPlace(this, GImpWizardPlace);
}

// Works from the stored full paths and not from the label texts, so a path cut for a narrow window
// can grow back when the window widens.
void TImpwizard::ShowPaths()
{
    ShowShortenedPath(ImpFileLab, String(), fShownFile);
    ShowShortenedPath(ZipLabel, String(), fZipFile);
}

void TImpwizard::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    ShowPaths();
}

void TImpwizard::resizeEvent(QResizeEvent* AEvent)
{
    QDialog::resizeEvent(AEvent);
    ShowPaths();
}

// A value outside the list becomes -1, no choice. With 4 formats, 0 to 3 are kept, while 4, the
// entry for all formats, gives -1, and OpenDatabaseSource then picks the format by the file.
void TImpwizard::SetImportFilterIndex(int Value)
{
    fImpFilterIndex = Value >= 0 && Value < int(fImportFilters.size()) ? Value : -1;
}

// Puts the fixed formats first, then one for each filter file. fimpFilter points into the list, so
// it is cleared together with it. The records are held by pointer, so their addresses stay good
// while the list grows.
void TImpwizard::LoadImpFilters()
{
    fImportFilters.clear();
    fimpFilter = nullptr;
    fImportFilters.push_back(BuiltIn(457, ".MDB;.MDE;.ACCDB", impAccess, ftTable));
    fImportFilters.push_back(BuiltIn(533, ".XLS;.XLSX", impExcel, ftTable));
    fImportFilters.push_back(BuiltIn(458, ".UDL", impUDL, ftTable));
    fImportFilters.push_back(BuiltIn(109, ".TXT;.CSV", impCSV, ftStandard));
    // The pattern is matched with case, so the extension has to be in capitals.
    const QDir dir(SystemFolder);
    for (const QFileInfo& fi :
         dir.entryInfoList({QStringLiteral("*.FLT")}, QDir::Files | QDir::CaseSensitive)) {
        TMemIniFile ini(fi.absoluteFilePath());
        const String section = QStringLiteral("FILTER");
        auto f = std::make_unique<TImpFilterRec>();
        f->FileName = fi.absoluteFilePath();
        f->Name = ini.ReadString(section, QStringLiteral("NAME"), String());
        f->DefaultExt = ini.ReadString(section, QStringLiteral("FileExtension"), String());
        const String d = ini.ReadString(section, QStringLiteral("Delimiter"), ListSeparator());
        // A single character is taken as it is and the word TAB, in capitals or not, is the tab.
        // Other texts fall back to the list separator: "|" gives a bar, "tab" a tab, "||" the
        // separator.
        if (d.size() == 1)
            f->delimit = d[0];
        else if (d.compare(QStringLiteral("TAB"), Qt::CaseInsensitive) == 0)
            f->delimit = u'\t';
        else
            f->delimit = ListSeparator();
        // OEMConvert just sets the default for the next line, where a CodePage key wins:
        // OEMConvert alone gives 850, together with CodePage=1252 it gives 1252.
        f->CodePage = ini.ReadBool(section, QStringLiteral("OEMConvert"), false) ? OemCodePage
                                                                                 : AnsiCodePage();
        f->CodePage = ini.ReadInteger(section, QStringLiteral("CodePage"), f->CodePage);
        f->idlength = ini.ReadInteger(section, QStringLiteral("ID_Length"), 0);
        f->idfield = ini.ReadInteger(section, QStringLiteral("ID_Field"), 0);
        f->imptype = ini.ReadString(section, QStringLiteral("Type"), QStringLiteral("CSV"))
                                 .compare(QStringLiteral("FIXED"), Qt::CaseInsensitive) == 0
                         ? ImpFixed
                         : impCSV;
        f->filtertype = FilterTypeOf(ini.ReadInteger(section, QStringLiteral("FilterType"), -1));
        fImportFilters.push_back(std::move(f));
    }
    // Adding to an empty box selects its first entry and would run FilterBoxChange; the flag holds
    // that off until the box is back at no selection.
    fFilling = true;
    FilterBox->clear();
    for (const auto& f : fImportFilters)
        FilterBox->addItem(f->Name);
    FilterBox->setCurrentIndex(-1);
    fFilling = false;
    fImpFilterIndex = -1;
}

// Without a settings file the record keeps the field names it has. With one, a missing key empties
// its field name.
void TImpwizard::LoadControlFields(const String& SettingsFile)
{
    if (SettingsFile.isEmpty() || !QFileInfo::exists(SettingsFile))
        return;
    TMemIniFile ini(SettingsFile);
    const String s = QStringLiteral("System");
    fImprecord->AddRevField = ini.ReadString(s, QStringLiteral("RowAddRev"), String());
    fImprecord->UpdateRevField = ini.ReadString(s, QStringLiteral("RowUpdateRev"), String());
    fImprecord->TimeStampField = ini.ReadString(s, QStringLiteral("RowTimeStamp"), String());
    fImprecord->RevGroupField = ini.ReadString(s, QStringLiteral("RowGroup"), String());
}

// Joins text and pattern in turn with bars. The formats must come first and in the order of
// fImportFilters, since ImportIntoTable turns the chosen position straight into an index of that
// list.
String TImpwizard::GetFileFilters() const
{
    QStringList entries;
    QStringList patterns;
    for (const auto& f : fImportFilters) {
        const String p = f->GetFilterStr();
        entries << f->Name + QStringLiteral(" (") + p + QStringLiteral(")|") + p;
        patterns << p;
    }
    if (!fImportFilters.empty()) {
        const String all = patterns.join(u';');
        entries << GetDBLangString(583) + QStringLiteral(" (") + all + QStringLiteral(")|") + all;
    }
    entries << GetDBLangString(110) + u'|' + GetDBLangString(105);
    return entries.join(u'|');
}

// Moves FilterBox along, so that the box and the answer agree. A name ending in .csv gives .CSV,
// found in ".TXT;.CSV", and selects index 3. The first match wins, so a fixed format comes before
// a filter file with the same extension; a name without a match gets the first entry. InitImp sets
// fFilling around the call to keep FilterBoxChange quiet.
const TImpFilterRec* TImpwizard::GetDefaultFilter(const String& FileName)
{
    if (fImportFilters.empty())
        return nullptr;
    const String suffix = QFileInfo(FileName).suffix();
    const String ext = suffix.isEmpty() ? String() : u'.' + suffix.toUpper();
    FilterBox->setCurrentIndex(0);
    if (!ext.isEmpty())
        for (size_t i = 0; i < fImportFilters.size(); ++i)
            if (fImportFilters[i]->DefaultExt.contains(ext)) {
                FilterBox->setCurrentIndex(int(i));
                return fImportFilters[i].get();
            }
    return fImportFilters.front().get();
}

// The pointer is borrowed from fImportFilters. Null just drops the choice and leaves the record
// and the controls as they are.
void TImpwizard::SetImpFilter(const TImpFilterRec* Value)
{
    fimpFilter = Value;
    if (!Value)
        return;
    fImprecord->SetImportType(Value->imptype);
    fImprecord->SetImportFilterType(Value->filtertype);
    const bool csv = Value->imptype == impCSV || Value->imptype == impCSVZIP;
    for (QWidget* w : {static_cast<QWidget*>(rbComma), static_cast<QWidget*>(rbSEMI),
                       static_cast<QWidget*>(rbTab), static_cast<QWidget*>(rbOther),
                       static_cast<QWidget*>(DelimitEdit)})
        w->setEnabled(csv);
    IgnoreFieldNames->setEnabled(IsTextImport(fImprecord->ImportType()) &&
                                 Value->filtertype == ftStandard);
}

// The order matters: the file is opened first, because the archive and encoding tests ask the
// opened file; then the format is chosen by the name inside the archive; then a saved setup takes
// the place of the format's delimiter and code page. The caller still has to fill the preview.
int TImpwizard::InitImp(TmrlTable* ATable, const String& FileName)
{
    fImprecord->SetImportType(impCSV);
    Table = ATable;
    fImprecord->SetImportFileName(FileName);
    fImprecord->OpenImportFile();
    String shown = FileName;
    TKvnFile* file = fImprecord->ImpFile();
    fZipFile.clear();
    if (file && file->InZip()) {
        FromZipLab->setText(GetDBLangString(111));
        fZipFile = FileName;
        shown = file->ExtractedFileName();
    } else
        FromZipLab->clear();
    fShownFile = shown;
    ShowPaths();
    // A code page can be chosen for files read as ASCII; others show the name of their encoding in
    // its place. Without a file object the choice stays visible.
    const bool ascii = !file || file->IsReadingASCII();
    CodePageBox->setVisible(ascii);
    CodePageLab->setVisible(!ascii);
    CodePageLab->setText(file && !ascii ? file->GetEncodingName() : String());
    fFilling = true;
    SetImpFilter(GetDefaultFilter(shown));
    fFilling = false;
    if (fImprecord->LoadSetup(ATable, shown)) {
        SetDelimitBox(fImprecord->Delimit());
        SetCodepageBox(fImprecord->CodePage());
        IgnoreFieldNames->setChecked(fImprecord->FieldNamesInFirstRecord);
    } else if (fimpFilter) {
        SetDelimitBox(fimpFilter->delimit);
        SetCodepageBox(fimpFilter->CodePage);
        fImprecord->SetCodePage(fimpFilter->CodePage);
    }
    // A multi-record format brings its own delimiter and code page, which win over a saved setup
    // loaded just above.
    if (fimpFilter && fimpFilter->filtertype == ftMultiRecord) {
        SetDelimitBox(fimpFilter->delimit);
        SetCodepageBox(fimpFilter->CodePage);
        fImprecord->SetCodePage(fimpFilter->CodePage);
    }
    ImportBox->setTitle(GetDBLangString(59));
    NextBtn->setEnabled(FilterBox->currentIndex() >= 0);
    return 0;
}

// fDelimiter is set directly, because neither setChecked nor setText sends the signals that follow
// the user's input. A bar, for example, marks rbOther and appears in the edit box, which is open
// for typing just in that case and while the format allows it.
void TImpwizard::SetDelimitBox(QChar Delimiter)
{
    DelimitEdit->clear();
    fDelimiter = Delimiter;
    if (Delimiter == u'\t')
        rbTab->setChecked(true);
    else if (Delimiter == u',')
        rbComma->setChecked(true);
    else if (Delimiter == u';')
        rbSEMI->setChecked(true);
    else {
        rbOther->setChecked(true);
        DelimitEdit->setText(DelimiterToText(Delimiter));
    }
    DelimitEdit->setEnabled(rbOther->isChecked() && rbOther->isEnabled());
}

// 0 selects the first entry; a code page that is not in the list leaves the box without a
// selection. CodePageChange is held off, so callers that want the record changed do it themselves.
// The flag gets its old value back rather than false, so a call from within a filling block does
// not end that block early.
void TImpwizard::SetCodepageBox(int CodePage)
{
    const bool was = fFilling;
    fFilling = true;
    CodePageBox->setCurrentIndex(CodePage == 0 ? 0 : CodePageBox->findData(CodePage));
    fFilling = was;
}

// Choosing rbOther leaves fDelimiter as it was until something is typed.
void TImpwizard::DelimiterClick()
{
    if (rbOther->isChecked()) {
        DelimitEdit->setEnabled(true);
        DelimitEdit->setFocus();
        return;
    }
    fDelimiter = rbComma->isChecked() ? QChar(u',') : rbSEMI->isChecked() ? QChar(u';') : u'\t';
    DelimitEdit->setEnabled(false);
}

// The box index can be used on fImportFilters because LoadImpFilters fills both in the same order.
// The record gets its code page before the preview, which is read through the record.
void TImpwizard::FilterBoxChange(int Index)
{
    if (fFilling)
        return;
    NextBtn->setEnabled(Index >= 0);
    if (Index < 0 || Index >= int(fImportFilters.size()))
        return;
    SetImpFilter(fImportFilters[size_t(Index)].get());
    const bool free = fimpFilter->imptype == impCSV && fimpFilter->filtertype == ftStandard;
    for (QWidget* w : {static_cast<QWidget*>(rbComma), static_cast<QWidget*>(rbSEMI),
                       static_cast<QWidget*>(rbTab), static_cast<QWidget*>(rbOther),
                       static_cast<QWidget*>(DelimitEdit)})
        w->setEnabled(free);
    SetCodepageBox(fimpFilter->CodePage);
    fImprecord->SetCodePage(fimpFilter->CodePage);
    RefreshPreview();
}

void TImpwizard::CodePageChange(int Index)
{
    if (fFilling || Index < 0)
        return;
    fImprecord->SetCodePage(CodePageBox->itemData(Index).toInt());
    RefreshPreview();
}

void TImpwizard::RefreshPreview()
{
    Memo1->clear();
    Memo1->setPlainText(fImprecord->ReadPreview());
}

// Database formats are refused, as this page handles delimited or fixed text. The result starts at
// 2, so a file that cannot be opened for a filter layout closes the page as Cancel does.
void TImpwizard::NextClick()
{
    if (!fimpFilter || !Table)
        return;
    if (fimpFilter->imptype != ImpFixed && fimpFilter->imptype != impCSV) {
        MessageBoxOk(GetDBLangString(21), DBLangFormat(386, {fimpFilter->Name}), 1);
        return;
    }
    // Worked out anew from the format on each click, so an earlier zip kind does not linger: a
    // .zip file gives impCSVZIP for a CSV format and impFixedZip for a fixed one.
    TImportTypes kind = fimpFilter->imptype;
    if (fImprecord->ImportFileName().endsWith(QLatin1String(".ZIP"), Qt::CaseInsensitive))
        kind = kind == ImpFixed ? impFixedZip : impCSVZIP;
    fImprecord->SetImportType(kind);
    int result = 2;
    // For a built-in format the delimiter on the page counts; a filter file brings its own layout,
    // loaded once the import file is open.
    if (fimpFilter->FileName.isEmpty()) {
        fImprecord->SetDelimit(fDelimiter);
        fImprecord->SetImportFilterType(ftStandard);
        result = RunSetup ? RunSetup(TImportSetupKind::CSVToTable, *fImprecord, *Table) : 2;
    } else if (fImprecord->OpenImportFile() == 0) {
        fImprecord->LoadFilterSetup(Table, *fimpFilter);
        result = RunSetup ? RunSetup(TImportSetupKind::FilterToTable, *fImprecord, *Table) : 2;
    }
    // 4 means Prev in the set-up window: the page stays open with its choices. Other results close
    // it and reach ImportIntoTable through exec().
    if (result != 4)
        done(result);
}

// The answer false does not tell whether the file is text, failed to open or had its table dialog
// cancelled. The two flags, reset on each call, tell these apart.
bool TImpwizard::OpenDatabaseSource(const String& FileName)
{
    fDatabaseFailed = false;
    fTableCancelled = false;
    if (fImprecord->DBConnection())
        fImprecord->SetDBConnection(nullptr, false);
    if (fImpFilterIndex != -1)
        SetImpFilter(fImportFilters[size_t(fImpFilterIndex)].get());
    const String database = DatabaseOfLocation(FileName);
    const String tableName = TableOfLocation(FileName);
    const TmrlDBConnectionType fileType = ConnectionTypeOfFile(database);
    TImportTypes wanted;
    switch (fileType) {
    case ctAccess:
    case ctAccess2007:
    case ctSQLite: // our own databases are SQLite files
        wanted = impAccess;
        break;
    case ctUDL:
        wanted = impUDL;
        break;
    case ctExcel:
    case ctExcel2007:
        wanted = impExcel;
        break;
    default:
        return false;
    }
    // The chosen entry stands if it fits the file. Otherwise the first format of the right kind
    // takes over, so a workbook picked under the CSV entry is still read as impExcel.
    if (!fimpFilter || fimpFilter->imptype != wanted)
        for (const auto& f : fImportFilters)
            if (f->imptype == wanted) {
                SetImpFilter(f.get());
                break;
            }
    if (!fimpFilter || fimpFilter->imptype != wanted)
        return false;
    try {
        TmrlDBConnection* target = Table ? Table->DBConnection() : nullptr;
        TmrlDBConnection* conn = nullptr;
        bool shared = false;
        // A source in the target's own database uses the connection that is already open. The
        // shared flag keeps it from being deleted below and is passed on to the record.
        if (target && target->ConnectionType() == fileType &&
            target->ConnectString().compare(database, Qt::CaseInsensitive) == 0) {
            conn = target;
            shared = true;
        } else {
            TWaitCursor wait;
            // Held by a unique_ptr until Open has succeeded, so a failing Open frees it on the way
            // to the catch block.
            auto own = std::make_unique<TmrlDBConnection>(database, fileType, false);
            own->Open();
            conn = own.release();
        }
        String name = tableName;
        // A location can already name its table; the dialog is needed just when it does not.
        if (name.isEmpty()) {
            TStringList tables;
            {
                TWaitCursor wait;
                conn->GetTableNames(&tables);
            }
            QStringList list;
            for (int i = 0; i < tables.Count(); ++i)
                list << tables.Strings(i);
            name = TableDialog ? TableDialog(*conn, list) : String();
        }
        if (name.isEmpty()) {
            if (!shared)
                delete conn;
            fTableCancelled = true;
            return false;
        }
        fImprecord->SetImportFileName(name);
        fImprecord->SetDBConnection(conn, shared);
        fImprecord->SetImportType(wanted);
        int opened = 0;
        {
            TWaitCursor wait;
            opened = fImprecord->OpenImportFileEx();
        }
        if (opened != 0) {
            // The user is told here; the flag keeps ImportIntoTable from reporting a second time
            // or going on to read the file as text.
            fDatabaseFailed = true;
            MessageBoxOk(GetDBLangString(21), DBLangFormat(31, {FileName}), 1);
            return false;
        }
        return true;
    } catch (const std::exception& E) {
        fDatabaseFailed = true;
        MessageBoxOk(GetDBLangString(21), String::fromUtf8(E.what()), 1);
        return false;
    }
}

// Repeats rounds until the result is 1, 2 or 3. Going back, 4, empties the file name, so the next
// round asks for another file; a name given in AImportFile spares the dialog until then.
int ImportIntoTable(TImpwizard& Wizard, TmrlTable* ATable, const String& AImportFile,
                    const String& ASettingsFile)
{
    Wizard.LoadImpFilters();
    Wizard.LoadControlFields(ASettingsFile);
    Wizard.Table = ATable;
    String file = AImportFile;
    int result = 0;
    while (result != 1 && result != 2 && result != 3) {
        if (file.isEmpty()) {
            // Preselects the entry for all formats, which directly follows the formats themselves:
            // with 4 formats it is 5.
            int index = int(Wizard.ImportFilters().size()) + 1;
            file = Wizard.FileDialog ? Wizard.FileDialog(Wizard.GetFileFilters(), index) : String();
            if (!file.isEmpty())
                Wizard.SetImportFilterIndex(index - 1);
            QApplication::processEvents();
        }
        if (file.isEmpty())
            return 3;
        TDBImpRecord& rec = Wizard.ImpRecord();
        if (Wizard.OpenDatabaseSource(file)) {
            // A database source skips the wizard page and goes straight to the set-up window.
            // impFilter() is not null here, since OpenDatabaseSource answers true just when a
            // format of the right kind is set.
            rec.SetImportFilterType(ftTable);
            rec.LoadSetup(ATable, rec.SourceTable()->IDBSectionName());
            result =
                Wizard.RunSetup ? Wizard.RunSetup(TImportSetupKind::TableNew, rec, *ATable) : 2;
            if (result == 4)
                file.clear();
            else if (result == 1)
                result = Wizard.RunImport(rec, *ATable, *Wizard.impFilter());
            continue;
        }
        // A database that does not open is no text: its bytes would be offered as records.
        if (Wizard.TableCancelled() && IsDatabaseFile(DatabaseOfLocation(file)))
            return 2;
        if (Wizard.DatabaseFailed() ||
            (IsDatabaseFile(DatabaseOfLocation(file)) && !QFileInfo(file).isDir())) {
            if (!Wizard.DatabaseFailed())
                MessageBoxOk(GetDBLangString(21), DBLangFormat(31, {file}), 1);
            return 2;
        }
        Wizard.InitImp(ATable, file);
        Wizard.RefreshPreview();
        result = Wizard.exec();
        // exec() answers 0 for Cancel, Escape and the close box; left as it is, the loop would
        // take that for another round with the same file.
        if (result == QDialog::Rejected)
            result = 2;
        if (result == 1) {
            result = Wizard.RunImport(rec, *ATable, *Wizard.impFilter());
        } else {
            // After Prev or Cancel no import window has run to close the file, so it is closed
            // here.
            file.clear();
            rec.CloseImportFile();
        }
    }
    return result;
}

} // namespace kvndb
