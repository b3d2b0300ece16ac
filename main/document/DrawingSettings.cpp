// The project's settings kept in its application data: the basic line and text settings, the
// special switches, extra articles, net options, the last used designations and the summary
// written as the comment of a zipped project.

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "files/DefinitionText.h"
#include "files/ProjectData.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "model/ApplicationData.h"
#include "model/DefTextData.h"
#include "model/GdrText.h"
#include "platform/rtl/Exceptions.h"

#include <QDateTime>

#include <utility>
#include <vector>

namespace {

// The brackets are part of the names, and the section calls on the application data get them in
// this form.
const String BasicSection = QStringLiteral("[BasicSection]");
const String SpecialSection = QStringLiteral("[SpecialSection]");
const String ExtArticles = QStringLiteral("[ExtArticles]");
const String NetOptions = QStringLiteral("[Net options]");

TDefinitionVersionHook& DefinitionVersionHook()
{
    // The hook is a local static, created at the first call. It can therefore be registered while
    // other static objects are still being set up, whatever their order.
    static TDefinitionVersionHook H;
    return H;
}

// Without a settings object the built-in default text of the key is converted instead. A text that
// is no number gives 0, as toInt does on failure.
Integer UserInt(TKvnKey AKey)
{
    TDefsObject* D = Defs();
    return D ? Integer(D->GetInt(AKey)) : QString::fromLatin1(KvnInitData(AKey).Default).toInt();
}

// The sections of the last used designations, by aspect.
const std::array<std::pair<TAspectKind, const char*>, 3> LastIDSections = {{
    {asFunction, "[Last FuncIDs]"},
    {asLocation, "[Last LocIDs]"},
    {asProduct, "[Last ProdIDs]"},
}};

} // namespace

void SetDefinitionVersionHook(TDefinitionVersionHook AHook)
{
    // The new hook replaces the former one. Passing an empty one removes it:
    // HasDefinitionVersionHook then answers false and ZipComment throws.
    DefinitionVersionHook() = std::move(AHook);
}

bool HasDefinitionVersionHook()
{
    return bool(DefinitionVersionHook());
}

String ScramblePassWord(const String& APassWord)
{
    return ScrambleHeaderPassword(APassWord);
}

TColor OldPaletteColor(int AIndex)
{
    static constexpr TColor Palette[16] = {
        0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
        0x000080, 0x008000, 0x0080FF, 0x800000, 0x8000FF, 0xFF8000, 0xDFDFDF, 0x9F9F9F};
    // The mask keeps the index inside the 16 entries: 16 gives entry 0 and -1 gives entry 15.
    // Callers that must not convert other values have to test the range first, as ConvertLineColor
    // and ConvertTextColor do.
    return Palette[AIndex & 15];
}

namespace {

// The project's value of the key, the user's when it is absent or -1.
Integer BasicOrUser(const TApplicationData& A, const char* AIdent, TKvnKey AUserKey)
{
    // -1 is also the default for a missing key, so a project can't hold -1 as a value of its own:
    // it always means the user's setting.
    const Integer V = A.ReadInteger(BasicSection, QLatin1String(AIdent), -1);
    return V == -1 ? UserInt(AUserKey) : V;
}

} // namespace

Integer TDrawing::GetDefaultLineColorVal() const
{
    // Doesn't use BasicOrUser, because the user's colour comes from a method of the settings
    // object and not from a key. Without that object the colour is 0.
    const Integer V = FApplicationData->ReadInteger(BasicSection, "DefaultLineColor", -1);
    return V == -1 ? Integer(Defs() ? Defs()->DefaultLineColor() : 0) : V;
}

Integer TDrawing::GetDefaultLineWidthVal() const
{
    return BasicOrUser(*FApplicationData, "DefaultLineWidth", kk_DefaultLineWidth);
}

Integer TDrawing::GetDefaultLineStyleVal() const
{
    // Only the low byte is used as the style, whether it comes from the project or from the user:
    // 0x102 gives 2. The other style getters do the same, while colours and widths are returned
    // whole.
    return BasicOrUser(*FApplicationData, "DefaultLineStyle", kk_DefaultLineStyle) & 0xFF;
}

Integer TDrawing::GetJumperLinkColorVal() const
{
    return BasicOrUser(*FApplicationData, "JumperLinkColor", kk_JumperLinkColor);
}

Integer TDrawing::GetJumperLinkWidthVal() const
{
    return BasicOrUser(*FApplicationData, "JumperLinkWidth", kk_JumperLinkWidth);
}

Integer TDrawing::GetJumperLinkStyleVal() const
{
    return BasicOrUser(*FApplicationData, "JumperLinkStyle", kk_JumperLinkStyle) & 0xFF;
}

Integer TDrawing::GetNoWireNoColorVal() const
{
    return BasicOrUser(*FApplicationData, "NoWireNoColor", kk_NoWireNoColor);
}

Integer TDrawing::GetNoWireNoWidthVal() const
{
    return BasicOrUser(*FApplicationData, "NoWireNoWidth", kk_NoWireNoWidth);
}

Integer TDrawing::GetNoWireNoStyleVal() const
{
    return BasicOrUser(*FApplicationData, "NoWireNoStyle", kk_NoWireNoStyle) & 0xFF;
}

Integer TDrawing::GetCloudColorVal() const
{
    return BasicOrUser(*FApplicationData, "CloudColor", kk_CloudColor);
}

Integer TDrawing::GetCloudWidthVal() const
{
    return BasicOrUser(*FApplicationData, "CloudWidth", kk_CloudWidth);
}

Integer TDrawing::GetRefFrameColorVal() const
{
    return BasicOrUser(*FApplicationData, "RefFrameColor", kk_RefFrameColor);
}

Integer TDrawing::GetRefFrameWidthVal() const
{
    return BasicOrUser(*FApplicationData, "RefFrameWidth", kk_RefFrameWidth);
}

Integer TDrawing::GetRefFrameStyleVal() const
{
    return BasicOrUser(*FApplicationData, "RefFrameStyle", kk_RefFrameStyle) & 0xFF;
}

namespace {

using TUserTextReader = bool (*)(TDefsObject&, TGdrText*);

// Fills AText from the project's setting, or from the user's when that is blank or can't be
// applied. The result says whether one of them was read; with neither a usable project text nor a
// settings object it is false.
bool ProjectOrUserText(const TApplicationData& A, const char* AIdent, TUserTextReader AUser,
                       TGdrText* AText)
{
    const String Data = A.ReadString(BasicSection, QLatin1String(AIdent), String());
    // The blank test comes first, so a missing key, which reads as an empty string, goes straight
    // to the user's text.
    if (!IsBlank(Data) && ApplyTextDataString(*AText, Data))
        return true;
    return Defs() ? AUser(*Defs(), AText) : false;
}

} // namespace

bool TDrawing::GetCloudTextVal(TGdrText* AText) const
{
    return ProjectOrUserText(*FApplicationData, "CloudText", &ReadCloudText, AText);
}

bool TDrawing::GetMeasureTextVal(TGdrText* AText) const
{
    return ProjectOrUserText(*FApplicationData, "MeasureTextVal", &ReadMeasureText, AText);
}

void TDrawing::GetRefFrameTextVal(TGdrText* AText) const
{
    // The outcome is dropped, so unlike with GetCloudTextVal the caller can't tell whether a
    // setting was found.
    ProjectOrUserText(*FApplicationData, "RefFrameText", &ReadRefFrameText, AText);
}

void TDrawing::GetRefIDDescTextVal(TGdrText* AText, TAspectKind Aspect) const
{
    // Each aspect has its own project key and its own reader of the user's text, and the two must
    // belong together. Any other aspect leaves AText as it was.
    switch (Aspect) {
    case asFunction:
        ProjectOrUserText(*FApplicationData, "RefFuncDescText", &ReadRefFuncDescText, AText);
        break;
    case asLocation:
        ProjectOrUserText(*FApplicationData, "RefLocDescText", &ReadRefLocDescText, AText);
        break;
    case asProduct:
        ProjectOrUserText(*FApplicationData, "RefProdDescText", &ReadRefProdDescText, AText);
        break;
    default:
        break;
    }
}

namespace {

Integer SpecialOrUser(const TApplicationData& A, const char* AIdent, TKvnKey AUserKey)
{
    // The same rule as in BasicOrUser, applied to the special section: -1 or a missing key means
    // the user's value.
    const Integer V = A.ReadInteger(SpecialSection, QLatin1String(AIdent), -1);
    return V == -1 ? UserInt(AUserKey) : V;
}

} // namespace

bool TDrawing::GetUpdateListsReminder() const
{
    // Only the value 1 switches the reminder on; 0, 2 or any other number counts as off. The two
    // getters below return the number itself.
    return SpecialOrUser(*FApplicationData, "ProjectUpdateListsReminder", kk_UpdateListsReminder) ==
           1;
}

Integer TDrawing::GetUpdateListsWhenSaving() const
{
    return SpecialOrUser(*FApplicationData, "UpdateListsWhenSaving", kk_ListActionWhenSaving);
}

Integer TDrawing::GetUpdateFromDBwhenSaving() const
{
    return SpecialOrUser(*FApplicationData, "UpdateFromDBwhenSaving", kk_DBUpdateActionWhenSaving);
}

// Turns a stored palette index into the colour it stands for: 4 becomes 0xFF0000, stored as
// 16711680. A second run changes nothing, since index 0 gives 0 again and the other palette
// colours are all above 15.
void TDrawing::ConvertLineColor(const String& aIdent)
{
    const Integer V = FApplicationData->ReadInteger(BasicSection, aIdent, -1);
    // A missing key reads as -1 and falls outside the range, so no key is created for it.
    if (V >= 0 && V <= 15)
        FApplicationData->WriteInteger(BasicSection, aIdent, Integer(OldPaletteColor(V)));
}

// Does for the colour inside a text setting what ConvertLineColor does for a plain number. The
// whole setting is parsed into a temporary text, its pen changed and the string built anew.
void TDrawing::ConvertTextColor(const String& aIdent)
{
    const String Data = FApplicationData->ReadString(BasicSection, aIdent, String());
    if (IsBlank(Data))
        return;
    TGdrText T(String(), 0, 25, 0, to_LB, 0, {0, 0, 0});
    // Extras is filled while parsing and handed to BuildTextDataString below, so that what it
    // holds goes into the rewritten string too.
    TTextDataExtras Extras;
    try {
        ApplyTextDataString(T, Data, Extras);
    } catch (const Exception& E) {
        // One damaged setting must not stop the load of the project.
        LogMessage(QStringLiteral("[BasicSection] %1 of the project: %2").arg(aIdent, E.Message()));
        // The stored string stays as it was, because nothing is written before the parse has
        // succeeded.
        return;
    }
    const auto Pen = qint64(T.PenIndex());
    // A pen outside 0 to 15 is no palette index, so the setting isn't rewritten at all.
    if (Pen < 0 || Pen > 15)
        return;
    T.SetPenIndex(OldPaletteColor(int(Pen)));
    FApplicationData->WriteString(BasicSection, aIdent, BuildTextDataString(T, Extras));
}

bool TDrawing::ExtArticlesDefined() const
{
    return FApplicationData->SectionExists(ExtArticles);
}

// Gives three parallel lists in which the same index belongs to the same article. The caller owns
// them afterwards and must be ready for nil when the project has no such section.
void TDrawing::GetExtArticlesLists(TStringList*& Arts, TStringList*& Facts,
                                   TStringList*& Vals) const
{
    // Lists passed in are deleted, so each pointer must be nil or own its object. The exchange
    // sets it to nil as well, which keeps the early return below from leaving dangling pointers.
    delete std::exchange(Arts, nullptr);
    delete std::exchange(Facts, nullptr);
    delete std::exchange(Vals, nullptr);
    if (!ExtArticlesDefined())
        return;
    Arts = new TStringList();
    Facts = new TStringList();
    Vals = new TStringList();
    // The numbers run from 0 to 100, so at most 101 articles are read.
    for (int N = 0; N <= 100; ++N) {
        const String Art =
            FApplicationData->ReadString(ExtArticles, QStringLiteral("Art%1").arg(N), String());
        // The first blank article ends the reading: with Art0, Art1 and Art3 present, only two are
        // returned.
        if (IsBlank(Art))
            break;
        Arts->Add(Art);
        // A missing fact or value is added as an empty string. Skipping it would shift the later
        // entries against their articles.
        Facts->Add(
            FApplicationData->ReadString(ExtArticles, QStringLiteral("Fact%1").arg(N), String()));
        Vals->Add(
            FApplicationData->ReadString(ExtArticles, QStringLiteral("Val%1").arg(N), String()));
    }
}

// Carries the options of a net over to another name. It does nothing unless the old key exists and
// the new one doesn't, so options already stored under NewName are never overwritten, and equal
// names have no effect.
void TDrawing::UpdateNetOptions(TNetOptAction AAction, const String& OldName, const String& NewName)
{
    if (!FApplicationData || !FApplicationData->SectionExists(NetOptions) ||
        !FApplicationData->KeyExists(NetOptions, OldName) ||
        FApplicationData->KeyExists(NetOptions, NewName))
        return;
    // A rename takes the old key away; any other action leaves it and writes its value under the
    // new name as well.
    if (AAction == na_Rename)
        FApplicationData->RenameKey(NetOptions, OldName, NewName);
    else
        FApplicationData->WriteString(NetOptions, NewName,
                                      FApplicationData->ReadString(NetOptions, OldName, String()));
}

void TDrawing::RemoveNotUsedNetOptions()
{
    if (!FApplicationData || !FApplicationData->SectionExists(NetOptions))
        return;
    // The section is read into a list of its own first, so erasing keys in the loop doesn't
    // disturb the walk.
    TStringList Lines;
    FApplicationData->ReadSection(NetOptions, &Lines);
    for (int I = 0; I < Lines.Count(); ++I) {
        const String& Line = Lines.Strings(I);
        // The key is what stands before the first equals sign. Lines without one have no key and
        // are left alone.
        const int Eq = Line.indexOf(QLatin1Char('='));
        if (Eq < 0)
            continue;
        const String Key = Line.left(Eq);
        // An option stays as long as at least one signal symbol of that name is found in the
        // project.
        if (!PASTextFindSymbolType(st_Signal, tt_SymbolName, Key))
            FApplicationData->EraseKey(NetOptions, Key);
    }
}

void TDrawing::LastRefIdsToAppData()
{
    // The old sections go before the test below, so a project whose designations are not in use
    // keeps none of them. It also removes higher numbers left from a longer list.
    for (const auto& [Aspect, Section] : LastIDSections)
        FApplicationData->EraseSection(QLatin1String(Section));
    if (!FReferenceIDs || !FReferenceIDs->InUse())
        return;
    for (const auto& [Aspect, Section] : LastIDSections) {
        const TReferenceIDList* L = FReferenceIDs->LastIDList(Aspect);
        // At most ten are written for each aspect, under their position as the key: "0" to "9". A
        // nil list ends the loop before its first pass.
        for (int I = 0; L && I < std::min(L->Count(), 10); ++I)
            if (const TReferenceID* R = L->ReferenceIDs(I))
                FApplicationData->WriteString(QLatin1String(Section), String::number(I), R->ID());
    }
}

// Rebuilds the lists of last used designations from the sections LastRefIdsToAppData writes. The
// full lists must be filled before this is called, since a stored text counts only if it is found
// there.
void TDrawing::LastRefIdsFromAppData()
{
    if (!FReferenceIDs || !FReferenceIDs->InUse())
        return;
    // The marker tells a missing number from a stored empty text: the first ends the reading,
    // while the second is looked up like any other.
    const String None = QStringLiteral("$$$");
    for (const auto& [Aspect, Section] : LastIDSections) {
        if (!FApplicationData->SectionExists(QLatin1String(Section)))
            continue;
        const TReferenceIDList* All = FReferenceIDs->List(Aspect);
        TReferenceIDList* Last = FReferenceIDs->LastIDList(Aspect);
        // Entries already in the list count towards the ten. Numbers are read upwards until the
        // list is full or a number is missing.
        for (int I = 0; !Last || Last->Count() < 10; ++I) {
            const String V =
                FApplicationData->ReadString(QLatin1String(Section), String::number(I), None);
            if (V == None)
                break;
            TReferenceID* R = All ? All->TextFindReferenceID(V) : nullptr;
            // A designation no longer known is passed over without using up one of the ten places,
            // and the reading goes on with the next number.
            if (!R)
                continue;
            // The list is created only when the first known designation turns up, so an aspect
            // without any gets no empty list.
            if (!Last) {
                Last = new TReferenceIDList(FReferenceIDs.get(), false);
                FReferenceIDs->LastIDs()->SetItems(Aspect, Last);
            }
            Last->Add(R);
        }
    }
}

namespace {

// A token of the header line: in single quotes, inner quotes doubled, so any text reads back
// as one token.
String QuotedToken(const String& AText)
{
    String R = AText;
    // The text O'Neil, for example, becomes 'O''Neil'.
    R.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + R + QLatin1Char('\'');
}

// The header reader undoes the control-character escapes of every token, so texts are written
// escaped: a line break inside one would end the line, and "&#" would not read back as written.
String SummaryText(const String& AText)
{
    return QuoteIfNeeded(EscapeControlChars(AText), QLatin1Char('\''), QLatin1Char(' '));
}

} // namespace

String TDrawing::ZipComment() const
{
    // Uses the present time and the project's own status; the other overload takes both as
    // arguments, so its text can be made for any given moment.
    return ZipComment(QDateTime::currentDateTime(), Integer(Status()));
}

String TDrawing::ZipComment(const QDateTime& ASaveTime, Integer AStatus) const
{
    // Tested before anything is built, because calling an empty std::function further down would
    // throw a less telling exception.
    if (!DefinitionVersionHook())
        throw EInvalidOperation(
            QStringLiteral("The summary of the project needs the definition version of the "
                           "project files, which is not registered"));
    // The date and the time are separated by a space, so the header line needs QuotedToken to keep
    // them one token.
    const String Time = ASaveTime.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
    QStringList Lines;
    Lines << QStringLiteral(".KvnCADProject F1 V17.0 F3 %1 0 %2 %3 F8 F9 F10 F11 F12 F13 F14 %4 "
                            "F16 %5")
                 .arg(AStatus)
                 .arg(QuotedToken(Time))
                 .arg(ProgramType())
                 .arg(QuotedToken(EscapeControlChars(ScramblePassWord(FOpenPassWord))))
                 .arg(DefinitionVersionHook()());
    Lines << QStringLiteral(".Title ") + SummaryText(FTitle);
    for (int I = 0; I < FComments->Count(); ++I)
        Lines << QStringLiteral(".Comment ") + SummaryText(FComments->Strings(I));
    // The questions decide how many lines there are. A question without an answer gets an empty
    // text, and answers beyond the last question aren't written.
    for (int I = 0; I < FProjectAskData->Count(); ++I)
        Lines << QStringLiteral(".ProText ") + SummaryText(FProjectAskData->Strings(I)) +
                     QLatin1Char(' ') +
                     SummaryText(I < FProjectUserData->Count() ? FProjectUserData->Strings(I)
                                                               : String());
    const String Template = QStringLiteral("[TemplateData]");
    // Only the two template values are taken from the application data. A key missing there still
    // gives its line, with nothing after the equals sign.
    if (FApplicationData->SectionExists(Template)) {
        Lines << QStringLiteral(".AppData [TemplateData]");
        Lines << QStringLiteral(".AppData Header=") +
                     FApplicationData->ReadString(Template, QStringLiteral("Header"), String());
        Lines << QStringLiteral(".AppData Size=") +
                     FApplicationData->ReadString(Template, QStringLiteral("Size"), String());
    }
    String R = Lines.join(QStringLiteral("\r\n"));
    // The limit counts UTF-16 units, not bytes. Since the cut is made at the end, the template
    // data goes first and the header line last.
    if (R.length() > 65000) {
        int Cut = 65000;
        // Never split a surrogate pair.
        if (R.at(Cut - 1).isHighSurrogate())
            --Cut;
        R.truncate(Cut);
    }
    return R;
}

// Exchanges the passwords together with the flags that say whether they are in use; a flag left
// behind would describe the wrong password. A second call restores the first state.
void TDrawing::SwopPassWords()
{
    std::swap(FOpenPassWord, FSavePassWord);
    // Kept aside because the next line overwrites it.
    const bool Open = WithOpenPassWord();
    SetWithOpenPassWord(WithSavePassWord());
    SetWithSavePassWord(Open);
}

void TDrawing::GetPageSnap(TDocPageType APageType, Integer& ANormalSnap, Integer& AFineSnap) const
{
    // Only the ground plane has its own pair of snaps; all other page types share the second pair.
    // SetPageSnap makes the same choice, so setting the snap for one of them changes it for the
    // others.
    const bool Layout = APageType == pt_GroundPlane;
    ANormalSnap = Layout ? FGRPNormalSnap : FDIANormalSnap;
    AFineSnap = Layout ? FGRPFineSnap : FDIAFineSnap;
}

void TDrawing::SetPageSnap(TDocPageType APageType, Integer ANormalSnap, Integer AFineSnap)
{
    const bool Layout = APageType == pt_GroundPlane;
    (Layout ? FGRPNormalSnap : FDIANormalSnap) = ANormalSnap;
    (Layout ? FGRPFineSnap : FDIAFineSnap) = AFineSnap;
}

// Fits the page's values to this project's names; AskData holds the names the values had. Names A,
// B, C with values 1, 2, 3 and project names C, A give 3, 1: the value of B has no place here and
// is dropped.
void TDrawing::AdjustUserDataCount(TDocPage* APage, const TStrings* AskData)
{
    if (!APage)
        return;
    TLocalUserData* Values = APage->LocalUserData();
    // The values are placed before the list is cut to length, so a value whose name sits in
    // front here survives even when the page brought more values than this project has names.
    QStringList Old;
    for (int I = 0; I < Values->Count(); ++I)
        Old << Values->Strings(I);
    const int Count = FLocalAskData->Count();
    while (Values->Count() > Count)
        Values->Delete(Values->Count() - 1);
    while (Values->Count() < Count)
        Values->Add(String());
    // Without the former names only the count can be put right; the values stay at their
    // positions.
    if (!AskData)
        return;
    std::vector<std::pair<int, String>> Moved;
    for (int I = 0; I < Old.size(); ++I) {
        // A blank value needs no move, and one beyond the end of AskData has no name to look up.
        if (Old[I].trimmed().isEmpty() || I >= AskData->Count())
            continue;
        const int At = FLocalAskData->IndexOf(AskData->Strings(I));
        if (At == I)
            continue;
        // The place now belongs to another name, so the old value must go. Positions from Count on
        // were already cut off above.
        if (I < Count)
            Values->SetStrings(I, String());
        if (At >= 0)
            Moved.emplace_back(At, Old[I]);
    }
    // Written only after the loop has cleared the old places. In the example, 1 put directly at
    // index 1 would be wiped when B is handled there. If two values go to the same name, the later
    // one stays.
    for (const auto& [At, Value] : Moved)
        Values->SetStrings(At, Value);
}
