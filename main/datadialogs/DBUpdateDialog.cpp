/*
 * Two forms and the functions that run them. For the update options, ShowDBUpdateDialog builds the
 * form, Setup turns the options word into control states, and after OK Options turns the controls
 * back into a word; on a cancel the caller's word is left alone. For the missing fields,
 * RunMissingFieldsDialog fills two lists, runs the form and reduces its result to one of three
 * answers.
 */
#include "datadialogs/DBUpdateDialog.h"

#include "datadialogs/DataDialogLayout.h"
#include "datadialogs/DialogParts.h"
#include "document/DocDataFields.h"
#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "platform/rtl/Classes.h"
#include "uicore/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace datadlg;

namespace {

// The bits Options clears before it reads the controls. dbo_Selection has no control, so listing
// it here is what drops it on OK. The sum is 1023: a word of 33281 (32768 + 512 + 1) keeps 32768.
constexpr Word OwnBits = dbo_TypeMissing | dbo_TypeAll | dbo_FuncMissing | dbo_FuncAll |
                         dbo_PinNames | dbo_SymbolMatch | dbo_UnknownArticles |
                         dbo_MissingArticles | dbo_ThisPage | dbo_Selection;

// Clearing the check mark matters as well as disabling: the user must not see a ticked option that
// Options will leave out.
void Unavailable(QWidget* AControl, const String& ACaption)
{
    if (auto* C = qobject_cast<QCheckBox*>(AControl)) {
        C->setText(ACaption + u' ' + Txt(2072));
        C->setChecked(false);
    }
    AControl->setEnabled(false);
}

// One position for the run, shared by successive forms: the destructor writes it and the next
// constructor reads it.
TFormPos& MissingFieldsPos()
{
    static TFormPos P;
    return P;
}

} // namespace

TDBUpdateForm::TDBUpdateForm(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("DBUpdateDialog"));
    resize(360, 330);
    // The box is the parent of its three radio buttons, and Qt makes radio buttons with one parent
    // exclusive. The type choice and the function choice therefore stay independent.
    auto Group = [this](int AY, QGroupBox*& ABox, QRadioButton*& ANo, QRadioButton*& AMiss,
                        QRadioButton*& AAll) {
        ABox = Make<QGroupBox>(this, 8, AY, 344, 92);
        ANo = Make<QRadioButton>(ABox, 10, 20, 320, 20);
        AMiss = Make<QRadioButton>(ABox, 10, 42, 320, 20);
        AAll = Make<QRadioButton>(ABox, 10, 64, 320, 20);
    };
    Group(8, TypeBox, TypeNoBtn, TypeMissBtn, TypeAllBtn);
    Group(106, FunctionBox, FuncNoBtn, FuncMissBtn, FuncAllBtn);
    int Y = 206;
    // Five rows of 22 from 206 leave Y at 316, so the buttons stand at 322 and the form becomes
    // 356 high.
    for (QCheckBox** C : {&PageChk, &PinNamesChk, &SymMatchChk, &UnKnownArtChk, &MissingArtChk}) {
        *C = MakeCheck(this, 14, Y, 330);
        Y += 22;
    }
    OKBtn = Make<QPushButton>(this, 180, Y + 6, 80, 25);
    CancelBtn = Make<QPushButton>(this, 268, Y + 6, 80, 25);
    OKBtn->setDefault(true);
    resize(360, Y + 40);
    setWindowTitle(Txt(2046));
    TypeBox->setTitle(Txt(1018));
    FunctionBox->setTitle(Txt(2070));
    for (QRadioButton* B : {TypeNoBtn, FuncNoBtn})
        B->setText(Txt(1019));
    for (QRadioButton* B : {TypeMissBtn, FuncMissBtn})
        B->setText(Txt(2068));
    for (QRadioButton* B : {TypeAllBtn, FuncAllBtn})
        B->setText(Txt(2069));
    PageChk->setText(Txt(2071));
    PinNamesChk->setText(Txt(2073));
    SymMatchChk->setText(Txt(2074));
    UnKnownArtChk->setText(Txt(2250));
    MissingArtChk->setText(Txt(2251));
    OKBtn->setText(Txt(119));
    CancelBtn->setText(Txt(56));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Call it once per form, before the run: the upward shift and the caption suffixes are added to
// what is already there.
void TDBUpdateForm::Setup(bool AShowPageOnly, bool ATypeAvailable, bool AFunctionAvailable,
                          Word AOptions, bool AShowMissingArticles, bool APinNamesAvailable,
                          bool ASymbolAvailable)
{
    PageChk->setVisible(AShowPageOnly);
    FunctionBox->setVisible(AFunctionAvailable);
    if (!AFunctionAvailable) {
        // The shift is 106 - 8 = 98, so the first check box moves from 206 to 108 and the height
        // from 356 to 258. Direct children suffice, as the radio buttons move with their box.
        const int Shift = FunctionBox->y() - TypeBox->y();
        for (QWidget* W : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (W->y() > FunctionBox->y())
                W->move(W->x(), W->y() - Shift);
        resize(width(), height() - Shift);
    }
    MissingArtChk->setVisible(AShowMissingArticles);
    auto Pair = [AOptions](QRadioButton* ANo, QRadioButton* AMiss, QRadioButton* AAll,
                           Word AMissBit, Word AAllBit) {
        // Both bits set: "where missing" wins.
        (AOptions & AMissBit ? AMiss : AOptions & AAllBit ? AAll : ANo)->setChecked(true);
    };
    if (ATypeAvailable) {
        Pair(TypeNoBtn, TypeMissBtn, TypeAllBtn, dbo_TypeMissing, dbo_TypeAll);
    } else {
        TypeBox->setTitle(TypeBox->title() + u' ' + Txt(2072));
        TypeBox->setEnabled(false);
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity goes
        // first; the three can then all be off.
        for (QRadioButton* B : {TypeNoBtn, TypeMissBtn, TypeAllBtn}) {
            B->setAutoExclusive(false);
            B->setChecked(false);
        }
    }
    if (AFunctionAvailable)
        Pair(FuncNoBtn, FuncMissBtn, FuncAllBtn, dbo_FuncMissing, dbo_FuncAll);
    // A box hidden above still gets its check mark here; Options leaves it out because it is
    // hidden.
    PageChk->setChecked(AOptions & dbo_ThisPage);
    UnKnownArtChk->setChecked(AOptions & dbo_UnknownArticles);
    MissingArtChk->setChecked(AOptions & dbo_MissingArticles);
    if (APinNamesAvailable && ASymbolAvailable)
        PinNamesChk->setChecked(AOptions & dbo_PinNames);
    else
        Unavailable(PinNamesChk, PinNamesChk->text());
    if (ASymbolAvailable)
        SymMatchChk->setChecked(AOptions & dbo_SymbolMatch);
    else
        Unavailable(SymMatchChk, SymMatchChk->text());
}

// Example: with 32768 + 512 + 2 passed in and "where missing" chosen for the type, the result is
// 32768 + 1. The bit of a hidden or disabled control is dropped, not carried over.
Word TDBUpdateForm::Options(Word AOptions) const
{
    // Bits of other options stored in the same word (32768 of the save's run) stay as they are.
    Word W = Word(AOptions & ~OwnBits);
    const std::pair<const QAbstractButton*, Word> Bits[] = {{TypeMissBtn, dbo_TypeMissing},
                                                            {TypeAllBtn, dbo_TypeAll},
                                                            {FuncMissBtn, dbo_FuncMissing},
                                                            {FuncAllBtn, dbo_FuncAll},
                                                            {PinNamesChk, dbo_PinNames},
                                                            {SymMatchChk, dbo_SymbolMatch},
                                                            {UnKnownArtChk, dbo_UnknownArticles},
                                                            {MissingArtChk, dbo_MissingArticles},
                                                            {PageChk, dbo_ThisPage}};
    // This runs after the form has closed, when isVisible would be false for every control.
    // isHidden still tells which ones Setup hid.
    for (const auto& [Control, Bit] : Bits)
        if (Control->isChecked() && Control->isEnabled() && !Control->isHidden())
            W |= Bit;
    return W;
}

bool ShowDBUpdateDialog(bool ShowPageOnly, bool TypeAvailable, bool FunctionAvailable,
                        Word& AOptions, bool ShowMissingArticles, bool PinNamesAvailable,
                        bool SymbolAvailable)
{
    if (!TypeAvailable && !FunctionAvailable && !SymbolAvailable && !PinNamesAvailable &&
        !ShowMissingArticles)
        return false;
    TDBUpdateForm Form(QApplication::activeWindow());
    Form.Setup(ShowPageOnly, TypeAvailable, FunctionAvailable, AOptions, ShowMissingArticles,
               PinNamesAvailable, SymbolAvailable);
    if (!RunForm(&Form, QStringLiteral("TDBUpdateDialog")))
        return false;
    AOptions = Form.Options(AOptions);
    return true;
}

// ---------------------------------------------------------------- missing data fields

TMissingFieldsForm::TMissingFieldsForm(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("MissingFieldsDialog"));
    resize(420, 340);
    auto* Text1 = Make<QLabel>(this, 8, 8, 404, 17);
    auto* Text2 = Make<QLabel>(this, 8, 26, 404, 17);
    auto* ProjectLbl = Make<QLabel>(this, 8, 50, 200, 17);
    auto* LocalLbl = Make<QLabel>(this, 212, 50, 200, 17);
    ProjectData = Make<QListWidget>(this, 8, 70, 196, 200);
    LocalData = Make<QListWidget>(this, 212, 70, 200, 200);
    auto* Text3 = Make<QLabel>(this, 8, 276, 404, 17);
    YesBtn = Make<QPushButton>(this, 160, 304, 80, 25);
    NoBtn = Make<QPushButton>(this, 246, 304, 80, 25);
    CancelBtn = Make<QPushButton>(this, 332, 304, 80, 25);
    YesBtn->setDefault(true);
    setWindowTitle(Txt(1226));
    YesBtn->setText(Txt(54));
    NoBtn->setText(Txt(55));
    CancelBtn->setText(Txt(56));
    ProjectLbl->setText(Txt(1227));
    LocalLbl->setText(Txt(1228));
    Text1->setText(Txt(1229));
    Text2->setText(Txt(1230));
    Text3->setText(Txt(1231));
    // Sorting is on before the list is filled, so items go in sorted; the local list keeps the
    // order of its source.
    ProjectData->setSortingEnabled(true);
    // Each button ends the form with its own code, as accept and reject could not tell three
    // answers apart.
    connect(YesBtn, &QPushButton::clicked, this, [this] { done(MissingFieldsYes); });
    connect(NoBtn, &QPushButton::clicked, this, [this] { done(MissingFieldsNo); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(MissingFieldsCancel); });
    LoadFormPos(this, MissingFieldsPos(), objectName());
}

TMissingFieldsForm::~TMissingFieldsForm()
{
    SaveFormPos(this, MissingFieldsPos(), objectName());
}

// A null list leaves its list box empty. Form lives on the stack and Request holds its address, so
// both must last until RunDialog returns.
int RunMissingFieldsDialog(const TStrings* ProjectFields, const TStrings* LocalFields)
{
    TMissingFieldsForm Form(QApplication::activeWindow());
    for (int I = 0; ProjectFields && I < ProjectFields->Count(); ++I)
        Form.ProjectData->addItem(ProjectFields->Strings(I));
    for (int I = 0; LocalFields && I < LocalFields->Count(); ++I)
        Form.LocalData->addItem(LocalFields->Strings(I));
    TDialogRequest Request;
    Request.Kind = TDialogKind::Form;
    Request.FormClass = QStringLiteral("TMissingFieldsDialog");
    Request.Form = &Form;
    Request.Caption = Form.windowTitle();
    Request.Text = Request.FormClass;
    const int Result = RunDialog(Request);
    // Lets pending events, such as repaints, be handled before the caller goes on.
    QApplication::processEvents();
    // A run without a form (or closed by its frame) is a cancel.
    return Result == MissingFieldsYes || Result == MissingFieldsNo ? Result : MissingFieldsCancel;
}
