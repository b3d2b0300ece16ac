/*
 * Puts the pins of a library type in order by rewriting their contents; the host's connection
 * objects stay where they are. SortLibTypeConnections copies the connections into snapshots, sorts
 * these by pin name and writes each onto the connection at its new position. Reading ends before
 * the first write, because a write destroys what a later read would need. Last, the map from old
 * to new indexes goes to the attribute records.
 */
#include "ConnectionOrder.h"

#include "foundation/TextUtils.h"

#include "libraries/automation/abi/AllSafe.h"

#include <algorithm>

namespace dxfimport {

using namespace kvn;

namespace {

// GetData and SetData both rely on this order, since a slot number is all that ties a snapshot to
// its text. Without connection texts the four entries are null.
std::array<KvnPtr<IKvnText>, 4> TextsOf(const KvnPtr<IKvnConnection>& AConnection)
{
    const KvnPtr<IKvnConnectionTexts> T = safe::IKvnConnection(AConnection).Get_Texts();
    if (!T)
        return {};
    const safe::IKvnConnectionTexts C(T);
    return {C.Get_PinNameText(), C.Get_PinFunctionText(), C.Get_PinLabelText(),
            C.Get_PinDescriptionText()};
}

} // namespace

void TFontLook::Read(const KvnPtr<IKvnTextFont>& AFont)
{
    const safe::IKvnTextFont F(AFont);
    // A font the host cannot name is left as the target has it.
    try {
        Name = F.Get_Name();
    } catch (const std::exception&) {
        Name.clear();
    }
    Bold = F.Get_Bold();
    Italic = F.Get_Italic();
    Height = F.Get_Height();
    Width = F.Get_Width();
}

void TFontLook::Write(const KvnPtr<IKvnTextFont>& AFont) const
{
    const safe::IKvnTextFont F(AFont);
    if (!Name.isEmpty())
        F.Set_Name(Name);
    F.Set_Bold(Bold);
    F.Set_Italic(Italic);
    if (Height != 0)
        F.Set_Height(Height);
    F.Set_Width(Width);
}

bool TTextSnapshot::GetData(const KvnPtr<IKvnText>& AText)
{
    if (!AText)
        return false;
    const safe::IKvnText T(AText);
    Value = T.Get_Text();
    Origin = T.Get_Alignment();
    Font.Read(T.Get_Font());
    TextType = T.Get_TextType();
    FieldWidth = T.Get_FieldWidth();
    WrapText = T.Get_WrapText();
    LinkID = T.Get_LinkID();
    PositionExt = T.Get_PositionExt();
    Color = T.Get_Color();
    Layer = T.Get_Layer();
    Rotation = T.Get_Direction();
    NotTranslated = T.Get_TranslateLock();
    return true;
}

void TTextSnapshot::SetData(const KvnPtr<IKvnText>& AText) const
{
    if (!AText)
        return;
    const safe::IKvnText T(AText);
    T.Set_Text(Value);
    T.Set_Alignment(Origin);
    Font.Write(T.Get_Font());
    T.Set_FieldWidth(FieldWidth);
    T.Set_WrapText(WrapText);
    T.Set_LinkID(LinkID);
    T.Set_PositionExt(PositionExt);
    T.Set_Color(Color);
    if (Layer)
        T.Set_Layer(Layer);
    T.Set_Direction(Rotation);
    T.Set_TranslateLock(NotTranslated);
}

bool TConnData::GetData(const KvnPtr<IKvnConnection>& AConnection)
{
    if (!AConnection || !safe::IKvnConnection(AConnection).Get_Texts())
        return false;
    const auto Own = TextsOf(AConnection);
    for (std::size_t I = 0; I < Own.size(); ++I) {
        TTextSnapshot D;
        // A text the connection lacks leaves its slot empty, and SetData then skips that slot.
        if (D.GetData(Own[I]))
            Texts[I] = D;
    }
    const safe::IKvnConnection C(AConnection);
    Position = C.Get_Position();
    IsElectrical = C.Get_Electrical();
    IOStatus = C.Get_IOStatus();
    IsJumperingLink = C.Get_JumperLink();
    IsCableScreen = C.Get_CableScreen();
    Layer = C.Get_Layer();
    return true;
}

void TConnData::SetData(const KvnPtr<IKvnConnection>& AConnection,
                        const KvnPtr<IKvnDrawing>& ADrawing) const
{
    if (!AConnection)
        return;
    const safe::IKvnConnection C(AConnection);
    // Runs before the snapshot is written, or the defaults would replace the values just set. A
    // text whose slot is empty keeps these defaults.
    C.InitTexts(ADrawing);
    const auto Own = TextsOf(AConnection);
    for (std::size_t I = 0; I < Own.size(); ++I)
        if (Texts[I])
            Texts[I]->SetData(Own[I]);
    C.Set_Position(Position);
    C.Set_Electrical(IsElectrical);
    C.Set_IOStatus(IOStatus);
    C.Set_JumperLink(IsJumperingLink);
    C.Set_CableScreen(IsCableScreen);
    if (Layer)
        C.Set_Layer(Layer);
}

void SortLibTypeConnections(const KvnPtr<IKvnLibType>& ALibType,
                            const KvnPtr<IKvnDrawing>& ADrawing, TLoadedAttribs* AAttribs)
{
    const safe::IKvnConnections Pins(
        safe::IKvnFigure(ALibType.Query<IKvnFigure>()).Get_Connections());
    const int N = Pins.Get_Count();
    std::vector<std::pair<String, std::optional<TConnData>>> Entries;
    for (int I = 0; I < N; ++I) {
        const KvnPtr<IKvnConnection> C = Pins.Get_Item(I);
        // The ID is the index before sorting and later selects the entry of NewIndexes to fill.
        std::optional<TConnData> Snapshot(std::in_place, I);
        if (!Snapshot->GetData(C))
            Snapshot.reset();
        Entries.emplace_back(safe::IKvnConnection(C).Get_PinName(), std::move(Snapshot));
    }
    // Stable, so pins with equal names keep their order among themselves.
    std::stable_sort(Entries.begin(), Entries.end(), [](const auto& A, const auto& B) {
        return NaturalCompare(A.first, B.first) < 0;
    });
    // Starts as the identity, so an entry that no snapshot overwrites maps to itself.
    std::vector<int> NewIndexes;
    for (int I = 0; I < N; ++I)
        NewIndexes.push_back(I);
    for (int P = 0; P < N; ++P) {
        const auto& Snapshot = Entries[std::size_t(P)].second;
        if (!Snapshot)
            continue;
        Snapshot->SetData(Pins.Get_Item(P), ADrawing);
        // Pins X10, X2, X1 at 0, 1, 2 sort to X1, X2, X10. Position 0 takes the snapshot with ID
        // 2, so NewIndexes[2] becomes 0, and the finished map is {2, 1, 0}.
        NewIndexes[std::size_t(Snapshot->ID)] = P;
    }
    if (AAttribs)
        AAttribs->ChangeConnectionIndexes(NewIndexes);
}

} // namespace dxfimport
