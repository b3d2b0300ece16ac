/*
 * Swaps placed symbols over to library types that draw the same. The constructor loads a folder's
 * SYM files into the drawing and keeps the types it already held (FContained) apart from those
 * newly brought in (FLoaded); the destructor removes the new ones that stayed unused. Searches run
 * over these two lists or over a list of types handed in, and the first match in list order wins.
 * A swap goes through ReplaceWithLibType, which adds a symbol of the found type and lets the
 * program put it in the old one's place.
 */
#include "LibtypeSubstitution.h"

#include "GsDevice.h"

#include "foundation/TextUtils.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace dxfimport {

using namespace kvn;

namespace {

bool SameName(const KvnPtr<IKvnLibType>& A, const String& AName)
{
    return safe::IKvnLibType(A).Get_Name().compare(AName, Qt::CaseInsensitive) == 0;
}

// Neither symbols nor library types answer their owner drawing; a symbol's page does.
KvnPtr<IKvnDrawing> DrawingOf(const KvnPtr<IKvnSymbol>& ASymbol)
{
    return safe::IKvnPage2(safe::IKvnSymbol(ASymbol).Get_Page().Query<IKvnPage2>()).Get_Drawing();
}

// Read into a list once, so that a caller's whole run over its symbols searches the same types in
// the same order.
TLibTypeList AllLibTypes(const KvnPtr<IKvnLibTypes>& ALibTypes)
{
    TLibTypeList Out;
    const safe::IKvnLibTypes L(ALibTypes);
    for (int I = 0; I < L.Get_Count(); ++I)
        Out.push_back(L.Get_Item(I));
    return Out;
}

} // namespace

TLibtypeSubstition::TLibtypeSubstition(const KvnPtr<IKvnDrawing>& ADrawing, const String& APath)
    : FDrawing(ADrawing)
{
    QStringList Files;
    for (const QFileInfo& F : QDir(APath).entryInfoList(QDir::Files))
        if (F.suffix().compare(QLatin1String("SYM"), Qt::CaseInsensitive) == 0)
            Files << F.absoluteFilePath();
    // The load order decides which type is found first when several have the same graphics, so it
    // is sorted rather than left to the directory listing.
    std::sort(Files.begin(), Files.end(),
              [](const String& A, const String& B) { return NaturalCompare(A, B) < 0; });
    const safe::IKvnLibTypes Types(safe::IKvnDrawing(ADrawing).Get_LibTypes());
    for (const String& File : Files) {
        // Asked before Load, because afterwards a newly loaded file would be found as well.
        const bool Known = bool(Types.Find(File, 0));
        // The program answers a file it holds with its own library type.
        const KvnPtr<IKvnLibType> L = Types.Load(File);
        if (L)
            (Known ? FContained : FLoaded).push_back(L);
    }
}

TLibtypeSubstition::~TLibtypeSubstition()
{
    try {
        // Types in use stay, as placed symbols depend on them. An exception leaving a destructor
        // would end the program, so the first failure stops the clean-up and the remaining types
        // stay in the drawing.
        for (auto It = FLoaded.rbegin(); It != FLoaded.rend(); ++It)
            if (!safe::IKvnLibType(*It).Get_IsUsed())
                safe::IKvnLibType(*It).Remove();
    } catch (const std::exception&) {
        // The drawing may be gone before the import's context.
    }
}

KvnPtr<IKvnLibType> TLibtypeSubstition::FindLibtypeFromGraphics(const KvnPtr<IKvnDrawing>& ADrawing,
                                                                const KvnPtr<IKvnLibType>& ALibType,
                                                                bool AIgnoreTexts,
                                                                const TLibTypeList& AList)
{
    const String Name = safe::IKvnLibType(ALibType).Get_Name();
    // A type with the same name, ignoring case, is passed over; otherwise a type that is itself in
    // the list would match itself. The name test comes first and spares the graphics comparison.
    for (const KvnPtr<IKvnLibType>& Entry : AList)
        if (!SameName(Entry, Name) &&
            CompareLibTypeGraphics(ADrawing, ALibType, Entry, AIgnoreTexts))
            return Entry;
    return {};
}

KvnPtr<IKvnLibType>
TLibtypeSubstition::FindLibtypeWithSameGraphics(const KvnPtr<IKvnDrawing>& ADrawing,
                                                const KvnPtr<IKvnLibType>& ALibType) const
{
    // Types the drawing already had come first, so a newly loaded one is chosen here only when
    // none of them matches.
    if (KvnPtr<IKvnLibType> Found = FindLibtypeFromGraphics(ADrawing, ALibType, false, FContained))
        return Found;
    return FindLibtypeFromGraphics(ADrawing, ALibType, false, FLoaded);
}

void TLibtypeSubstition::SetAsContainedInProject(const KvnPtr<IKvnLibType>& ALibType)
{
    // Moves the type between the lists by name. Once out of FLoaded it is no longer removed by the
    // destructor, and the check before the insertion keeps a second entry of that name out of
    // FContained.
    const String Name = safe::IKvnLibType(ALibType).Get_Name();
    std::erase_if(FLoaded, [&](const KvnPtr<IKvnLibType>& L) { return SameName(L, Name); });
    if (std::none_of(FContained.begin(), FContained.end(),
                     [&](const KvnPtr<IKvnLibType>& L) { return SameName(L, Name); }))
        FContained.push_back(ALibType);
}

KvnPtr<IKvnSymbol> ReplaceWithLibType(const KvnPtr<IKvnDrawing>& ADrawing,
                                      const KvnPtr<IKvnSymbol>& ASymbol,
                                      const KvnPtr<IKvnLibType>& ALibType)
{
    const KvnPtr<IKvnSymbol> New =
        safe::IKvnSymbols(safe::IKvnPage(safe::IKvnSymbol(ASymbol).Get_Page()).Get_Symbols())
            .Add(ALibType);
    // The program takes the new symbol off the page again and answers the one in the place.
    return safe::IKvnDrawing2(ADrawing.Query<IKvnDrawing2>()).ReplaceSymbol(ASymbol, New, 0);
}

KvnPtr<IKvnSymbol> TLibtypeSubstition::SubstituteSymbol(const KvnPtr<IKvnSymbol>& ASymbol)
{
    const KvnPtr<IKvnDrawing> Drawing = DrawingOf(ASymbol);
    const KvnPtr<IKvnLibType> Found =
        FindLibtypeWithSameGraphics(Drawing, safe::IKvnSymbol(ASymbol).Get_LibType());
    // Null tells the caller that no type matched and the symbol was left alone.
    return Found ? ReplaceWithLibType(Drawing, ASymbol, Found) : KvnPtr<IKvnSymbol>();
}

void TLibtypeSubstition::SetSameLibtypeIfSameGraphics(
    const std::vector<KvnPtr<IKvnSymbol>>& ASymbols, const KvnPtr<IKvnLibTypes>& ALibTypes)
{
    const TLibTypeList Working = AllLibTypes(ALibTypes);
    for (auto It = ASymbols.rbegin(); It != ASymbols.rend(); ++It) {
        const KvnPtr<IKvnDrawing> Drawing = DrawingOf(*It);
        // Searches the types handed in, not FContained and FLoaded, and compares texts too.
        const KvnPtr<IKvnLibType> Found =
            FindLibtypeFromGraphics(Drawing, safe::IKvnSymbol(*It).Get_LibType(), false, Working);
        if (!Found)
            continue;
        try {
            ReplaceWithLibType(Drawing, *It, Found);
        } catch (const std::exception&) {
            // A symbol the program will not replace stays as it was.
        }
    }
}

// Takes over the look only. Wording and position are not included, so whoever applies it to
// another text sets those separately.
void TTextProperties::SetPropertiesFrom(const KvnPtr<IKvnText>& AText)
{
    const safe::IKvnText T(AText);
    Color = T.Get_Color();
    Origin = T.Get_Alignment();
    Font.Read(T.Get_Font());
    FieldWidth = T.Get_FieldWidth();
    WrapText = T.Get_WrapText();
    Rotation = T.Get_Direction();
    Visible = T.Get_Visible();
}

void TTextProperties::ApplyPropertiesTo(const KvnPtr<IKvnText>& AText) const
{
    const safe::IKvnText T(AText);
    T.Set_Color(Color);
    T.Set_Alignment(Origin);
    Font.Write(T.Get_Font());
    T.Set_FieldWidth(FieldWidth);
    T.Set_WrapText(WrapText);
    T.Set_Direction(Rotation);
    T.Set_Visible(Visible);
}

namespace {

// Marks the pin that stands in for a type's former text. The library type keeps this mark, while
// the label on a placed symbol gets the real wording.
const String PlcLabel = QStringLiteral("_PLC label_");

KvnPtr<IKvnText> PinLabelOf(const KvnPtr<IKvnConnection>& AConnection)
{
    return safe::IKvnConnectionTexts(safe::IKvnConnection(AConnection).Get_Texts())
        .Get_PinLabelText();
}

} // namespace

// Lets symbols share a type when their graphics agree apart from texts. The found type gives up a
// text for a marked pin, and the wording, look and place of the symbol's own text move to that
// pin's label. Only symbols whose type has exactly one text are considered, so it is clear which
// text to carry over.
void TLibtypeSubstition::SetSameLibtypeIfAlmostSameGraphics(
    const std::vector<KvnPtr<IKvnSymbol>>& ASymbols, const KvnPtr<IKvnLibTypes>& ALibTypes)
{
    TTextProperties Look;
    const TLibTypeList Working = AllLibTypes(ALibTypes);
    for (auto It = ASymbols.rbegin(); It != ASymbols.rend(); ++It) {
        const safe::IKvnSymbol Symbol(*It);
        const KvnPtr<IKvnLibType> Own = Symbol.Get_LibType();
        const safe::IKvnTexts Texts(safe::IKvnFigure(Own.Query<IKvnFigure>()).Get_Texts());
        if (Texts.Get_Count() != 1)
            continue;
        const KvnPtr<IKvnText> Text = Texts.Get_Item(0);
        Look.SetPropertiesFrom(Text);
        const String Value = safe::IKvnText(Text).Get_Text();
        const TKvnPoint3D At = Symbol.Get_Position();
        const TKvnPoint3D InType = safe::IKvnText(Text).Get_Position();
        // Adds the text's place within its type to the symbol's place: a symbol at (1000, 2000)
        // with its text at (50, -20) gives (1050, 1980).
        const TKvnPoint3D T{At.X + InType.X, At.Y + InType.Y, At.Z + InType.Z};
        const KvnPtr<IKvnDrawing> Drawing = DrawingOf(*It);
        const KvnPtr<IKvnLibType> Found = FindLibtypeFromGraphics(Drawing, Own, true, Working);
        if (!Found)
            continue;
        const safe::IKvnFigure FoundFigure(Found.Query<IKvnFigure>());
        const safe::IKvnConnections Pins(FoundFigure.Get_Connections());
        // The mark on the last pin shows that an earlier symbol already converted this type;
        // without the test, each further symbol would add another pin and delete another text. The
        // count is checked first because an empty list has no last pin.
        const bool Changed =
            Pins.Get_Count() > 0 &&
            safe::IKvnText(PinLabelOf(Pins.Get_Item(Pins.Get_Count() - 1))).Get_Text() == PlcLabel;
        if (!Changed) {
            // The pin goes where the replaced symbol's type had its text. This edits the library
            // type itself, not just one symbol.
            const KvnPtr<IKvnConnection> Pin =
                safe::IKvnLibTypeConnections(
                    FoundFigure.Get_Connections().Query<IKvnLibTypeConnections>())
                    .Add(InType.X, InType.Y, InType.Z);
            safe::IKvnText(PinLabelOf(Pin)).Set_Text(PlcLabel);
            safe::IKvnTexts(FoundFigure.Get_Texts()).Delete(0);
        }
        try {
            const KvnPtr<IKvnSymbol> New = ReplaceWithLibType(Drawing, *It, Found);
            const safe::IKvnConnections Placed(safe::IKvnSymbol(New).Get_Connections());
            // Pins of the type and of the placed symbol are paired by index. The mark is looked up
            // on the type, and the value is written to the symbol's label at the same index.
            const safe::IKvnConnections Defined(
                safe::IKvnFigure(safe::IKvnSymbol(New).Get_LibType().Query<IKvnFigure>())
                    .Get_Connections());
            for (int I = 0; I < Defined.Get_Count(); ++I) {
                if (safe::IKvnText(PinLabelOf(Defined.Get_Item(I))).Get_Text() != PlcLabel)
                    continue;
                const KvnPtr<IKvnText> Label = PinLabelOf(Placed.Get_Item(I));
                safe::IKvnText(Label).Set_Position(T);
                safe::IKvnText(Label).Set_Text(Value);
                Look.ApplyPropertiesTo(Label);
                // One label takes the single text, so the search ends at the first marked pin.
                break;
            }
        } catch (const std::exception&) {
            // This symbol stays as it is; the others go on.
        }
    }
}

} // namespace dxfimport
