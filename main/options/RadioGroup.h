/*
 * Declares a group box whose radio buttons are addressed by index, so callers read and set the
 * choice as a number and hear of clicks through a signal without arguments.
 */
#pragma once

#include "platform/rtl/Types.h"

#include <QGroupBox>

class QButtonGroup;
class QRadioButton;

// A radio group of entries.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const char* AName, int ACount, QWidget* AParent);
    int ItemIndex() const;
    void SetItemIndex(int AIndex);
    void SetItemText(int AIndex, const String& AText);
    QRadioButton* Item(int AIndex) const;
    // The entries replaced; none selected.
    void SetItems(const QStringList& AItems);
    int Count() const;
signals:
    void Clicked();

private:
    QButtonGroup* FGroup;
};
