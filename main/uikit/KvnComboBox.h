#pragma once

// The combo box whose text part is the custom-drawn edit in marked-text mode and whose list
// draws the entries' over- and under-lines character by character.

#include "uikit/KvnEdit.h"

class TKvnComboBox : public TMarkedComboBase {
    Q_OBJECT
public:
    explicit TKvnComboBox(QWidget* AParent = nullptr);

    bool IsValid() { return AnEdit->IsValid(); }
    int GetLong() const { return AnEdit->GetLong(); }
    float GetReal() const { return AnEdit->GetReal(); }

    // Character widths and drawing of the list's entries; SetCharWidthAndDrawing gives the
    // edit the same.
    std::function<void(QWidget* AControl, QChar AChar, int& AWidth)> OnCharWidth;
    std::function<void(QWidget* AControl, QChar AChar, const QRect& ACell, TCharMode AMode)>
        OnDrawChar;
    void
    SetCharWidthAndDrawing(std::function<void(QWidget*, QChar, int&)> AWidth,
                           std::function<void(QWidget*, QChar, const QRect&, TCharMode)> ADraw);

    void DrawItem(QPainter& APainter, const QRect& ARect, const String& AText) override;

    TKvnEdit* AnEdit;

protected:
    String EditText() const override { return AnEdit->Text(); }
    void SetEditText(const String& AText) override { AnEdit->SetText(AText); }
};
