#pragma once

// The dialog before an interactive import: the mapping file from a remembered list, the part of
// the drawing to import, the test menu; its choices kept in "ACAD.INI" of the home folder. It
// knows the drawing only through the events the plug-in connects, and takes the mapping-file
// editor's answer on a socket only this user reaches.

#include "plugins/dxfimport/core/FileInfo.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLocalServer;
class QMenu;
class QPushButton;
class QActionGroup;
class QAction;

namespace dxfimport {

class TFormImportDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFormImportDlg(QWidget* AOwner, const String& ABaseFilepath = String());
    ~TFormImportDlg() override;

    std::function<TViewList()> OnGetViews;
    std::function<TDxfSourceDocument*()> OnGetAcadDocument;
    // Answers whether views may be chosen with that mapping file.
    std::function<bool(const String& ADrawing, const String& AMapFile)> OnFileInfoChanged;
    std::function<bool(const String& ADrawing)> OnBeforeDrawingAccess;

    // The chosen mapping file with its folder.
    String MapFile() const;
    void SetMapFile(const String& AName);
    void SetDWGFilename(const String& AFileName);
    String LabelText() const;
    void SetLabelText(const String& AText);
    const String& BaseFilepath() const { return FBaseFilepath; }
    const TViews& UserViews() const { return FUserViews; }
    bool AreViewsLoaded() const { return FAreViewsLoaded; }
    bool Execute();

    // The mapping-file editor's text, as it arrives on the socket.
    void HandleEditorText(const String& AText);
    // The number the editor is given after "-WINDOWHANDLE", naming the socket "mapfile-<n>".
    qint64 WindowNumber() const { return FWindowNumber; }
    String EditorSocketName() const;
    // The editor program of the program folder with the mapping file, "-SILENT", the drawing
    // and the window number as its arguments; a failed start raises naming the program.
    void StartMapFileEditor();
    // The test menu as it stands (opened on Shift+Ctrl and a right click).
    QMenu* TestMenu() const { return FTestMenu; }
    void LoadViews();
    void ShowPreview();

    QComboBox* ViewList() const { return FCmbView; }
    QComboBox* MapFileList() const { return FCmbMapFilename; }
    QLabel* StateLabel() const { return FLabelState; }
    QPushButton* OkButton() const { return FBtnOk; }
    QPushButton* PreviewButton() const { return FBtnNewView; }
    QWidget* Preview() const;

signals:
    // After the chosen mapping file changed (and the change was announced).
    void MapFileChangedSignal();

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void done(int AResult) override;

private:
    void AddMapFile(const String& AName);
    void ListHomeMapFiles();
    void MapFileChanged();
    void AnnounceFileInfoChange();
    void ChooseRememberedView();
    void ChooseView(int AIndex);
    void RecomputeExtents();
    void RemoveMapFile();
    void ApplyTestMenu();
    void RefreshState();
    void ReadSettings();
    void WriteSettings();
    void Accept();
    void Browse();
    void OpenMapFileInEditor();
    void ListenForEditor();
    String SettingsFile() const;
    bool IsInBase(const String& AName) const;
    const TViewInfo* InfoAt(int AIndex) const;

    String FBaseFilepath;
    String FDWGFilename;
    String FLastFile;
    String FLastView;
    bool FAreViewsLoaded = false;
    TViews FUserViews;
    std::vector<std::optional<TViewInfo>> FViewInfos; // one per view entry
    qint64 FWindowNumber = 0;

    QLabel* FLabelInfo;
    QLabel* FLabelState;
    QComboBox* FCmbView;
    QPushButton* FBtnNewView;
    QComboBox* FCmbMapFilename;
    QPushButton* FBtnOk;
    QMenu* FTestMenu;
    QAction* FStatInfoItem;
    QActionGroup* FLogLevels;
    QLocalServer* FEditorServer = nullptr;
    class TFormViewDWGDlg* FViewDwgDlg = nullptr;
};

} // namespace dxfimport
