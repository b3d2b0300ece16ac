#pragma once

// The wire-number file dialog: the file, which symbols (not yet written or all), how many lines
// per wire, the grouping and the designation aspects; OK writes the file through the lists'
// writer and opens it when asked.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDocWindow;
class TOptionRadioGroup;
class TWireNoData;
struct TWireNoSource;

class TWireNoFileDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TWireNoFileDialog(QWidget* AParent = nullptr);
    ~TWireNoFileDialog() override;
    void SetCaptions();
    void Load(const TWireNoData& AData, const String& AFileName);
    void Store(TWireNoData& AData) const;
    // Writes the file; an error is shown naming the file. True when written.
    bool WriteWireNoFile(TDocWindow& AWindow, TWireNoData& AData, const String& AFileName);

    QLineEdit* FileNameBox;
    QPushButton* BrowseBtn;
    QCheckBox* StartAppChk;
    TOptionRadioGroup* ModeRadioGrp;
    TOptionRadioGroup* CountRadioGrp;
    QCheckBox* ColorSortChk;
    QCheckBox* WidthSortChk;
    QCheckBox* WithFunctionAspect;
    QCheckBox* WithLocationAspect;
    QCheckBox* WithProductAspect;
    QCheckBox* ChkIncludeJumperLinks;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void BrowseBtnClick();
};

// The selection area's symbols, else the selected symbol, else every symbol of the project.
std::vector<TWireNoSource> WireNoSourceOf(TDocWindow& AWindow);
// True on OK; AFileName in and, on OK, out.
bool ShowWireNoFileDialog(TDocWindow& AWindow, TWireNoData& AData, String& AFileName);
