#pragma once

// The custom-drawn number, measurement and marked-text edit. It paints border, characters,
// marks, selection and caret itself; the text, marks, mask and selection live in TKvnEditText,
// the values come from ReadKvnValue.

#include "uicore/KvnEditText.h"
#include "uikit/MarkedControls.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QMenu;
class TCompletionDropDown;
class TKvnPopUp;

class TKvnEdit : public QWidget {
    Q_OBJECT
public:
    explicit TKvnEdit(QWidget* AParent = nullptr);
    ~TKvnEdit() override;

    // In plain-edit mode the plain edit's text.
    String Text() const;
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
    // Before the edit handles a key; setting the key to 0 (the character to NUL) drops it.
    std::function<void(TKvnEdit*, int& AKey, Qt::KeyboardModifiers)> OnKeyDownEvent;
    std::function<void(TKvnEdit*, QChar& AChar)> OnKeyPressEvent;
    std::function<void(TKvnEdit*)> OnEnter;
    std::function<void(TKvnEdit*)> OnExit;
    // After the caret was placed.
    std::function<void(TKvnEdit*, Qt::MouseButton, const QPoint&)> OnMouseDownEvent;
    std::function<void(TKvnEdit*)> OnDblClick;
    std::function<void(TKvnEdit*)> OnClick;
    // The context menu's Text Link item, shown only with a handler.
    std::function<void(TKvnEdit*)> OnLinkText;

    // The shared context menu, shown when the edit has no menu of its own (PopupMenu).
    TKvnPopUp* APopUp = nullptr;
    QMenu* PopupMenu = nullptr;

    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void DeleteSelection();
    void SelectAll();
    void ToggleMark(bool AOver);
    // The text when the edit last received the focus; Undo writes it back, caret at the end.
    String UndoText() const { return FUndoText; }
    void Undo();
    // A special character (the handler, else the kit's character map) in place of the
    // selection; the caret stays in front of it.
    void InsertSymbol();
    // Points the shared menu's items at this edit and sets their state.
    void PrepareMenu(TKvnPopUp* AMenu);

    // Completion from the typed-string history.
    bool AutoCom() const;
    void SetAutoCom(bool AValue);
    bool ForceAutoCom() const;
    void SetForceAutoCom(bool AValue);
    int DropDownCount() const;
    void SetDropDownCount(int AValue);
    // Adds the text to the history while completion is active; it stays Unicode.
    void AddAutoComText();
    TCompletionDropDown* DropDown() const { return FDropDown; }

    // Plain-edit mode: a standard line edit covers the edit, takes its text and serves its
    // event handlers; switching back takes the text again.
    bool ForceNormalEdit() const { return FNormalEdit != nullptr; }
    void SetForceNormalEdit(bool AValue);
    QLineEdit* NormalEdit() const { return FNormalEdit; }

    // The character position (1-based) under x.
    int PosFromX(int AX) const;

    QSize sizeHint() const override { return {100, 22}; }

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void inputMethodEvent(QInputMethodEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    // The key handling after OnKeyDownEvent and OnKeyPressEvent.
    void HandleKey(QKeyEvent* AEvent, int AKey, const String& AText);
    void ShowMenu(const QPoint& AGlobal);
    int CellWidth(int APos) const;
    // Brings the caret into the visible window in one pass.
    void ScrollToCaret();
    void Changed();

    TKvnEditText FModel;
    TKvnValueRule FRule;
    TKvnValue FValue;
    int FStart = 1;
    int FAnchor = 1;
    bool FDoubleClick = false;
    String FUndoText;
    TCompletionDropDown* FDropDown;
    QLineEdit* FNormalEdit = nullptr;
};
