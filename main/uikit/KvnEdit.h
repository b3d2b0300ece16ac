#pragma once

// The custom-drawn number, measurement and marked-text edit. It paints border, characters,
// marks, selection and caret itself; the text, marks, mask and selection live in TKvnEditText,
// the values come from ReadKvnValue.

#include "uikit/MarkedControls.h"
#include "uikit/core/KvnEditText.h"

#include <QWidget>

#include <functional>
#include <optional>

class TKvnEdit : public QWidget {
    Q_OBJECT
public:
    explicit TKvnEdit(QWidget* AParent = nullptr);

    String Text() const { return FModel.Text(); }
    void SetText(const String& AText);
    TBhModes Behaviour() const { return FModel.Behaviour; }
    void SetBehaviour(TBhModes AValue);
    QChar HiLine() const { return FModel.HiLine; }
    void SetHiLine(QChar AValue) { FModel.HiLine = AValue; }
    QChar LowLine() const { return FModel.LowLine; }
    void SetLowLine(QChar AValue) { FModel.LowLine = AValue; }
    TKvnCharCase CharCase() const { return FModel.CharCase(); }
    void SetCharCase(TKvnCharCase AValue);
    String MaskString() const { return FModel.MaskString(); }
    void SetMaskString(const String& AValue);
    QChar MaskChar() const { return FModel.MaskChar(); }
    void SetMaskChar(QChar AValue);
    String GetMaskTextValue(int AIndex) const { return FModel.GetMaskTextValue(AIndex); }
    bool AutoSelect = true;
    int KeyUpLine = Qt::Key_PageUp;
    int KeyUnderLine = Qt::Key_PageDown;

    // Limits: only the values are kept.
    void SetNumMin(std::optional<int> AValue) { FRule.Min = AValue; }
    void SetNumMax(std::optional<int> AValue) { FRule.Max = AValue; }
    // A unit table of at most 50 (suffix, factor) pairs; ADefUnitIndex counts from 1.
    void SetMeasurement(const std::vector<TMeasureUnit>& AUnits, int ADefUnitIndex);
    void ResetMeasurement();
    // Reads the value; the only step that updates GetLong and GetReal.
    bool IsValid();
    int GetLong() const { return FValue.Long; }
    float GetReal() const { return FValue.Real; }

    const TKvnEditText& Model() const { return FModel; }
    int VisibleStart() const { return FStart; }

    std::function<void(TKvnEdit*)> OnChangeEvent;
    std::function<void(TKvnEdit*, QChar, int&)> CharWidth;
    std::function<void(TKvnEdit*, QChar, const QRect&, TCharMode)> OnDrawCharEvent;

    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void ToggleMark(bool AOver);

    // The character position (1-based) under x.
    int PosFromX(int AX) const;

    QSize sizeHint() const override { return {100, 22}; }

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void inputMethodEvent(QInputMethodEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    int CellWidth(int APos) const;
    // Brings the caret into the visible window in one pass.
    void ScrollToCaret();
    void Changed();

    TKvnEditText FModel;
    TKvnValueRule FRule;
    TKvnValue FValue;
    int FStart = 1;
    int FAnchor = 1;
};
