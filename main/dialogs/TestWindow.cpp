/*
 * Lists the internal objects of a drawing and of one page as text rows in a window, runs some
 * maintenance and stress tests, and shows a project's components in a separate floating tree. The
 * listing buttons go through ShowData and append rows that stay until Clear. ShowTestWindow must
 * hand over the drawing, page and document window before the form runs, since the listings read
 * them. The tree lives in one shared slot: it gets its document window first, then a component
 * list to follow, and lets go of both when it closes or when that window deactivates, closes or is
 * destroyed.
 */
#include "dialogs/TestWindow.h"

#include "cadfile/IoCadFile.h"
#include "designations/ReferenceIDs.h"
#include "dialogs/NewPage.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/LogWindow.h"
#include "foundation/gui/UiHelpers.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "lists/gui/XPrinter.h"
#include "model/ApplicationData.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/TextFont.h"
#include "model/Texts.h"
#include "symbols/Accessory.h"
#include "symbols/ComponentRegistry.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/DynBitPicture.h"
#include "symbols/ExtObj.h"
#include "symbols/LibType.h"
#include "symbols/OleObj.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"
#include "uikit/DialogBase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <malloc.h>

#include <exception>
#include <random>

namespace {

const QString Indent = QStringLiteral("       ");

// At least eight hex digits, zero-padded, longer for high addresses; a null pointer gives
// "00000000 ". Like the other helpers here it ends in a blank so that pieces can be joined
// directly; callers that put a bracket or tab after it trim the blank off.
String Addr(const void* APointer)
{
    return QString::asprintf("%.8llx ",
                             static_cast<unsigned long long>(reinterpret_cast<quintptr>(APointer)));
}

String Index(int AIndex)
{
    return QString::asprintf("%4d ", AIndex);
}

// Hex with at least four digits, so a status of 18 reads "0012 ". Layers below use the same scheme
// with two digits, layer 10 giving "0a ".
String Status(Cardinal AStatus)
{
    return QString::asprintf("%.4x ", AStatus);
}

String Layer(Byte ALayer)
{
    return QString::asprintf("%.2x ", unsigned(ALayer));
}

String XY(const T3DLongPoint& APoint)
{
    return QString::asprintf("%d,%d ", APoint.X, APoint.Y);
}

String XYZ(const T3DLongPoint& APoint)
{
    return QString::asprintf("%d,%d,%d ", APoint.X, APoint.Y, APoint.Z);
}

// A null list counts as empty. The listings rely on this: without a page or drawing their loops
// run zero times and only the title row appears.
template <class TList> int CountOf(const TList* AList)
{
    return AList ? AList->Count() : 0;
}

// The single place that holds the current component lister. It returns a reference, so callers
// assign through it. The pointer is not owning; the lister deletes itself on closing, and each of
// its ways out must clear the slot.
TFormComponentLister*& ListerSlot()
{
    static TFormComponentLister* Lister = nullptr;
    return Lister;
}

} // namespace

TTestWindow::TTestWindow(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("TestWindow"));
    setWindowTitle(QStringLiteral("Test window"));
    resize(760, 520);
    auto* Column = new QVBoxLayout(this);
    auto* Panel1 = new QWidget(this);
    auto* Row = new QHBoxLayout(Panel1);
    Row->setContentsMargins(0, 0, 0, 0);
    Row->setSpacing(2);
    // Captures the local Panel1 and Row by reference, so it may be called only while the
    // constructor runs. The click handlers passed in capture just this and use it as connection
    // context, so they end with the window.
    const auto Button = [&](const char* AText, auto AClick) {
        auto* B = new QToolButton(Panel1);
        B->setText(QString::fromLatin1(AText));
        B->setAutoRaise(true);
        connect(B, &QToolButton::clicked, this, AClick);
        Row->addWidget(B);
        return B;
    };
    AllBtn = Button("All", [this] { ShowData(td_All); });
    LineBtn = Button("Ln", [this] { ShowData(td_Lines); });
    JoinBtn = Button("Jn", [this] { ShowData(td_Joins); });
    SymbolBtn = Button("Sy", [this] { ShowData(td_Symbols); });
    TextBtn = Button("Tx", [this] { ShowData(td_Texts); });
    ArcBtn = Button("Ar", [this] { ShowData(td_Arcs); });
    ClearBtn = Button("Cl", [this] { Clear(); });
    StatusBtn = Button("St", [this] { ShowData(td_Status); });
    LibBtn = Button("Lib", [this] { ShowData(td_LibTypes); });
    ChrBtn = Button("CH", [this] { ShowCharacters(); });
    PrintBtn = Button("Pr", [this] { Print(); });
    RefIDsbtn = Button("RID", [this] { ShowData(td_RefIDs); });
    ExtBtn = Button("Ex", [this] { ShowData(td_ExtObjects); });
    Row->addStretch(1);
    auto* ToolBar1 = new QToolBar(Panel1);
    ToolButton1 = new QToolButton(ToolBar1);
    ToolButton1->setText(QStringLiteral("Misc. tests"));
    ToolButton1->setPopupMode(QToolButton::InstantPopup);
    PopupMenu1 = new QMenu(ToolButton1);
    PopupMenu1->addAction(QStringLiteral("Font Testpage"), this, [this] { FontTestPages(); });
    PopupMenu1->addAction(QStringLiteral("Search thread, stress test"), this,
                          [this] { SearchThreadStress(); });
    PopupMenu1->addAction(QStringLiteral("Show components-object"), this,
                          [this] { ShowComponentsObject(); });
    PopupMenu1->addAction(QStringLiteral("Test components-object consistancy"), this,
                          [this] { CheckComponentsObject(); });
    PopupMenu1->addAction(QStringLiteral("Accesory cleanup"), this, [this] { AccessoryCleanup(); });
    ToolButton1->setMenu(PopupMenu1);
    ToolBar1->addWidget(ToolButton1);
    Row->addWidget(ToolBar1);
    Column->addWidget(Panel1);
    ListBox = new QListWidget(this);
    QFont Mono(QStringLiteral("Monospace"));
    // The hint makes Qt fall back to another fixed-pitch font when no font of that name is
    // installed; the padded columns line up only in such a font.
    Mono.setStyleHint(QFont::TypeWriter);
    ListBox->setFont(Mono);
    ListBox->setUniformItemSizes(true);
    Column->addWidget(ListBox, 1);
}

// Keeps bare pointers without taking ownership. The drawing and page may each be null, which the
// listings treat as nothing to show; FDoc is the window that the stress test and the component
// lister work on.
void TTestWindow::SetDrawingAndPage(TDrawing* ADrawing, TDocPage* APage, TDocWindow* ADoc)
{
    Drw = ADrawing;
    Pg = APage;
    FDoc = ADoc;
}

void TTestWindow::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

QStringList TTestWindow::Lines() const
{
    QStringList L;
    for (int I = 0; I < ListBox->count(); ++I)
        L << ListBox->item(I)->text();
    return L;
}

void TTestWindow::Add(const String& ALine)
{
    ListBox->addItem(ALine);
}

// Writes two entries to a row, the first row starting with the head and the others with the
// indent. Five entries give head+0+1, indent+2+3, indent+4. The break comes before an entry is
// added, so an even count leaves no empty last row, and no entries at all still write the head.
void TTestWindow::AddEntries(const String& AHead, const QStringList& AEntries)
{
    String Line = AHead;
    for (int I = 0; I < AEntries.size(); ++I) {
        if (I > 0 && I % 2 == 0) {
            Add(Line);
            Line = Indent;
        }
        Line += AEntries[I];
    }
    Add(Line);
}

void TTestWindow::Clear()
{
    ListBox->clear();
    DataType = td_None;
}

// Appends to what is already in the list box, so several listings can stand below each other for
// comparison; only Clear empties it. DataType remembers the last kind asked for.
void TTestWindow::ShowData(TDataType AKind)
{
    DataType = AKind;
    switch (AKind) {
    case td_All:
        ListLines();
        ListSymbols();
        ListJoins();
        ListTexts(false);
        ListTexts(true);
        ListArcs();
        ListLibTypes();
        ListExtObjects();
        break;
    case td_Lines:
        ListLines();
        break;
    case td_Symbols:
        ListSymbols();
        break;
    case td_Joins:
        ListJoins();
        break;
    case td_Texts:
        ListTexts(false);
        ListTexts(true);
        break;
    case td_DatFields:
        ListTexts(true);
        break;
    case td_Arcs:
        ListArcs();
        break;
    case td_LibTypes:
        ListLibTypes();
        break;
    case td_Status:
        ListStatus();
        break;
    case td_RefIDs:
        ListRefIDs();
        break;
    case td_ExtObjects:
        ListExtObjects();
        break;
    case td_None:
        break;
    }
}

void TTestWindow::ListLines()
{
    Add(QStringLiteral("Lines:"));
    const TLines* L = Pg ? Pg->Lines() : nullptr;
    for (int I = 0; I < CountOf(L); ++I) {
        const TGdrLine* Line = L->Line(I);
        QStringList Points;
        // Every corner point is printed with its own address and that of what it is joined to, so
        // that links between objects can be followed by searching for an address in the other
        // listings.
        for (int P = 0; P < Line->Count(); ++P) {
            const TJoinPoint* Point = Line->Point(P);
            Points << QStringLiteral("(x,y,z=") + XYZ(Point->Position()) + QStringLiteral("S=") +
                          Status(Point->Status()) + QStringLiteral("P=") + Addr(Point) +
                          QStringLiteral("J=") + Addr(Point->JointTo()).trimmed() +
                          QStringLiteral(") ");
        }
        AddEntries(Index(I) + QStringLiteral("P=") + Addr(Line) + QStringLiteral("S=") +
                       Status(Line->Status()) + QStringLiteral("L=") + Layer(Line->Lay()),
                   Points);
    }
}

void TTestWindow::ListSymbols()
{
    Add(QStringLiteral("Symbols:"));
    const TSymbols* L = Pg ? Pg->Symbols() : nullptr;
    for (int I = 0; I < CountOf(L); ++I) {
        const TGdrSymbol* S = L->Symbol(I);
        String Head = Index(I) + Addr(S);
        // Branch symbols get no name in the row, nor do symbols without a text set. The library
        // name further down is left blank in the same way when the symbol has no library type.
        if (S->SymbolType1() != st_Branch && S->SymbolTexts())
            Head += S->SymbolTexts()->Name();
        const TLongRect& B = S->SymbolBox();
        Head += QString::asprintf(" G=%d ", int(S->MainGroupIndex())) + QStringLiteral(" L=") +
                (S->LibType() ? S->LibType()->LibName() : String()) +
                QString::asprintf(" B=%d,%d,%d,%d ", B.Left, B.Top, B.Right, B.Bottom) +
                QStringLiteral("x,y=") + XY(S->Position()) + QStringLiteral("L=") + Layer(S->Lay());
        QStringList Pins;
        const TConnections* C = S->Connections();
        for (int P = 0; P < CountOf(C); ++P) {
            const TConnection* Pin = C->GetItem(P);
            Pins << QStringLiteral("(x,y=") + XY(Pin->Position()) + QStringLiteral("S=") +
                        Status(Pin->Status()) + QStringLiteral("C=") + Addr(Pin) +
                        QStringLiteral("J=") + Addr(Pin->JointTo()).trimmed() +
                        QStringLiteral(") ");
        }
        AddEntries(Head, Pins);
    }
}

void TTestWindow::ListJoins()
{
    Add(QStringLiteral("Joins:"));
    const TJoins* L = Pg ? Pg->Joins() : nullptr;
    for (int I = 0; I < CountOf(L); ++I) {
        const TJoin* J = L->Items(I);
        QStringList Members;
        for (int M = 0; M < J->Count(); ++M) {
            // C= marks a symbol's pin and P= a line point, the same letters ListSymbols and
            // ListLines put before those addresses, so a member can be looked up there.
            const TJoinPoint* P = J->Items(M);
            Members << QStringLiteral("(x,y=") + XY(P->Position()) +
                           (P->IsConnection() ? QStringLiteral("C=") : QStringLiteral("P=")) +
                           Addr(P).trimmed() + QStringLiteral(") ");
        }
        AddEntries(Index(I) + Addr(J), Members);
    }
}

// One routine serves both text lists of the page. The flag picks the list and title, while the
// extra D= part depends on the real type of each object, not on the flag.
void TTestWindow::ListTexts(bool ADataFields)
{
    Add(ADataFields ? QStringLiteral("DataFields:") : QStringLiteral("Texts:"));
    const TTexts* L = !Pg ? nullptr : ADataFields ? Pg->DataFields() : Pg->Texts();
    for (int I = 0; I < CountOf(L); ++I) {
        const TGdrText* T = L->Items(I);
        String Line = Index(I) + Addr(T) + QStringLiteral("x,y=") + XY(T->Position()) +
                      QStringLiteral(" L=") + Layer(T->Lay()) + QStringLiteral(" T=") +
                      T->TheText();
        if (const auto* F = dynamic_cast<const TDataField*>(T))
            Line += QStringLiteral(" D=") + F->DataStr();
        Add(Line);
    }
}

void TTestWindow::ListArcs()
{
    Add(QStringLiteral("Arcs:"));
    const TArcs* L = Pg ? Pg->Arcs() : nullptr;
    for (int I = 0; I < CountOf(L); ++I) {
        const TArc* A = L->Arc(I);
        Add(Index(I) + Addr(A) + QStringLiteral("x,y=") + XY(A->Position()) +
            QStringLiteral(" L=") + Layer(A->Lay()) +
            QString::asprintf(" S=%d  E=%d  EF=%d", A->StartAng(), A->EndAng(), A->EllipsFactor()));
    }
}

void TTestWindow::ListLibTypes()
{
    Add(QStringLiteral("LibTypes:"));
    const TLibTypes* L = Drw ? Drw->LibTypes() : nullptr;
    for (int I = 0; I < CountOf(L); ++I) {
        const TGdrLibType* T = L->LibType(I);
        Add(QString::asprintf("%4d\t", I) + Addr(T).trimmed() +
            QString::asprintf("\tRefcount=%d\tOwner=", int(T->RefCount())) +
            Addr(T->Owner()).trimmed() + u'\t' + T->LibName());
    }
}

void TTestWindow::ListExtObjects()
{
    Add(QStringLiteral("ExtObjects:"));
    const TExtObjs* L = Pg ? Pg->Pictures() : nullptr;
    for (int I = 0; I < CountOf(L); ++I) {
        const TExtObj* E = L->Items(I);
        // Null for anything that is not an OLE object; the result decides both the label in the
        // row and whether container details are read. A picture is tested first, and an object
        // that is neither keeps an empty Info.
        const auto* Ole = dynamic_cast<const TOleObj*>(E);
        String Info;
        if (const auto* Picture = dynamic_cast<const TDynBitPicture*>(E))
            Info = QStringLiteral("PictureType: ") + Picture->GetTypeString() +
                   (E->EmbeddedPicture() ? QStringLiteral(" Embedded") : QStringLiteral(" Linked"));
        else if (Ole && Ole->OleContainer() && !Ole->OleContainer()->Empty()) {
            const TOleContainer* C = Ole->OleContainer();
            String ClassName;
            // Getting the ProgID may throw. The exception is swallowed so that one bad object does
            // not end the listing; its name stays empty and is shown as Unknown.
            try {
                ClassName = C->ProgID();
            } catch (const std::exception&) {
            }
            Info = QStringLiteral("OleClassType:") + C->OLEClassType() +
                   QStringLiteral(" OleClassName:") +
                   (ClassName.isEmpty() ? QStringLiteral("Unknown") : ClassName) +
                   (C->Linked() ? QStringLiteral(" Linked to:\"") + C->SourceDoc() + u'"'
                                : QStringLiteral(" Embedded"));
        } else if (Ole)
            Info = QStringLiteral("OleClassType:EMPTY");
        Add(Index(I) + Addr(E) +
            (Ole ? QStringLiteral(" OLEOBJECT ") : QStringLiteral(" PICTURE ")) + E->Filename() +
            QStringLiteral(" Valid=") +
            (E->ValidPicture() ? QStringLiteral("true") : QStringLiteral("false")) +
            QStringLiteral(" Info=(") + Info + QStringLiteral(") (x,y,z)=") +
            XYZ(E->Position()).trimmed() +
            QString::asprintf(" width=%d height=%d", E->Width(), E->Height()));
    }
}

void TTestWindow::ListStatus()
{
    Add(QStringLiteral("Status:"));
    // uordblks is the number of bytes malloc currently has handed out from its arenas. Blocks that
    // it maps separately from the system are counted in another field and are not part of this
    // figure.
    const struct mallinfo2 Heap = mallinfo2();
    Add(QStringLiteral("HeapStatus : Used heap = ") + QString::number(qulonglong(Heap.uordblks)));
    Add(QStringLiteral("Symbol Count : ") + QString::number(Pg ? CountOf(Pg->Symbols()) : 0));
    Add(QStringLiteral("Lines Count : ") + QString::number(Pg ? CountOf(Pg->Lines()) : 0));
    Add(QStringLiteral("Texts Count : ") + QString::number(Pg ? CountOf(Pg->Texts()) : 0));
    Add(QStringLiteral("Arcs Count : ") + QString::number(Pg ? CountOf(Pg->Arcs()) : 0));
    const auto Duration = [](qint64 AMs) {
        return QString::asprintf("%d:%d", int(AMs / 1000), int(AMs % 1000));
    };
    Add(QStringLiteral("Load time : ") + Duration(LastLoadTime()));
    Add(QStringLiteral("Save time : ") + Duration(LastSaveTime()));
    // The application data block is written only when the page has at least one string; the title
    // would otherwise stand over nothing.
    if (const TApplicationData* App = Pg ? Pg->ApplicationData() : nullptr; App && App->Count()) {
        Add(QStringLiteral("AppData:"));
        for (int I = 0; I < App->Count(); ++I)
            Add(App->Strings(I));
    }
}

void TTestWindow::ListRefIDs()
{
    Add(QStringLiteral("ReferenceIDs:"));
    const TReferenceIDs* R = Drw ? Drw->ReferenceIDs() : nullptr;
    const std::pair<TAspectKind, const char*> Aspects[] = {
        {asFunction, "Functions:"}, {asLocation, "Locations:"}, {asProduct, "Products:"}};
    // The three titles appear even without a drawing or reference list, because the list is looked
    // up per aspect and a null one just yields no rows.
    for (const auto& [Aspect, Title] : Aspects) {
        Add(QString::fromLatin1(Title));
        const TReferenceIDList* L = R ? R->List(Aspect) : nullptr;
        for (int I = 0; I < CountOf(L); ++I) {
            const TReferenceID* Id = L->ReferenceIDs(I);
            Add(Index(I) + Addr(Id) + QString::asprintf(" R=%d  =>  ", Id->RefCount()) +
                Id->StringID() + u' ' + Id->Discription());
        }
    }
}

void TTestWindow::ShowCharacters()
{
    // Sixteen rows of sixteen codes, 0 to 255. Row 4 starts at 4*16 = 64 and so begins with "
    // 64=@", followed by " 65=A".
    for (int Row = 0; Row < 16; ++Row) {
        String Line;
        for (int C = Row * 16; C < Row * 16 + 16; ++C)
            Line += QString::asprintf("%3d=", C) + QChar(C) + u' ';
        Add(Line);
    }
}

void TTestWindow::Print()
{
    // The local variable hides the method of the same name already inside its own initializer, so
    // the call needs this->. The rows are copied here, and printing works on that copy.
    const QStringList Lines = this->Lines();
    PrintWithDialog(this, [&Lines](TXPrinter& APrinter) {
        APrinter.SetLeftMargin(20);
        APrinter.SetTopMargin(10);
        APrinter.Print(Lines);
    });
}

// Asks the host for a new project window and fills that one, so the document shown before is left
// alone. Without a host or a window nothing happens and the test window stays open; otherwise it
// closes.
void TTestWindow::FontTestPages()
{
    IDocWindowHost* Host = DocWindowHost();
    TDocWindow* Window = Host ? Host->NewProjectWindow() : nullptr;
    if (!Window)
        return;
    CreateFontTestPages(*Window);
    accept();
}

void TTestWindow::SearchThreadStress()
{
    // Anything but an explicit yes cancels, since the test keeps the program busy until Esc is
    // pressed; it is started here without a limit on rounds.
    if (AskYesNo(ProgramTitle(),
                 QStringLiteral("Search thread stress test\r\n\r\nThis will lock the program. "
                                "Are you sure you want to continue?"),
                 mtWarning, true) != 1)
        return;
    // The window that asked for it stays; the test starts once this window is gone.
    QPointer<TDocWindow> Doc(FDoc);
    // The context object is qApp because this window is the one being destroyed. The call is
    // queued, so the test starts from the event loop and not inside the destructor. The guarded
    // pointer covers a document window already gone at that moment, and using it as the receiver
    // drops a call still pending when it goes later.
    connect(this, &QObject::destroyed, qApp, [Doc] {
        if (Doc)
            QMetaObject::invokeMethod(
                Doc, [Doc] { SearchThreadStressTest(*Doc); }, Qt::QueuedConnection);
    });
    accept();
}

namespace {

// Esc held down: every key event of the program passes here.
class TEscapeHeld : public QObject {
public:
    bool Held = false;
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::KeyPress || AEvent->type() == QEvent::KeyRelease) {
            const auto* K = static_cast<QKeyEvent*>(AEvent);
            // While a key is held, the keyboard may send repeated press and release events. Those
            // are ignored, so Held changes only with the real press and the real release.
            if (K->key() == Qt::Key_Escape && !K->isAutoRepeat())
                Held = AEvent->type() == QEvent::KeyPress;
        }
        // The event is only watched, never consumed; its normal handling goes on.
        return false;
    }
};

template <class TList>
bool RandomItemPosition(const TList* AList, std::mt19937& ARandom, T3DLongPoint& APos)
{
    // Besides a null list this keeps out a count of zero, by which the modulo below would divide.
    // APos is left untouched when the result is false.
    if (!AList || AList->Count() == 0)
        return false;
    APos = AList->Items(int(ARandom() % unsigned(AList->Count())))->Position();
    return true;
}

// A page text (0), a data field (1-4), a symbol or its name (5-9), a line's first point (10-14).
bool StressPoint(const TDocPage& APage, std::mt19937& ARandom, T3DLongPoint& APos)
{
    const unsigned R = ARandom() % 15;
    if (R == 0)
        return RandomItemPosition(APage.Texts(), ARandom, APos);
    if (R <= 4)
        return RandomItemPosition(APage.DataFields(), ARandom, APos);
    if (R <= 9) {
        const TSymbols* L = APage.Symbols();
        if (!L || L->Count() == 0)
            return false;
        const TGdrSymbol* S = L->Symbol(int(ARandom() % unsigned(L->Count())));
        const TSymbolTexts* T = S->SymbolTexts();
        // With a name text, the name and the symbol itself are picked about equally often. Without
        // one the symbol's position is used and no further random number is drawn.
        APos = T && T->NameText() && ARandom() % 2 ? T->NameText()->Position() : S->Position();
        return true;
    }
    const TLines* L = APage.Lines();
    if (!L || L->Count() == 0)
        return false;
    APos = L->Line(int(ARandom() % unsigned(L->Count())))->FirstPoint()->Position();
    return true;
}

// Builds the event as Qt itself would: a move carries no button, and a release names the left
// button as its cause but no longer lists it as held. Posting hands the event over to Qt, which
// deletes it, so it must come from new. It arrives only when events are processed.
void PostMouse(TDocWindow& AWindow, QEvent::Type AType, const QPoint& APoint)
{
    const Qt::MouseButton Button = AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons Held =
        AType == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    QCoreApplication::postEvent(
        &AWindow,
        new QMouseEvent(AType, APoint, AWindow.mapToGlobal(APoint), Button, Held, Qt::NoModifier));
}

} // namespace

// Throws random mouse and paint activity at the window until Esc is held, the window is gone or
// AMaxRounds is reached; zero or less means no limit. Returns the rounds run, including those that
// found no usable point.
int SearchThreadStressTest(TDocWindow& AWindow, int AMaxRounds)
{
    if (IDocWindowHost* Host = DocWindowHost()) {
        Host->DoStandardOnClick(ci_FunctionsTexts, nullptr);
        // The editing command is clicked only when it is not already checked, so that a mode
        // already on is left as it is.
        if (!Host->ActionChecked(ci_EditDraw))
            Host->DoStandardOnClick(ci_EditDraw, nullptr);
    }
    TEscapeHeld Escape;
    qApp->installEventFilter(&Escape);
    std::mt19937 Random(std::random_device{}());
    // Events processed in the loop may destroy the window, so the loop tests a guarded pointer
    // before each round rather than using the reference.
    QPointer<TDocWindow> Window(&AWindow);
    int Rounds = 0;
    while (Window && !Escape.Held && (AMaxRounds <= 0 || Rounds < AMaxRounds)) {
        ++Rounds;
        // The load alternates by the clock: in even minutes, such as 10:04, every round first
        // waits 100 ms, while in odd ones the rounds follow each other without a pause.
        if (QTime::currentTime().minute() % 2 == 0)
            QThread::msleep(100);
        T3DLongPoint Pos;
        // Fetched anew each round, because the events handled in between may have switched the
        // page or removed it.
        const TDocPage* Page = Window->CurPage();
        TDrawControl* DC = Window->DrawControl();
        if (Page && DC && StressPoint(*Page, Random, Pos)) {
            const TPoint P = DC->ScrXY(Pos);
            if (P.X >= 0 && P.X <= 65535 && P.Y >= 0 && P.Y <= 65535) {
                const QPoint At(P.X, P.Y);
                // Shares out of a hundred: 60 a posted move, 5 a full click, 4 a queued repaint,
                // 29 a move handled directly without the event queue, 2 an immediate repaint with
                // the cross hair set to normal. Posted and direct moves thus mix in varying order.
                const unsigned D = Random() % 100;
                if (D < 60) {
                    PostMouse(*Window, QEvent::MouseMove, At);
                } else if (D < 65) {
                    PostMouse(*Window, QEvent::MouseMove, At);
                    PostMouse(*Window, QEvent::MouseButtonPress, At);
                    PostMouse(*Window, QEvent::MouseButtonRelease, At);
                } else if (D < 69) {
                    Window->update();
                } else if (D < 98) {
                    Window->FormMouseMove(Qt::NoModifier, Qt::NoButton, At.x(), At.y());
                } else {
                    Window->repaint();
                    Window->HandleCrossHair(ch_Normal);
                }
            }
        }
        // Events are let through in only about half of the rounds, so posted ones pile up and
        // arrive in bursts. This is also where the Esc key gets noticed.
        if (Random() % 2)
            QCoreApplication::processEvents();
    }
    // The filter object is local, so it is taken off the application before it goes out of scope.
    qApp->removeEventFilter(&Escape);
    return Rounds;
}

namespace {

void SetUpFontTestPage(TDocPage& APage)
{
    APage.SetSize(QStringLiteral("A4|ISOA"));
    APage.SetMainRef(mr_None);
}

} // namespace

// Writes each character from 0 to FFFF that the text font holds as a text of its own, in columns
// from the top left, and returns how many were placed. It starts on the project's last page,
// changing that page's size, and adds pages as needed. Without drawing, font or page it returns 0.
int CreateFontTestPages(TDocWindow& AWindow)
{
    TDrawing* D = AWindow.Drawing();
    const TTextFont* Font = TextFont();
    if (!D || !Font || D->Pages()->Count() == 0)
        return 0;
    constexpr Integer Margin = 20000, Step = 20000, ColumnWidth = 30000;
    TDocPage* Page = D->Pages()->Page(D->Pages()->Count() - 1);
    SetUpFontTestPage(*Page);
    // Read only after the page has been set up, as the new size decides the height. A page 210000
    // wide and 297000 high, for example, takes Y from 277000 down to 37000, which is 13 texts a
    // column, and columns at X 20000 to 140000, which is 5, so 65 texts.
    Integer X = Margin, Y = Page->PageHeight() - Margin;
    // A page without a known size would take a page per text.
    if (Y < Margin || X + ColumnWidth > Page->PageWidth() - Margin)
        return 0;
    int Count = 0;
    for (uint Code = 0; Code <= 0xFFFF; ++Code) {
        if (!Font->IsCharValid(Code))
            continue;
        if (Y < Margin) {
            Y = Page->PageHeight() - Margin;
            X += ColumnWidth;
            if (X + ColumnWidth > Page->PageWidth() - Margin) {
                const int Pages = D->Pages()->Count();
                // Ends the run when no page was added, even if the call reported success.
                // Otherwise the last page would be taken again and its texts written over.
                if (!InsertNewPage(&AWindow, Pages + 1, Pages - 1, Page->PageFunction(), String(),
                                   false, false) ||
                    D->Pages()->Count() == Pages)
                    break;
                Page = D->Pages()->Page(D->Pages()->Count() - 1);
                SetUpFontTestPage(*Page);
                X = Margin;
                Y = Page->PageHeight() - Margin;
            }
        }
        auto* T = new TGdrText(QString::asprintf("%4x: ", Code) + QChar(char16_t(Code)), 20, 20, 0,
                               to_LB, 0, {X, Y, 0});
        T->SetTextType(tt_FreeText);
        T->SetLay(1);
        Page->InsertText(T);
        ++Count;
        Y -= Step;
    }
    return Count;
}

// The lister gets its document window before the list, since building the tree reads the name
// syntax from that window's drawing. It opens even when there is no drawing to follow.
void TTestWindow::ShowComponentsObject()
{
    TFormComponentLister* Lister = ShowComponentLister(FDoc);
    if (!Lister || !Drw || !Drw->Components())
        return;
    Lister->Follow(Drw->Components()->ComponentNameList());
}

void TTestWindow::CheckComponentsObject()
{
    if (Drw)
        Drw->CheckProjectComponentsAreOK(false);
}

// Removes repeated accessories from every component of the project and reports each list that
// became shorter. This changes the drawing's data, unlike the listings.
void TTestWindow::AccessoryCleanup()
{
    if (!Drw)
        return;
    THourglass Wait;
    Add(QStringLiteral("Examine accessory:"));
    Add(QStringLiteral("Checking page: "));
    Add(QStringLiteral("Accessory found: "));
    Add(QStringLiteral("Progress: "));
    // Index of the "Checking page" row, the two after it being the count and the progress. With 10
    // rows present before, the box now holds 14 and Base is 11. Reports are appended below, so
    // these indexes stay right during the run.
    const int Base = ListBox->count() - 3;
    int Found = 0;
    // Several symbols can share one component. Its list is handled at the first of them, so it is
    // neither counted nor reported twice.
    QSet<const TElComponent*> Done;
    for (int P = 0; P < Drw->Pages()->Count(); ++P) {
        TDocPage* Page = Drw->Pages()->Page(P);
        ListBox->item(Base)->setText(QStringLiteral("Checking page: ") + Page->PageNumber());
        for (int I = 0; I < CountOf(Page->Symbols()); ++I) {
            TElComponent* C = Page->Symbols()->Symbol(I)->Component();
            TAccessoryList* A = C ? C->Accessories() : nullptr;
            if (!A || A->Count() == 0 || Done.contains(C))
                continue;
            Done.insert(C);
            const int Old = A->Count();
            // The first of equal entries stays, in the original order.
            for (int K = A->Count() - 1; K > 0; --K) {
                const TAccessoryQuantity* E = A->Items(K);
                for (int F = 0; F < K; ++F) {
                    const TAccessoryQuantity* First = A->Items(F);
                    if (First->Quantity() == E->Quantity() && First->TypeText() == E->TypeText() &&
                        First->FunctionText() == E->FunctionText() &&
                        First->Article() == E->Article()) {
                        // E pointed to this entry, so the inner loop must stop here.
                        A->Delete(K);
                        break;
                    }
                }
            }
            Found += Old;
            // Updates the row only when the total passes a multiple of 70. From 65 with a list of
            // 10 the total is 75, the remainder 5 is below 10 and the row changes; the next 10
            // give 85, remainder 15, and it does not.
            if (Found % 70 < Old)
                ListBox->item(Base + 2)->setText(QStringLiteral("Progress: ") +
                                                 QString::number(Found));
            ListBox->item(Base + 1)->setText(QStringLiteral("Accessory found: ") +
                                             QString::number(Found));
            if (A->Count() != Old)
                Add(QStringLiteral("Page:") + Page->PageNumber() + QStringLiteral(" Symbol:") +
                    QString::number(I) + QStringLiteral(" Accessory went from ") +
                    QString::number(Old) + QStringLiteral(" to ") + QString::number(A->Count()));
        }
    }
    // The last lists may not have reached a multiple of 70, so the final total is written once
    // more.
    ListBox->item(Base + 2)->setText(QStringLiteral("Progress: ") + QString::number(Found));
}

// ---------------------------------------------------------------- component lister

TFormComponentLister::TFormComponentLister() : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormComponentLister"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(420, 560);
    auto* Column = new QVBoxLayout(this);
    Column->setContentsMargins(0, 0, 0, 0);
    Tree = new QTreeWidget(this);
    Tree->setHeaderHidden(true);
    Column->addWidget(Tree);
    connect(Tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        for (QTreeWidgetItem* Item : Tree->selectedItems())
            Item->setExpanded(true), Tree->expandRecursively(Tree->indexFromItem(Item));
    });
    // Opening a node opens its children, which raises the same signal for them, so the whole
    // branch unfolds down to the symbols.
    connect(Tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* AItem) {
        for (int I = 0; I < AItem->childCount(); ++I)
            AItem->child(I)->setExpanded(true);
    });
    connect(Tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* AItem) { ItemDoubleClicked(AItem); });
}

// Repeats the cleanup of closeEvent for a lister deleted without being closed; after a normal
// close these calls find nothing left to do.
TFormComponentLister::~TFormComponentLister()
{
    Unsubscribe();
    SetOwnerDoc(nullptr);
    // Deletion after a close is deferred, so a newer lister may already occupy the slot; it must
    // not be cleared then.
    if (ListerSlot() == this)
        ListerSlot() = nullptr;
}

// Moves the lister to another document window, dropping every tie to the old one first, so that
// its deactivation no longer closes the lister. Null only detaches. The followed list is not
// changed here; Follow does that.
void TFormComponentLister::SetOwnerDoc(TDocWindow* ADoc)
{
    if (FOwnerDoc == ADoc)
        return;
    if (FOwnerDoc) {
        FOwnerDoc->OnMDIDeactivateMC()->Exclude(
            TNotifyEvent(this, &TFormComponentLister::DocWinDeactivateOrClose));
        FOwnerDoc->OnCloseMC()->Exclude(
            TNotifyEvent(this, &TFormComponentLister::DocWinDeactivateOrClose));
        disconnect(FOwnerDoc, nullptr, this, nullptr);
    }
    FOwnerDoc = ADoc;
    if (!ADoc)
        return;
    ADoc->OnMDIDeactivateMC()->Include(
        TNotifyEvent(this, &TFormComponentLister::DocWinDeactivateOrClose));
    ADoc->OnCloseMC()->Include(TNotifyEvent(this, &TFormComponentLister::DocWinDeactivateOrClose));
    // A window freed without closing takes the lister with it.
    connect(ADoc, &QObject::destroyed, this, [this] {
        // Both pointers are cleared before close, whose handler would otherwise call into the
        // destroyed window and the list that was followed.
        FOwnerDoc = nullptr;
        FFollowed = nullptr;
        close();
    });
    const QFontMetrics Metrics(font());
    setWindowTitle(QStringLiteral("Components [") +
                   Metrics.elidedText(ADoc->Drawing() ? ADoc->Drawing()->FileName : String(),
                                      Qt::ElideLeft, 200) +
                   u']');
}

void TFormComponentLister::Follow(TElComponentNameEntities* AComponentNameList)
{
    // Dropping the old subscription first also keeps a list that is followed twice from reporting
    // each change twice.
    Unsubscribe();
    FFollowed = AComponentNameList;
    if (FFollowed)
        FFollowed->OnChangeMC().Include(
            TNotifyEvent(this, &TFormComponentLister::ComponentsChanged));
    Update(AComponentNameList);
}

void TFormComponentLister::Unsubscribe()
{
    if (FFollowed)
        FFollowed->OnChangeMC().Exclude(
            TNotifyEvent(this, &TFormComponentLister::ComponentsChanged));
    FFollowed = nullptr;
}

void TFormComponentLister::ComponentsChanged(TObject* Sender)
{
    // A sender of another type gives null, which empties the tree.
    Update(dynamic_cast<TElComponentNameEntities*>(Sender));
}

void TFormComponentLister::DocWinDeactivateOrClose(TObject*)
{
    Unsubscribe();
    SetOwnerDoc(nullptr);
    // Cleared before closing, so that a request for the lister from here on creates a new one
    // instead of reusing this one.
    if (ListerSlot() == this)
        ListerSlot() = nullptr;
    close();
}

// Rebuilds the tree from scratch: name, then its components, then their symbols. Null leaves it
// empty.
void TFormComponentLister::Update(TElComponentNameEntities* AComponentNameList)
{
    // Clearing deletes the items, so open nodes are remembered by their text. A node whose name
    // has changed comes back closed unless an open parent unfolds it, and nodes with equal texts
    // are all reopened.
    QSet<String> Expanded;
    for (QTreeWidgetItemIterator It(Tree); *It; ++It)
        if ((*It)->isExpanded())
            Expanded.insert((*It)->text(0));
    Tree->clear();
    if (!AComponentNameList)
        return;
    const TDrawing* D = FOwnerDoc ? FOwnerDoc->Drawing() : nullptr;
    const TRefIDSyntax Syntax =
        D && D->ReferenceIDs() ? D->ReferenceIDs()->Syntax() : DefaultRefIDSyntax();
    QList<QTreeWidgetItem*> Roots;
    for (const TElComponentNameEntity* E : AComponentNameList->Entities()) {
        String Name;
        // A name that cannot be built gets a conspicuous text in its place, and its components are
        // still listed below it.
        try {
            Name = E->GetFullName(QStringLiteral("FLN"), Syntax);
        } catch (const std::exception&) {
            Name = QStringLiteral("(ERROR!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"
                                  "!!!!!!!!!!!!)");
        }
        auto* Root = new QTreeWidgetItem(QStringList{Name});
        const TElComponents* Components = E->Components();
        for (int C = 0; C < CountOf(Components); ++C) {
            const TElComponent* Component = Components->Items(C);
            auto* Node = new QTreeWidgetItem(
                Root, QStringList{QStringLiteral("Component, ID") +
                                  QString::number(Component->GlobalComponentID())});
            for (TGdrSymbol* S : Component->Symbols()) {
                auto* Leaf = new QTreeWidgetItem(Node, QStringList{S->GetDebugString()});
                // Only symbol nodes carry a pointer. It is stored as void* from a TGdrSymbol*, so
                // ItemDoubleClicked must cast back to exactly that type. The tree does not own the
                // symbol.
                Leaf->setData(0, Qt::UserRole, QVariant::fromValue<void*>(S));
            }
        }
        Roots << Root;
    }
    Tree->addTopLevelItems(Roots);
    // Sorts by text at all levels, so "Component, ID10" comes before "Component, ID9".
    Tree->sortItems(0, Qt::AscendingOrder);
    for (QTreeWidgetItemIterator It(Tree); *It; ++It)
        if (Expanded.contains((*It)->text(0)))
            (*It)->setExpanded(true);
}

void TFormComponentLister::ItemDoubleClicked(QTreeWidgetItem* AItem)
{
    auto* Symbol =
        AItem ? static_cast<TGdrSymbol*>(AItem->data(0, Qt::UserRole).value<void*>()) : nullptr;
    // Name and component nodes have no stored pointer and yield null, so a double click on them
    // goes nowhere.
    if (Symbol && FOwnerDoc)
        FOwnerDoc->GotoObject(Symbol, 0, true, true, false);
}

void TFormComponentLister::closeEvent(QCloseEvent* AEvent)
{
    // Detaches at once rather than in the destructor, since deletion comes only later and changes
    // reported until then would still reach the closed window.
    Unsubscribe();
    SetOwnerDoc(nullptr);
    if (ListerSlot() == this)
        ListerSlot() = nullptr;
    QWidget::closeEvent(AEvent);
}

TFormComponentLister* CurrentComponentLister()
{
    return ListerSlot();
}

// Creates the lister on first use and otherwise moves the existing one to ADoc. The caller must
// then call Follow, as this alone does not fill the tree.
TFormComponentLister* ShowComponentLister(TDocWindow* ADoc)
{
    if (!ListerSlot())
        ListerSlot() = new TFormComponentLister();
    TFormComponentLister* Lister = ListerSlot();
    Lister->SetOwnerDoc(ADoc);
    // Only the horizontal position is fixed; the height at which the window stands is kept.
    Lister->move(1000, Lister->y());
    Lister->show();
    return Lister;
}

void ShowTestWindow(TDocWindow* ADoc, TDrawing* ADrawing, TDocPage* APage)
{
    try {
        // The form lives on the stack and is destroyed at the end of the try block, which is what
        // sets off a stress test the user asked for.
        TTestWindow Form;
        Form.SetDrawingAndPage(ADrawing, APage, ADoc);
        RunForm(&Form, QStringLiteral("TTestWindow"));
    } catch (const std::exception&) {
        ShowOutOfMemoryMessage();
    }
    ProcessMessagesGuarded();
}
