// The line bar: its controls, the line-style table and its pictures, the transfer with the
// window's line link and the enabling rules of the line controls.

#include "mainwindow/bars/SpeedBars.h"

#include "commandcontrol/CmdCtrl.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/Units.h"
#include "foundation/gui/UiHelpers.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "links/LineLink.h"
#include "links/LinkSettings.h"
#include "mainwindow/MainForm.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "model/LineStyles.h"
#include "model/Texts.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Classes.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSet>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTextStream>
#include <QToolBar>
#include <QToolButton>

namespace {

// The position in this array is the list number in the third column of StyleRows and the index
// into FDists, so the order of the files must not change on its own.
const char* const DistanceFiles[] = {"Standard.DST", "Channel.DST", "Chan25.DST", "Chan50.DST"};

// The table's rows: style, fill, distance list (-1 none; 0 standard, 1..3 channel lists).
struct TStyleRow {
    TLineStyle Style;
    TFillStyle Fill;
    int Dists;
};
// The row number becomes the item number of the line-type box, and the link receives that number
// for both line and fill style. A row inserted in the middle therefore shifts the meaning of all
// later items. For example, ls_SolidBox is item 11 and uses list 0, while ls_DashDotChannel is
// item 26 and uses list 1, Channel.DST.
const TStyleRow StyleRows[] = {
    {ls_Solid, fs_None, -1},
    {ls_Dash, fs_None, -1},
    {ls_DashDot, fs_None, -1},
    {ls_DashDotDot, fs_None, -1},
    {ls_DashDotDotDot, fs_None, -1},
    {ls_DashDashDot, fs_None, -1},
    {ls_DashDashDotDot, fs_None, -1},
    {ls_DashDashDotDotDot, fs_None, -1},
    {ls_Dot, fs_None, -1},
    {ls_FinDot, fs_None, -1},
    {ls_DualColor, fs_None, -1},
    {ls_SolidBox, fs_Solid, 0},
    {ls_EmptyBox, fs_None, 0},
    {ls_FDiagonal05Box, fs_FDiagonal05, 0},
    {ls_FDiagonal10Box, fs_FDiagonal10, 0},
    {ls_BDiagonal05Box, fs_BDiagonal05, 0},
    {ls_BDiagonal10Box, fs_BDiagonal10, 0},
    {ls_DiagCross05Box, fs_DiagCross05, 0},
    {ls_VerticalBox, fs_Vertical, 0},
    {ls_VertHoriBox, fs_VertHori, 0},
    {ls_HorizontalBox, fs_Horizontal, 0},
    {ls_DashedBox, fs_Dashed, 0},
    {ls_ZHashedBox, fs_ZHashed, 0},
    {ls_RoundBox, fs_Round, 0},
    {ls_SolidFDiag50, fs_None, 0},
    {ls_SolidCross50, fs_None, 0},
    {ls_DashDotChannel, fs_None, 1},
    {ls_DashDotChannel25, fs_None, 2},
    {ls_DashDotChannel50, fs_None, 3},
    {ls_ZFigur, fs_None, 0},
    {ls_BDiagonal05, fs_BDiagonal05, 0},
    {ls_BDiagonal10, fs_BDiagonal10, 0},
};

const char* const PatternLabels[] = {"HW", "X", "o", "L", "//"};
// Pixels added to x = 28 where a label starts, one for each entry of PatternLabels: "HW" begins at
// 21, "L" at 28.
const int PatternOffsets[] = {-7, -2, -2, 0, -3};

// Draws the items of the line-type box from the bar's table.
class TLineTypeDelegate : public QStyledItemDelegate {
public:
    TLineTypeDelegate(const TSpeedBars& ABars, QObject* AParent)
        : QStyledItemDelegate(AParent), FBars(ABars)
    {}
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override
    {
        const QRect R = AOption.rect;
        const bool Selected = AOption.state & QStyle::State_Selected;
        APainter->fillRect(R, Selected ? AOption.palette.highlight() : AOption.palette.base());
        APainter->drawImage(R.topLeft(),
                            FBars.LineTypeItemImage(AIndex.row(), R.width(), R.height()));
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Large enough for the sample picture, which is 52 by 10 and starts at (2, 3), so it ends
        // at 54 and 13.
        return {64, 16};
    }

private:
    const TSpeedBars& FBars;
};

// The closed line-type box shows the picture of its item, as the list does.
class TLineTypeBox : public QComboBox {
public:
    TLineTypeBox(const TSpeedBars& ABars, QWidget* AParent) : QComboBox(AParent), FBars(ABars) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter P(this);
        QStyleOptionComboBox Option;
        initStyleOption(&Option);
        // The item's text is a character that encodes the style for GetLineStyle, not a caption,
        // so it is kept out of the drawn field.
        Option.currentText.clear();
        P.drawComplexControl(QStyle::CC_ComboBox, Option);
        const QRect Field = style()->subControlRect(QStyle::CC_ComboBox, &Option,
                                                    QStyle::SC_ComboBoxEditField, this);
        if (currentIndex() >= 0)
            P.drawImage(Field.topLeft(),
                        FBars.LineTypeItemImage(currentIndex(), Field.width(), Field.height()));
    }

private:
    const TSpeedBars& FBars;
};

bool PipeEdition()
{
    return OemType() == oem_Dravo;
}

// Widths that do not parse are named once each, so a wrong width is visible in the log.
QSet<String>& LoggedWidths()
{
    static QSet<String> Logged;
    return Logged;
}

} // namespace

void TSpeedBars::CreateLineBar()
{
    QToolBar* Bar = NewObjectBar("LineToolBar");
    static const std::pair<const char*, const char*> Modes[] = {
        {"StraightLineToolBtn", "ActFunctionsStraightLines"},
        {"SlopingLineToolBtn", "ActFunctionsSlopingLines"},
        {"AngledLineToolBtn", "ActFunctionsAngledLines"},
        {"CurvedLineToolBtn", "ActFunctionsCurvedLines"},
        {"RectLineToolBtn", "ActFunctionsRectLines"},
        {"ArcLineToolBtn", "ActFunctionsArcLines"}};
    for (const auto& [Name, Action] : Modes)
        AddActionButton(Bar, Name, Action, true);
    AddActionButton(Bar, "FillAreaToolBtn", "ActFunctionsFillArea", true);
    Bar->addWidget(new QLabel(QStringLiteral("  T:"), Bar));
    QComboBox* Type = Named(new TLineTypeBox(*this, Bar), "LineTypeBox");
    Type->setMinimumWidth(72);
    Bar->addWidget(Type);
    Type->setItemDelegate(new TLineTypeDelegate(*this, Type));
    // FInSet marks changes made by the program, which must not be handled as a user's choice. For
    // other changes the enabling of the controls is brought up to date first. While the drop-down
    // list is open it stops there, and SpeedBoxChange is called only with the list closed.
    connect(Type, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, Type](int) {
        if (FInSet)
            return;
        if (TDocWindow* Doc = FForm.ActiveTDocWindow())
            UpdateLineSpeedBar(Doc->LineMode(), Doc->InDesignSymbol());
        if (!Type->view()->isVisible())
            SpeedBoxChange(Type);
    });
    AddActionButton(Bar, "ToolBtnArrows", "ActFunctionsWithArrow", true);
    // The button is hidden, yet its action still takes part: the transfer with the line link
    // reads, sets and marks it.
    AddActionButton(Bar, "ToolBtnInsulation", "ActFunctionsWithIsolation", true)->setVisible(false);
    WatchBox(AddBox(Bar, "  B:", "LineWidthBox", QStringLiteral("0.25"), {}), 1);
    WatchBox(AddBox(Bar, "  A:", "LineDistanceBox", QStringLiteral("10.0"), {}), 1);
    Bar->addWidget(new QLabel(QStringLiteral("  F:"), Bar));
    Bar->addWidget(Named(new TColorDropDown(Bar), "AdvDropDownColorLineColor"));
    AddActionButton(Bar, "ExtendLineToolBtn", "ActFunctionsExtendLine", true);
    QToolButton* Electric =
        AddActionButton(Bar, "ELectricLineToolBtn", "ActFunctionsElectricLines", true);
    Electric->setPopupMode(QToolButton::MenuButtonPopup);
    QMenu* ElectricMenu = Named(new QMenu(&FForm), "PopupElectricLine");
    for (const char* Kind :
         {"actFunctionsSelectElectricLines", "ActFunctionsSelectElectricLinesNodisConnection"})
        if (QAction* A = FForm.Action(Kind))
            ElectricMenu->addAction(A);
    Electric->setMenu(ElectricMenu);
    QAction* Sep = Bar->addSeparator();
    Sep->setObjectName(QStringLiteral("LineSeparator"));
    // SetLineSpeedBarData looks the separator up by this name to show or hide it.
    FControls.insert("LineSeparator", Sep);
    AddActionButton(Bar, "ToolBtnMountingCorrect", "ActFunctionsMountingCorrect", true);
    AddActionButton(Bar, "ToolButton1", "ActFunctionsWithoutWireNo", true);
    // This button has no action behind it, so its check state, enabling and mark are kept on the
    // button itself and need their own branches in the transfer methods.
    AddActionButton(Bar, "UseAltLinePenToolBtn", nullptr, true);
    AddActionButton(Bar, "JumperLinkToolBtn", "ActFunctionsJumperLink", true);
    AddActionButton(Bar, "PotentialToolBtn", "ActInsertPotential");
}

void TSpeedBars::LoadDistanceLists()
{
    for (int I = 0; I < 4; ++I) {
        // The lists are emptied and refilled in place, because the style table and the items of
        // the line-type box hold their addresses. A file that cannot be opened leaves its list
        // empty, is logged, and does not stop the others from loading.
        FDists[I].clear();
        QFile File(ProgramFolder() + QString::fromLatin1(DistanceFiles[I]));
        if (!File.open(QIODevice::ReadOnly | QIODevice::Text)) {
            LogMessage(QStringLiteral("Distance list %1 could not be read").arg(File.fileName()));
            continue;
        }
        QTextStream In(&File);
        while (!In.atEnd()) {
            const String Line = In.readLine().trimmed();
            if (!Line.isEmpty())
                FDists[I] << Line;
        }
    }
}

// Builds the style table, fills the line-type box from it and resets the other boxes to their
// starting values. S.Index is the next free position while the table is built and the number of
// entries afterwards; the arrays beside it are parallel, so each entry must be written in all of
// them at the same index before it is raised.
void TSpeedBars::InitLineStyleSelect()
{
    LoadDistanceLists();
    TLineStyleSelect S;
    for (const TStyleRow& Row : StyleRows) {
        S.Styles[S.Index] = Row.Style;
        S.Fills[S.Index] = Row.Fill;
        // A null list means that the style has no distances to choose from; UpdateLineSpeedBar
        // then leaves the distance box's items alone.
        S.Dists[S.Index] = Row.Dists < 0 ? nullptr : &FDists[Row.Dists];
        S.HasPict[S.Index] = true;
        ++S.Index;
    }
    if (PipeEdition()) {
        for (int Style = ls_Dravo_5_01; Style <= ls_Dravo_5_12; ++Style) {
            S.Styles[S.Index] = TLineStyle(Style);
            S.Fills[S.Index] = fs_None;
            S.HasPict[S.Index] = true;
            ++S.Index;
        }
        // The custom patterns must be the last five entries, since LineTypeItemImage counts them
        // back from the end. They share one line style and differ in the fill style alone, which
        // carries the pattern number 0 to 4.
        for (int Pattern = 0; Pattern < 5; ++Pattern) {
            S.Styles[S.Index] = ls_custom_pattern;
            S.Fills[S.Index] = TFillStyle(Pattern);
            S.HasPict[S.Index] = false;
            ++S.Index;
        }
    }
    // Stored before the box is filled, because the item pictures are drawn from this member and
    // not from the argument passed on.
    FLineStyleSelect = S;
    SetLineStyles(FLineStyleSelect);
    const int Unit = FForm.MeasureUnitIndex();
    for (const char* Name : {"LineWidthBox", "ArcLineWidthBox"})
        if (auto* Box = Control<QComboBox>(Name)) {
            // The entry is saved and written back so that refilling the list for the current unit
            // does not lose what the box shows.
            const String Text = Box->currentText();
            FillLineWidthComboBox(Box, Unit);
            Box->setEditText(Text);
        }
    if (auto* Box = Control<QComboBox>("ArcRadiusBox")) {
        const String Text = Box->currentText();
        FillStepSizeComboBox(Box, Unit);
        Box->setEditText(Text);
    }
    for (const char* Name : {"AdvDropDownColorLineColor", "AdvDropDownColorArcColor"})
        if (auto* Box = Control<TColorDropDown>(Name))
            Box->SetColor(clBlack);
    if (auto* Filter = Control<QComboBox>("SelectSymTypeBox"))
        Filter->setCurrentIndex(0);
    if (auto* Types = Control<QComboBox>("TextTypeBox")) {
        TStringList Captions;
        FillTextTypeCaptions(true, &Captions);
        Types->clear();
        for (int I = 0; I < Captions.Count(); ++I)
            Types->addItem(Captions.Strings(I));
        Types->setCurrentIndex(0);
    }
    UpdateTextCountGrp();
}

void TSpeedBars::SetLineStyles(const TLineStyleSelect& ASelect)
{
    auto* Type = Control<QComboBox>("LineTypeBox");
    if (!Type)
        return;
    // Clearing, filling and selecting all change the current index. The flag keeps the handler
    // from reacting to a half-filled list.
    FInSet = true;
    Type->clear();
    // Each item carries two things: its text is the character for the style, which GetLineStyle
    // turns back into a value, and its data is the address of its distance list as an integer, or
    // 0 for none.
    for (int I = 0; I < ASelect.Index; ++I)
        Type->addItem(String(LineStyleItemChar(ASelect.Styles[I])),
                      QVariant::fromValue(quintptr(ASelect.Dists[I])));
    Type->setCurrentIndex(0);
    Type->setMaxVisibleItems(Type->count());
    // Tag remembers the item whose distance list was last loaded, so UpdateLineSpeedBar can tell
    // whether a reload is needed. Item 0 has no list, so the first style with a list loads its
    // own.
    Type->setProperty("Tag", 0);
    FInSet = false;
    if (auto* Dist = Control<QComboBox>("LineDistanceBox")) {
        Dist->clear();
        Dist->addItems(FDists[0]);
        Dist->setEditText(QStringLiteral("2"));
    }
}

TLineStyle TSpeedBars::GetLineStyle() const
{
    auto* Type = Control<QComboBox>("LineTypeBox");
    if (!Type || Type->currentIndex() < 0)
        return ls_Solid;
    // The character code less 65 is the style's value: "A" gives 0 and "C" gives 2. An item's text
    // must therefore never be empty. All custom patterns yield the same style here; their number
    // is lost.
    return TLineStyle(Type->currentText().at(0).unicode() - 65);
}

void TSpeedBars::SetLineStyle(TLineStyle AStyle)
{
    auto* Type = Control<QComboBox>("LineTypeBox");
    if (!Type)
        return;
    // The search is exact and respects case, so "A" and "a" are different styles. A style that is
    // not in the list leaves the selection as it was, and of the custom patterns the first is
    // found.
    const int Index = Type->findText(String(LineStyleItemChar(AStyle)));
    if (Index >= 0)
        Type->setCurrentIndex(Index);
}

// Writes the state of the bar into the link. A marked action or button has no value to offer, so
// its property is first declared invalid and then not written; the validity must be set before the
// value because the value's branch asks for it. SetLineSpeedBarData sets and clears these marks.
void TSpeedBars::GetLineSpeedBarData(TLineLink& ALink)
{
    ALink.SetCompareData(false);
    auto* Type = Control<QComboBox>("LineTypeBox");
    const int Item = Type ? Type->currentIndex() : -1;
    // The same item number serves both calls, since line and fill style stand at the same index of
    // the style table. It is -1 when nothing is selected.
    ALink.SetIntegerLineStyle(Item);
    ALink.SetIntegerFillStyle(Item);
    if (auto* Color = Control<TColorDropDown>("AdvDropDownColorLineColor"))
        ALink.SetIntegerPenIndex(Integer(Color->Color()));
    ALink.SetStringPenWidth(BoxText("LineWidthBox"));
    ALink.SetStringDistance(BoxText("LineDistanceBox"));
    const auto Checked = [this](const char* AName) {
        QAction* A = FForm.Action(AName);
        return A && A->isChecked();
    };
    // Unlike Checked, this counts a disabled action as off even if its check mark is still set;
    // the check mark survives disabling.
    const auto EnabledChecked = [this](const char* AName) {
        QAction* A = FForm.Action(AName);
        return A && A->isEnabled() && A->isChecked();
    };
    const bool Design = ActiveDesignsSymbol();
    ALink.SetFillLineValid(!ActionMarked("ActFunctionsFillArea"));
    ALink.SetExtendLineValid(!ActionMarked("ActFunctionsExtendLine"));
    if (ALink.FillLineValid())
        ALink.SetFillLine(Checked("ActFunctionsFillArea"));
    // The alternative pen applies only while a symbol is being designed. Most of the line
    // functions below work the other way round and are written as off in that case.
    ALink.SetUseAltPenValid(!ButtonMarked("UseAltLinePenToolBtn") && Design);
    ALink.SetElectricalValid(!ActionMarked("ActFunctionsElectricLines"));
    if (ALink.ElectricalValid())
        ALink.SetElectrical(Checked("ActFunctionsElectricLines") && !Design);
    ALink.SetJumperLinkValid(!ActionMarked("ActFunctionsJumperLink"));
    if (ALink.JumperLinkValid())
        ALink.SetJumperLink(EnabledChecked("ActFunctionsJumperLink") && !Design);
    ALink.FIsWithIsolationValid = !ActionMarked("ActFunctionsWithIsolation");
    if (ALink.FIsWithIsolationValid)
        ALink.SetIsWithInsulation(EnabledChecked("ActFunctionsWithIsolation") && !Design);
    ALink.FIsWithArrowValid = !ActionMarked("ActFunctionsWithArrow");
    if (ALink.FIsWithArrowValid)
        ALink.SetIsWithArrow(EnabledChecked("ActFunctionsWithArrow") && !Design);
    ALink.FIsWithoutWireNosValid = !ActionMarked("ActFunctionsWithoutWireNo");
    if (ALink.FIsWithoutWireNosValid)
        ALink.SetIsWithoutWireNos(EnabledChecked("ActFunctionsWithoutWireNo"));
    if (ALink.ExtendLineValid()) {
        ALink.SetExtendLine(Checked("ActFunctionsExtendLine"));
        // Set whenever the extend property is valid, whether or not the action is checked.
        ALink.SetOpenLine(true);
    }
    if (ALink.UseAltPenValid())
        if (QToolButton* Alt = Control<QToolButton>("UseAltLinePenToolBtn"))
            ALink.SetUseAltPen(Alt->isChecked());
}

// Works in two ways. With ALastValid the bar's values go into the link, and then just those
// controls whose property is not valid are filled with the link's last valid values and lose their
// marks. Otherwise the bar takes over everything from the link, and properties that do not apply
// are disabled and marked.
void TSpeedBars::SetLineSpeedBarData(TLineLink& ALink, bool ALastValid)
{
    auto* Type = Control<QComboBox>("LineTypeBox");
    auto* Color = Control<TColorDropDown>("AdvDropDownColorLineColor");
    QToolButton* Alt = Control<QToolButton>("UseAltLinePenToolBtn");
    // Taken before GetLineSpeedBarData puts the box's style into the link, so it describes the
    // style the link came with.
    const bool Pipe = IsPipeLineStyle(ALink.LineStyle());
    const bool Design = ActiveDesignsSymbol();
    const auto ShowColor = [&] {
        if (Color) {
            Color->SetColor(TColor(ALink.IntegerPenIndex()));
            RememberOtherColor(Color->Color());
        }
    };
    const auto SetItem = [&](int AItem) {
        if (Type && AItem >= 0 && AItem < Type->count()) {
            // FInSet prevents the selection from coming back as a user's change. An item outside
            // the list, such as -1, leaves the box unchanged.
            FInSet = true;
            Type->setCurrentIndex(AItem);
            FInSet = false;
        }
    };
    if (ALastValid) {
        GetLineSpeedBarData(ALink);
        // In this mode the link is read for its last valid values, so it has to be switched off
        // again at the end of the branch.
        ALink.SetLastValidMode(true);
        if (!ALink.LineStyleValid())
            SetItem(ALink.IntegerLineStyle());
        if (!ALink.PenWidthValid())
            SetBoxText("LineWidthBox", ALink.StringPenWidth());
        if (!ALink.DistanceValid())
            SetBoxText("LineDistanceBox", ALink.StringDistance());
        if (!ALink.PenIndexValid())
            ShowColor();
        if (ActionMarked("ActFunctionsFillArea")) {
            SetActionMark("ActFunctionsFillArea", 0);
            EnableCmd(ci_FunctionsFillArea, "ActFunctionsFillArea", true);
        }
        if (ActionMarked("ActFunctionsExtendLine")) {
            SetActionMark("ActFunctionsExtendLine", 0);
            EnableCmd(ci_FunctionsExtendLine, "ActFunctionsExtendLine", true);
        }
        if (ButtonMarked("UseAltLinePenToolBtn")) {
            SetButtonMark("UseAltLinePenToolBtn", 0);
            if (Alt)
                Alt->setEnabled(true);
        }
        if (ActionMarked("ActFunctionsElectricLines")) {
            SetActionMark("ActFunctionsElectricLines", 0);
            // No fixed state is set here; the form is asked to work out the action's enabling
            // anew.
            if (QAction* E = FForm.Action("ActFunctionsElectricLines"))
                emit FForm.ActionUpdateRequested(E);
        }
        for (const auto& [Id, Name] :
             {std::pair{int(ci_FunctionsWithArrow), "ActFunctionsWithArrow"},
              {int(ci_FunctionsWithIsolation), "ActFunctionsWithIsolation"}})
            if (ActionMarked(Name)) {
                SetActionMark(Name, 0);
                // Arrow and insulation belong to pipe line styles, so losing the mark does not
                // enable them for another style.
                EnableCmd(Id, Name, Pipe);
            }
        ALink.SetLastValidMode(false);
    } else {
        int Item = ALink.IntegerLineStyle();
        if (PipeEdition() && ALink.LineStyle() == ls_custom_pattern)
            for (int I = 0; I < FLineStyleSelect.Index; ++I)
                if (FLineStyleSelect.Styles[I] == ls_custom_pattern) {
                    // The patterns share one line style, so the search stops at the first of them
                    // and the fill style gives the distance from there: pattern 2 selects the
                    // third.
                    Item = I + int(ALink.FillStyle());
                    break;
                }
        SetItem(Item);
        SetBoxText("LineWidthBox", ALink.StringPenWidth());
        SetBoxText("LineDistanceBox", ALink.StringDistance());
        ShowColor();
        // These two calls come before Show, which then takes the enabling they produced from the
        // actions. Validity in the link alone does not decide it.
        EnableCmd(ci_FunctionsFillArea, "ActFunctionsFillArea", ALink.FillLineValid());
        EnableCmd(ci_FunctionsExtendLine, "ActFunctionsExtendLine", ALink.ExtendLineValid());
        const auto Show = [this](const char* AName, bool AEnabled, bool AValue) {
            QAction* A = FForm.Action(AName);
            if (!A)
                return;
            A->setEnabled(AEnabled);
            if (AEnabled) {
                A->setCheckable(true);
                A->setChecked(AValue);
            }
            // A disabled action keeps its old check state, which says nothing about the line. The
            // mark makes GetLineSpeedBarData leave the property out.
            SetActionMark(AName, AEnabled ? 0 : 1);
        };
        QAction* Fill = FForm.Action("ActFunctionsFillArea");
        QAction* Extend = FForm.Action("ActFunctionsExtendLine");
        Show("ActFunctionsFillArea", Fill && Fill->isEnabled(), ALink.FillLine());
        Show("ActFunctionsExtendLine", Extend && Extend->isEnabled(), ALink.ExtendLine());
        const bool AltOn = ALink.UseAltPenValid() && Design;
        if (Alt) {
            Alt->setEnabled(AltOn);
            if (AltOn)
                Alt->setChecked(ALink.UseAltPen());
        }
        SetButtonMark("UseAltLinePenToolBtn", AltOn ? 0 : 1);
        Show("ActFunctionsElectricLines", ALink.ElectricalValid() && !Design, ALink.Electrical());
        Show("ActFunctionsJumperLink", ALink.JumperLinkValid() && !Design, ALink.JumperLink());
        Show("ActFunctionsWithArrow", ALink.FIsWithArrowValid && Pipe && !Design,
             ALink.IsWithArrow());
        Show("ActFunctionsWithoutWireNo", ALink.FIsWithoutWireNosValid && !Design,
             ALink.IsWithoutWireNos());
        Show("ActFunctionsWithIsolation", ALink.FIsWithIsolationValid && Pipe && !Design,
             ALink.IsWithInsulation());
    }
    if (QAction* Sep = qobject_cast<QAction*>(FindControl("LineSeparator"))) {
        QAction* Mounting = FForm.Action("ActFunctionsMountingCorrect");
        // The separator is shown only if a neighbour is. isVisibleTo answers for the button even
        // while the form itself is not on screen.
        Sep->setVisible((Mounting && Mounting->isVisible()) || (Alt && Alt->isVisibleTo(&FForm)));
    }
}

TRouterLineData TSpeedBars::GetRouterLineData()
{
    TRouterLineData R;
    R.LineStyle = GetLineStyle();
    // The router gets no box styles; they are replaced by a solid line.
    if (IsBoxLineStyle(R.LineStyle))
        R.LineStyle = ls_Solid;
    const String Text = BoxText("LineWidthBox");
    Integer Width = 0;
    const int Unit = links::SystemUnitIndex();
    if (!Text.trimmed().isEmpty() && ParseLengthWithUnit(Text, Unit, Width) && Width > 0) {
        R.LineWidth = Width;
    } else {
        // 250 stands for 0.25 mm. An empty box takes it silently, while a text that does not
        // parse, or gives zero or less, is also logged the first time it is met.
        R.LineWidth = 250;
        if (!Text.trimmed().isEmpty() && !LoggedWidths().contains(Text)) {
            LoggedWidths().insert(Text);
            LogMessage(QStringLiteral("Line width \"%1\" of the line bar is no width: the router "
                                      "takes 0.25 mm")
                           .arg(Text));
        }
    }
    QAction* Without = FForm.Action("ActFunctionsWithoutWireNo");
    R.WithoutWireNumber = Without && Without->isChecked();
    if (auto* Color = Control<TColorDropDown>("AdvDropDownColorLineColor"))
        R.PenIndex = Integer(Color->Color());
    return R;
}

void TSpeedBars::EnableLineSpeedBar(TKvnCommand ACommand)
{
    QToolBar* Bar = this->Bar("LineToolBar");
    const bool On = CmdCtrl()
                        ? CmdCtrl()->ActivateToolBar(ci_FunctionsLines, Bar, ACommand == c_Line)
                        : ACommand == c_Line;
    if (On)
        ToolbarsOn(Bar);
}

// Sets which line controls can be used. The order matters for the distance box: it is first
// enabled by style and then disabled again when area filling is on, and the last step looks at the
// result before it loads a list.
void TSpeedBars::UpdateLineSpeedBar(TLineMode ALineMode, bool AInDesignSymbol)
{
    auto* Type = Control<QComboBox>("LineTypeBox");
    auto* Width = Control<QComboBox>("LineWidthBox");
    auto* Dist = Control<QComboBox>("LineDistanceBox");
    QAction* Fill = FForm.Action("ActFunctionsFillArea");
    const bool FillOn = Fill && Fill->isChecked();
    if (Dist)
        Dist->setEnabled(IsBoxLineStyle(GetLineStyle()));
    const bool Curved = ALineMode == lm_Curved || ALineMode == lm_Arc;
    if (Type)
        Type->setEnabled(!((Fill && Fill->isEnabled() && FillOn) || Curved));
    if (Width)
        Width->setEnabled(!FillOn);
    if (Dist && FillOn)
        Dist->setEnabled(false);
    if (QToolButton* Alt = Control<QToolButton>("UseAltLinePenToolBtn")) {
        // A widget in a QToolBar is shown and hidden through the action that placed it, so the
        // button's own visibility would not do.
        if (QAction* Placed = Alt->property("BarAction").value<QAction*>())
            Placed->setVisible(AInDesignSymbol);
        Alt->setEnabled(AInDesignSymbol && !Curved && !FillOn);
    }
    if (Type && Dist && Type->currentIndex() >= 0 && Dist->isEnabled()) {
        const int Loaded = Type->property("Tag").toInt();
        const auto List = [&](int AIndex) {
            return reinterpret_cast<const QStringList*>(Type->itemData(AIndex).value<quintptr>());
        };
        const QStringList* Selected = List(Type->currentIndex());
        // Addresses are compared, not contents. Going from item 11 to item 12 keeps the entries
        // because both use list 0; going on to item 26 loads list 1. The typed distance is saved
        // first, since clearing the box would drop it.
        if (Selected && Selected != List(Loaded)) {
            const String Text = Dist->currentText();
            Dist->clear();
            Dist->addItems(*Selected);
            Dist->setEditText(Text);
            Type->setProperty("Tag", Type->currentIndex());
        }
    }
}

QImage TSpeedBars::LineTypeItemImage(int AIndex, int AWidth, int AHeight) const
{
    QImage Image(AWidth, AHeight, QImage::Format_RGB32);
    Image.fill(Qt::white);
    if (AIndex < 0 || AIndex >= FLineStyleSelect.Index)
        return Image;
    QPainter P(&Image);
    if (!FLineStyleSelect.HasPict[AIndex]) {
        // The custom patterns: a line with the pattern's label.
        const int No = AIndex - (FLineStyleSelect.Index - 5);
        // The middle row, which is 8 for a height of 16.
        const int Y = AHeight - 1 - (AHeight - 1) / 2;
        QFont Font = P.font();
        Font.setPixelSize(10);
        P.setFont(Font);
        P.setPen(Qt::black);
        const auto Line = [&] { P.drawLine(2, Y, 54, Y); };
        const auto Label = [&] {
            P.drawText(QRect(28 + PatternOffsets[No], 0, 30, AHeight), Qt::AlignLeft | Qt::AlignTop,
                       QString::fromLatin1(PatternLabels[No]));
        };
        if (No == 0 || No == 2) {
            Line();
            Label();
        } else {
            Label();
            Line();
        }
        return Image;
    }
    // Qt allows one active painter for an image, so this one must end before Out is opened on the
    // same image below.
    P.end();
    // The picture: a sample of the style drawn by the model's line painter, 52 x 10 pixels at
    // (2, 3).
    const int W = 52, H = 10;
    TBitmap Sample(W, H);
    TDrawControl DC(&Sample.Canvas(), &Sample.Canvas());
    DC.SetBackColor(clWhite);
    // Half a millimetre per pixel: the dash patterns show a few periods.
    constexpr Integer Unit = 500;
    // The drawing area is 26000 by 5000 units, that is 52 by 10 pixels at 500 each.
    DC.SetParms(TRect{0, 0, W - 1, H - 1}, TLongPoint{W * Unit, H * Unit}, true, false);
    const TLineStyle Style = FLineStyleSelect.Styles[AIndex];
    TGdrLine Line(2, Style, 250, 0, 0);
    // The line runs at half height, 2500, from 500 to 25500, which leaves one pixel free at either
    // end.
    Line.AddLinePoint({Unit, H * Unit / 2, 0});
    Line.AddLinePoint({(W - 1) * Unit, H * Unit / 2, 0});
    // Box styles need a width to show their filling: 6 * 500 = 3000 units, or 6 of the 10 pixel
    // rows.
    Line.SetDistance(IsBoxLineStyle(Style) ? 6 * Unit : 0);
    Line.SetPenIndex(clBlack);
    Line.Draw(&DC);
    QPainter Out(&Image);
    Out.drawImage(2, 3, Sample.Image());
    return Image;
}

void TSpeedBars::GetLinePen(Integer& AWidth, Integer& AColor, Integer& AStyle) const
{
    Integer Width = 250;
    if (!ParseLengthWithUnit(BoxText("LineWidthBox"), FForm.MeasureUnitIndex(), Width))
        Width = 250;
    AWidth = Width;
    auto* Color = Control<TColorDropDown>("AdvDropDownColorLineColor");
    AColor = Color ? Integer(Color->Color()) : 0;
    AStyle = Integer(GetLineStyle());
}

void TSpeedBars::SetLinePen(Integer AWidth, Integer AColor, Integer AStyle)
{
    SetBoxText("LineWidthBox", FormatLengthInUnit(AWidth, u'2', FForm.MeasureUnitIndex()));
    if (auto* Color = Control<TColorDropDown>("AdvDropDownColorLineColor"))
        Color->SetColor(TColor(AColor));
    // The flag keeps the style change from being handled as a user's choice, so the enabling of
    // the other controls is not refreshed by this method.
    FInSet = true;
    SetLineStyle(TLineStyle(AStyle));
    FInSet = false;
}
