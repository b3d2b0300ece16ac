#pragma once

// The three small dialogs around net lists: the net file format and file (writing, reading,
// PCB loading), the net options of a project and the content options of a net list. They only
// hand over names and option bits; the files themselves are the net-file library's.

#include "uikit/DialogBase.h"

#include <QComboBox>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDrawing;
class TStringList;

// Option bits of the net dialog, in and out.
constexpr Byte nd_UpdateArticles = 1;
constexpr Byte nd_UpdateTypes = 2;
constexpr Byte nd_UpdateSignals = 4;
constexpr Byte nd_ShowDefFile = 8;
constexpr Byte nd_ShowUpdates = 128;

// The net display draws a net's connections as rubber bands when RbMin <= points <= RbMax.
// Kept for the run like the main window's fields; not stored in the settings.
struct TNetDisplayLimits {
    Integer RbMin = 1;
    Integer RbMax = 100;
};
TNetDisplayLimits& NetDisplayLimits();

// The extension a format writes (its definition's "NetFileExtention", ".txt" by default), with
// its dot; ".net" for no format.
String NetFormatExtension(const String& AFormat);
// The browse filter of a format: text 1075 with (name, extension, extension), "|", text 1936.
String NetFileFilter(const String& AFormat, const String& AExtension);
// The definition file text of the PCB group: the name, with " [title]" when the file in the
// program folder has a title line.
String NetDefFileText(const String& ADefFile);

// A combo box that fits its drop-down to the room below it.
class TFittedComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
};

class TNetDialog : public TMrlDialog {
    Q_OBJECT
public:
    TNetDialog(bool AWriteList, QWidget* AParent = nullptr);
    ~TNetDialog() override;

    // The selected format; empty for none.
    String SelectedFormat() const;
    // The selected format's extension (".net" for none).
    String SelectedExtension() const;
    // The file name box with the selected format's extension.
    void ApplyExtension();
    void SetDefFileText(const String& ADefFile);
    void BrowseClick();
    void DefFileClick();

    QGroupBox* FileGroup = nullptr;
    QLabel* FormatLabel = nullptr;
    TFittedComboBox* FormatBox = nullptr;
    QLineEdit* FileNameBox = nullptr;
    QPushButton* BrowseBtn = nullptr;
    QCheckBox* UpdateArticleChk = nullptr;
    QCheckBox* UpdateTypeChk = nullptr;
    QCheckBox* UpdateSignalsChk = nullptr;
    QGroupBox* DefFileGroup = nullptr;
    QLabel* DefFileLabel = nullptr;
    QPushButton* DefFileBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    bool FWriteList;
};

// The net file format and file. True when accepted: AFormatName the chosen format (unchanged
// when none), AFileName the box, and with nd_ShowUpdates bits 1, 2 and 4 of AFlags the three
// boxes. No formats: text 1083 and false without the dialog. A failure on the way is shown
// and answers false.
bool ShowNetDialog(bool AWriteList, String& AFileName, String& AFormatName, Byte& AFlags,
                   const TStringList& AFormats);

class TNetOptionsDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TNetOptionsDialog(QWidget* AParent = nullptr);
    ~TNetOptionsDialog() override;

    QCheckBox* NetProtChk = nullptr;
    QGroupBox* RbGroup = nullptr;
    QLabel* RbMinLbl = nullptr;
    QLabel* RbMaxLbl = nullptr;
    QLineEdit* RbMinBox = nullptr;
    QLineEdit* RbMaxBox = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

// The project's net list protection and the rubber-band range. Accepted: a changed box toggles
// the protection (text 1508 when there is nothing to protect); a whole number in 1..3000 becomes
// ARbMin, in 1..30000 ARbMax; other text keeps the old value.
bool ShowNetOptionsDialog(TDrawing& ADrawing, Integer& ARbMin, Integer& ARbMax);

class TNetFileOptionsDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TNetFileOptionsDialog(QWidget* AParent = nullptr);
    ~TNetFileOptionsDialog() override;

    int SortIndex() const;
    void SetSortIndex(int AIndex);

    QGroupBox* SortGroup = nullptr;
    QRadioButton* SortItems[4] = {};
    QCheckBox* IncludeCablesChk = nullptr;
    QCheckBox* CompleteNetChk = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

// The sort order (0 wire numbers, 1 component names, 2 positions, 3 page) and content of a net
// list. An index outside the items becomes 0, in the caller's variable too; the values are
// written back only when accepted.
bool ShowNetFileOptionsDialog(int& ASortIndex, bool& AExcludeCables, bool& ACompleteNet);
