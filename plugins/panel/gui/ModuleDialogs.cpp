/*
 * Two modal dialogs for a module's settings, one for its phases and one for its amps, and the OK
 * and Cancel row that they share. Each dialog works out its choices or limits in the constructor,
 * sets FDoSave when OK is accepted and forms ReturnString in done. As done runs for OK and Cancel
 * alike, the caller can read ReturnString after either. The window position is restored at the end
 * of the constructor and saved in the destructor.
 */
#include "ModuleDialogs.h"

#include "PanelDialogs.h"
#include "PanelWidgets.h"

#include "plugins/panel/core/PanelText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace panel {

namespace {} // namespace

// Connects Cancel to reject but leaves OK unconnected: the caller must connect the returned
// button, because some dialogs check their input before they close.
QPushButton* AddButtons(QDialog* dialog, QVBoxLayout* layout,
                        const std::function<String(int)>& text)
{
    auto* row = new QHBoxLayout;
    auto* ok = NamedWidget<QPushButton>(dialog, QStringLiteral("ButtonOK"));
    ok->setText(text(700));
    ok->setDefault(true);
    auto* cancel = NamedWidget<QPushButton>(dialog, QStringLiteral("ButtonCancel"));
    cancel->setText(text(704));
    // Without this, Cancel would become the button that Enter presses while it has the focus.
    cancel->setAutoDefault(false);
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return ok;
}

TFormPhaseSetup::TFormPhaseSetup(QWidget* owner, const String& descStr, const String& phaseStr,
                                 const String& parentPhase, bool earthControlable,
                                 const std::function<String(int)>& text, String positionsFile)
    : QDialog(owner), FPhasesStr(phaseStr.toUpper()), FParentPhaseStr(parentPhase.toUpper()),
      FEarth(text(48)), FEarthControlable(earthControlable),
      FPositionsFile(std::move(positionsFile))
{
    setObjectName(QStringLiteral("FormPhaseSetup"));
    setWindowTitle(text(4));
    auto* layout = new QVBoxLayout(this);
    auto* module = NamedWidget<QGroupBox>(this, QStringLiteral("GroupBoxPhase"));
    module->setTitle(text(601));
    auto* moduleLayout = new QVBoxLayout(module);
    auto* label = NamedWidget<QLabel>(module, QStringLiteral("LabelmoduleDescription"));
    label->setText(ModuleDescriptionBlocks(descStr, text));
    moduleLayout->addWidget(label);
    layout->addWidget(module);

    auto* select = NamedWidget<QGroupBox>(this, QStringLiteral("GroupBoxSelectPhase"));
    select->setTitle(text(600));
    auto* grid = new QGridLayout(select);
    // In the order of PhaseChoiceCodes: the index i picks the name, the code, the enabled flag and
    // the button alike, and done passes it on as the choice.
    static const char* const names[] = {"RadioButtonL1",    "RadioButtonL2",   "RadioButtonL3",
                                        "RadioButtonL1L2",  "RadioButtonL1L3", "RadioButtonL2L3",
                                        "RadioButtonL1L2L3"};
    const String letter = text(47);
    const TPhaseChoices choices = PhaseChoicesFor(FPhasesStr, FParentPhaseStr);
    for (int i = 0; i < 7; ++i) {
        QStringList parts;
        // Each digit of the code gets the letter in front: with the letter L, the digits 1 and 3
        // read "L1 L3".
        for (const QChar digit : PhaseChoiceCodes[i])
            parts << letter + digit;
        FChoices[i] = NamedWidget<QRadioButton>(select, QString::fromLatin1(names[i]));
        FChoices[i]->setText(parts.join(u' '));
        FChoices[i]->setEnabled(choices.Enabled[i]);
        FChoices[i]->setChecked(i == choices.Checked);
        // Fills the grid by columns of three: button 4 goes to row 1, column 1, and button 6 to
        // row 0, column 2.
        grid->addWidget(FChoices[i], i % 3, i / 3);
    }
    layout->addWidget(select);
    QPushButton* ok = AddButtons(this, layout, text);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Must come before accept, which calls done, where the flag decides whether a result is
        // formed.
        FDoSave = true;
        accept();
    });
    RestoreKindPosition<TFormPhaseSetup>(this, FPositionsFile);
}

TFormPhaseSetup::~TFormPhaseSetup()
{
    SaveKindPosition<TFormPhaseSetup>(this, FPositionsFile);
}

// Cancelling leaves ReturnString empty. After OK the checked button's index goes to
// PhaseSetupResult together with the phases in upper case, or -1 if no button is checked.
void TFormPhaseSetup::done(int result)
{
    ReturnString.clear();
    if (FDoSave) {
        int checked = -1;
        for (int i = 0; i < 7; ++i)
            if (FChoices[i]->isChecked())
                checked = i;
        ReturnString =
            PhaseSetupResult(FPhasesStr, FParentPhaseStr, checked, FEarth, FEarthControlable);
    }
    QDialog::done(result);
}

TFormAmpsSetup::TFormAmpsSetup(QWidget* owner, const String& descStr, const String& orgAmps,
                               const String& refAmps, const String& ampRange,
                               const std::function<String(int)>& text, String positionsFile)
    : QDialog(owner), ReturnString(refAmps), FLimits(AmpsLimitsFor(orgAmps, refAmps, ampRange)),
      FText(text), FPositionsFile(std::move(positionsFile))
{
    setObjectName(QStringLiteral("FormAmpsSetup"));
    setWindowTitle(text(6) + QStringLiteral(": ") + orgAmps);
    auto* layout = new QVBoxLayout(this);
    auto* module = NamedWidget<QGroupBox>(this, QStringLiteral("GroupBoxAmpsSetup"));
    module->setTitle(text(1800));
    auto* moduleLayout = new QVBoxLayout(module);
    auto* label = NamedWidget<QLabel>(module, QStringLiteral("LabelDescription"));
    // With a range in use, the description's amps are preceded by it: a range of 6-16 gives
    // "(6-16) - " and then the part taken from field 2. Otherwise the block is left empty.
    const String ampsBlock = FLimits.UseRange
                                 ? QStringLiteral("(") + ampRange + QStringLiteral(") - ") +
                                       AmpsPart(GetField(descStr, 2), 1)
                                 : String();
    label->setText(ModuleDescriptionBlocks(descStr, text, ampsBlock));
    moduleLayout->addWidget(label);
    auto* enter = NamedWidget<QGroupBox>(module, QStringLiteral("GroupBoxEnterAmps"));
    enter->setTitle(text(1801));
    auto* enterLayout = new QVBoxLayout(enter);
    FEdit = NamedWidget<QLineEdit>(enter, QStringLiteral("EditAmps"));
    // The field starts with the reference amps, which the initializer list put into ReturnString.
    FEdit->setText(ReturnString);
    enterLayout->addWidget(FEdit);
    moduleLayout->addWidget(enter);
    layout->addWidget(module);
    QPushButton* ok = AddButtons(this, layout, text);
    connect(ok, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    RestoreKindPosition<TFormAmpsSetup>(this, FPositionsFile);
}

TFormAmpsSetup::~TFormAmpsSetup()
{
    SaveKindPosition<TFormAmpsSetup>(this, FPositionsFile);
}

void TFormAmpsSetup::ButtonOKClick()
{
    String edit = FEdit->text();
    const String fault = AmpsValueFault(FLimits, edit, FText);
    // The text goes back into the field before the fault is looked at, so the field shows what the
    // check left in edit. done later reads the field and not this local string.
    FEdit->setText(edit);
    if (!fault.isEmpty()) {
        TPanelDialogs::Message(windowTitle(), fault, this, geometry());
        // Returning without accept keeps the dialog open for another try.
        return;
    }
    FDoSave = true;
    accept();
}

// After OK the result comes from the field's text; any other way out gives the fallback amps from
// the limits, replacing the reference amps that ReturnString held until now.
void TFormAmpsSetup::done(int result)
{
    ReturnString = FDoSave ? AmpsSetupResult(FEdit->text()) : FLimits.FallBackAmps;
    QDialog::done(result);
}

} // namespace panel
