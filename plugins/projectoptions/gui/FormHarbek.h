#pragma once
// The project options window: the function and location options of the project with their
// check boxes, the overview settings, import and export of option lists, and Apply, which makes
// the drawing follow the options as one undo step and stores them in the project.

#include "plugins/projectoptions/core/OptionListFiles.h"
#include "plugins/projectoptions/core/OptionLists.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace projectoptions {

using TLanguageText = std::function<String(int)>;

class TFormHarbek final : public QDialog {
public:
    // application: the host; text: the plug-in's language texts.
    TFormHarbek(QWidget* parent, kvn::KvnPtr<kvn::IKvnApplication> application, TLanguageText text);
    ~TFormHarbek() override;

    // Where messages go (error boxes, questions answered Yes); by default message boxes.
    using TMessage = std::function<void(const String& text)>;
    using TQuestion = std::function<bool(const String& text)>;
    static void SetMessageHandlers(TMessage message, TQuestion question);
    // The file an import reads or an export writes; by default the file dialogs. Empty: none.
    using TFileChoice = std::function<String(bool save, QFileDialog& dialog)>;
    static void SetFileChoice(TFileChoice choice);

    QTabWidget* PageControl = nullptr;
    QWidget* TabSheetReference = nullptr;
    QWidget* TabSheetLayers = nullptr;
    QWidget* TabSheetInsertTableOptions = nullptr;
    QLabel* PanelReferenceText = nullptr;
    QProgressBar* AdvProgressReference = nullptr;
    QToolButton* SpeedButtonImport = nullptr;
    QToolButton* SpeedButtonExport = nullptr;
    QSplitter* AdvSplitterReference = nullptr;
    QTreeWidget* AdvListViewReferenceFunction = nullptr;
    QTreeWidget* AdvListViewReferenceLocation = nullptr;
    QWidget* PanelReferenceOptions = nullptr;
    QCheckBox* CheckBoxUpdateLists = nullptr;
    QLabel* LabelOverviewSymbolAllreadyInserted = nullptr;
    QPushButton* ButtonApply = nullptr;
    QPushButton* ButtonClose = nullptr;
    QCheckBox* CheckBoxInsertOverviewSymbol = nullptr;
    QLabel* LabelSelectDividerPage = nullptr;
    QComboBox* ComboBoxPageDividers = nullptr;
    QLabel* LabelPageHeader = nullptr;
    QComboBox* ComboBoxPageheaders = nullptr;
    QGroupBox* GroupBoxFontOption = nullptr;
    QComboBox* ComboBoxFonts = nullptr;
    QComboBox* ComboBoxFontHeight = nullptr;
    QComboBox* ComboBoxFontWidth = nullptr;
    QComboBox* ComboBoxFontColor = nullptr;
    QGroupBox* GroupBoxTexts = nullptr;
    QLineEdit* EditPageTitle = nullptr;
    QLineEdit* EditActiveText = nullptr;
    QLineEdit* EditFunctionAspectText = nullptr;
    QLineEdit* EditLocaAspectText = nullptr;
    QFileDialog* OpenDialog = nullptr;
    QFileDialog* SaveDialog = nullptr;

    bool AppDataFound() const { return FAppDataFound; }
    const String& IniFileName() const { return FIniFileName; }
    // The lists with the check states the controls show.
    TOptionList FunctionOptions() const;
    TOptionList LocationOptions() const;

    void ButtonApplyClick();
    void SpeedButtonImportClick();
    void SpeedButtonExportClick();

    // The swatch of a pen number 0-14; 15 is "NP".
    static QColor PenSwatch(int pen);

private:
    void BuildControls();
    void SetCaptions();
    void ReadProjectOptions();
    void FillOptionLists();
    void FillPageDividers();
    void FillPageHeaders();
    void FillFontColors();
    void FillFonts();
    void FillFontSizes();
    void ReadSettings();
    void WriteSettings();
    void ComboBoxFontsChange();
    void CheckBoxInsertOverviewSymbolClick();
    void ShowList(QTreeWidget* view, const TOptionList& list);
    static void TakeChecks(const QTreeWidget* view, TOptionList& list);
    void InsertOverview(const TOptionList& functions, const TOptionList& locations);
    void PersistProjectOptions();
    void RenameProjectCopy();
    void ShowError(const String& text);
    // The file the dialog (or the handler) chose, empty when cancelled; a file read or written
    // becomes the remembered folder and format.
    String ChooseFile(bool save);
    void RememberFile(const String& fileName);

    kvn::KvnPtr<kvn::IKvnApplication> FApplication;
    kvn::KvnPtr<kvn::IApp> FOld;
    kvn::KvnPtr<kvn::IKvnDocument> FDocument;
    kvn::KvnPtr<kvn::IKvnDrawing> FDrawing;
    TLanguageText FText;
    QChar FLocalSeparator;
    String FIniFileName;
    String FHomeDirectory;
    TOptionList FFunctions;
    TOptionList FLocations;
    TStoredOptions FStored;
    bool FAppDataFound = false;
    std::vector<TSupportedFileTypes> FSupportedFileTypes;
    String FLastPreferedFormat;
    String FLastPreferedDirectory;
    bool FSettingsWritten = false;
};

} // namespace projectoptions
