#pragma once

// The record editor panel: one record of a dataset as rows of right-aligned field names and
// edits (check boxes for Boolean fields), with a value list or a selection dialog behind each
// editable edit's button, keyboard moves between edits and records, read-only marks and link
// values drawn as links. Edits write into the dataset's record as the user types; the owner
// calls DataChanged after the dataset moved or changed state.

#include "database/library/core/DBDataset.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QTableView;
class QToolButton;
class TmrlDataset;
class TmrlField;
class TDBRecordEdit;

class TmrlDBEdit : public QLineEdit {
    Q_OBJECT
public:
    // The edit shows the field of that index of the panel's dataset.
    TmrlDBEdit(TDBRecordEdit* APanel, int AFieldIndex, QWidget* AParent);
    // Looked up on each use: a refreshed dataset makes its fields anew. Null without an open
    // dataset.
    TmrlField* Field() const;
    int FieldIndex() const { return FFieldIndex; }
    const String& FieldName() const { return FFieldName; }
    TFieldType DataType() const { return FType; }
    // The row's button; none for read-only edits.
    QToolButton* Button = nullptr;
    // The field's value into the text, with the link look.
    void ShowValue();
    bool IsLink() const { return FLink; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;

private:
    friend class TDBRecordEdit;
    void PlaceButton();
    TDBRecordEdit* FPanel;
    int FFieldIndex;
    String FFieldName;
    TFieldType FType = ftUnknown;
    bool FLink = false;
};

class TDBRecordEdit : public QScrollArea {
    Q_OBJECT
public:
    explicit TDBRecordEdit(QWidget* AParent = nullptr);
    ~TDBRecordEdit() override;

    int DBTopOffset = 8;
    int DBOffset = 8;
    int DBLeftOffset = 100;
    int minDBEditWidth = 20;

    TmrlDataset* DataSource() const { return FDatasource; }
    // Builds the rows (none without a dataset).
    void SetDataSource(TmrlDataset* AValue);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue);
    // Fields whose edits stay read-only, and fields whose button asks the owner (names compared
    // without regard to case).
    QStringList ReadOnlyFields;
    QStringList SelectValueFields;
    bool IsShowingDeleteRecord() const { return FIsShowingDeleteRecord; }
    void SetIsShowingDeleteRecord(bool AValue);
    bool RecordSelected() const { return FRecordSelected; }
    void SetRecordSelected(bool AValue);
    bool Flat() const { return FFlat; }
    void SetFlat(bool AValue);
    QMenu* PopUpMenu = nullptr;

    TmrlDBEdit* SelectedEdit() const { return FSelectedEdit; }
    // Focuses the edit and makes it the selected one.
    void SelectEdit(TmrlDBEdit* AEdit);
    TmrlDBEdit* GetEditForField(const String& AFieldName) const;
    QCheckBox* GetCheckBoxForField(const String& AFieldName) const;
    const QList<TmrlDBEdit*>& Edits() const { return FEdits; }
    // Each edit as wide as the grid's column of its field; answers false.
    bool SetFieldWidths(QTableView* ADbGrid);
    // The edits stop (and start again) following the dataset.
    void DisableDatasource();
    void EnableDatasource();
    bool DatasourceEnabled() const { return FEnabled; }
    // The current record's values into every edit and box; the owner calls it after the dataset
    // moved, posted, cancelled or was refreshed.
    void DataChanged();
    void ShowValueListBox();
    // With AEvent the owner is told first.
    void HideValueListBox(bool AEvent);
    bool ValueListShowing() const;
    QListWidget* ValuelistBox() const { return FValueList; }
    int MinClientWidth() const;
    int EditHeight() const { return FEditHeight; }

    std::function<void(TDBRecordEdit*, QListWidget*)> onShowValueListBox;
    std::function<void(TDBRecordEdit*, QListWidget*)> onHideValueListBox;
    std::function<void(TmrlDBEdit*)> onSelectValueDialog;
    std::function<void(QWidget*)> OnDBEditChange;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    friend class TmrlDBEdit;
    void Build();
    void FitEditWidth(TmrlDBEdit* AEdit);
    int WidthLimit(const TmrlDBEdit* AEdit) const;
    void EditTextEdited(TmrlDBEdit* AEdit, const QString& AText);
    void CheckBoxClicked(QCheckBox* ABox, int AFieldIndex);
    TmrlField* FieldAt(int AIndex) const;
    void EditEntered(TmrlDBEdit* AEdit);
    bool EditKeyDown(TmrlDBEdit* AEdit, QKeyEvent* AEvent);
    void FocusNext(TmrlDBEdit* AEdit, bool AForward);
    void DropDownClick(TmrlDBEdit* AEdit);
    void PickValue();
    void SelectMatching(const QString& AText);
    bool IsFieldReadOnly(const String& AFieldName) const;
    // Puts a browsing dataset into edit state; false when it refused.
    bool StartEdit();
    void Restyle();

    TmrlDataset* FDatasource = nullptr;
    QWidget* FContent;
    QList<TmrlDBEdit*> FEdits;
    QList<QCheckBox*> FBoxes;
    QList<int> FBoxFields;
    // Edits and boxes in creation order, for moving the focus.
    QList<QWidget*> FControls;
    QList<QLabel*> FLabels;
    TmrlDBEdit* FSelectedEdit = nullptr;
    QListWidget* FValueList = nullptr;
    bool FReadOnly = false;
    bool FIsShowingDeleteRecord = false;
    bool FRecordSelected = false;
    bool FFlat = false;
    bool FEnabled = true;
    bool FShowing = false;
    int FEditHeight = 21;
    QMetaObject::Connection FFocusWatch;
};
