#pragma once

// The option controls of a data-field number: two radio groups and five check boxes, set up from
// and read back into the option byte and the aspect options by the number's row of the data
// numbers table (lists/DataNumbers.h). The data-field dialog, the list set-up dialog and the
// list file dialog show them; a dialog with controls of its own passes them as
// TDataFieldOptionControls.

#include "lists/DataNumbers.h"

#include <QGroupBox>

#include <array>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QRadioButton;
class TDfOptions;

// A group of radio buttons by index: items, the checked item (-1 none) and a tag.
class TOptionRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TOptionRadioGroup(QWidget* AParent = nullptr);

    void SetItems(const QStringList& AItems);
    // The items stacked by a layout of the group, for groups placed in layouts themselves.
    void LayOutItems();
    QStringList Items() const;
    int Count() const { return int(FButtons.size()); }
    QRadioButton* Button(int AIndex) const;
    int ItemIndex() const;
    void SetItemIndex(int AIndex);
    Integer Tag = 0;

signals:
    // The user chose an item.
    void ItemClicked(int AIndex);

private:
    QButtonGroup* FGroup;
    std::vector<QRadioButton*> FButtons;
};

// The controls in their roles: Options1RadioGrp, Options2RadioGrp, Option1Chk .. Option5Chk.
struct TDataFieldOptionControls {
    TOptionRadioGroup* Options1 = nullptr;
    TOptionRadioGroup* Options2 = nullptr;
    std::array<QCheckBox*, 5> Checks{};
};

// Puts the boxes at their designed places: Option4Chk, Option1Chk, Option3Chk, Option2Chk,
// Option5Chk from ATop down, 17 pixels apart, at Option4Chk's left.
void ResetDataFieldOptionPlaces(const TDataFieldOptionControls& AControls, int ATop);
// Builds the controls of ADataNo (none: an empty aspect set). Groups are 97 pixels high, 119 on a
// form named "FileListDialog"; visible check boxes stack 17 pixels apart from Option4Chk's top.
void SetupDataFieldOptionControls(const TDataFieldOptionControls& AControls, bool APlacing,
                                  Integer ADataNo, Byte AOptions, const TDfOptions* AOptionsEx,
                                  bool AInchMode);
// The option byte and a new aspect-options object from the controls of ADataNo's row.
TDataNoOptions ReadDataFieldOptionControls(const TDataFieldOptionControls& AControls, bool APlacing,
                                           Integer ADataNo);
// After a click on Options2RadioGrp: the quantity box of 69, 89 and 179 follows the item.
void UpdateDataFieldQuantityOption(const TDataFieldOptionControls& AControls);

// The controls on a panel of their own. Its font colour marks the options valid (black) or mixed
// after a multiple selection (gray).
class TDataFieldOptionPanel : public QWidget {
    Q_OBJECT
public:
    explicit TDataFieldOptionPanel(QWidget* AParent = nullptr);

    TOptionRadioGroup* Options1RadioGrp;
    TOptionRadioGroup* Options2RadioGrp;
    QCheckBox* Option1Chk;
    QCheckBox* Option2Chk;
    QCheckBox* Option3Chk;
    QCheckBox* Option4Chk;
    QCheckBox* Option5Chk;

    TDataFieldOptionControls Controls() const;
    void Setup(Integer ADataNo, Byte AOptions, const TDfOptions* AOptionsEx, bool APlacing = false,
               bool AInchMode = false);
    // Of the number last set up.
    TDataNoOptions Read() const;
    Integer DataNo() const { return FDataNo; }

    bool OptionsValid() const { return FValid; }
    void SetOptionsValid(bool AValid);

signals:
    // The user clicked a group or one of the first four boxes, or pressed a key on one.
    void OptionsTouched();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    Integer FDataNo = 0;
    bool FPlacing = false;
    bool FValid = true;
};
