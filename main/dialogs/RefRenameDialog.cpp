/*
 * Asks how a changed designation is carried over to other symbols and pages, and turns the answer
 * into a TRefRenameStatus. Fill loads the old and new designation and the previous status into the
 * controls, UpdateControls adjusts what is visible and enabled after each click, and Result reads
 * the controls back. Fill has to run before Result, since it sets PagesCheck and
 * OneSameRefIDAspect, on which the reading depends. The status passed in serves both as the
 * preselection and, after OK, as the place of the answer.
 */
#include "dialogs/RefRenameDialog.h"

#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "platform/rtl/SysUtils.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The values of these kinds are also used as indexes into Texts, Bits and SameRefAspects, so they
// have to stay within 0 to 2 and in step with the order of those tables.
constexpr TAspectKind Aspects[] = {asFunction, asLocation, asProduct};

TAspectKindSet OneAspect(TAspectKind A)
{
    TAspectKindSet S;
    S.Include(A);
    return S;
}

} // namespace

String RefIDRecText(const TRefIDRec& ARecord, const TAspectKindSet& AAspects,
                    const TRefIDSyntax& ASyntax)
{
    // The builder receives the strings of all aspects; the included set then narrows the text to
    // those in AAspects, so the same record serves for the full captions and for the single-aspect
    // ones.
    TRefIDStringBuilder B;
    B.SetObjectType(TObjectType(0));
    B.SetAspects(ARecord.ToStringArray());
    B.SetIncludedAspects(AAspects);
    B.SetOverridePrefixOnCompNameWithDot(ASyntax.DotIsPrefix());
    const String S = B.ToString();
    return S.isEmpty() ? GetLanguageText(1381) : S;
}

TRefRenameDialog::TRefRenameDialog(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("RefRenameDialog"));
    SetCaptionText(2041);
    auto* Column = new QVBoxLayout(this);
    PagesChk = new QCheckBox(GetLanguageText(2033), this);
    Column->addWidget(PagesChk);
    SymbolsGrp = new QGroupBox(GetLanguageText(171), this);
    auto* Group = new QVBoxLayout(SymbolsGrp);
    NoRenameBtn = new QRadioButton(GetLanguageText(2034), SymbolsGrp);
    // Buttons created here without a text get it in Fill, because their captions quote the old and
    // new designation or depend on the kind of frame.
    AllSameBtn = new QRadioButton(SymbolsGrp);
    OneSameBtn = new QRadioButton(SymbolsGrp);
    // Radio buttons exclude each other among children of one parent. The box of their own lets an
    // aspect be chosen without clearing the main choice in SymbolsGrp.
    GroupBox1 = new QGroupBox(SymbolsGrp);
    auto* Inner = new QVBoxLayout(GroupBox1);
    FuncSameBtn = new QRadioButton(GroupBox1);
    LocSameBtn = new QRadioButton(GroupBox1);
    ProdSameBtn = new QRadioButton(GroupBox1);
    for (QRadioButton* B : {FuncSameBtn, LocSameBtn, ProdSameBtn})
        Inner->addWidget(B);
    RelatedChk = new QCheckBox(SymbolsGrp);
    ShowListChk = new QCheckBox(GetLanguageText(2040), SymbolsGrp);
    for (QWidget* W : std::initializer_list<QWidget*>{NoRenameBtn, AllSameBtn, OneSameBtn,
                                                      GroupBox1, RelatedChk, ShowListChk})
        Group->addWidget(W);
    Column->addWidget(SymbolsGrp);
    auto* Row = new QHBoxLayout;
    Row->addStretch();
    OKBtn = new QPushButton(GetLanguageText(119), this);
    CancelBtn = new QPushButton(GetLanguageText(56), this);
    Row->addWidget(OKBtn);
    Row->addWidget(CancelBtn);
    Column->addLayout(Row);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal comes from the user only, not from setChecked, so Fill has to call
    // UpdateControls itself once the controls are set.
    for (QAbstractButton* B :
         std::initializer_list<QAbstractButton*>{NoRenameBtn, AllSameBtn, OneSameBtn, PagesChk})
        connect(B, &QAbstractButton::clicked, this, [this] { UpdateControls(); });
    static TFormPos Pos;
    RememberFormPos(this, Pos, QStringLiteral("RefRenameDialog"));
}

QRadioButton* TRefRenameDialog::AspectButton(TAspectKind AAspect) const
{
    return AAspect == asFunction ? FuncSameBtn : AAspect == asLocation ? LocSameBtn : ProdSameBtn;
}

void TRefRenameDialog::Fill(int AAspectsChanged, const TRefIDRec& AOld, const TRefIDRec& ANew,
                            const TRefIDSyntax& ASyntax, bool AIsRefFrame, bool APagesCheck,
                            bool ASymbolsCheck, bool AChangeAll, const TRefRenameStatus& AStatus)
{
    OldRefID = AOld;
    NewRefID = ANew;
    PagesCheck = APagesCheck;
    SymbolsCheck = ASymbolsCheck;
    PagesChk->setVisible(APagesCheck);
    PagesChk->setChecked(APagesCheck && AStatus.Pages);
    const TAspectKindSet All = TAspect::AllAspectKindsSet();
    // Radio buttons: the last one set wins, as the choices are read in this order.
    if (AStatus.NoRename())
        NoRenameBtn->setChecked(true);
    if (AStatus.SameFullRefID)
        AllSameBtn->setChecked(true);
    // When everything changes there is no single old designation to quote, so only the new one
    // goes into the caption.
    AllSameBtn->setText(AChangeAll
                            ? Format(GetLanguageText(4638), {RefIDRecText(ANew, All, ASyntax)})
                            : Format(GetLanguageText(2035), {RefIDRecText(AOld, All, ASyntax),
                                                             RefIDRecText(ANew, All, ASyntax)}));
    OneSameBtn->setVisible(!AChangeAll && !AOld.IsEmpty());
    if (AStatus.SameRefIDAnyAspect())
        OneSameBtn->setChecked(true);
    const Word Texts[] = {2036, 2037, 4542};
    for (TAspectKind A : Aspects) {
        QRadioButton* B = AspectButton(A);
        B->setText(
            Format(GetLanguageText(Texts[int(A)]), {RefIDRecText(AOld, OneAspect(A), ASyntax),
                                                    RefIDRecText(ANew, OneAspect(A), ASyntax)}));
        // An aspect is preselected only when the status names exactly one. With function and
        // location both set the count is 2, no button is checked here, and UpdateControls falls
        // back to function if the box is shown.
        if (AStatus.SameRefAspects[std::size_t(A)] && AStatus.SameRefIDAspectsCount() == 1)
            B->setChecked(true);
    }
    // The mask is compared for equality, not tested bit by bit. The value 2 fixes the location,
    // whose caption then moves to OneSameBtn; 3 matches no entry, leaves the aspect open and lets
    // the user pick one in GroupBox1.
    OneSameRefIDAspect.reset();
    const int Bits[] = {1, 2, 4};
    for (TAspectKind A : Aspects)
        if (AAspectsChanged == Bits[int(A)]) {
            OneSameRefIDAspect = A;
            OneSameBtn->setText(AspectButton(A)->text());
        }
    if (!OneSameRefIDAspect)
        OneSameBtn->setText(GetLanguageText(4639));
    RelatedChk->setChecked(AStatus.Related);
    RelatedChk->setText(GetLanguageText(AIsRefFrame ? 2235 : 2039));
    ShowListChk->setChecked(AStatus.ShowList);
    UpdateControls();
    adjustSize();
}

void TRefRenameDialog::UpdateControls()
{
    // If the pages are not asked about, the symbol group stays usable. If they are, it needs both
    // the ticked page box and the caller's consent to ask about symbols.
    const bool Enabled = !PagesCheck || (PagesChk->isChecked() && SymbolsCheck);
    SymbolsGrp->setEnabled(Enabled);
    // The aspect buttons are needed only while the aspect is open; a fixed aspect is already named
    // by OneSameBtn itself.
    const bool Aspect = OneSameBtn->isChecked() && !OneSameRefIDAspect;
    for (TAspectKind A : Aspects)
        AspectButton(A)->setVisible(Aspect && !(OneSameRefIDAspect == A));
    GroupBox1->setVisible(Aspect);
    RelatedChk->setVisible(!NoRenameBtn->isChecked());
    ShowListChk->setVisible(!NoRenameBtn->isChecked());
    // An aspect is checked as soon as the box appears, so that Result finds one to report for this
    // choice.
    if (Aspect && !FuncSameBtn->isChecked() && !LocSameBtn->isChecked() &&
        !ProdSameBtn->isChecked())
        FuncSameBtn->setChecked(true);
}

TRefRenameStatus TRefRenameDialog::Result() const
{
    TRefRenameStatus S = TRefRenameStatus::Empty();
    S.Pages = PagesCheck && PagesChk->isChecked();
    // A disabled group contributes nothing, whatever its buttons show; only the page answer is
    // returned.
    if (!SymbolsGrp->isEnabled())
        return S;
    // Both boxes are read for the no-rename choice too, although they are hidden then. In that
    // case neither branch below runs and no Same flag is set.
    S.Related = RelatedChk->isChecked();
    S.ShowList = ShowListChk->isChecked();
    if (AllSameBtn->isChecked()) {
        S.SameFullRefID = true;
    } else if (OneSameBtn->isChecked()) {
        // A fixed location sets SameRefAspects[1] alone. Otherwise the buttons decide, tested with
        // isVisibleTo against their box: the dialog is already closed when the answer is read, and
        // plain isVisible would be false for all of them.
        if (OneSameRefIDAspect)
            S.SameRefAspects[std::size_t(*OneSameRefIDAspect)] = true;
        else
            for (TAspectKind A : Aspects)
                S.SameRefAspects[std::size_t(A)] =
                    AspectButton(A)->isVisibleTo(GroupBox1) && AspectButton(A)->isChecked();
    }
    return S;
}

bool ShowRefRenameDialog(int AAspectsChanged, const TRefIDRec& AOld, const TRefIDRec& ANew,
                         const TRefIDSyntax& ASyntax, bool AIsRefFrame, bool APagesCheck,
                         bool ASymbolsCheck, bool AChangeAll, TRefRenameStatus& AStatus)
{
    TRefRenameDialog Form;
    Form.Fill(AAspectsChanged, AOld, ANew, ASyntax, AIsRefFrame, APagesCheck, ASymbolsCheck,
              AChangeAll, AStatus);
    const bool Ok = RunForm(&Form, QStringLiteral("TRefRenameDialog"));
    if (Ok)
        AStatus = Form.Result();
    ProcessMessagesGuarded();
    return Ok;
}
