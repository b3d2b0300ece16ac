#pragma once
// The layout router's window: what is routed and shown on the layout page (check boxes kept in
// the settings file Quillan.ini), a report of the page and the router, and the links by class
// in a tree that highlights them in the drawing.

#include "plugins/router/core/PlacementGraphics.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QDialog>
#include <QIcon>

#include <functional>
#include <memory>

class QCheckBox;
class QFileDialog;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace router {

// A text by number formatted with the arguments in order: %s, %d, %x and %f with their flags,
// width and precision ("%0.3f"); a conversion without an argument gives nothing, any other
// character after "%" stands as it is, so a damaged text never reads beyond its arguments.
String FormatRouterText(const String& format, const QVariantList& args);

// Whether the host's automation level is new enough: numerically at least 17.
bool RouterHostVersionAccepted(const String& version);

// Tree node roles: the node's number for HighlightIndex, its image and its overlay (0: none).
constexpr int NodeDataRole = Qt::UserRole;
constexpr int NodeImageRole = Qt::UserRole + 1;
constexpr int NodeOverlayRole = Qt::UserRole + 2;
// The root's number: a click on it only resets the highlighting.
constexpr Integer RootNode = -1;

// Rebuilds the tree of the problem's links by class (texts 800 to 850), with the tray and
// obstacle lines of each class as the modes ask.
void UpdateLinkTree(TPlacementWithGraphics& problem, QTreeWidget* view, const TRouterText& text);

class TPlacementForm final : public QDialog {
public:
    // application: the host; text: the router's language texts.
    TPlacementForm(QWidget* parent, kvn::KvnPtr<kvn::IKvnApplication> application,
                   TRouterText text);
    ~TPlacementForm() override;

    // Where messages go (creation errors, failed passes); by default message boxes.
    using TMessage = std::function<void(const String& text)>;
    static void SetMessageHandler(TMessage message);
    // The file a memo is saved to; by default the save dialog. Empty: not saved.
    using TFileChoice = std::function<String(QFileDialog& dialog)>;
    static void SetFileChoice(TFileChoice choice);

    // "Quillan.ini" in the host's settings folder.
    String IniFileName() const { return FIniFileName; }
    // Null when the creation failed (the form then closes as soon as it is shown).
    TPlacementWithGraphics* Problem() const { return PlacementProblem.get(); }

    void GetCheckBoxes();
    void EnableCheckBoxes();
    void Update();
    void ShowRouterInfo();
    void ShowPage(Integer index);
    bool FindHighlightedPage(Integer& index) const;
    void ReadSettings();
    void WriteSettings();
    // The proposed file name of a memo's lines: the document's name without extension and
    // the suffix with the layout page's index.
    String MemoFileName(const char* suffixFormat) const;
    void SaveMemo(QPlainTextEdit* memo, const char* suffixFormat);
    void LinkTreeClick(QTreeWidgetItem* item);

    QTabWidget* PageControl = nullptr;
    QWidget* WiresTabSheet = nullptr;
    QWidget* SettingsTabSheet = nullptr;
    QTreeWidget* LinkTreeView = nullptr;
    QGroupBox* ScopeGroupBox = nullptr;
    QCheckBox* WiresCheckBox = nullptr;
    QCheckBox* CablesCheckBox = nullptr;
    QCheckBox* JumpersCheckBox = nullptr;
    QCheckBox* MissingPinsCheckBox = nullptr;
    QCheckBox* AutorouteCheckBox = nullptr;
    QCheckBox* ObstaclesCheckBox = nullptr;
    QCheckBox* AvoidSymbolsCheckBox = nullptr;
    QCheckBox* UseTraysCheckBox = nullptr;
    QCheckBox* PreferAxesCheckBox = nullptr;
    QCheckBox* DiagramColorsCheckBox = nullptr;
    QCheckBox* ExceptBlackCheckBox = nullptr;
    QCheckBox* CrossPageLinksCheckBox = nullptr;
    QCheckBox* ExcludeTerminalsCheckBox = nullptr;
    QCheckBox* ShowAirLinksCheckBox = nullptr;
    QCheckBox* ShowForceVectorsCheckBox = nullptr;
    QCheckBox* NormalizedCheckBox = nullptr;
    QCheckBox* ShowPinVerticalsCheckBox = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* RerouteButton = nullptr;
    QPushButton* ClearHighlightButton = nullptr;
    QPushButton* ClearAllButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void SetTexts();
    // The check boxes in the order of the operating modes, bit 0 first, with their keys.
    std::vector<std::pair<QCheckBox*, const char*>> ModeBoxes() const;
    void GenericCheckBoxClick();
    void ShowMessage(const String& text) const;

    kvn::KvnPtr<kvn::IKvnApplication> FApplication;
    TRouterText FText;
    bool FFormCreated = false;
    String FIniFileName;
    std::unique_ptr<TPlacementWithGraphics> PlacementProblem;
};

} // namespace router
