#pragma once

// A new page in an open project: the kind of page asked in a small dialog (with a template from
// the new project dialog for kinds that have template groups), then inserted at a position
// with its number, page reference chain, current-path names and contact references kept
// consistent.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <QList>

class QButtonGroup;
class QGroupBox;
class QWidget;
class TDocWindow;

class TNewPageDialog : public TMrlDialog {
    Q_OBJECT
public:
    TNewPageDialog(QWidget* AOwner, bool AWithStandards);

    // The offered page functions, in item order.
    const QList<TPageFunction>& PageFunctions() const { return FFunctions; }
    int ItemIndex() const;
    void SetItemIndex(int AIndex);

    QGroupBox* PageFunctionGrp = nullptr;
    QButtonGroup* Items = nullptr;

private:
    void FillPageFunctions(bool AWithStandards);
    QList<TPageFunction> FFunctions;
};

// The page functions the dialog offers for the program type, in order.
QList<TPageFunction> OfferedPageFunctions(int AProgramType, bool AWithStandards);

// True when a page is to be made; ATemplateFile is the chosen template (empty: none).
bool AskPageFunction(bool AWithStandards, TPageFunction& APageFunction, String& ATemplateFile);

// APosition is 1-based (beyond the page count: at the end); ACopyIndex is the 0-based page whose
// format a page inserted in the middle copies. True only when the project gained a page.
bool InsertNewPage(QWidget* AWindow, int APosition, int ACopyIndex, TPageFunction APageFunction,
                   const String& ATemplateFile, bool AForceSchematic, bool ASuffixAdd);
// The two joined; false when the questions were cancelled or AWindow is no document window.
bool AskAndInsertNewPage(QWidget* AWindow, int APosition, int ACopyIndex, bool ASuffixAdd,
                         bool AWithStandards);
