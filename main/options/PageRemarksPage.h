#pragma once

// The page remarks page: the free remarks of the current page with who and when, and a hidden
// view of the page's application data. Nothing is stored before OK.

#include "options/OptionsDialog.h"

class QLabel;
class QPlainTextEdit;

class TPageRemarksPage : public TOptionsPage {
public:
    QWidget* Create(TOptionsDialog& ADialog) override;
    void LoadResourceStrings(TOptionsDialog& ADialog) override;
    void Init(TOptionsDialog& ADialog) override;
    void Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog) override;

    QLabel* PageCommentsLabel = nullptr;
    QPlainTextEdit* PageCommentsList = nullptr;
    QLabel* PageApplicationLabel = nullptr;
    QPlainTextEdit* PageApplicationList = nullptr;
    QLabel* LastChangedLabel = nullptr;
    QLabel* PageNoOnComments = nullptr;
    QLabel* UserNameIDlabel = nullptr;
    bool PageApplicationListChanged = false;
    // Set by OK when remarks or application data changed.
    bool LocalDataChanged = false;

    // Ctrl+click on a label: the application data (true) or the remarks.
    void ShowApplicationView(bool AApplication);
    void ShowPageApplicationData();

private:
    TOptionsDialog* FDialog = nullptr;
};
