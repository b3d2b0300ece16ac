#pragma once
// The dialog that chooses the source and target languages of a new dictionary.

#include "plugins/translation/core/Languages.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace translation {

class TCreateDictionaryDlg : public QDialog {
    Q_OBJECT
public:
    // Opens on the user's language as source and only target.
    explicit TCreateDictionaryDlg(QWidget* AOwner, TLangID AUserLanguage = SystemDefaultLanguage());
    bool Execute() { return exec() == QDialog::Accepted; }

    TLangID FromLanguage() const;
    void SetFromLanguage(TLangID ALanguage);
    TLangIDArray ToLanguages() const;
    void SetToLanguages(const TLangIDArray& ALanguages);

    QLabel* LabelFromLanguage;
    QComboBox* CmbFromLanguage;
    QLabel* LabelToLanguage;
    QListWidget* ListBoxToLanguage;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

private:
    void UpdateOk();

    TLanguageObjects FLangObjects;
    std::vector<TLangID> FIds; // per entry of both lists
};

} // namespace translation
