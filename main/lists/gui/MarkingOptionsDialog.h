#pragma once

// The marking-print options: before a list goes to the marking-print program the user picks
// one of its import templates for the list kind, asks for a plain CSV import, deletes a template
// or cancels. The dialog edits the command line; it starts nothing.

#include "lists/ExternalHandOver.h"
#include "lists/MarkingTemplates.h"
#include "uikit/DialogBase.h"

class QLabel;
class QListWidget;
class QPushButton;

class TFormThirdPartyProgramsOption : public TMrlDialog {
    Q_OBJECT
public:
    // 1 open, 2 template chosen, 3 CSV, 4 cancelled.
    enum {
        coOpen = 1,
        coTemplate = 2,
        coCsv = 3,
        coCancel = 4
    };

    explicit TFormThirdPartyProgramsOption(const TMarkingOptionsRequest& ARequest,
                                           QWidget* AParent = nullptr);

    void LoadTemplateList();
    void SelectClick();
    void NewClick();
    void DeleteClick();

    int CloseOption = coOpen;
    String ReturnString;
    String ImportFilter;
    String TheInifile;
    String TheListType;
    std::vector<TMarkingTemplate> Templates;

    QLabel* LabelHeaderMPrintPro;
    QListWidget* ListBoxMISFiles;
    QPushButton* ButtonSelect;
    QPushButton* ButtonNew;
    QPushButton* ButtonCancel;
    QPushButton* ButtonDelete;

protected:
    void done(int AResult) override;
};

// Registers the dialog as the hand-over's marking options.
void RegisterMarkingOptionsDialog();
