#include "designationdialogs/RefIDFormatDialog.h"

#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

int& LastPage()
{
    static int Page = 0;
    return Page;
}

TFormPos& FormPos()
{
    static TFormPos Pos;
    return Pos;
}

QCheckBox* Check(QWidget* AParent, Word ATextNo)
{
    return new QCheckBox(GetLanguageText(ATextNo), AParent);
}

QGroupBox* Group(QWidget* AParent, Word ATextNo)
{
    auto* G = new QGroupBox(GetLanguageText(ATextNo), AParent);
    new QVBoxLayout(G);
    return G;
}

void Add(QWidget* AParent, std::initializer_list<QWidget*> AChildren)
{
    for (QWidget* W : AChildren)
        AParent->layout()->addWidget(W);
}

QLabel* PreviewLabel(QWidget* AParent)
{
    auto* L = new QLabel(AParent);
    L->setFrameShape(QFrame::StyledPanel);
    L->setMinimumWidth(120);
    return L;
}

// 1-based place of the first AChar, 0 when missing (a missing letter counts as first).
qsizetype Place(const String& AFormat, QChar AChar)
{
    return AFormat.indexOf(AChar) + 1;
}

String SampleOf(QChar AChar)
{
    switch (AChar.unicode()) {
    case u'F':
        return QStringLiteral("=G1");
    case u'L':
        return QStringLiteral("+A1");
    case u'N':
        return QStringLiteral("-K1");
    default:
        return String();
    }
}

} // namespace

TRefIDformatDialog::TRefIDformatDialog(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("RefIDformatDialog"));
    auto* Layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    Layout->addWidget(PageControl1);

    TabGeneral = new QWidget;
    new QVBoxLayout(TabGeneral);
    LocOnCablesChk = Check(TabGeneral, 2528);
    RefOnSignalsChk = Check(TabGeneral, 1915);
    RefOnWireNosChk = Check(TabGeneral, 2951);
    Add(TabGeneral, {LocOnCablesChk, RefOnSignalsChk, RefOnWireNosChk});
    static_cast<QVBoxLayout*>(TabGeneral->layout())->addStretch();

    TabFormat = new QWidget;
    new QVBoxLayout(TabFormat);
    GeneralGrp = Group(TabFormat, 2666);
    LocBeforeFuncChk = Check(GeneralGrp, 2667);
    Add(GeneralGrp, {LocBeforeFuncChk});
    DiagramGrp = Group(TabFormat, 2668);
    Aspect1Lbl = PreviewLabel(DiagramGrp);
    Aspect2Lbl = PreviewLabel(DiagramGrp);
    Aspect3Lbl = PreviewLabel(DiagramGrp);
    NameFirstChk = Check(DiagramGrp, 2669);
    FirstLinebreakChk = Check(DiagramGrp, 2670);
    SecLineBreakChk = Check(DiagramGrp, 2671);
    FullExclConcatChk = Check(DiagramGrp, 2527);
    Add(DiagramGrp, {Aspect1Lbl, Aspect2Lbl, Aspect3Lbl, NameFirstChk, FirstLinebreakChk,
                     SecLineBreakChk, FullExclConcatChk});
    OthersGrp = Group(TabFormat, 2672);
    Aspect4Lbl = PreviewLabel(OthersGrp);
    NameFirst2Chk = Check(OthersGrp, 2669);
    Add(OthersGrp, {Aspect4Lbl, NameFirst2Chk});
    ChkSuppressDisplayOfDot = Check(TabFormat, 4749);
    ChkSuppressDisplayOfDot->setVisible(false);
    Add(TabFormat, {GeneralGrp, DiagramGrp, OthersGrp, ChkSuppressDisplayOfDot});

    TabLevels = new QWidget;
    new QVBoxLayout(TabLevels);
    GroupBox2 = new QGroupBox(TabLevels);
    new QVBoxLayout(GroupBox2);
    ChkDotIsSeperator = Check(GroupBox2, 4679);
    ChkLettersAreSeperator = Check(GroupBox2, 4680);
    Add(GroupBox2, {ChkDotIsSeperator, ChkLettersAreSeperator});
    Add(TabLevels, {GroupBox2});
    static_cast<QVBoxLayout*>(TabLevels->layout())->addStretch();

    PageControl1->addTab(TabGeneral, GetLanguageText(1466));
    PageControl1->addTab(TabFormat, GetLanguageText(4677));
    PageControl1->addTab(TabLevels, GetLanguageText(4678));

    auto* Panel1 = new QHBoxLayout;
    OKBtn = new QPushButton(GetLanguageText(119), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(GetLanguageText(56), this);
    Panel1->addStretch();
    Panel1->addWidget(OKBtn);
    Panel1->addWidget(CancelBtn);
    Layout->addLayout(Panel1);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Only the user's clicks rebuild the order strings; loading the record does not.
    for (QCheckBox* B :
         {LocBeforeFuncChk, NameFirstChk, FirstLinebreakChk, SecLineBreakChk, NameFirst2Chk})
        connect(B, &QCheckBox::clicked, this, &TRefIDformatDialog::NameFirstChkClick);
    SetCaptionText(4667);
    RememberFormPos(this, FormPos());
}

void TRefIDformatDialog::SetSettingsRec(const TRefIDSettings& ASettings)
{
    FFormat1 = ASettings.Format1.trimmed().isEmpty() ? QStringLiteral("FLN") : ASettings.Format1;
    FFormat2 = ASettings.Format2;
    NameFirstChk->setChecked(FFormat1.startsWith(u'N'));
    NameFirst2Chk->setChecked(FFormat2.startsWith(u'N'));
    LocBeforeFuncChk->setChecked(Place(FFormat1, u'L') < Place(FFormat1, u'F'));
    const qsizetype Length = FFormat1.size();
    FirstLinebreakChk->setChecked(Length >= 4 && FFormat1[1] == u'^');
    SecLineBreakChk->setChecked(Length >= 4 && FFormat1[Length - 2] == u'^');
    DrawPreview();
    FullExclConcatChk->setChecked(ASettings.FullExclConcat);
    RefOnSignalsChk->setChecked(ASettings.RefOnSignals);
    RefOnWireNosChk->setChecked(ASettings.RefOnWireNos);
    LocOnCablesChk->setChecked(ASettings.LocOnCables);
    ChkLettersAreSeperator->setChecked(ASettings.Syntax.LettersArePrefix);
    ChkDotIsSeperator->setChecked(ASettings.Syntax.DotIsPrefix());
    if (LastPage() < PageControl1->count())
        PageControl1->setCurrentIndex(LastPage());
    ChkSuppressDisplayOfDot->setChecked(ASettings.SuppressDisplayOfDot);
}

TRefIDSettings TRefIDformatDialog::GetSettingsRec() const
{
    TRefIDSettings R;
    R.Format1 = FFormat1;
    R.Format2 = FFormat2;
    R.FullExclConcat = FullExclConcatChk->isChecked();
    R.RefOnSignals = RefOnSignalsChk->isChecked();
    R.RefOnWireNos = RefOnWireNosChk->isChecked();
    R.LocOnCables = LocOnCablesChk->isChecked();
    // Prefixes other than the dot go back to the defaults.
    R.Syntax = DefaultRefIDSyntax();
    R.Syntax.LettersArePrefix = ChkLettersAreSeperator->isChecked();
    R.Syntax.SetDotIsPrefix(ChkDotIsSeperator->isChecked());
    R.SuppressDisplayOfDot = ChkSuppressDisplayOfDot->isChecked();
    return R;
}

void TRefIDformatDialog::NameFirstChkClick()
{
    const String Base = LocBeforeFuncChk->isChecked() ? QStringLiteral("LF") : QStringLiteral("FL");
    FFormat1 = NameFirstChk->isChecked() ? QStringLiteral("N") + Base : Base + u'N';
    FFormat2 = NameFirst2Chk->isChecked() ? QStringLiteral("N") + Base : Base + u'N';
    if (SecLineBreakChk->isChecked())
        FFormat1.insert(2, u'^');
    if (FirstLinebreakChk->isChecked())
        FFormat1.insert(1, u'^');
    DrawPreview();
}

void TRefIDformatDialog::DrawPreview()
{
    QLabel* const Lines[] = {Aspect1Lbl, Aspect2Lbl, Aspect3Lbl};
    String Texts[3], Other;
    int Line = 0;
    for (QChar C : FFormat1) {
        if (C == u'^')
            Line = std::min(Line + 1, 2);
        else
            Texts[Line] += SampleOf(C);
    }
    for (QChar C : FFormat2)
        Other += SampleOf(C);
    for (int I = 0; I < 3; ++I)
        Lines[I]->setText(Texts[I]);
    Aspect4Lbl->setText(Other);
}

int LastRefIDFormatPage()
{
    return LastPage();
}

bool ExecuteRefIDFormatDialog(TRefIDSettings& ASettings)
{
    TRefIDformatDialog Dialog;
    Dialog.SetSettingsRec(ASettings);
    const bool Ok = RunForm(&Dialog, QStringLiteral("TRefIDformatDialog"));
    LastPage() = Dialog.PageControl1->currentIndex();
    if (Ok)
        ASettings = Dialog.GetSettingsRec();
    return Ok;
}
