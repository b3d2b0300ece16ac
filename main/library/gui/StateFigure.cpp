/*
 * Draws a library type in one of its states into an icon and fills the data dialog's state box
 * with one such icon per state. RegisterStateFigure hooks this into the dialog's extensions; from
 * then on the dialog hands over its box and a symbol name, and the type comes from the drawing's
 * library types.
 */
#include "library/gui/StateFigure.h"

#include "datadialogs/DataDialog.h"
#include "datadialogs/ShowDataDialog.h"
#include "document/Drawing.h"
#include "library/gui/PreviewItems.h"
#include "platform/graphics/Canvas.h"
#include "symbols/LibType.h"

#include <QComboBox>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <vector>

QIcon SymbolStatePicture(TGdrLibType& AType, Integer AState, const QSize& ASize, TColor ABack,
                         Integer ADirection, bool AMirror)
{
    QImage Image(ASize, QImage::Format_RGB32);
    // Filled first, because the figure is drawn transparent and leaves the rest of the image as it
    // is.
    Image.fill(ToQColor(ABack));
    // Neither a context nor a canvas is given: DrawInto supplies a canvas on the image for the one
    // drawing.
    TCanvasSymbol Figure(nullptr, nullptr);
    Figure.SetBackColor(ABack);
    Figure.SetTransparent(true);
    Figure.SetShowConnsRef(false);
    Figure.SetShowNameRef(false);
    Figure.SetMargin(5);
    Figure.SetLoadEmidiate(true);
    Figure.ShowLibType(&AType);
    Figure.SetState(AState);
    Figure.SetDirection(ADirection);
    Figure.SetHMirror(AMirror);
    Figure.DrawInto(Image);
    return QIcon(QPixmap::fromImage(Image));
}

bool FillStateFigure(QComboBox& ABox, TGdrLibType* AType)
{
    if (!AType)
        return false;
    std::vector<Integer> States;
    AType->GetStates(States);
    // Two text lines high but at least 24, and twice as wide: a font height of 15 gives icons of
    // 60 by 30.
    const int Height = std::max(ABox.fontMetrics().height() * 2, 24);
    const QSize Size(Height * 2, Height);
    ABox.setIconSize(Size);
    // State 0 is added by hand, ahead of the states the type reports.
    ABox.addItem(SymbolStatePicture(*AType, 0, Size, clWhite), QStringLiteral("0"), 0);
    for (const Integer State : States) {
        ABox.addItem(SymbolStatePicture(*AType, State, Size, clWhite), QString::number(State),
                     int(State));
        const String Title = AType->GetStateTitle(State);
        // The tip goes to the item just added, which is the last one.
        if (!Title.isEmpty())
            ABox.setItemData(ABox.count() - 1, Title, Qt::ToolTipRole);
    }
    return true;
}

void RegisterStateFigure()
{
    TDataDialogExtensions Data = DataDialogExtensions();
    Data.CreateStateFigure = [](TDataDialog& AForm, const String& ALibName) {
        // A dialog without a drawing or a state box gets false, and so does a symbol the project
        // does not know.
        TLibTypes* Types = AForm.Drawing ? AForm.Drawing->LibTypes() : nullptr;
        return AForm.StateBox && Types &&
               FillStateFigure(*AForm.StateBox, Types->FindType(ALibName, 0, false, false));
    };
    SetDataDialogExtensions(std::move(Data));
}

bool HasStateFigure()
{
    return bool(DataDialogExtensions().CreateStateFigure);
}
