#pragma once

// The mapping-file editor's main window: the file commands, the mode, the application and
// advanced options, the seven mapping pages, loading a drawing and the drawing information.

#include "MappingFrames.h"

#include "tools/mapeditor/core/ACadFetch.h"
#include "tools/mapeditor/core/MapDocument.h"
#include "tools/mapeditor/core/NordeckCommandLine.h"

#include <QMainWindow>
#include <QMessageBox>

#include <memory>
#include <utility>
#include <vector>

class QButtonGroup;
class QDialog;
class QGroupBox;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace mapeditor {

class TFormNordeck : public QMainWindow {
    Q_OBJECT
public:
    // AHomeFolder holds "Nordeck.ini" and the import's "ACAD.ini".
    TFormNordeck(const String& AHomeFolder, QWidget* AParent = nullptr);
    ~TFormNordeck() override;

    TMapFormData& Data() { return FData; }
    TMapDocument& Document() { return FDocument; }
    const TDrawingData* LoadedDrawingData() const { return FLoadedDrawingData.get(); }

    // The start's command line: the map opened first, then the drawing loaded (so that the
    // drawing's names are not emptied again by the opening).
    void ProcessCommandLine(const TNordeckCommandLine& ALine);

    void NewFile();
    // False when the file was refused (said in a message); the open map stays.
    bool OpenFile(const String& AFileName);
    bool SaveFile(const String& AFileName, bool AFromScratch);
    bool SaveFileAs();
    // True when the command may go on (saved, or the changes dropped).
    bool QuerySaveChanges();
    // Raises when the drawing cannot be read.
    void LoadDrawing(const String& AFileName);
    void ShowDrawingInfo();
    void LoadInifile();
    void SaveInifile();
    void UpdateEnable();
    void UpdateAppDefData();
    void UpdateCaption();
    void SetModified();

    // Dialog seams (tests answer them): the save dialog's file (empty: cancelled), the question
    // before dropping changes, a warning box.
    std::function<String()> ChooseSaveAsName;
    std::function<QMessageBox::StandardButton(const String& AText)> AskSaveChanges;
    std::function<void(const String& AText)> ShowWarning;
    // The answer after each save (the import dialog's handle); 0 for none.
    qint64 WindowHandle = 0;

    // Controls by their names.
    QTabWidget* PageControl = nullptr;
    QRadioButton *RadioBtnImport = nullptr, *RadioBtnExport = nullptr;
    QPushButton *BtnClose = nullptr, *BtnNew = nullptr, *BtnOpen = nullptr, *BtnSave = nullptr,
                *BtnSaveAs = nullptr, *BtnLoadDrawing = nullptr, *BtnDrawingInfo = nullptr;
    TFrameMapping *MapFrameBlocks = nullptr, *MapFrameAttDefs = nullptr, *MapFrameLayer = nullptr;
    TOne2oneMapFrame *MapColor = nullptr, *MapLinestyle = nullptr, *MapLayer = nullptr,
                     *MapTheText = nullptr;
    QTreeWidget* MemoBlockDefInfo = nullptr;
    QLabel *TextAppDefInfo = nullptr, *TextPages = nullptr, *DrawingPanel = nullptr;
    QDialog* LoadSummary = nullptr; // the last load's summary window

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    void BuildWindow();
    QWidget* BuildApplicationPage();
    QWidget* BuildAdvancedPage();
    void LoadLanguageCaptions();
    void DataToForm();
    void FormToData();
    void RefreshFrames();
    void UpdateAllDimming();
    void RebuildApplicationGroup();
    void SetDrawingPanelText(const String& AName);
    void ShowBlockInfo(int ARow);
    void ShowModePages(bool AExport);

    String FHomeFolder;
    // Every page in its order with its caption; the page control holds only the mode's pages,
    // as hidden tabs (the last one hidden) stop its tab arrows from scrolling.
    std::vector<std::pair<QWidget*, String>> FPages;
    TMapFormData FData;
    TMapDocument FDocument;
    std::unique_ptr<TDrawingData> FLoadedDrawingData;
    TBlockDefs FBlockDefData;
    String FColors, FLineStyles, FLayers, FDrawingFile;
    bool FLoading = false;

    QGroupBox* GroupApplication = nullptr;
    QButtonGroup* FAppButtons = nullptr;
    QGroupBox *GroupDiv = nullptr, *GroupLines = nullptr, *GroupSymbolConv = nullptr;
    QCheckBox *ChkOneFileOnPage = nullptr, *ChkDirectoryIsProject = nullptr,
              *ChkPageNoInFilename = nullptr, *ChkElectricalLines = nullptr,
              *ChkElectricalLinesOnlyConnected = nullptr, *ChkExternalLines = nullptr,
              *ChkImportHatchesAsLines = nullptr, *ChkFreeTextToRefID = nullptr,
              *ChkCharToPageNo = nullptr, *ChkOptimizeLibTypes = nullptr,
              *ChkExplodeAllBlocks = nullptr, *ChkTurnSymbolWithSameGraphicsIntoOne = nullptr,
              *ChkConvertToR12 = nullptr, *ChkNoTextInHeader = nullptr,
              *ChkExportSymbolTextsAsAttributes = nullptr,
              *ChkUnmappedAttributesAsDataFields = nullptr;
    QLineEdit *EditSymbolConvPath = nullptr, *EditImportScale = nullptr,
              *EditDoughbotCount = nullptr, *EditSignalRefText = nullptr,
              *EditTextWidthHeightRelation = nullptr;
    QComboBox *CmbSymbolConvKind = nullptr, *CmbUnits = nullptr;
    QLabel* LabelRecognition = nullptr;
};

} // namespace mapeditor
