/*
 * Shows a modal dialog for the automatic grouping settings, writes its state back once it has
 * closed, and hands the stored values to the model as a structure. The constructor builds and lays
 * out the widgets without giving them values, so LoadSettings has to run before the dialog is
 * shown and SaveSettings after it. Between the two, the widgets hold the state. The layered check
 * box has no setting of its own: a stored layer count of 0 stands for the unticked box, so the box
 * and the edit field are read and written as a pair.
 */
#include "wizard/AutoGroupSetup.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Caption and hint are language text numbers. AParent owns the box, so the caller keeps a plain
// pointer and must not delete it.
QCheckBox* Check(QWidget* AParent, const char* AName, Word ACaption, Word AHint)
{
    auto* C = new QCheckBox(GetLanguageText(ACaption), AParent);
    C->setObjectName(QString::fromLatin1(AName));
    C->setToolTip(GetLanguageText(AHint));
    return C;
}

// The settings object writes only a value that differs from the one read (a default too), but
// closing the dialog writes every key of the set-up, so the file shows what the grouping uses.
void WriteThrough(TKvnKey AKey, const String& AValue)
{
    // Section and key names come from the table row of AKey, so callers name a setting by its key
    // and never spell its place in the file.
    const TKvnInitData& Row = KvnInitData(AKey);
    Defs()->WriteValue(QString::fromLatin1(Row.Section), QString::fromLatin1(Row.Key), AValue);
}

String Bool10(bool AValue)
{
    return AValue ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TFormTerminalRowAutoGroupSetup::TFormTerminalRowAutoGroupSetup(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("FormTerminalRowAutoGroupSetup"));
    SetCaptionText(2831);
    GroupBoxAutoGroupRules = new QGroupBox(GetLanguageText(2832), this);
    ChkAlfaNumSort = Check(GroupBoxAutoGroupRules, "ChkAlfaNumSort", 2833, 2834);
    ChkDifferendTermNosEqualsDifferendComponents =
        Check(GroupBoxAutoGroupRules, "ChkDifferendTermNosEqualsDifferendComponents", 2835, 2836);
    ChkSameTermNoEqualsSameComponent =
        Check(GroupBoxAutoGroupRules, "ChkSameTermNoEqualsSameComponent", 2837, 2838);
    ChkLayeringUsingDB = Check(GroupBoxAutoGroupRules, "ChkLayeringUsingDB", 2839, 2840);
    ChkLayered = Check(GroupBoxAutoGroupRules, "ChkLayered", 2841, 2842);
    EditNumberOfLayersPrComponent = new QLineEdit(GroupBoxAutoGroupRules);
    EditNumberOfLayersPrComponent->setFixedWidth(34);
    LabelLayer = new QLabel(GetLanguageText(2843), GroupBoxAutoGroupRules);
    BtnClose = new QPushButton(GetLanguageText(75), this);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* Rules = new QVBoxLayout(GroupBoxAutoGroupRules);
    for (QCheckBox* C : {ChkAlfaNumSort, ChkDifferendTermNosEqualsDifferendComponents,
                         ChkSameTermNoEqualsSameComponent, ChkLayeringUsingDB})
        Rules->addWidget(C);
    auto* Line = new QHBoxLayout;
    Line->addWidget(ChkLayered);
    Line->addWidget(EditNumberOfLayersPrComponent);
    Line->addWidget(LabelLayer);
    Line->addStretch();
    Rules->addLayout(Line);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(BtnClose);
    auto* Main = new QVBoxLayout(this);
    Main->addWidget(GroupBoxAutoGroupRules);
    Main->addLayout(Buttons);
    // The dialog takes the size its layout asks for and cannot be resized, so longer captions in
    // another language widen it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormTerminalRowAutoGroupSetup::LoadSettings()
{
    TDefsObject* D = Defs();
    ChkAlfaNumSort->setChecked(D->AutoGroupAlfaNumsort());
    ChkDifferendTermNosEqualsDifferendComponents->setChecked(
        D->AutoGroupDifferendTermNosEqualsDifferendComponents());
    ChkSameTermNoEqualsSameComponent->setChecked(D->AutoGroupSameTermNoEqualsSameComponent());
    ChkLayeringUsingDB->setChecked(D->AutoGroupLayeringUsingDB());
    const Integer Layers = D->AutoGroupNumberOfLayersPrComponent();
    ChkLayered->setChecked(Layers != 0);
    // With a stored 0 the field shows 1, so ticking the box gives a usable count at once. A stored
    // 3 gives a ticked box and 3.
    EditNumberOfLayersPrComponent->setText(QString::number(Layers != 0 ? Layers : 1));
}

void TFormTerminalRowAutoGroupSetup::SaveSettings()
{
    // The five keys are read from the file each time (no cache to keep in step).
    WriteThrough(kk_AutoGroupAlfaNumsort, Bool10(ChkAlfaNumSort->isChecked()));
    WriteThrough(kk_AutoGroupDifferendTermNosEqualsDifferendComponents,
                 Bool10(ChkDifferendTermNosEqualsDifferendComponents->isChecked()));
    WriteThrough(kk_AutoGroupSameTermNoEqualsSameComponent,
                 Bool10(ChkSameTermNoEqualsSameComponent->isChecked()));
    WriteThrough(kk_AutoGroupLayeringUsingDB, Bool10(ChkLayeringUsingDB->isChecked()));
    // An unticked box stores 0 whatever the field holds. With the box ticked, " 4 " is trimmed to
    // 4, while an empty or non-numeric text becomes 1 and so keeps the layering on.
    Integer Layers = 0;
    if (ChkLayered->isChecked()) {
        bool Ok = false;
        Layers = EditNumberOfLayersPrComponent->text().trimmed().toInt(&Ok);
        if (!Ok)
            Layers = 1;
    }
    WriteThrough(kk_AutoGroupNumberOfLayersPrComponent, QString::number(Layers));
}

void ShowAutoGroupSetup(QWidget* AOwner)
{
    // Having AOwner as parent would keep the form alive until the owner goes, so the pointer
    // deletes it on return. A deleted child leaves its parent's list, hence no second delete.
    const std::unique_ptr<TFormTerminalRowAutoGroupSetup> Form(
        new TFormTerminalRowAutoGroupSetup(AOwner));
    Form->LoadSettings();
    RunForm(Form.get(), QStringLiteral("TFormTerminalRowAutoGroupSetup"));
    Form->SaveSettings();
}

TAutoGroupSettings StoredAutoGroupSettings()
{
    TDefsObject* D = Defs();
    TAutoGroupSettings S;
    S.AlfaNumSort = D->AutoGroupAlfaNumsort();
    S.DifferendTermNosEqualsDifferendComponents =
        D->AutoGroupDifferendTermNosEqualsDifferendComponents();
    S.SameTermNoEqualsSameComponent = D->AutoGroupSameTermNoEqualsSameComponent();
    S.LayeringUsingDB = D->AutoGroupLayeringUsingDB();
    // The stored number is limited before the cast, as a Word would wrap: 70000 becomes 65535 here
    // instead of 4464, and -1 becomes 0, which means no layering.
    S.NumberOfLayersPrComponent =
        Word(std::clamp<Integer>(D->AutoGroupNumberOfLayersPrComponent(), 0, 65535));
    return S;
}
