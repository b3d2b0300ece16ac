#pragma once

// The field value editor: one field of one module record, its old value, a new value typed or
// chosen and checked by the kind the field needs, and the whole record for reference.

#include "plugins/panel/core/FieldEditRules.h"
#include "plugins/panel/core/PanelSettings.h"

#include <QDialog>
#include <QMap>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace panel {

struct TEditFieldArgs {
    String Caption;
    // The column edited, its storage and its size (0: no limit).
    String Field;
    TFieldDataKind Kind = TFieldDataKind::Text;
    int FieldSize = 0;
    String BadValue;
    String EAN;
    String HelpText;
    String Language;
    QStringList ListValues;
    QStringList CompFunctions;
    TAcceptValue Accept = TAcceptValue::av_String;
    const TConfigOption* Options = nullptr;
    // The record's values by column; false when no record has the key.
    std::function<bool(QMap<String, String>& values)> Record;
    std::function<String(int)> Text;
    // A plain message box.
    std::function<void(const String&)> Message;
    String PositionsFile;
};

class TFormEditField : public QDialog {
public:
    TFormEditField(QWidget* owner, TEditFieldArgs args);
    ~TFormEditField() override;

    bool ChangeValue = false;
    String ReturnValue;
    // The dialog cannot be used and closes as soon as it is shown.
    bool DoCloseEarly = true;
    int RowBold = -1;
    TKeysAllowed KeysAllowed = TKeysAllowed::ka_All;

    void ButtonOkClick();
    void ButtonCancelClick();
    void FillRecordView();
    QTableWidget* Grid() const { return FGrid; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    String T(int id) const;

    TEditFieldArgs FArgs;
    QLineEdit* FBefore = nullptr;
    QLineEdit* FAfter = nullptr;
    QComboBox* FAfterList = nullptr;
    QPlainTextEdit* FHelp = nullptr;
    QTableWidget* FGrid = nullptr;
};

// Shows the editor modally (or through its test runner); true with the new value when one was
// accepted.
bool RunEditField(QWidget* owner, TEditFieldArgs args, String& newValue);

} // namespace panel
