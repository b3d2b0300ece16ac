#pragma once

// The import wizard: the file dialog, the page on which a text file's format is chosen, the
// source table of a database file, then the set-up window and the import window.

#include "tools/dbeditor/core/ImportEngine.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TmrlDBConnection;
class TmrlTable;

namespace kvndb {

// The set-up windows the wizard hands a definition to; each answers a modal result.
enum class TImportSetupKind {
    TableNew,     // a database source
    CSVToTable,   // a text file read by a built-in format
    FilterToTable // a text file read by a filter file's layout
};

class TImpwizard : public QDialog {
    Q_OBJECT
public:
    explicit TImpwizard(QWidget* AParent = nullptr);
    ~TImpwizard() override;

    // The system folder holds the "*.FLT" filter files.
    String SystemFolder;
    String HomeFolder;
    TmrlTable* Table = nullptr;

    // Asks for the import file (Filter in the "text|pattern" form, Index the preselected entry
    // from 1); answers the file, empty when cancelled, and the chosen entry in Index.
    std::function<String(const String& Filter, int& Index)> FileDialog;
    // Asks for a table of the source connection (its tables given); empty when cancelled.
    std::function<String(TmrlDBConnection& Connection, const QStringList& Tables)> TableDialog;
    // The set-up window; answers 1 (OK), 2 (Cancel) or 4 (Prev on its first page).
    std::function<int(TImportSetupKind Kind, TDBImpRecord& Rec, TmrlTable& Table)> RunSetup;
    // The import window; answers its modal result.
    std::function<int(TDBImpRecord& Rec, TmrlTable& Table, const TImpFilterRec& Filter)> RunImport;

    TDBImpRecord& ImpRecord() { return *fImprecord; }
    const std::vector<std::unique_ptr<TImpFilterRec>>& ImportFilters() const
    {
        return fImportFilters;
    }
    const TImpFilterRec* impFilter() const { return fimpFilter; }
    void SetImpFilter(const TImpFilterRec* Value);
    int ImportFilterIndex() const { return fImpFilterIndex; }
    void SetImportFilterIndex(int Value);
    QChar Delimiter() const { return fDelimiter; }

    void LoadImpFilters();
    void LoadControlFields(const String& SettingsFile);
    String GetFileFilters() const;
    const TImpFilterRec* GetDefaultFilter(const String& FileName);
    int InitImp(TmrlTable* ATable, const String& FileName);
    void SetDelimitBox(QChar Delimiter);
    void SetCodepageBox(int CodePage);
    // Connects the definition to a database source; true when a source table is set. A file
    // that is a database but fails sets DatabaseFailed.
    bool OpenDatabaseSource(const String& FileName);
    bool DatabaseFailed() const { return fDatabaseFailed; }
    bool TableCancelled() const { return fTableCancelled; }
    void RefreshPreview();
    // Next on the page; public so that a posted click and the tests take the same way.
    void NextClick();

    QGroupBox* ImportBox;
    QLabel* ImpFileLab;
    QLabel* FromZipLab;
    QLabel* ZipLabel;
    QGroupBox* FileformatBox;
    QComboBox* FilterBox;
    QGroupBox* Filetypebox;
    QComboBox* CodePageBox;
    QLabel* CodePageLab;
    QGroupBox* DelimiterBox;
    QRadioButton* rbComma;
    QRadioButton* rbSEMI;
    QRadioButton* rbTab;
    QRadioButton* rbOther;
    QLineEdit* DelimitEdit;
    QCheckBox* IgnoreFieldNames;
    QGroupBox* PreviewBox;
    QPlainTextEdit* Memo1;
    QPushButton* PrevBtn;
    QPushButton* NextBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    // The file's path and its archive's, shortened to their labels.
    void ShowPaths();
    void FilterBoxChange(int Index);
    void DelimiterClick();
    void CodePageChange(int Index);

    std::vector<std::unique_ptr<TImpFilterRec>> fImportFilters;
    const TImpFilterRec* fimpFilter = nullptr;
    int fImpFilterIndex = -1;
    std::unique_ptr<TDBImpRecord> fImprecord;
    QChar fDelimiter;
    bool fDatabaseFailed = false;
    bool fTableCancelled = false;
    bool fFilling = false;
    String fShownFile;
    String fZipFile;
};

// The File, Import command: file dialog, wizard page or source table, set-up and import window.
// Answers 1 (imported), 2 (Cancel) or 3 (no file chosen).
int ImportIntoTable(TImpwizard& Wizard, TmrlTable* ATable, const String& AImportFile,
                    const String& ASettingsFile);

// True for a file that holds a database by its first bytes (SQLite, Jet/ACE) or is a workbook.
bool IsDatabaseFile(const String& FileName);

} // namespace kvndb
