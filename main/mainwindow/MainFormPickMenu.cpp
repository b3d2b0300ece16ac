// The main window's side of the symbol pick menu: making and removing it, and the calls through
// which a pane hands its symbol, line or arc to the bars and the active document window or
// takes the current tool settings from them.

#include "mainwindow/MainForm.h"

#include "database/library/client/KvnDBDlg.h"
#include "docwindow/DesignModeServices.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "foundation/Quantities.h"
#include "foundation/Units.h"
#include "foundation/gui/FormPositions.h"
#include "library/PickMenuFiles.h"
#include "library/gui/DBPickWindow.h"
#include "library/gui/DrawGrid.h"
#include "library/gui/PickMenuWindow.h"
#include "library/gui/SymbolLibraryMenu.h"
#include "mainwindow/RegisterMainWindow.h"
#include "mainwindow/ToolWindows.h"
#include "mainwindow/bars/SpeedBars.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QStatusBar>
#include <QToolBar>

#include <cmath>

namespace {

// The pick window as the main window docks it.
class TMainPickWindow : public TPickWindow, public IPickMenuWindow {
public:
    // The main window is passed on as the owner, so Qt's parent and child rule also deletes the
    // dock window with it if RemovePickMenu has not done so first.
    explicit TMainPickWindow(QWidget* AOwner) : TPickWindow(AOwner) {}
    QDockWidget* Window() override { return this; }
    // The interface speaks of horizontal and the pick window of vertical, hence the negation. The
    // width is the length along the docking edge, so for a vertical menu it is a height, as
    // CalcPickMenuWidth returns it.
    void SetMenuLayout(bool AHorizontal, int AWidth) override
    {
        SetVertical(!AHorizontal);
        SetMenuWidth(AWidth);
    }
    // The undocking flag has to stay set across both loads, since each of them runs under it. It
    // is then cleared outright rather than put back to an earlier value, so a later plain load
    // does not run as an undocking one.
    void Reload(bool AUndocking) override
    {
        SetUndocking(AUndocking);
        LoadPickMenu(true);
        LoadPickMenu(false);
        SetUndocking(false);
    }
    // The class name in the call is needed: without it the override would call itself without end.
    void LoadResourceStrings() override { TPickWindow::LoadResourceStrings(); }
};

// Searches the whole child tree of the form by object name. A box that is renamed or not yet made
// gives null, which the two helpers below turn into an empty text or a skipped write, so a
// mismatch in names shows up as a missing value and not as a crash.
QComboBox* Box(const TMainForm& AForm, const char* AName)
{
    return AForm.findChild<QComboBox*>(QLatin1String(AName));
}

String BoxText(const TMainForm& AForm, const char* AName)
{
    const QComboBox* box = Box(AForm, AName);
    return box ? box->currentText() : String();
}

// Changes only the edit text, not the current index, so a value that is not in the box's list can
// be shown too.
void SetBoxText(const TMainForm& AForm, const char* AName, const String& AText)
{
    if (QComboBox* box = Box(AForm, AName))
        box->setEditText(AText);
}

// A length in the bar's form: inches in inch mode, else millimetres.
String LengthText(const TMainForm& AForm, Integer AValue)
{
    // The value is in micrometres: 2540 becomes 0.1 in inch mode and 2.54 otherwise.
    return AForm.IsInInchMode() ? FormatFloatShort(AValue / 25400.0)
                                : FormatFloatShort(AValue / 1000.0);
}

// Degrees in a box as tenths: 0 for a blank or unreadable box.
Integer AngleTenths(const String& AText)
{
    if (AText.trimmed().isEmpty())
        return 0;
    bool ok = false;
    // A decimal comma is accepted as well as a point: "22,5" is read as 22.5 and returned as 225.
    // Text that is not purely a number, such as one with a degree sign, fails the conversion and
    // ends as 0.
    const double degrees = AText.trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? Integer(std::lround(degrees * 10)) : 0;
}

} // namespace

// Does nothing when the setting is off or a menu is already there, so it may be called repeatedly.
// A different menu, for example after a change of the key name, needs RemovePickMenu first.
void TMainForm::InsertPickMenu()
{
    if (!SettingsProcessState().PickMenuIsOn || PickMenu())
        return;
    try {
        TDefsObject* defs = Defs();
        // A fresh settings folder starts with the menus the program ships.
        for (const String& failed :
             CopyDefaultPickMenus(ProgramFolder(), HomeFolder(), PickMenuKeyName()))
            LogMessage(QStringLiteral("The pick menu \"%1\" could not be copied").arg(failed));
        auto* window = new TMainPickWindow(this);
        window->SetPickmenuSize(SettingsProcessState().PickMenuSize);
        // The key name decides which of the two remembered menu numbers is used. RemovePickMenu
        // makes the same test when it stores the number, so the two must be changed together.
        const bool design = PickMenuKeyName() == QStringLiteral("PickMenuDS");
        // Without the defaults object the menu starts at number 1 with its tabs shown.
        window->SetMenuIndex(defs ? int(design ? defs->PickMenuDSNo() : defs->PickMenuNo()) : 1);
        window->SetMenuTabsVisible(defs ? defs->PickMenuTabs() : true);
        window->SetMenuWidth(CalcPickMenuWidth(pa_Horizontal));
        // Size, index, tabs and width are set before the window is attached, and the two loads
        // come last, so the symbols are loaded into a window that already has its final settings
        // and place.
        AttachPickMenu(window);
        window->LoadPickMenu(true);
        window->LoadPickMenu(false);
    } catch (const std::exception& e) {
        // A failure is only logged, so the main window carries on without stopping for it.
        LogMessage(QStringLiteral("The pick menu could not be made: %1").arg(e.what()));
    }
}

// Stores what the next InsertPickMenu needs and then destroys the window. The key name must still
// be the one the menu was made under, otherwise its number is stored in the other mode's slot.
void TMainForm::RemovePickMenu()
{
    IPickMenuWindow* menu = PickMenu();
    if (!menu)
        return;
    // This unchecked cast relies on the attached menu being the TMainPickWindow that
    // InsertPickMenu made. Attaching another implementation of the interface would make it
    // invalid.
    auto* window = static_cast<TMainPickWindow*>(menu);
    if (TDefsObject* defs = Defs()) {
        if (PickMenuKeyName() == QStringLiteral("PickMenuDS"))
            defs->SetPickMenuDSNo(window->MenuIndex());
        else
            defs->SetPickMenuNo(window->MenuIndex());
    }
    // Only a floating window has a position of its own to keep. It must be read before the window
    // is taken out of the main window and deleted.
    if (window->isFloating()) {
        TFormPos Pos;
        SaveFormPos(window, Pos, FloatingPickMenuSection);
    }
    removeDockWidget(window);
    delete window;
}

void TMainForm::RepaintPickMenu()
{
    // The grid paints on its viewport, so that is the widget to update. The call only queues a
    // repaint, and without a menu nothing happens.
    if (auto* window = PickMenu() ? dynamic_cast<TPickWindow*>(PickMenu()->Window()) : nullptr)
        window->SymbolGrid()->viewport()->update();
}

// Gives the room along the edge the menu lies on: the height for vertical and side-docked menus,
// the width for the others. The result is never negative, even while the main window is very
// small.
int TMainForm::CalcPickMenuWidth(TPickMenuAlignment AAlign) const
{
    const QToolBar* left = findChild<QToolBar*>(QStringLiteral("LeftSpeedBar"));
    if (AAlign == pa_Vertical || AAlign == pa_DockLeft || AAlign == pa_DockRight) {
        int height = centralWidget() ? centralWidget()->height() : this->height();
        if (statusBar())
            height -= statusBar()->height();
        // The page tabs take a fixed 20 pixels: 600 high with a 25 pixel status bar and tabs
        // leaves 555.
        if (Defs() && Defs()->PageTabsetIsOn())
            height -= 20;
        return std::max(0, height);
    }
    const int width = centralWidget() ? centralWidget()->width() : this->width();
    // A hidden left bar takes no room: with a width of 1000 and a 40 pixel bar the result is 960
    // while the bar is visible and 1000 while it is hidden.
    return std::max(0, width - (left && left->isVisible() ? left->width() : 0));
}

// Puts a picked line's settings into the bars, then tells the document. Negative style or distance
// and a width of zero or less mean "not given" and leave the control as it is, which fits the -1
// that GetPickMenuLineData reports for an unreadable value.
void TMainForm::GetPickMenuLine(bool AElectrical, bool AJumperLink, Integer ADistance,
                                Integer AWidth, TColor AColor, Integer AStyle)
{
    TDocWindow* doc = ActiveTDocWindow();
    if (QAction* electric = Action("ActFunctionsElectricLines")) {
        // Electrical lines cannot be chosen while a symbol is being designed. The check mark is
        // then left alone, so the user's earlier choice survives the design session.
        electric->setEnabled(!doc || !doc->InDesignSymbol());
        if (electric->isEnabled())
            electric->setChecked(AElectrical);
    }
    if (QAction* jumper = Action("ActFunctionsJumperLink")) {
        // A jumper link is a kind of electrical line, so its action follows that argument. For a
        // plain line it is disabled and keeps its old check mark, which GetPickMenuLineData
        // ignores.
        jumper->setEnabled(AElectrical);
        if (jumper->isEnabled())
            jumper->setChecked(AJumperLink);
    }
    if (AStyle >= 0 && FBars)
        FBars->SetLineStyle(TLineStyle(AStyle));
    if (auto* color = findChild<TColorDropDown*>(QStringLiteral("AdvDropDownColorLineColor")))
        color->SetColor(AColor);
    if (AWidth > 0)
        SetBoxText(*this, "LineWidthBox", LengthText(*this, AWidth));
    if (ADistance >= 0)
        SetBoxText(*this, "LineDistanceBox", FormatFloatShort(ADistance / 1000.0));
    // The document comes last, when the bars already hold the new values.
    if (doc)
        doc->GetPickMenuLine();
}

void TMainForm::GetPickMenuLineData(Integer& AState, Integer& AStyle, Integer& ADistance,
                                    Integer& AWidth, TColor& AColor) const
{
    const QAction* electric = Action("ActFunctionsElectricLines");
    if (electric && electric->isEnabled()) {
        const QAction* jumper = Action("ActFunctionsJumperLink");
        // The state is 0 for a plain line, 1 for an electrical one and 2 for a jumper link. While
        // the electrical action is missing or disabled AState is not written, so the caller must
        // give it a starting value.
        AState = !electric->isChecked() ? 0 : (jumper && jumper->isChecked() ? 2 : 1);
    }
    const QComboBox* type = Box(*this, "LineTypeBox");
    AStyle = type && type->currentIndex() >= 0 && FBars ? Integer(FBars->GetLineStyle()) : -1;
    const auto* color = findChild<TColorDropDown*>(QStringLiteral("AdvDropDownColorLineColor"));
    AColor = color ? color->Color() : TColor(0);
    // The parsed number is used only when the parser reports success, so sharing this variable
    // between width and distance cannot carry one over into the other.
    Integer value = 0;
    AWidth =
        ParseLengthWithUnit(BoxText(*this, "LineWidthBox"), MeasureUnitIndex(), value) ? value : -1;
    ADistance = ParseLengthWithUnit(BoxText(*this, "LineDistanceBox"), MeasureUnitIndex(), value)
                    ? value
                    : -1;
}

// Note the parameter order: the end angle comes before the start angle, both as plain integers, so
// a swap would compile unnoticed. GetPickMenuArcData and the host calls keep the same order.
void TMainForm::GetPickMenuArc(TColor AColor, Integer AWidth, Integer AFilled, Integer AEllipse,
                               Integer AEnd, Integer AStart, Integer ARadius)
{
    if (auto* color = findChild<TColorDropDown*>(QStringLiteral("AdvDropDownColorArcColor")))
        color->SetColor(AColor);
    if (AWidth > 0)
        SetBoxText(*this, "ArcLineWidthBox", LengthText(*this, AWidth));
    if (ARadius > 0)
        SetBoxText(*this, "ArcRadiusBox", LengthText(*this, ARadius));
    // Angles arrive in tenths of a degree: 225 is shown as 22.5. Unlike width and radius they are
    // written unconditionally, since 0 is a valid angle.
    SetBoxText(*this, "ArcStartAngBox", FormatFloatShort(AStart / 10.0));
    SetBoxText(*this, "ArcEndAngBox", FormatFloatShort(AEnd / 10.0));
    SetBoxText(*this, "EllipsFactorBox", FormatFloatShort(SignedPercentToScale(AEllipse)));
    // Only the value 1 counts as filled; any other value clears the check mark.
    if (QAction* fill = Action("ActFunctionsFillArc"))
        fill->setChecked(AFilled == 1);
    if (TDocWindow* doc = ActiveTDocWindow())
        doc->GetPickMenuArc();
}

// Unlike the line version this fills every output, falling back to usable defaults, so a caller
// need not test for missing values.
void TMainForm::GetPickMenuArcData(TColor& AColor, Integer& AWidth, Integer& AFilled,
                                   Integer& AEllipse, Integer& AEnd, Integer& AStart,
                                   Integer& ARadius) const
{
    const auto* color = findChild<TColorDropDown*>(QStringLiteral("AdvDropDownColorArcColor"));
    AColor = color ? color->Color() : TColor(0);
    Integer value = 0;
    // An unreadable width becomes 250, which is 0.25 mm, and an unreadable radius becomes 5000,
    // which is 5 mm.
    AWidth = ParseLengthWithUnit(BoxText(*this, "ArcLineWidthBox"), MeasureUnitIndex(), value)
                 ? value
                 : 250;
    ARadius = ParseLengthWithUnit(BoxText(*this, "ArcRadiusBox"), MeasureUnitIndex(), value) ? value
                                                                                             : 5000;
    AStart = AngleTenths(BoxText(*this, "ArcStartAngBox"));
    AEnd = AngleTenths(BoxText(*this, "ArcEndAngBox"));
    AEllipse = 0;
    const String factor = BoxText(*this, "EllipsFactorBox").trimmed().replace(u',', u'.');
    bool ok = false;
    const double scale = factor.toDouble(&ok);
    // A blank, unreadable, zero or negative factor leaves AEllipse at 0, so only positive scales
    // reach the conversion.
    if (!factor.isEmpty() && ok && scale > 0)
        AEllipse = ScaleToSignedPercent(scale);
    const QAction* fill = Action("ActFunctionsFillArc");
    AFilled = fill && fill->isChecked() ? 1 : 0;
}

bool TMainForm::ExecuteSymbolMenu(String& AFileName, bool& AFromDatabase)
{
    // Both outputs are given a defined value before the early return, so a caller without a
    // document sees an empty name and not its old one.
    AFromDatabase = false;
    TDocWindow* doc = ActiveTDocWindow();
    if (!doc) {
        AFileName.clear();
        return false;
    }
    return ExecuteSymbolMenuFor(*doc, AFileName, AFromDatabase);
}

void TMainForm::OpenSymbolMenu(bool AAccesDB)
{
    if (TDocWindow* doc = ActiveTDocWindow())
        OpenSymbolMenuFor(*doc, AAccesDB);
}

void TMainForm::OpenSymbolMenu(bool, const String& AArticles)
{
    // The settings action runs before the articles are selected and the menu is opened. An empty
    // article list skips the selection but still opens the menu on the database.
    if (!SettingsProcessState().DatabaseOnFlag)
        DatabaseSettingsHook();
    if (!AArticles.isEmpty())
        kvndbdlg::SelectDBArticles(AArticles);
    OpenSymbolMenu(true);
}

void TMainForm::DatabaseSettingsHook()
{
    ExecuteAction(Action("ActOptionsDataBase"));
}

// The registrations that join the pick menu to the main window.
void RegisterMainPickMenu()
{
    TPickMenuServices services;
    services.Exists = [] { return TheMainForm() && TheMainForm()->PickMenu(); };
    services.MenuIndex = [] {
        auto* window = TheMainForm()
                           ? dynamic_cast<TPickWindow*>(TheMainForm()->PickMenu()
                                                            ? TheMainForm()->PickMenu()->Window()
                                                            : nullptr)
                           : nullptr;
        // Falls back to 1, the same number InsertPickMenu starts with when it has no defaults
        // object.
        return window ? window->MenuIndex() : 1;
    };
    services.Remove = [] {
        if (TheMainForm())
            TheMainForm()->RemovePickMenu();
    };
    services.Insert = [] {
        if (TheMainForm())
            TheMainForm()->InsertPickMenu();
    };
    SetPickMenuServices(std::move(services));

    TPickMenuHost host;
    host.GetPickMenuSymbol = [](int X, int Y, bool ADataBaseLoaded, bool ADBMulti, Integer AState,
                                TGdrLibType* ALibType) {
        if (TDocWindow* doc = TheMainForm() ? TheMainForm()->ActiveTDocWindow() : nullptr)
            doc->GetPickMenuSymbol(X, Y, ADataBaseLoaded, ADBMulti, AState, ALibType);
    };
    host.GetPickMenuLine = [](bool AElectrical, bool AJumper, Integer ADistance, Integer AWidth,
                              TColor AColor, Integer AStyle) {
        if (TheMainForm())
            TheMainForm()->GetPickMenuLine(AElectrical, AJumper, ADistance, AWidth, AColor, AStyle);
    };
    // Without a main form the outputs stay untouched here and in the text and arc versions below,
    // so the caller should initialise them.
    host.GetPickMenuLineData = [](Integer& AState, Integer& AStyle, Integer& ADistance,
                                  Integer& AWidth, TColor& AColor) {
        if (TheMainForm())
            TheMainForm()->GetPickMenuLineData(AState, AStyle, ADistance, AWidth, AColor);
    };
    host.GetPickMenuText = [](Integer AFont, Integer AHeight, TColor AColor, Integer AWidth) {
        if (TheMainForm())
            TheMainForm()->GetPickMenuText(AFont, AHeight, AColor, AWidth);
    };
    host.GetPickMenuTextData = [](Integer& AFont, Integer& AHeight, TColor& AColor,
                                  Integer& AWidth) {
        if (TheMainForm())
            TheMainForm()->GetPickMenuTextData(AFont, AHeight, AColor, AWidth);
    };
    host.GetPickMenuArc = [](TColor AColor, Integer AWidth, Integer AFilled, Integer AEllipse,
                             Integer AEnd, Integer AStart, Integer ARadius) {
        if (TheMainForm())
            TheMainForm()->GetPickMenuArc(AColor, AWidth, AFilled, AEllipse, AEnd, AStart, ARadius);
    };
    host.GetPickMenuArcData = [](TColor& AColor, Integer& AWidth, Integer& AFilled,
                                 Integer& AEllipse, Integer& AEnd, Integer& AStart,
                                 Integer& ARadius) {
        if (TheMainForm())
            TheMainForm()->GetPickMenuArcData(AColor, AWidth, AFilled, AEllipse, AEnd, AStart,
                                              ARadius);
    };
    host.GetPickMenuDBSymbol = [](const String& AName) {
        // The lookup is fetched at the time of the call, so it may be installed after this
        // registration; while it is empty the request is dropped.
        if (const auto& lookup = PickWindowHostServices().GetPickMenuDBSymbol)
            lookup(AName);
    };
    host.ChangeCommand = [](TKvnCommand ACommand, bool AForce) {
        if (TheMainForm())
            TheMainForm()->ChangeCommand(ACommand, AForce);
    };
    host.ExecuteSymbolMenu = [](String& AFileName, bool& AFromDatabase) {
        return TheMainForm() && TheMainForm()->ExecuteSymbolMenu(AFileName, AFromDatabase);
    };
    host.GetCurSymbol = []() -> TGdrSymbol* {
        TDocWindow* doc = TheMainForm() ? TheMainForm()->ActiveTDocWindow() : nullptr;
        return doc ? doc->CurrentSymbol() : nullptr;
    };
    host.FocusDocument = [] {
        if (TDocWindow* doc = TheMainForm() ? TheMainForm()->ActiveTDocWindow() : nullptr)
            doc->setFocus();
    };
    host.MeasureUnit = [] { return SettingsMeasureUnitIndex(); };
    host.MainWindowState = [] {
        return TheMainForm() ? TheMainForm()->windowState() : Qt::WindowStates();
    };
    host.UpdateDocumentMenus = [] {
        TDocWindow* doc = TheMainForm() ? TheMainForm()->ActiveTDocWindow() : nullptr;
        if (doc)
            doc->UpdateMenusAndSpeedBars();
        // The result tells the caller whether there was a document whose menus could be updated.
        return doc != nullptr;
    };
    SetPickMenuHost(std::move(host));

    // The browser's edit and new-symbol results design in the active window.
    SetSymbolDesignStarter([](const String& AFileName, bool ALocalLoad) {
        TDocWindow* doc = TheMainForm() ? TheMainForm()->ActiveTDocWindow() : nullptr;
        // A request that arrives while the active window is already designing a symbol is ignored,
        // so the design in progress is not replaced.
        if (doc && !doc->InDesignSymbol())
            doc->DesignSymbol(true, AFileName, String(), nullptr, ALocalLoad);
    });
}
