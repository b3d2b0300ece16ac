#pragma once

// The marking program's import settings: the list of [CPMarking] pairs and the editor of one
// pair. Both dialogs are modal and freed by their caller; the pairs are written back after each
// accepted edit.

#include "plugins/panel/core/PanelExports.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace panel {

using TTextFn = std::function<String(int)>;
using TMessageFn = std::function<void(const String&)>;

class TFormEditAddCPItem : public QDialog {
public:
    TFormEditAddCPItem(QWidget* owner, const String& kind, const String& setting,
                       const std::vector<TMarkingSetup>& pairs, int edited, const TTextFn& text,
                       TMessageFn message, String positionsFile);
    ~TFormEditAddCPItem() override;

    // The refusal is told and the dialog stays; otherwise it closes accepted.
    void ButtonOkClick();

    bool OKClikked = false;
    String ReturnTessaroStr, ReturnClipProjectStr;

protected:
    void done(int result) override;

private:
    std::vector<TMarkingSetup> FPairs;
    int FEdited;
    TTextFn FText;
    TMessageFn FMessage;
    String FPositionsFile;
    QLineEdit *FName = nullptr, *FSetting = nullptr;
};

class TFormClipPSetup : public QDialog {
public:
    // editor runs the pair editor modally; tests put their own in.
    using TEditor = std::function<void(TFormEditAddCPItem&)>;
    TFormClipPSetup(QWidget* owner, String settingsFile, const TTextFn& text, TMessageFn message,
                    String positionsFile, TEditor editor = {});
    ~TFormClipPSetup() override;

    void LoadPairs();
    void ButtonEditClick();
    const std::vector<TMarkingSetup>& Pairs() const { return TArrayCPSetups; }

private:
    bool WritePairs();
    void UpdateEdit();

    String FSettingsFile;
    TTextFn FText;
    TMessageFn FMessage;
    String FPositionsFile;
    TEditor FEditor;
    std::vector<TMarkingSetup> TArrayCPSetups;
    QListWidget* FList = nullptr;
    QPushButton* FEdit = nullptr;
};

} // namespace panel
