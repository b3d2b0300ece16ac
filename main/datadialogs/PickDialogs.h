#pragma once

// Two small pickers of the data dialog: one value in a combo box (free text with suggestions, or
// a choice from a fixed list), and a line of a ";"-separated text file.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class TStrings;

class TFormDataFieldDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TFormDataFieldDialog(QWidget* AOwner = nullptr);
    QLabel* LabelComboHeader = nullptr;
    QComboBox* AdvComboBox = nullptr;
    QPushButton *ButtonOK = nullptr, *ButtonCancel = nullptr;
    bool OkPressed = false;
};

// AValue is the combo text whether or not OK was pressed; the result is OK.
bool ShowDataFieldDialog(const String& ACaption, const String& AHeader, bool AListOnly,
                         String& AValue, const TStrings* AItems);

class TSelectLineFromFile : public TMrlDialog {
    Q_OBJECT
public:
    explicit TSelectLineFromFile(QWidget* AOwner = nullptr);
    ~TSelectLineFromFile() override;

    QTreeWidget* AdvListView1 = nullptr;
    QStatusBar* StatusBar = nullptr;
    String SelectedString;
    bool SelectedSomething = false;
    String TheFilePath;

    // One item per line whose first field is not blank; as many columns as the longest line.
    void LoadLines(const QStringList& ALines, const String& AColumnPrefix,
                   const String& AFirstColumnHeader);
    void PickSelected();

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
};

// False without showing anything when the file is missing or lists nothing; a file that cannot
// be read is reported naming it.
bool ShowSelectLineFromFile(const String& AFileName, const String& ACaption,
                            const String& APreselect, String& ASelected,
                            const String& AColumnPrefix, const String& AFirstColumnHeader);
