#pragma once

// The added-picture dialog: a group picture and a label text for a leaf module of the preview.
// Labels of the pictures come from the settings file's [LabelSetup]; a renamed label is written
// back through WriteLabel.

#include "plugins/panel/core/PanelDialogRules.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;

namespace panel {

class TFormAddedPicture : public QDialog {
public:
    struct TArgs {
        String Description;
        String CurrentPicture;
        String CurrentLabel;
        String Language;
        String GroupFolder;
        QStringList LabelSetup;
        std::function<void(const String& key, const String& value)> WriteLabel;
        std::function<String(int)> Text;
        String PositionsFile;
    };
    TFormAddedPicture(QWidget* owner, TArgs args);
    ~TFormAddedPicture() override;

    bool OKClicked = false;
    // The label text, and the picture's file name without folder (empty: no picture).
    String ReturnString;
    String ReturnPicture;

    // OK: refused with text 346 for a label holding "###".
    void ButtonOkClick();
    // The rename of the entry's label through the rename dialog.
    void RenameLabel(int row);

private:
    TArgs FArgs;
    std::vector<TAddedPictureEntry> FEntries;
    QListWidget* FList = nullptr;
    QLineEdit* FEdit = nullptr;
};

} // namespace panel
