#pragma once

// Whether, and how, a changed reference designation is renamed along in the other symbols and
// the pages of a chapter.

#include "designations/RefRenameStatus.h"
#include "designations/ReferenceIDs.h"
#include "uikit/DialogBase.h"

#include <optional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TRefRenameDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TRefRenameDialog(QWidget* AOwner = nullptr);

    void Fill(int AAspectsChanged, const TRefIDRec& AOld, const TRefIDRec& ANew,
              const TRefIDSyntax& ASyntax, bool AIsRefFrame, bool APagesCheck, bool ASymbolsCheck,
              bool AChangeAll, const TRefRenameStatus& AStatus);
    // The enabled and visible states after a click.
    void UpdateControls();
    // The answer as OK gives it.
    TRefRenameStatus Result() const;

    TRefIDRec OldRefID, NewRefID;
    std::optional<TAspectKind> OneSameRefIDAspect;
    bool PagesCheck = false;
    bool SymbolsCheck = false;

    QCheckBox* PagesChk = nullptr;
    QGroupBox *SymbolsGrp = nullptr, *GroupBox1 = nullptr;
    QRadioButton *NoRenameBtn = nullptr, *AllSameBtn = nullptr, *OneSameBtn = nullptr;
    QRadioButton *FuncSameBtn = nullptr, *LocSameBtn = nullptr, *ProdSameBtn = nullptr;
    QCheckBox *RelatedChk = nullptr, *ShowListChk = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

private:
    QRadioButton* AspectButton(TAspectKind AAspect) const;
};

// The designations of the record for the aspects, as one text; text 1381 when empty.
String RefIDRecText(const TRefIDRec& ARecord, const TAspectKindSet& AAspects,
                    const TRefIDSyntax& ASyntax);

// True on OK, AStatus then the answer; Cancel leaves it. AAspectsChanged: 1 function,
// 2 location, 4 product.
bool ShowRefRenameDialog(int AAspectsChanged, const TRefIDRec& AOld, const TRefIDRec& ANew,
                         const TRefIDSyntax& ASyntax, bool AIsRefFrame, bool APagesCheck,
                         bool ASymbolsCheck, bool AChangeAll, TRefRenameStatus& AStatus);
