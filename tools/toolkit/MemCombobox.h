#pragma once
// A file box that keeps the files typed into it as its history.

#include <QComboBox>

class TMemCombobox : public QComboBox {
    Q_OBJECT
public:
    // The entries a box keeps: leaving it with a new text drops the oldest beyond this.
    static constexpr int HistoryLimit = 10;

    explicit TMemCombobox(QWidget* parent = nullptr);
    // Delete on an entry of the open list removes it from the history.
    void DeleteEntry(int index);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
