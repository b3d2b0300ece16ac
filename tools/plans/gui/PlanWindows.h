#pragma once
// What the plan settings windows share: the configuration interface the update window opens them
// through, the program calls they make, radio groups and the length fields' transfers.

#include "tools/plans/core/PlanDriver.h"
#include "tools/toolkit/MemCombobox.h"

#include "platform/rtl/Types.h"

#include <QGroupBox>

#include <cstdint>
#include <memory>

class QBoxLayout;
class QPushButton;
class QToolButton;

class QButtonGroup;
class TSymbolTextFrame;
class QCheckBox;
class QComboBox;
class QTabWidget;
class QToolButton;
class TComboboxValid;
class TEditValid;
class QListWidget;
class QWidget;
class TStringList;

class TKvn;

namespace plan {

class TCommonConfig;

class IFormConfigPlan {
public:
    virtual ~IFormConfigPlan() = default;
    // Shows AConfig modally; on OK it is copied back. The modal result.
    virtual int ShowConfigForm(const String& ACaption, bool AReadOnly,
                               const TUpdateData& AUpdateData, TCommonConfig* AConfig) = 0;
};

// What a settings window asks of the running program.
// The message the program posts to the windows registered for its end.
constexpr std::uint32_t MsgProgramTerminates = 3024;

class TPlanWindowHost {
public:
    virtual ~TPlanWindowHost() = default;
    // The program's drawing-header files; raises when it cannot list them.
    virtual std::unique_ptr<TStringList> PageHeaders() = 0;
    // The program's page-header dialog from AStartFolder: a file or empty.
    virtual String SelectPageheader(QWidget* AParent, const String& AStartFolder) = 0;
    // The folder the program keeps page headers in.
    virtual String PageHeaderFolder() = 0;
    virtual std::unique_ptr<TStringList> TerminalNames() = 0;
    // The names of the project's cables, each once.
    virtual std::unique_ptr<TStringList> CableNames() = 0;
    // The active project's title (its name when untitled); empty without one.
    virtual String ProjectTitle() = 0;
    // The window registered with the program, which posts it message 3024 when it ends; a
    // refusal is logged, the window works on.
    virtual void SendOnTerminate(QWidget* AWindow) = 0;
    // The facade the test menus' program calls go through; none without a program.
    virtual TKvn* Facade() = 0;
    // A connection of its own to the program the thread's facade reaches, with the version
    // check of AMinVersion, in place of that facade (a program in process keeps its facade).
    virtual void Reconnect(const String& AMinVersion) = 0;
    // The program's user interface handed back (a facade made first when there is none).
    virtual void UnlockProgram() = 0;
};

// The host over the thread's facade (made with the minimum version "4.50" when missing).
std::unique_ptr<TPlanWindowHost> CreateKvnWindowHost();

// A group of radio buttons addressed by index.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* AParent = nullptr);
    // Keeps the index when the count stays.
    void SetItems(const QStringList& AItems);
    QStringList Items() const;
    int ItemIndex() const;
    void SetItemIndex(int AIndex);

signals:
    void Clicked();

private:
    QButtonGroup* FButtons;
};

// A length in thousandths of a millimetre shown in millimetres: the shortest decimal with the
// user's separator.
String LengthText(int32_t AValue);
// Millimetres ("," or ".") ×1000, halves to even; EConvertError for no number, ERangeError
// beyond 32 bits.
int32_t LengthValue(const String& AText);

// Fills the box with the program's drawing headers, keeping its text selected; tool text 5018
// in an error box when the program cannot list them.
void FillPageHeaderList(TPlanWindowHost& AHost, QComboBox* ABox);
// Selects AHeader in the filled box: a path exactly, a bare name with ".SYM" added against the
// entries' file names; one not found is appended. An empty header clears the selection.
void SetPageHeaderIn(TPlanWindowHost& AHost, QComboBox* ABox, const String& AHeader);
// The program's page-header dialog from the box's folder (else the program's header folder); a
// file chosen is appended and selected.
void BrowsePageHeader(TPlanWindowHost& AHost, QWidget* AParent, QComboBox* ABox);

// Building the windows: a control under its name, a tool text with ":", a validated length in
// millimetres (the range checked when its ends differ) and a line-width box.
template <class T> T* Named(T* AWidget, const char* AName)
{
    AWidget->setObjectName(QString::fromLatin1(AName));
    return AWidget;
}
String Colon(Word AId);
TEditValid* NewLengthEdit(QWidget* AParent, const char* AName, const char* AInitial, double AMin,
                          double AMax, double AMultiple);
TComboboxValid* NewLineWidthBox(QWidget* AParent, const char* AName);
// The two page-header tabs, each an editable list and its "..." button; the second starts with
// AWith.
void AddPageHeaderSheets(QTabWidget* ATabs, QComboBox*& ABox1, QToolButton*& ABrowse1,
                         QComboBox*& ABox2, QToolButton*& ABrowse2, QCheckBox* AWith);
// The window's check texts from tool texts 1000-1006.
void SetValidationTexts();
// The settings windows' button column beside their tabs: OK, Cancel and the three default
// buttons ("L", "S", "R"); the save button takes ASaveName.
struct TSettingsButtons {
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
    QToolButton* LoadDefaults = nullptr;
    QToolButton* SaveDefaults = nullptr;
    QToolButton* LoadSystemDefaults = nullptr;
};
TSettingsButtons AddSettingsButtons(QWidget* AOwner, QBoxLayout* ARow, const char* ASaveName);

// A remembered box of the plan windows: leaving it puts a new non-empty text first and then
// drops the last entry beyond ten, one per exit.
class TPlanMemCombobox : public TMemCombobox {
    Q_OBJECT
public:
    using TMemCombobox::TMemCombobox;

protected:
    void focusOutEvent(QFocusEvent* AEvent) override;
};
void AppendTextToCombobox(QComboBox* ABox);

// The symbol-text frame's boxes and the settings they show; the texts without a box are fixed
// (function on PLCs and cable names on, the connection details off).
TSymbolTextsVisible ReadSymbolTextFrame(const TSymbolTextFrame& AFrame, bool AAsInProject);
void ShowSymbolTextFrame(TSymbolTextFrame& AFrame, const TSymbolTextsVisible& AVisible);

// The candidates (AAll not yet ignored, without regard to case) and the ignored names in the
// two-list window; on OK the list view gets the new ignored names.
void SelectIgnoredItems(const TStringList& AAll, QListWidget* AIgnored, const String& AKind);

} // namespace plan
