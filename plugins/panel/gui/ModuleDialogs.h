#pragma once

// The module dialogs of the preview's menu: which phases a module takes under its parent, and
// the rated amps it is calculated with. The caller reads ReturnString after the dialog ran;
// the rules are the core's.

#include "plugins/panel/core/PanelDialogRules.h"

#include <QDialog>

#include <array>
#include <functional>

class QLineEdit;
class QRadioButton;

namespace panel {

class TFormPhaseSetup : public QDialog {
public:
    TFormPhaseSetup(QWidget* owner, const String& descStr, const String& phaseStr,
                    const String& parentPhase, bool earthControlable,
                    const std::function<String(int)>& text, String positionsFile);
    ~TFormPhaseSetup() override;

    // The new phase setup; empty: no change.
    String ReturnString;
    QRadioButton* Choice(int index) const { return FChoices[index]; }

protected:
    void done(int result) override;

private:
    String FPhasesStr, FParentPhaseStr, FEarth;
    bool FEarthControlable = true;
    bool FDoSave = false;
    std::array<QRadioButton*, 7> FChoices{};
    String FPositionsFile;
};

class TFormAmpsSetup : public QDialog {
public:
    TFormAmpsSetup(QWidget* owner, const String& descStr, const String& orgAmps,
                   const String& refAmps, const String& ampRange,
                   const std::function<String(int)>& text, String positionsFile);
    ~TFormAmpsSetup() override;

    // The amps taken, or the reference amps as they came (normalised) when not taken.
    String ReturnString;
    // OK: closes only with a value the limits take, else tells why.
    void ButtonOKClick();

protected:
    void done(int result) override;

private:
    TAmpsLimits FLimits;
    bool FDoSave = false;
    QLineEdit* FEdit = nullptr;
    std::function<String(int)> FText;
    String FPositionsFile;
};

} // namespace panel
