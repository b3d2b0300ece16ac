#pragma once

// The DXF export settings form: version, code page, save mode, layer and mapping file, read from
// and kept in Acad.ini of the settings folder and handed back to the export driver.

#include "dwg/ExportDialog.h"
#include "dwg/ExportSettings.h"
#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <functional>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TACADoutput : public TMrlDialog {
    Q_OBJECT
public:
    explicit TACADoutput(QWidget* AParent = nullptr);
    ~TACADoutput() override;

    QFrame* ACADSavePanel = nullptr;
    QLabel *FileNameLabel = nullptr, *FileListLabel = nullptr;
    QLabel* CodePageLabel = nullptr;
    QComboBox* CodePageSelect = nullptr;
    QLabel* VersionLabel = nullptr;
    QComboBox* VersionSelect = nullptr;
    QGroupBox* SaveMode = nullptr;
    QButtonGroup* SaveModeItems = nullptr;
    QFrame* LayerSelectPanel = nullptr;
    QLabel* LayerSelectLabel = nullptr;
    QComboBox* LayerSelect = nullptr;
    QLabel* SaveInfo = nullptr;
    QLabel* LabelMapFilename = nullptr;
    QComboBox* CmbMapFilename = nullptr;
    QPushButton* BtnBrowseMapFile = nullptr;
    QPushButton *ACADoutOk = nullptr, *ACADoutCancel = nullptr;

    // Set-up from the project: target file, page counts, current page and the layers in use.
    void SetUpFromProject(const String& AFileName, const TDrawing& ADrawing);
    void InitCodePageList();
    void LoadACADData(const String& AIniName);
    void SaveACADData(const String& AIniName);

    int SelectedSaveMode() const;
    void SelectSaveMode(int AMode);
    // The version code of the selected row (4 or 7).
    int SelectedVersion() const;
    void SaveModeClick();
    void SetLayerSelect();
    // Adds the file to the mapping-file list unless it holds it (without regard to case) and
    // selects it.
    void AddMapFile(const String& AFile, bool ASetHint);
    String SelectedMapFile() const;
    void BtnBrowseMapFileClick();
    // What the mapping-file list shows of a path: the name alone for a file of the settings
    // folder, else the whole path.
    static String MapFileShownText(const String& APath);

    int NoOfPages = 0;
    bool OnePageProject = false;
    String ACADFileName;
    String ThisPageNumber;
    String ThisLayerName;
    int LayerLength = 31;
    String IllegalLayerChars;
    QStringList CodePageList;

private:
    void SetFileLabels();
    void MapFileChanged();
    void SetShortText(QLabel* ALabel, const String& AText);
};

// The export code page of the running program: set by every loading of the form and by the
// user's choice, handed to the driver, cleared when the program ends.
String& CurrentExportCodePage();

// The form as the export driver's dialog (the hook of ExportDialog.h): set up, settings loaded,
// layer names checked, shown unless silent; true with the choices when the export goes ahead.
// A silent run shows nothing: a layer-name problem goes into the export's collected warnings.
bool ShowACADoutput(const String& AFileName, TDrawing& ADrawing, bool ASilent,
                    TDwgExportChoice& AChoice);

// The layer-name warning text: text 1797 for a name that is too long, the illegal characters
// after it; empty when there is no problem.
String LayerNameWarning(const TLayerNameProblems& AProblems, int ALayerLength);

// The browse button's file choice; tests register their own. True with AFile chosen.
using TMapFileChooser = std::function<bool(String& AFile)>;
void SetMapFileChooser(TMapFileChooser AChooser);
