// IApp: the four texts of a placed symbol, their text data, its data fields, its application
// data and the designations of symbols and pages; and the pins of a placed symbol.

#include "automation/oldapp/OldApp.h"
#include "automation/oldapp/OldAppState.h"
#include "automation/oldapp/OldAppTextData.h"

#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "model/ApplicationData.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"

namespace kvn {

using namespace oldapp;

namespace oldapp {

// Applies only the settings that are 0 or more; a negative one leaves that property as it is. A
// caller changes just the colour by passing -1 for the rest. A null text is accepted, so callers
// can pass on the result of a lookup directly.
void ApplyTextData(TGdrText* AText, const TTextDataArgs& A)
{
    if (!AText)
        return;
    // Width and height come in hundredths and are divided as whole numbers: 250 gives 2, and a
    // value from 0 to 99 gives 0.
    if (A.Width >= 0)
        AText->SetWidth(A.Width / 100);
    if (A.Height >= 0)
        AText->SetHeight(A.Height / 100);
    if (A.Origin >= 0)
        AText->SetOrigin(TTextOrigin(A.Origin));
    if (A.OutLine >= 0)
        AText->SetTextOutLine(TTextOutLine(A.OutLine));
    if (A.Color >= 0)
        AText->SetPenIndex(TColor(A.Color));
    if (A.Bold >= 0)
        AText->SetBold(A.Bold > 0);
    // Three states in one number: 0 hides the text, 1 shows it without forcing, 2 or more shows it
    // and forces it visible. Both flags are set each time, so going from 2 to 1 takes the forcing
    // back.
    if (A.Visible >= 0) {
        AText->SetInvisible(A.Visible == 0);
        AText->SetForceVisible(A.Visible >= 2);
    }
    // Since a negative value means unchanged, a direction can't be given as a negative angle.
    if (A.Angle >= 0)
        AText->SetDirection(A.Angle);
}

} // namespace oldapp

namespace {

// The common lookup of the members that format or move one of the four symbol texts. It gives
// nullptr when the symbol isn't found or has no texts. Through FindSymbol it also sets the found
// page and object, even when the text is then missing.
TGdrText* SymbolText(std::int32_t APageNo, std::int32_t AHandle, TMainTextType AType)
{
    const TFoundSymbol F = FindSymbol(APageNo, AHandle);
    if (!F || !F.Symbol->HasSymbolTexts())
        return nullptr;
    return F.Symbol->SymbolTexts()->GetSymbText(AType);
}

// The members built on this have no result, so an exception ends here unseen. Settings applied
// before it stay, since ApplyTextData works through them one after the other.
void ApplySymbolTextData(std::int32_t APageNo, std::int32_t AHandle, TMainTextType AType,
                         const TTextDataArgs& AArgs)
{
    try {
        ApplyTextData(SymbolText(APageNo, AHandle, AType), AArgs);
    } catch (const std::exception&) {
    }
}

// Sets the coordinates as given. Unlike the text data, negative values are ordinary positions
// here, so no coordinate can be left out.
void SetTextPos(std::int32_t APageNo, std::int32_t AHandle, TMainTextType AType, std::int32_t X,
                std::int32_t Y, std::int32_t Z)
{
    try {
        if (TGdrText* T = SymbolText(APageNo, AHandle, AType))
            T->SetPosition({X, Y, Z});
    } catch (const std::exception&) {
    }
}

// Takes the found symbol and not its handle, so that a loop over fields looks the symbol up once.
// Valid indexes run from 0 to the count less 1: with three fields, 3 gives nullptr, as does an
// empty AFound.
TDataField* DataFieldAt(const TFoundSymbol& AFound, int AIndex)
{
    TDataFields* Fields = AFound ? AFound.Symbol->DataFields() : nullptr;
    if (!Fields || AIndex < 0 || AIndex >= Fields->Count())
        return nullptr;
    return Fields->GetItem(AIndex);
}

// The pin counterpart of DataFieldAt, with the same bounds. The AFound test comes first because an
// empty result has no Symbol to ask.
TConnection* PinAt(const TFoundSymbol& AFound, int AIndex)
{
    TConnections* Pins = AFound ? AFound.Symbol->Connections() : nullptr;
    if (!Pins || AIndex < 0 || AIndex >= Pins->Count())
        return nullptr;
    return Pins->GetItem(AIndex);
}

// For members that need the pin alone. Those that also need its symbol, page or window call
// FindSymbol and PinAt themselves and keep the result.
TConnection* FindPin(std::int32_t APageNo, std::int32_t AHandle, std::int32_t AIndex)
{
    return PinAt(FindSymbol(APageNo, AHandle), AIndex);
}

// The order is part of the interface: S_SetSymbolConnTextData takes the position as its text
// index, and S_SetSymbolConnTextsVisible takes it as the bit number. Position 2, or bit value 4,
// is the label. Reordering would change what callers address.
constexpr TMainTextType PinTextKinds[] = {tt_PinName, tt_PinFunction, tt_PinLabel,
                                          tt_PinDescription};

// Erases the pin texts of a pin on the page shown before a change and draws them after.
class TPinTextsRedraw {
public:
    // Must be built before the texts change, because UnDraw needs them as they are on the screen.
    // When there is nothing to draw, the fields stay null and the destructor does nothing.
    TPinTextsRedraw(const TFoundSymbol& AFound, TConnection* APin)
    {
        if (!APin || !APin->PinTexts() || !IsShownPage(AFound.Window, AFound.Page))
            return;
        FWindow = AFound.Window;
        FSymbol = AFound.Symbol;
        FPin = APin;
        // The pin's texts are within the symbol's reach.
        FReached = ReachesView(FWindow, FSymbol);
        // A pin need not have a text of each kind, so a missing one is passed over, here and when
        // drawing.
        for (TMainTextType T : PinTextKinds)
            if (TGdrText* Text = FPin->PinTexts()->GetPinText(T))
                Text->UnDraw(FWindow->DrawControl());
    }
    // Draws the texts with their new content at the end of the caller's scope. The pin and its
    // texts must therefore outlive this object.
    ~TPinTextsRedraw()
    {
        if (!FWindow)
            return;
        for (TMainTextType T : PinTextKinds)
            if (TGdrText* Text = FPin->PinTexts()->GetPinText(T))
                Text->Draw(FWindow->DrawControl());
        // Reach is tested before and after the change: a text that shrank out of the view still
        // has to vanish there, and one that grew into the view has to appear.
        if (FReached || ReachesView(FWindow, FSymbol))
            FWindow->update();
    }
    // A copy would draw the texts a second time when it ends.
    TPinTextsRedraw(const TPinTextsRedraw&) = delete;
    TPinTextsRedraw& operator=(const TPinTextsRedraw&) = delete;

private:
    // Null means that the constructor found nothing to redraw; the destructor tests this field
    // alone.
    TDocWindow* FWindow = nullptr;
    const TGdrSymbol* FSymbol = nullptr;
    TConnection* FPin = nullptr;
    // Whether the symbol reached the view before the change, which can't be found out afterwards.
    bool FReached = false;
};

} // namespace

// Sets all four texts at once; an empty argument empties its text. The name may carry designations
// in front, which are split off and stored as the symbol's reference ID.
void TApp::S_SetSymbolText(std::int32_t APageNo, std::int32_t ASymbolHandle, const QString& AName,
                           const QString& ATypeText, const QString& AArticle,
                           const QString& AFunctionText)
{
    const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
    if (!F || !F.Symbol->HasSymbolTexts())
        return;
    // Stands before the first change, so the old texts are erased as they were drawn. Its
    // destructor draws the new ones on leaving the function.
    TSymbolRedraw Redraw(F, true);
    TSymbolTexts* Texts = F.Symbol->SymbolTexts();
    TAspectArray<String> Aspects;
    String Name;
    // Whether the symbol is a signal is passed along, since the same string may be split
    // differently for one.
    const TUnpackStatus Status = TRefIDUtils::UnpackString(
        AName, F.Symbol->SymbolObjectType() == ot_Signal, Aspects, Name, false);
    // With designations in the string, the name text gets only the remaining name, while the parts
    // go into the reference ID. A name text that is no TNameText takes the name alone.
    if (Status.Contains(usHasRefIDs)) {
        Texts->SetName(Name);
        if (auto* NameText = dynamic_cast<TNameText*>(Texts->NameText()))
            NameText->SetReferenceID(
                F.Window->Drawing()->ReferenceIDs()->MergeStringReferenceID(Aspects, F.Symbol));
    } else {
        // Without designations the string is stored exactly as it came, and the symbol's reference
        // ID isn't touched.
        Texts->SetName(AName);
    }
    Texts->SetSymbType(ATypeText);
    Texts->SetArticle(AArticle);
    Texts->SetSymbFunction(AFunctionText);
}

// The results are emptied first, so a symbol that isn't found, or has no texts, gives four empty
// strings and none of the caller's old values.
void TApp::S_GetSymbolText(std::int32_t APageNo, std::int32_t ASymbolHandle, QString& AName,
                           QString& ATypeText, QString& AArticle, QString& AFunctionText)
{
    AName.clear();
    ATypeText.clear();
    AArticle.clear();
    AFunctionText.clear();
    const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
    if (!F || !F.Symbol->HasSymbolTexts())
        return;
    TSymbolTexts* Texts = F.Symbol->SymbolTexts();
    INameTextForms* Forms = Texts->NameForms();
    // Where the name has forms, the full name with its sub-name is returned; otherwise the plain
    // name. S_GetReferenceID gives the parts separately.
    AName = Forms ? Forms->GetStringFullNameSubName() : Texts->Name();
    ATypeText = Texts->GetSymbStringText(tt_SymbolType);
    AArticle = Texts->GetSymbStringText(tt_SymbolArticle);
    AFunctionText = Texts->GetSymbStringText(tt_SymbolFunction);
}

// Answers 0 both for a symbol that isn't found and for one without data fields.
std::int32_t TApp::S_GetSymbolDataFieldCount(std::int32_t APageNo, std::int32_t ASymbolHandle)
{
    const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
    return F && F.Symbol->DataFields() ? F.Symbol->DataFields()->Count() : 0;
}

// An index out of range leaves both results empty, which looks the same as a field with no name
// and no data.
void TApp::S_GetSymbolDataField(std::int32_t APageNo, std::int32_t ASymbolHandle,
                                std::int32_t FieldIndex, QString& AName, QString& AText)
{
    AName.clear();
    AText.clear();
    if (const TDataField* Field = DataFieldAt(FindSymbol(APageNo, ASymbolHandle), FieldIndex)) {
        AName = Field->TheText();
        AText = Field->GetDataStr();
    }
}

// Has no result, so a missing field and an exception both pass without notice to the caller.
void TApp::S_SetSymbolDataField(std::int32_t APageNo, std::int32_t ASymbolHandle,
                                std::int32_t FieldIndex, const QString& AText)
{
    try {
        if (TDataField* Field = DataFieldAt(FindSymbol(APageNo, ASymbolHandle), FieldIndex))
            Field->SetDataText(AText);
    } catch (const std::exception&) {
    }
}

// Names and values are added in pairs, so the same position in both arrays belongs to the same
// field. Both results are set in each case, as empty arrays when there is nothing, and the answer
// is then false.
bool TApp::S_GetSymbolDataFields(std::int32_t APageNo, std::int32_t ASymbolHandle, QVariant& Fields,
                                 QVariant& Data)
{
    QStringList Names, Values;
    const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
    TDataFields* List = F ? F.Symbol->DataFields() : nullptr;
    for (int I = 0; List && I < List->Count(); ++I)
        if (const TDataField* Field = List->GetItem(I)) {
            Names << Field->TheText();
            Values << Field->GetDataStr();
        }
    Fields = TextArray(Names);
    Data = TextArray(Values);
    return !Names.isEmpty();
}

// The array's lower bound is the index of the first field to set: an array with bounds 2 to 4 sets
// fields 2, 3 and 4. True means that no exception came up, also when the symbol wasn't found or
// values were left over.
bool TApp::S_SetSymbolDataFields(std::int32_t APageNo, std::int32_t ASymbolHandle,
                                 const QVariant& Data)
{
    try {
        const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
        int Lower = 0;
        const QVariantList Items = ArrayElements(Data, &Lower);
        for (int K = 0; F && K < Items.size(); ++K) {
            // The first index without a field ends the loop; surplus values are ignored and the
            // fields set so far keep their new data.
            TDataField* Field = DataFieldAt(F, Lower + K);
            if (!Field)
                break;
            Field->SetDataText(Items[K].toString());
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// This member and the next three differ only in the kind of text. The braces fill TTextDataArgs by
// position, so the order of the values must match that type. Negative values mean unchanged.
void TApp::S_SetSymbolNameData(std::int32_t APageNo, std::int32_t SymbolHandle, std::int32_t AWidth,
                               std::int32_t AHeight, std::int32_t AOrigin, std::int32_t AOutLine,
                               std::int32_t AColor, std::int32_t ABold, std::int32_t AVisible,
                               std::int32_t AAngle)
{
    ApplySymbolTextData(APageNo, SymbolHandle, tt_SymbolName,
                        {AWidth, AHeight, AOrigin, AOutLine, AColor, ABold, AVisible, AAngle});
}

void TApp::S_SetSymbolTypeTextData(std::int32_t APageNo, std::int32_t SymbolHandle,
                                   std::int32_t AWidth, std::int32_t AHeight, std::int32_t AOrigin,
                                   std::int32_t AOutLine, std::int32_t AColor, std::int32_t ABold,
                                   std::int32_t AVisible, std::int32_t AAngle)
{
    ApplySymbolTextData(APageNo, SymbolHandle, tt_SymbolType,
                        {AWidth, AHeight, AOrigin, AOutLine, AColor, ABold, AVisible, AAngle});
}

void TApp::S_SetSymbolArticleData(std::int32_t APageNo, std::int32_t SymbolHandle,
                                  std::int32_t AWidth, std::int32_t AHeight, std::int32_t AOrigin,
                                  std::int32_t AOutLine, std::int32_t AColor, std::int32_t ABold,
                                  std::int32_t AVisible, std::int32_t AAngle)
{
    ApplySymbolTextData(APageNo, SymbolHandle, tt_SymbolArticle,
                        {AWidth, AHeight, AOrigin, AOutLine, AColor, ABold, AVisible, AAngle});
}

void TApp::S_SetSymbolFunctionData(std::int32_t APageNo, std::int32_t SymbolHandle,
                                   std::int32_t AWidth, std::int32_t AHeight, std::int32_t AOrigin,
                                   std::int32_t AOutLine, std::int32_t AColor, std::int32_t ABold,
                                   std::int32_t AVisible, std::int32_t AAngle)
{
    ApplySymbolTextData(APageNo, SymbolHandle, tt_SymbolFunction,
                        {AWidth, AHeight, AOrigin, AOutLine, AColor, ABold, AVisible, AAngle});
}

// This member and the next three move one text each through SetTextPos and differ only in its
// kind.
void TApp::S_SetSymbolNamePos(std::int32_t APageNo, std::int32_t SymbolHandle, std::int32_t X,
                              std::int32_t Y, std::int32_t Z)
{
    SetTextPos(APageNo, SymbolHandle, tt_SymbolName, X, Y, Z);
}

void TApp::S_SetSymbolTypeTextPos(std::int32_t APageNo, std::int32_t SymbolHandle, std::int32_t X,
                                  std::int32_t Y, std::int32_t Z)
{
    SetTextPos(APageNo, SymbolHandle, tt_SymbolType, X, Y, Z);
}

void TApp::S_SetSymbolArticlePos(std::int32_t APageNo, std::int32_t SymbolHandle, std::int32_t X,
                                 std::int32_t Y, std::int32_t Z)
{
    SetTextPos(APageNo, SymbolHandle, tt_SymbolArticle, X, Y, Z);
}

void TApp::S_SetSymbolFunctionPos(std::int32_t APageNo, std::int32_t SymbolHandle, std::int32_t X,
                                  std::int32_t Y, std::int32_t Z)
{
    SetTextPos(APageNo, SymbolHandle, tt_SymbolFunction, X, Y, Z);
}

// Handle 0 asks for the page's own designation, which has no name or sub-name, so these two stay
// empty. True means that the page or symbol exists; the texts can still be empty.
bool TApp::S_GetReferenceID(std::int32_t APageNo, std::int32_t ASymbolHandle, QString& AFunction,
                            QString& ALocation, QString& AName, QString& ASubName)
{
    AFunction.clear();
    ALocation.clear();
    AName.clear();
    ASubName.clear();
    if (ASymbolHandle == 0) {
        TDocPage* Page = CurrentPage(APageNo);
        if (!Page)
            return false;
        // A page without a reference ID counts as success and gives empty texts.
        if (TObjectRefID* Id = Page->ReferenceID()) {
            AFunction = Id->GetStringID(asFunction);
            ALocation = Id->GetStringID(asLocation);
        }
        return true;
    }
    const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
    if (!F)
        return false;
    TSymbolTexts* Texts = F.Symbol->SymbolTexts();
    INameTextForms* Forms = Texts ? Texts->NameForms() : nullptr;
    // Function, location and sub-name come from the name's forms. Without forms only the name is
    // filled in below.
    if (Forms) {
        AFunction = Forms->GetStringIDAspect(asFunction);
        ALocation = Forms->GetStringIDAspect(asLocation);
        ASubName = Forms->SubName();
    }
    AName = Texts ? Texts->Name() : String();
    return true;
}

// The writing side of S_GetReferenceID, again with handle 0 for the page, where AName and ASubName
// are ignored. Only the function and location aspects are given to the merge; the others stay
// empty strings.
bool TApp::S_SetReferenceID(std::int32_t APageNo, std::int32_t ASymbolHandle,
                            const QString& AFunction, const QString& ALocation,
                            const QString& AName, const QString& ASubName)
{
    TAspectArray<String> Aspects;
    Aspects[asFunction] = AFunction;
    Aspects[asLocation] = ALocation;
    if (ASymbolHandle == 0) {
        // The window is kept, not just the page, because the merge goes through the reference IDs
        // of its drawing. The page receives the new ID as a unique_ptr and so owns it.
        TDocWindow* Win = CurrentProject();
        TDocPage* Page = PageOf(Win, APageNo);
        if (!Page)
            return false;
        Page->ReplaceReferenceID(std::unique_ptr<TObjectRefID>(
            Win->Drawing()->ReferenceIDs()->MergeStringReferenceID(Aspects, Page)));
        return true;
    }
    // Only a TNameText can take a reference ID and a sub-name. With another kind of name text, or
    // none, the member answers false before anything is changed.
    const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
    auto* NameText = F && F.Symbol->SymbolTexts()
                         ? dynamic_cast<TNameText*>(F.Symbol->SymbolTexts()->NameText())
                         : nullptr;
    if (!NameText)
        return false;
    NameText->SetReferenceID(
        F.Window->Drawing()->ReferenceIDs()->MergeStringReferenceID(Aspects, F.Symbol));
    F.Symbol->SymbolTexts()->SetName(AName);
    NameText->SetSubName(ASubName);
    return true;
}

// A section is passed without brackets: "Motor" is looked up as "[Motor]". ADefault counts only
// when the symbol has application data; without it the answer is false and AValue is empty.
bool TApp::S_SymbolApplicationDataReadString(std::int32_t APageNo, std::int32_t ASymbolHandle,
                                             const QString& ASection, const QString& AIdent,
                                             const QString& ADefault, QString& AValue)
{
    AValue.clear();
    if (IsBlankSection(ASection))
        return false;
    const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
    if (!F || !F.Symbol->ApplicationData())
        return false;
    AValue = F.Symbol->ApplicationData()->ReadString(SectionName(ASection), AIdent, ADefault);
    return true;
}

// Uses the same section rule as the reading member, so what is written under a name is found again
// under it.
bool TApp::S_SymbolApplicationDataWriteString(std::int32_t APageNo, std::int32_t ASymbolHandle,
                                              const QString& ASection, const QString& AIdent,
                                              const QString& AValue)
{
    if (IsBlankSection(ASection))
        return false;
    const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
    if (!F)
        return false;
    // The data object is made at the first write, so symbols that are only read stay without one.
    // It is handed to the symbol, and the line below fetches it from there.
    if (!F.Symbol->ApplicationData())
        F.Symbol->SetApplicationData(new TApplicationData);
    F.Symbol->ApplicationData()->WriteString(SectionName(ASection), AIdent, AValue);
    return true;
}

// ---- pins

void TApp::S_GetSymbolConnectionPosRel(std::int32_t APageNo, std::int32_t ASymbolHandle,
                                       std::int32_t AConnIndex, std::int32_t& AX, std::int32_t& AY,
                                       std::int32_t& AZ)
{
    // The whole result is kept because the position is relative to the symbol, not just taken from
    // the pin. For a missing pin the caller's three values stay as they were.
    const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
    const TConnection* Pin = PinAt(F, AConnIndex);
    if (!Pin)
        return;
    // Plain subtraction of far apart coordinates could overflow, which is undefined for signed
    // numbers: 2000000000 less -2000000000 doesn't fit into 32 bits. The check throws, and as this
    // member catches nothing, the exception goes on to its caller.
    auto Diff = [](Integer A, Integer B) {
        std::int32_t R = 0;
        if (__builtin_sub_overflow(A, B, &R))
            throw EIntOverflow(QStringLiteral("Integer overflow"));
        return R;
    };
    // All three differences are worked out before a result is written, so an overflow in Z doesn't
    // leave new X and Y values behind. A pin at X 120 of a symbol at X 100 gives 20.
    const std::int32_t X = Diff(Pin->X, F.Symbol->X);
    const std::int32_t Y = Diff(Pin->Y, F.Symbol->Y);
    const std::int32_t Z = Diff(Pin->Z, F.Symbol->Z);
    AX = X;
    AY = Y;
    AZ = Z;
}

// AStatus keeps the caller's value when the pin doesn't exist; there is no other sign of failure.
void TApp::S_GetSymbolConnectionIOstatus(std::int32_t APageNo, std::int32_t ASymbolHandle,
                                         std::int32_t AConnIndex, std::int32_t& AStatus)
{
    if (const TConnection* Pin = FindPin(APageNo, ASymbolHandle, AConnIndex))
        AStatus = Pin->IOStatusIndex();
}

// Valid pin indexes for the other pin members are 0 to this count less 1. A symbol that isn't
// found gives 0.
std::int32_t TApp::S_GetSymbolConnectionCount(std::int32_t APageNo, std::int32_t ASymbolHandle)
{
    const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
    return F && F.Symbol->Connections() ? F.Symbol->Connections()->Count() : 0;
}

// Sets all four pin texts; an empty argument empties its text.
void TApp::S_SetSymbolConnectionText(std::int32_t APageNo, std::int32_t ASymbolHandle,
                                     std::int32_t ConnectionIndex, const QString& Name,
                                     const QString& FunctionText, const QString& LabelText,
                                     const QString& Description)
{
    try {
        const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
        TConnection* Pin = PinAt(F, ConnectionIndex);
        if (!Pin || !Pin->PinTexts())
            return;
        // Comes after the checks and before the setters: it erases the old texts now and draws the
        // new ones when the block is left, also by an exception.
        TPinTextsRedraw Redraw(F, Pin);
        TPinTexts* Texts = Pin->PinTexts();
        Texts->SetPinName(Name);
        Texts->SetPinFunction(FunctionText);
        Texts->SetPinLabel(LabelText);
        Texts->SetPinDescription(Description);
    } catch (const std::exception&) {
    }
}

// Empties the results first, so an unknown pin or one without texts gives four empty strings.
void TApp::S_GetSymbolConnectionText(std::int32_t APageNo, std::int32_t ASymbolHandle,
                                     std::int32_t ConnectionIndex, QString& Name,
                                     QString& FunctionText, QString& LabelText,
                                     QString& Description)
{
    Name.clear();
    FunctionText.clear();
    LabelText.clear();
    Description.clear();
    const TConnection* Pin = FindPin(APageNo, ASymbolHandle, ConnectionIndex);
    if (!Pin || !Pin->PinTexts())
        return;
    Name = Pin->PinTexts()->GetPinStringText(tt_PinName);
    FunctionText = Pin->PinTexts()->GetPinStringText(tt_PinFunction);
    LabelText = Pin->PinTexts()->GetPinStringText(tt_PinLabel);
    Description = Pin->PinTexts()->GetPinStringText(tt_PinDescription);
}

// Works on all pins of the symbol. ATexts selects the kinds to change and AVisible holds their new
// state, one bit for each kind. With ATexts 5 and AVisible 1 the name is shown, the label is
// hidden, and function and description stay as they are.
void TApp::S_SetSymbolConnTextsVisible(std::int32_t APageNo, std::int32_t ASymbolHandle,
                                       std::int32_t ATexts, std::int32_t AVisible)
{
    try {
        const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
        TConnections* Pins = F ? F.Symbol->Connections() : nullptr;
        for (int I = 0; Pins && I < Pins->Count(); ++I) {
            TConnection* Pin = Pins->GetItem(I);
            if (!Pin->PinTexts())
                continue;
            // The exception is caught below, so the call ends quietly. It is raised at the first
            // pin with texts, before anything was set, so no pin is changed.
            if (ATexts >= 256)
                throw ERangeError(QStringLiteral("Pin text kinds out of range (%1)").arg(ATexts));
            // Only the four lowest bits have a text kind; set bits 4 to 7 pass the check above and
            // have no effect.
            for (int Bit = 0; Bit < 4; ++Bit)
                if (ATexts & (1 << Bit))
                    Pin->PinTexts()->SetPinTextVisible(PinTextKinds[Bit],
                                                       (AVisible & (1 << Bit)) != 0);
        }
    } catch (const std::exception&) {
    }
}

// Formats the pin name only; S_SetSymbolConnTextData does the same for a chosen kind and reports
// success.
void TApp::S_SetSymbolConnPinNameData(std::int32_t APageNo, std::int32_t ASymbolHandle,
                                      std::int32_t AConnectionIndex, std::int32_t AWidth,
                                      std::int32_t AHeight, std::int32_t AOrigin,
                                      std::int32_t AOutLine, std::int32_t AColor,
                                      std::int32_t ABold, std::int32_t AVisible,
                                      std::int32_t AAngle)
{
    try {
        const TConnection* Pin = FindPin(APageNo, ASymbolHandle, AConnectionIndex);
        if (Pin && Pin->PinTexts())
            ApplyTextData(Pin->PinTexts()->GetPinText(tt_PinName),
                          {AWidth, AHeight, AOrigin, AOutLine, AColor, ABold, AVisible, AAngle});
    } catch (const std::exception&) {
    }
}

// ATextIndex is a position in PinTextKinds, 0 to 3. True means that the pin has texts and the
// index is valid; a kind the pin lacks is passed over by ApplyTextData.
bool TApp::S_SetSymbolConnTextData(std::int32_t APageNo, std::int32_t ASymbolHandle,
                                   std::int32_t AConnectionIndex, std::int32_t ATextIndex,
                                   std::int32_t AWidth, std::int32_t AHeight, std::int32_t AOrigin,
                                   std::int32_t AOutLine, std::int32_t AColor, std::int32_t ABold,
                                   std::int32_t AVisible, std::int32_t AAngle)
{
    try {
        const TConnection* Pin = FindPin(APageNo, ASymbolHandle, AConnectionIndex);
        if (!Pin || !Pin->PinTexts() || ATextIndex < 0 || ATextIndex > 3)
            return false;
        ApplyTextData(Pin->PinTexts()->GetPinText(PinTextKinds[ATextIndex]),
                      {AWidth, AHeight, AOrigin, AOutLine, AColor, ABold, AVisible, AAngle});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Gives the place of the pin's join in the list of the page the symbol was found on. It holds only
// as long as that list isn't changed. An unjoined or unknown pin gives -1.
std::int32_t TApp::S_GetSymbolConnectionJoinIndex(std::int32_t APageNo, std::int32_t ASymbolHandle,
                                                  std::int32_t AConnectionIndex)
{
    const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
    const TConnection* Pin = PinAt(F, AConnectionIndex);
    if (!Pin || !Pin->JointTo() || !F.Page->Joins())
        return -1;
    return F.Page->Joins()->IndexOf(Pin->JointTo());
}

// False stands for an unjoined pin as well as for an unknown one.
bool TApp::S_GetSymbolConnectionJoined(std::int32_t APageNo, std::int32_t ASymbolHandle,
                                       std::int32_t AConnectionIndex)
{
    const TConnection* Pin = FindPin(APageNo, ASymbolHandle, AConnectionIndex);
    return Pin && Pin->JointTo();
}

// Exchanges two pins of one symbol, or answers false with nothing changed.
bool TApp::S_PinSwop(std::int32_t PageNo, std::int32_t SymbolHandle, std::int32_t Connection1Index,
                     std::int32_t Connection2Index)
{
    const TFoundSymbol F = FindSymbol(PageNo, SymbolHandle);
    TConnections* Pins = F ? F.Symbol->Connections() : nullptr;
    if (!Pins)
        return false;
    // A negative first index is short for the two pins of a symbol that has exactly two, and the
    // second index is then ignored: -1 and 7 exchange pins 0 and 1. With three pins the choice
    // would be open, so it is refused.
    if (Connection1Index < 0) {
        if (Pins->Count() != 2)
            return false;
        Connection1Index = 0;
        Connection2Index = 1;
    }
    TConnection* A = PinAt(F, Connection1Index);
    TConnection* B = PinAt(F, Connection2Index);
    // Equal indexes lead to the same pin, which can't be exchanged with itself.
    if (!A || !B || A == B)
        return false;
    // Built only after the checks, so a refused call erases and draws nothing. The whole symbol is
    // redrawn here, not its texts alone.
    TSymbolRedraw Redraw(F);
    A->PinSwop(B);
    return true;
}

// AShape below 0 removes the pin's polygon, 0 sets a free polygon, 1 a rectangle and 2 an arc. A
// refused call leaves the present polygon in place. AOptions counts for shapes 1 and 2 only.
bool TApp::S_SetSymbolConnectionpolygon(std::int32_t APageNo, std::int32_t ASymbolHandle,
                                        std::int32_t AConnIndex, std::int32_t AShape,
                                        std::int32_t ABorderColor, std::int32_t AFillColor,
                                        const QVariant& ACoors, std::int32_t AOptions)
{
    TConnection* Pin = FindPin(APageNo, ASymbolHandle, AConnIndex);
    if (!Pin)
        return false;
    // Tested before the coordinates are read, so a removal needs no usable array.
    if (AShape < 0) {
        Pin->SetPolygon(nullptr);
        return true;
    }
    std::vector<std::int32_t> V;
    for (const QVariant& E : ArrayElements(ACoors))
        V.push_back(ElementNumber(E));
    TConnectionPolygon* Polygon = nullptr;
    switch (AShape) {
    case 0:
        // Each point takes three numbers, so nine make the smallest polygon of three points.
        if (V.size() < 9)
            return false;
        Polygon = new TConnectionPolygon;
        Polygon->SetPenIndex(TColor(ABorderColor));
        Polygon->SetFillIndex(TColor(AFillColor));
        // Takes complete groups of three only: of 11 numbers the first nine give three points and
        // the last two are dropped.
        for (std::size_t K = 0; K + 3 <= V.size(); K += 3)
            Polygon->AddPoint(V[K], V[K + 1], V[K + 2]);
        break;
    case 1:
        // Rectangle and arc need exactly four numbers, unlike the free polygon, where more are
        // welcome.
        if (V.size() != 4)
            return false;
        Polygon = TConnectionPolygon::CreateRect(TColor(ABorderColor), TColor(AFillColor),
                                                 Cardinal(AOptions), V[0], V[1], V[2], V[3]);
        break;
    case 2:
        if (V.size() != 4)
            return false;
        Polygon = TConnectionPolygon::CreateArc(TColor(ABorderColor), TColor(AFillColor),
                                                Cardinal(AOptions), V[0], V[1], V[2], V[3]);
        break;
    default:
        return false;
    }
    // The pin gets the new polygon as a plain pointer. The refusing returns above all come before
    // one is made, so none of them leaves a polygon without an owner; a new check has to keep to
    // that order.
    Pin->SetPolygon(Polygon);
    return true;
}

} // namespace kvn
