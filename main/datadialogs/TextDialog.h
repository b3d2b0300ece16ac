#pragma once

// The text dialog: font, spacing, colour, height, width, justification, frame, style and the
// flags of one or more texts at once, through the dialog fields of a text link. A value the
// texts do not share is shown undecided and written back only when the user settles it.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TAdvDropDownColor;
class TDefTexts;
class TStrings;
class TTextLink;

class TTextDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TTextDialog(QWidget* AParent = nullptr);
    ~TTextDialog() override;

    // 1 micrometre .. 5 metre show millimetres, 6 inch.
    int FTheMeasureIndex = 2;
    TDefTexts* DefTexts = nullptr;
    // Created on the first pick of a standard text.
    std::unique_ptr<TTextLink> WTextLink;

    bool InInch() const { return FTheMeasureIndex >= 6; }
    void Fill(const TTextLink& ALink);
    // The dialog's values into the link's dialog fields.
    void WriteBack(TTextLink& ALink) const;
    void FillSizeLists();
    void UpdatePreview();
    void StdTextTypeBoxChange();

    QComboBox* FontBox;
    QCheckBox* ProportionalBox;
    TAdvDropDownColor* AdvDropDownColorTextColorBox;
    QComboBox* TextHeightBox;
    QComboBox* TextWidthBox;
    QComboBox* TextOriginBox;
    QComboBox* TextOutLineBox;
    QCheckBox* BoldTextBox;
    QCheckBox* ItalicTextBox;
    QCheckBox* UnderLineTextBox;
    QCheckBox* VisibleTextBox;
    QCheckBox* FixedTextBox;
    QCheckBox* TranslateLockBox;
    QLineEdit* FieldWidthBox;
    QLabel* FieldWidthLabel;
    QCheckBox* WrapTextBox;
    QCheckBox* SuppressLineBreakChk;
    QComboBox* StdTextTypeBox;
    QLabel* StdLbl;
    QLabel* FontLbl;
    QLabel* OriginLbl;
    QLabel* FrameLbl;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // The height and width texts as filled: untouched boxes give back the link's own texts.
    String FShownHeight, FShownWidth, FLinkHeight, FLinkWidth;
    bool FFilling = false;
};

// Edits the link's dialog fields; true on OK. AAllFields false (the measure dialog, options,
// designations) disables the frame, justification and flag controls; their values come back
// unchanged. AFonts: the settings' text fonts, item 0 the program's stroke font.
bool ShowTextDialog(TDefTexts* ADefTexts, TTextLink* ALink, TStrings* AFonts,
                    bool ASwopBlackAndWhite, int AMeasureIndex, bool AAllFields);
