#pragma once

// The rename dialog of a panel tab or a picture label: the caller acts only when it was not
// cancelled and the name changed.

#include "platform/rtl/Types.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace panel {

class TFormRename : public QDialog {
public:
    TFormRename(QWidget* owner, const String& curName, const String& captionForm,
                const std::function<String(int)>& text, String positionsFile);
    ~TFormRename() override;

    String CaptionOnForm;
    String ReturnName;
    bool CancelClicked = true;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QLineEdit* FEdit = nullptr;
    String FPositionsFile;
};

} // namespace panel
