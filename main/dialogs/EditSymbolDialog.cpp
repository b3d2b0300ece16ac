/*
 * Lets the user pick an old and a new symbol type and choose, property by property, which of the
 * two settings holds. The constructor builds both groups from one table and links their boxes as
 * pairs, Fill sets the starting state, and KeepMask reads the old group's boxes back as bits. A
 * change of type goes through SetOldSymbol or SetSelectedSymbol, which reload a preview, draw it
 * and compare the two types. Browsing is left to one callback shared by all dialogs; without it
 * the browse buttons are disabled and their handlers do nothing.
 */
#include "dialogs/EditSymbolDialog.h"

#include "document/Drawing.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "library/gui/PreviewItems.h"
#include "model/FigurObject.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Empty until SetEditSymbolBrowser is called, so callers test it before they call it.
TEditSymbolBrowser& Browser()
{
    static TEditSymbolBrowser B;
    return B;
}

struct TRowBoxes {
    Word Label;
    // Value, position and visibility bits; 0 where the row has no such box.
    Cardinal Bits[3];
    // Marks the row whose value and position boxes depend on the program type.
    bool Connection;
};

// Each bit may appear only once, because the constructor finds the partner of a box by its bit.
// 0x10000 is absent here since the data field box, which exists in the old group alone, uses it.
const TRowBoxes Rows[] = {
    {1546, {0x1, 0x2, 0x4}, false},         {1547, {0x8, 0x10, 0x20}, false},
    {1548, {0x40, 0x80, 0x100}, false},     {1549, {0x200, 0x400, 0x800}, false},
    {1550, {0x1000, 0x2000, 0x4000}, true}, {806, {0x8000, 0, 0}, false},
    {2277, {0, 0x20000, 0}, false},         {138, {0x40000, 0, 0}, false},
};

// A type the caller holds (the symbol's or the project's) is borrowed, never counted, so the
// preview cannot free it; one loaded by name is the preview's own.
void SetPreviewType(TCanvasSymbol& S, const String& AName, TGdrLibType* ABorrowed)
{
    // The order matters: the previous type is let go while the counting flag it was set with still
    // applies, and the flag is changed before the next type goes in. Immediate loading is off
    // while name and type are being exchanged and is switched on again at the end.
    S.SetLoadEmidiate(false);
    S.SetLibType(nullptr);
    S.SetNoRefCount(ABorrowed != nullptr);
    S.SetFileNotFound(false);
    S.SetLibName(AName);
    if (ABorrowed)
        S.SetLibType(ABorrowed);
    else
        S.LoadLibType(true);
    S.SetLoadEmidiate(true);
}

String RowLabel(Word AText)
{
    // These two texts get their colon here; the other labels are shown as they are stored.
    return AText == 806 || AText == 138 ? GetLanguageText(AText) + u':' : GetLanguageText(AText);
}

} // namespace

void SetEditSymbolBrowser(TEditSymbolBrowser ABrowser)
{
    Browser() = std::move(ABrowser);
}

bool HasEditSymbolBrowser()
{
    return bool(Browser());
}

TEditSymbolDialog::TEditSymbolDialog(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("EditSymbolDialog"));
    SetCaptionText(1541);
    auto* Column = new QVBoxLayout(this);
    auto* Groups = new QHBoxLayout;
    Column->addLayout(Groups);
    const bool Connections = ProgramType() != 1;
    // The old group must be built first: its pass creates the pairs with an empty New, and the
    // second pass fills New in by looking up the bit.
    for (int G = 0; G < 2; ++G) {
        const bool Old = G == 0;
        auto* Grp = new QGroupBox(GetLanguageText(Old ? 1542 : 1551), this);
        auto* Grid = new QGridLayout(Grp);
        auto* Image = new QLabel(Grp);
        Image->setFixedSize(160, 120);
        Image->setFrameShape(QFrame::Box);
        auto* Name = new QLabel(Grp);
        auto* Browse = new QPushButton(GetLanguageText(1545), Grp);
        Grid->addWidget(Image, 0, 0, 1, 4);
        Grid->addWidget(Name, 1, 0, 1, 3);
        Grid->addWidget(Browse, 1, 3);
        const Word Heads[] = {1543, 1544, 1905};
        for (int H = 0; H < 3; ++H)
            Grid->addWidget(new QLabel(GetLanguageText(Heads[H]), Grp), 2, H + 1);
        // Rows 0 to 2 of the grid hold the picture, the name with its button, and the column
        // heads.
        int R = 3;
        for (const TRowBoxes& Row : Rows) {
            auto* Label = new QLabel(RowLabel(Row.Label), Grp);
            Grid->addWidget(Label, R, 0);
            for (int K = 0; K < 3; ++K) {
                if (!Row.Bits[K])
                    continue;
                // A box that is hidden below still joins its pair, so its bit passes from Fill to
                // KeepMask unchanged.
                auto* Box = new QCheckBox(Grp);
                Grid->addWidget(Box, R, K + 1);
                // Connections have value and position boxes only where they are in use.
                if (Row.Connection && K < 2 && !Connections)
                    Box->hide();
                if (Row.Connection && K < 2)
                    ConnectionRows.push_back(Box);
                if (Old) {
                    FPairs.push_back({Row.Bits[K], Box, nullptr});
                } else {
                    for (TPair& P : FPairs)
                        if (P.Bit == Row.Bits[K])
                            P.New = Box;
                }
            }
            if (Row.Connection && !Connections)
                Label->hide();
            ++R;
        }
        // The table's eight rows have moved R from 3 to 11, so the data field box lands in row 11
        // and the two scope boxes in rows 12 and 13. The data field box has no partner, hence the
        // null.
        if (Old) {
            DFLbl = new QLabel(GetLanguageText(1610), Grp);
            OldDFValChk = new QCheckBox(Grp);
            Grid->addWidget(DFLbl, R, 0);
            Grid->addWidget(OldDFValChk, R, 1);
            FPairs.push_back({0x10000, OldDFValChk, nullptr});
            AllChk = new QCheckBox(GetLanguageText(1552), Grp);
            AllOnPageChk = new QCheckBox(GetLanguageText(2294), Grp);
            Grid->addWidget(AllChk, R + 1, 0, 1, 4);
            Grid->addWidget(AllOnPageChk, R + 2, 0, 1, 4);
            OldSymGrp = Grp;
            OldSymImage = Image;
            OldSymLbl = Name;
            OldBrowseBtn = Browse;
        } else {
            NewSymGrp = Grp;
            NewSymImage = Image;
            NewSymLbl = Name;
            NewBrowseBtn = Browse;
        }
        Groups->addWidget(Grp);
    }
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    OkBtn = new QPushButton(GetLanguageText(119), this);
    CancelBtn = new QPushButton(GetLanguageText(56), this);
    Buttons->addWidget(OkBtn);
    Buttons->addWidget(CancelBtn);
    Column->addLayout(Buttons);
    OkBtn->setDefault(true);
    // Exactly one box of each pair is checked.
    for (const TPair& P : FPairs) {
        if (!P.New)
            continue;
        // clicked is sent for the user's clicks and not for setChecked, so the two handlers cannot
        // set each other off. For the same reason Fill has to set both boxes of a pair itself.
        connect(P.Old, &QCheckBox::clicked, P.New, [N = P.New](bool AOn) { N->setChecked(!AOn); });
        connect(P.New, &QCheckBox::clicked, P.Old, [O = P.Old](bool AOn) { O->setChecked(!AOn); });
    }
    // The two scope boxes exclude each other, but unlike a pair both may be off.
    connect(AllChk, &QCheckBox::clicked, this, [this](bool AOn) {
        if (AOn)
            AllOnPageChk->setChecked(false);
    });
    connect(AllOnPageChk, &QCheckBox::clicked, this, [this](bool AOn) {
        if (AOn)
            AllChk->setChecked(false);
    });
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        if (OkBtnClick())
            accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(OldBrowseBtn, &QPushButton::clicked, this, [this] { OldBrowseBtnClick(); });
    connect(NewBrowseBtn, &QPushButton::clicked, this, [this] { NewBrowseBtnClick(); });
    // The old group keeps the hidden button's room, so the rows of both groups stay level.
    QSizePolicy Keep = OldBrowseBtn->sizePolicy();
    Keep.setRetainSizeWhenHidden(true);
    OldBrowseBtn->setSizePolicy(Keep);
    OldBrowseBtn->setEnabled(bool(Browser()));
    NewBrowseBtn->setEnabled(bool(Browser()));
    OldSymbol = std::make_unique<TCanvasSymbol>(nullptr, nullptr);
    NewSymbol = std::make_unique<TCanvasSymbol>(nullptr, nullptr);
    for (TCanvasSymbol* S : {OldSymbol.get(), NewSymbol.get()}) {
        S->SetShowRef(true);
        S->SetShowConns(true);
        S->SetShowDataFields(true);
        S->SetLoadEmidiate(true);
        S->SetMargin(5);
    }
    OldSymbol->SetLoadLocal(true);
    static TFormPos Pos;
    RememberFormPos(this, Pos, QStringLiteral("EditSymbolDialog"));
}

TEditSymbolDialog::~TEditSymbolDialog() = default;

// Meant to run once per dialog, before it is shown: with a count it appends to the group title,
// and a second call would append again.
void TEditSymbolDialog::Fill(TDrawing* ADrawing, TGdrSymbol* ASymbol, int ACount,
                             bool AFromEditSymbol, Cardinal AKeepMask, const String& ANewLibName)
{
    Drawing = ADrawing;
    for (const TPair& P : FPairs) {
        // A set bit means the old setting is kept: a mask of 0x5 checks value and visibility of
        // the first row in the old group and its position in the new one.
        const bool Keep = (AKeepMask & P.Bit) != 0;
        P.Old->setChecked(Keep);
        if (P.New)
            P.New->setChecked(!Keep);
    }
    // Hidden first, because CompareTypes, reached through the calls below, may show them again.
    DFLbl->hide();
    OldDFValChk->hide();
    TGdrLibType* Type = ASymbol ? ASymbol->LibType() : nullptr;
    if (Type) {
        // The old symbol goes first, since SetSelectedSymbol takes over its state and compares
        // against its type.
        SetOldSymbol(Type->LibName(), Type, ASymbol->State());
        if (AFromEditSymbol)
            SetSelectedSymbol(ANewLibName, true);
        OldBrowseBtn->hide();
        AllChk->setChecked(false);
        // A positive count means the symbols concerned are already settled, so both scope choices
        // disappear and the title tells the number instead.
        if (ACount > 0) {
            AllChk->hide();
            AllOnPageChk->hide();
            OldSymGrp->setTitle(OldSymGrp->title() + QStringLiteral(" (") +
                                Format(GetLanguageText(4003), {ACount}) + u')');
        }
    } else {
        // Without a symbol the user has to browse for the old type first; SetOldSymbol then
        // enables this button. The scope is fixed to all, with the checked box hidden.
        NewBrowseBtn->setEnabled(false);
        AllChk->hide();
        AllChk->setChecked(true);
        AllOnPageChk->hide();
        AllOnPageChk->setChecked(false);
    }
}

// With a null AType the type is loaded by name and belongs to the preview.
void TEditSymbolDialog::SetOldSymbol(const String& ALibName, TGdrLibType* AType, int AState)
{
    SetPreviewType(*OldSymbol, ALibName, AType);
    OldSymbol->SetState(AState);
    NewBrowseBtn->setEnabled(bool(Browser()));
    DrawPreview(*OldSymbol, OldSymImage, OldSymLbl);
    CompareTypes();
}

void TEditSymbolDialog::SetSelectedSymbol(const String& ALibName, bool AFromEditSymbol,
                                          TGdrLibType* AType)
{
    // A type the drawing already holds is borrowed rather than loaded again; if AType is still
    // null after this, the preview loads it by name.
    if (AFromEditSymbol && !AType && Drawing && Drawing->LibTypes())
        AType = Drawing->LibTypes()->FindType(ALibName, 0, false, false);
    SetPreviewType(*NewSymbol, ALibName, AType);
    // The old state is taken over only where the new type has it.
    const int State = OldSymbol->State();
    // The type must be in place before this check. An old state of 2 stays 2 if the new type has
    // it and otherwise falls back to 0.
    NewSymbol->SetState(
        State != 0 && NewSymbol->LibType() && NewSymbol->LibType()->ValidState(State) ? State : 0);
    DrawPreview(*NewSymbol, NewSymImage, NewSymLbl);
    CompareTypes();
}

void TEditSymbolDialog::CompareTypes()
{
    const TGdrLibType* O = OldSymbol->LibType();
    const TGdrLibType* N = NewSymbol->LibType();
    // While one side has no type there is nothing to compare, as when Fill sets the old symbol
    // before a new one is chosen.
    if (!O || !N)
        return;
    // Keeping data fields is offered only when both types have some.
    const bool Fields = O->HasSymbolDataFields() && N->HasSymbolDataFields();
    DFLbl->setVisible(Fields);
    OldDFValChk->setVisible(Fields);
    const TConnections* OC = O->Connections();
    const TConnections* NC = N->Connections();
    if (!OC || OC->Count() == 0 || !NC || NC->Count() == 0)
        return;
    // Each old connection needs a new one at the same position; order and extra new connections do
    // not matter. Old ones at (0, 0) and (100, 0) against new ones at (0, 0) and (200, 0) bring up
    // the message. It appears once, however many are uncovered, and the new type stays selected.
    for (int I = 0; I < OC->Count(); ++I) {
        const T3DLongPoint P = (*OC)[I]->Position();
        bool Covered = false;
        for (int K = 0; K < NC->Count() && !Covered; ++K)
            Covered = (*NC)[K]->Position() == P;
        if (!Covered) {
            ErrorMessageBox(GetLanguageText(1553));
            return;
        }
    }
}

void TEditSymbolDialog::OldBrowseBtnClick()
{
    if (!Browser())
        return;
    // File goes in as the starting name and comes back as the chosen one.
    String File = OldSymbol->LibName();
    try {
        if (Browser()(File, 5))
            SetOldSymbol(File, nullptr, 0);
    } catch (const Exception&) {
        // A failed browse leaves the old type as it was.
    }
}

void TEditSymbolDialog::NewBrowseBtnClick()
{
    if (!Browser())
        return;
    // Browsing starts from the old type's name as long as no new one has been picked.
    String File = NewSymbol->LibName().isEmpty() ? OldSymbol->LibName() : NewSymbol->LibName();
    if (Browser()(File, 6))
        SetSelectedSymbol(File, false);
}

bool TEditSymbolDialog::OkBtnClick()
{
    // A name is not enough: both types must really be loaded, or the dialog stays open after the
    // message.
    if (!OldSymbol->LibType()) {
        ErrorMessageBox(GetLanguageText(1554));
        return false;
    }
    if (!NewSymbol->LibType()) {
        ErrorMessageBox(GetLanguageText(1555));
        return false;
    }
    return true;
}

// The reverse of Fill: checked old boxes for 0x1 and 0x4 give 0x5. Hidden boxes count too, and so
// does the data field box without a partner.
Cardinal TEditSymbolDialog::KeepMask() const
{
    Cardinal M = 0;
    for (const TPair& P : FPairs)
        if (P.Old->isChecked())
            M |= P.Bit;
    return M;
}

String TEditSymbolDialog::OldLibName() const
{
    // The loaded type's own name takes precedence over the name it was requested by.
    return OldSymbol->LibType() ? OldSymbol->LibType()->LibName() : OldSymbol->LibName();
}

String TEditSymbolDialog::NewLibName() const
{
    return NewSymbol->LibType() ? NewSymbol->LibType()->LibName() : NewSymbol->LibName();
}

int TEditSymbolDialog::NewState() const
{
    return NewSymbol->State();
}

void TEditSymbolDialog::DrawPreview(TCanvasSymbol& ASymbol, QLabel* AImage, QLabel* AName)
{
    // The label may still be very narrow before the layout has run, so at least 40 pixels are
    // assumed for shortening the path.
    AName->setText(
        CompactPathToWidth(ASymbol.LibName(), AName->fontMetrics(), std::max(40, AName->width())));
    QImage Image(AImage->size(), QImage::Format_RGB32);
    Image.fill(Qt::white);
    ASymbol.DrawInto(Image);
    AImage->setPixmap(QPixmap::fromImage(Image));
}

void TEditSymbolDialog::showEvent(QShowEvent* AEvent)
{
    // Only now do the name labels have their laid-out width, so both previews are drawn again to
    // shorten the paths correctly.
    TMrlDialog::showEvent(AEvent);
    DrawPreview(*OldSymbol, OldSymImage, OldSymLbl);
    DrawPreview(*NewSymbol, NewSymImage, NewSymLbl);
}

bool ShowEditSymbolDialog(TDrawing* ADrawing, TGdrSymbol* ASymbol, int ACount, bool AFromEditSymbol,
                          bool& AAll, bool& AAllOnPage, Cardinal& AKeepMask, String& AOldLibName,
                          String& ANewLibName)
{
    // Declared before Form and therefore destroyed after it: messages are processed once the
    // dialog is gone, on either return path.
    struct TAfter {
        ~TAfter() { ProcessMessagesGuarded(); }
    } After;
    // A name passed in counts only when coming from symbol editing; otherwise it is emptied, and
    // stays empty after Cancel. The other results are left alone on Cancel.
    if (!AFromEditSymbol)
        ANewLibName.clear();
    TEditSymbolDialog Form;
    Form.Fill(ADrawing, ASymbol, ACount, AFromEditSymbol, AKeepMask, ANewLibName);
    if (!RunForm(&Form, QStringLiteral("TEditSymbolDialog")))
        return false;
    AAll = Form.AllChk->isChecked();
    AAllOnPage = Form.AllOnPageChk->isChecked();
    ANewLibName = Form.NewLibName();
    AOldLibName = Form.OldLibName();
    AKeepMask = Form.KeepMask();
    return true;
}
