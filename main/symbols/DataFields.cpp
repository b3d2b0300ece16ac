/*
 * Implements an owning list of data fields that copies, compares, searches and flags them, and
 * draws them in two passes, pictures before the other fields. While OffsDraw runs through the
 * fields it also gathers the jumper fields, number 132, into a borrowed list sorted by
 * JumperLinkNoAdd, from which DrawJumperLinks draws dots, connecting lines and end labels. The
 * area and group finders return borrowed lists too, or null when nothing matches.
 * DataFieldListServices wraps list and single-field operations in callbacks for figures and
 * symbols.
 */
#include "symbols/DataFields.h"

#include "foundation/TextUtils.h"
#include "model/CanvasRoutines.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/Line.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/DataFieldNumbers.h"

#include <memory>
#include <vector>

namespace {

bool IsJumperField(const TDataField& F)
{
    return F.DataNo() == 132 && !::IsBlank(F.DataStr());
}

// Releases a list that only borrows its fields.
struct TBorrowedFields {
    void operator()(TDataFields* L) const { L->FreeKeepObjects(); }
};

} // namespace

// The first character is the role, an optional P follows, then the number: "23" gives 3 and "1P12"
// gives 12. A role without a number, such as "1", fails, as does a negative number, and ANumber
// then keeps its value.
bool JumperLinkNumber(const String& ADataStr, Integer& ANumber)
{
    const qsizetype From = ADataStr.size() > 1 && ADataStr[1] == u'P' ? 2 : 1;
    bool Ok = false;
    const Integer N = ADataStr.mid(From).trimmed().toInt(&Ok);
    if (!Ok || N < 0)
        return false;
    ANumber = N;
    return true;
}

// 1 to 26 give a to z and 27 to 52 give A to Z, so 28 is B; 0 and anything from 53 up come back as
// digits.
String JumperLinkLetter(Integer ANumber)
{
    if (ANumber >= 1 && ANumber <= 26)
        return QString(QChar(u'a' + (ANumber - 1)));
    if (ANumber >= 27 && ANumber <= 52)
        return QString(QChar(u'A' + (ANumber - 27)));
    return QString::number(ANumber);
}

TDataFields::TDataFields(int ALimit) : TTexts(ALimit) {}

TDataFields::~TDataFields() = default;

TDataField* TDataFields::GetItem(int AIndex) const
{
    TGdrText* T = Items(AIndex);
    if (!T)
        return nullptr;
    auto* F = dynamic_cast<TDataField*>(T);
    if (!F)
        RaiseInvalidCast();
    return F;
}

// The old entry is read through the base list, which avoids the type check of GetItem, and is
// deleted once its slot is overwritten. Storing the pointer that is already there must not delete
// it, hence the comparison.
void TDataFields::SetItem(int AIndex, TDataField* Value)
{
    TObject* Old = TKvnObjectList::Items(AIndex);
    SetItems(AIndex, Value);
    if (Old != Value)
        delete Old;
}

TDataFields* TDataFields::Copy() const
{
    auto* L = new TDataFields(Capacity());
    for (int I = 0; I < Count(); ++I)
        if (const TDataField* F = GetItem(I))
            L->Add(F->Copy());
    return L;
}

// ---------------------------------------------------------------------------------------------
// IDataFieldList

bool TDataFields::SameFields(const IDataFieldList& AOther) const
{
    return Equals(const_cast<IDataFieldList&>(AOther).DataFieldList());
}

void TDataFields::TransformFields(const TLineTransform& ATransform)
{
    TransformLineTexts(*this, ATransform);
}

void TDataFields::DrawFields(TDrawControl* ADCt, TLineTextDraw AMode)
{
    switch (AMode) {
    case TLineTextDraw::Draw: {
        // Hidden texts stay out even if the global switch currently shows them; UnDraw and
        // HighLight run with the switch as it is.
        TSwitchSaver<bool> Hidden(DrawInvisibleTexts, false);
        Draw(ADCt, dt_All);
        break;
    }
    case TLineTextDraw::UnDraw:
        UnDraw(ADCt);
        break;
    case TLineTextDraw::HighLight:
        HighLight(ADCt);
        break;
    }
}

void TDataFields::GetLineDataFieldNames(TStrings* AList) const
{
    if (!AList)
        return;
    for (int I = 0; I < Count(); ++I)
        if (const TDataField* F = GetItem(I);
            F && IsLineDataFieldNo(F->DataNo()) && AList->IndexOf(F->TheText()) < 0)
            AList->Add(F->TheText());
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TDataFields::Draw(TDrawControl* ADCt, TDataFieldDrawType ADataFieldType)
{
    if (!ShowTexts)
        return;
    // Pictures come first so that texts on the same spot are painted over them and not covered.
    for (const bool Pictures : {true, false}) {
        if ((Pictures && ADataFieldType == dt_NonPict) ||
            (!Pictures && ADataFieldType == dt_Pictures))
            continue;
        for (int I = 0; I < Count(); ++I)
            if (TDataField* F = GetItem(I); F && F->PictureField() == Pictures)
                F->Draw(ADCt);
    }
}

void TDataFields::OffsDraw(TDrawControl* ADCt, Integer AState, TDataFieldDrawType ADataFieldType)
{
    if (!ShowTexts)
        return;
    // Created at the first jumper field; the deleter frees only the list, since the fields still
    // belong to this one.
    std::unique_ptr<TDataFields, TBorrowedFields> Jumpers;
    Integer LowY = 0, HighY = 0;
    for (const bool Pictures : {true, false}) {
        if ((Pictures && ADataFieldType == dt_NonPict) ||
            (!Pictures && ADataFieldType == dt_Pictures))
            continue;
        for (int I = 0; I < Count(); ++I) {
            TDataField* F = GetItem(I);
            if (!F || F->PictureField() != Pictures)
                continue;
            F->OffsDraw(ADCt, AState, Co_Dim);
            if (Pictures || !IsJumperField(*F))
                continue;
            if (!Jumpers) {
                Jumpers.reset(new TDataFields(0));
                LowY = HighY = F->Y;
            }
            // The range also takes in a jumper field whose text yields no link number and which
            // JumperLinkNoAdd therefore leaves out. It places the end labels.
            LowY = std::min(LowY, F->Y);
            HighY = std::max(HighY, F->Y);
            Jumpers->JumperLinkNoAdd(F);
        }
    }
    if (Jumpers && Jumpers->Count() > 0)
        Jumpers->DrawJumperLinks(ADCt, LowY, HighY);
}

// Keeps the borrowed list ordered by link number and, within a number, from high Y to low Y, which
// DrawJumperLinks relies on to join neighbours. The number is stored in the field's tag. With (1,
// Y 500) and (1, Y 300) present, a field (1, Y 400) goes in before the second.
void TDataFields::JumperLinkNoAdd(TDataField* D)
{
    Integer N = 0;
    if (!D || !JumperLinkNumber(D->DataStr(), N))
        return;
    D->SetTag(Cardinal(N));
    if (Count() == 0 || Integer(GetItem(Count() - 1)->Tag()) < N) {
        Add(D);
        return;
    }
    for (int I = 0; I < Count(); ++I) {
        const TDataField* F = GetItem(I);
        const Integer FN = Integer(F->Tag());
        if (FN > N || (FN == N && F->Y < D->Y)) {
            Insert(I, D);
            return;
        }
    }
    Add(D);
}

void TDataFields::DrawJumperLinks(TDrawControl* ADCt, Integer ALowY, Integer AHighY)
{
    if (!ADCt || !ADCt->Canvas())
        return;
    TCanvas& Canvas = *ADCt->Canvas();
    // Lane marks: the Y of a link's top end ("3") while the lane is taken above a later start.
    std::vector<Integer> Marks;
    int Lane = -1;
    Integer TopCount = 0, BottomCount = 0;
    struct TPrev {
        const TDataField* Field = nullptr;
        Integer Number = 0;
        QChar Role;
        T3DLongPoint Point;
        bool PForm = false;
    } Prev;

    const auto Line = [&](const T3DLongPoint& A, const T3DLongPoint& B, const TDataField& F,
                          Integer AWidth) {
        Canvas.Pen().SetStyle(psSolid);
        Canvas.Pen().SetColor(ADCt->GetColor(F.PenIndex()));
        Canvas.Pen().SetWidth(std::max<Integer>(1, ADCt->ScrXSize(AWidth)));
        DrawCanvasLine(Canvas, ADCt->ScrXY(A), ADCt->ScrXY(B));
    };
    // Runs a stub from the link's dot past the outermost jumper field and writes the link's mark
    // at its end. For Top with AHighY 1000, Height 2 and origin to_LB, the stub ends at 1000 + 100
    // + 200 = 1300 and the text sits at 1400.
    const auto Label = [&](const TDataField& F, const T3DLongPoint& APoint, bool Top, bool PForm) {
        const Integer H = Integer(F.Height()) * 100;
        const TTextOrigin O = F.Origin();
        Int64 LineY = Top ? AHighY : ALowY;
        if (O == to_LB || O == to_CB || O == to_RB)
            LineY += H / 2;
        else if (O == to_LT || O == to_CT || O == to_RT)
            LineY -= H / 2;
        LineY += Top ? H : -H;
        const T3DLongPoint End{APoint.X, SaturatedCoordinate(LineY), APoint.Z};
        Line(APoint, End, F, F.GetChWidth() / 2);
        // P links show the letter of their number, so all labels of one link agree; the others are
        // counted in drawing order, separately for upper and lower ends.
        const String Text = PForm ? JumperLinkLetter(Integer(F.Tag()))
                                  : QString::number(Top ? ++TopCount : ++BottomCount);
        const T3DLongPoint At{End.X, SaturatedCoordinate(Int64(End.Y) + (Top ? H / 2 : -H / 2)),
                              End.Z};
        TGdrText T(Text, F.StoredWidth(), F.Height(), 0, Top ? to_CB : to_CT, F.PenIndex(), At);
        T.SetFontNo(F.FontNo());
        T.SetBold(F.Bold());
        T.SetItalic(F.Italic());
        TSwitchSaver<bool> NoMarkers(TextMarkersEnabled, false);
        T.Draw(ADCt);
    };

    for (int I = 0; I < Count(); ++I) {
        const TDataField& F = *GetItem(I);
        const String& S = F.DataStr();
        const QChar C = S[0];
        const bool PForm = S.size() == 1 || S[1] == u'P';
        const Integer W = F.GetChWidth();
        const Integer N = Integer(F.Tag());
        const bool NewLink = !Prev.Field || N != Prev.Number;
        if (NewLink) {
            Lane = -1;
            // Only a link starting with role 1 may take over a lane, and only one whose last field
            // was a 3 at a higher Y. If lane 0 is the only one and ended at 500, a start at 300
            // reuses it and a start at 600 opens lane 1.
            if (C == u'1')
                for (int L = 0; L < int(Marks.size()); ++L)
                    if (Marks[size_t(L)] > F.Y) {
                        Lane = L;
                        break;
                    }
            // Every further link number gets a lane of its own.
            if (Lane < 0) {
                Lane = int(Marks.size());
                Marks.push_back(0);
            }
        }
        const Integer D = PForm ? 3 * W : 2 * W;
        const TTextOrigin O = F.Origin();
        const Int64 Side = Int64(Lane) * D;
        // Each lane lies one step further from the field's X: to the right for left-hand origins,
        // to the left for centred and right-hand ones. With a character width of 20 and P form the
        // step is 60, so lane 2 moves a to_LB field from X 1000 to 1120.
        Int64 PX = F.X + ((O == to_LB || O == to_LC || O == to_LT) ? Side : -Side);
        Int64 PY = F.Y;
        // Height times 100 is the text height in coordinates, so this half moves the dot from the
        // edge named by the origin to the middle of the text.
        const Integer HalfH = Integer(F.Height()) * 50;
        if (O == to_LB || O == to_CB || O == to_RB)
            PY += HalfH;
        else if (O == to_LT || O == to_CT || O == to_RT)
            PY -= HalfH;
        const T3DLongPoint P{SaturatedCoordinate(PX), SaturatedCoordinate(PY), F.Z};
        ADCt->DrawDot(P, W, F.PenIndex());
        // Written after the lane choice, so the field just drawn decides whether its lane can be
        // taken again; a role other than 3 resets the mark.
        Marks[size_t(Lane)] = C == u'3' ? F.Y : 0;
        if (!NewLink)
            Line(Prev.Point, P, F, W / 2);
        if (NewLink && (C == u'2' || C == u'3'))
            Label(F, P, true, PForm);
        // The end of a link shows only when the next number turns up, so its lower label is drawn
        // one field late, from Prev. A last field of role 3 gets none.
        if (NewLink && Prev.Field && (Prev.Role == u'1' || Prev.Role == u'2'))
            Label(*Prev.Field, Prev.Point, false, Prev.PForm);
        // No further number follows the last field, so its lower end is labelled here.
        if (I == Count() - 1 && (C == u'1' || C == u'2'))
            Label(F, P, false, PForm);
        Prev = TPrev{&F, N, C, P, PForm};
    }
}

// ---------------------------------------------------------------------------------------------
// Flags

void TDataFields::SetShowData(bool SetIt)
{
    for (int I = 0; I < Count(); ++I)
        if (TDataField* F = GetItem(I))
            F->SetShowData(SetIt);
}

void TDataFields::SetSymbolField(bool SetIt)
{
    for (int I = 0; I < Count(); ++I)
        if (TDataField* F = GetItem(I))
            F->SetSymbolField(SetIt);
}

void TDataFields::SetLibTypesUsed()
{
    for (int I = 0; I < Count(); ++I)
        if (TDataField* F = GetItem(I))
            F->SetLibTypeUsed();
}

void TDataFields::FindLibTypeUsed(TMainObject* ALibType, TObjectList*& FoundList)
{
    for (int I = 0; I < Count(); ++I)
        if (TDataField* F = GetItem(I))
            F->FindLibTypeUsed(ALibType, FoundList);
}

// Order does not matter: each field of the other list is looked up here by name and its data text
// compared, so {A=1, B=2} equals {B=2, A=1}. A null slot in the other list makes the result false.
// Position, font and layer are not compared.
bool TDataFields::Equals(const TObject* AObject) const
{
    const auto* Other = dynamic_cast<const TDataFields*>(AObject);
    if (!Other)
        return AObject == this;
    if (Other->Count() != Count())
        return false;
    for (int I = 0; I < Other->Count(); ++I) {
        const TDataField* Theirs = Other->GetItem(I);
        const TDataField* Mine = Theirs ? NameFindDataField(Theirs->TheText()) : nullptr;
        if (!Mine || Mine->DataStr() != Theirs->DataStr())
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Finders

bool TDataFields::FieldPasses(const TDataField* F, Integer ALay, Integer AltLay,
                              bool InvisibleTo) const
{
    if (!F || F->NotSelectable())
        return false;
    if (!InvisibleTo && (F->Invisible() || !F->DisplayTheText()))
        return false;
    // A field on layer 0 counts as lying on AltLay when one is given, so layer 0 with AltLay 5
    // matches ALay 5; a negative ALay accepts every layer.
    const Integer Lay = F->Lay() == 0 && AltLay != 0 ? AltLay : F->Lay();
    return ALay < 0 || Lay == ALay;
}

// Adds to a list the caller may already have started and creates one only at the first hit, so
// FoundTexts can stay null. The entries are this list's own fields, not copies: release the result
// with FreeKeepObjects.
void TDataFields::AreaFindDataFieldsInsert(const TLongBox& AArea, Integer ALay, Integer AltLay,
                                           bool InvisibleTo, TDataFields*& FoundTexts) const
{
    for (int I = 0; I < Count(); ++I) {
        TDataField* F = GetItem(I);
        if (!FieldPasses(F, ALay, AltLay, InvisibleTo) || !F->InArea(AArea))
            continue;
        if (!FoundTexts)
            FoundTexts = new TDataFields(10);
        FoundTexts->Add(F);
    }
}

TDataFields* TDataFields::AreaFindDataFields(const TLongBox& AArea, Integer ALay,
                                             bool InvisibleTo) const
{
    TDataFields* Found = nullptr;
    AreaFindDataFieldsInsert(AArea, ALay, 0, InvisibleTo, Found);
    return Found;
}

TDataFields* TDataFields::AreaFindIntersectingDataFields(TDrawControl* ADCt, const TLongBox& AArea,
                                                         Integer ALay, bool InvisibleTo) const
{
    const TLongRect Area{AArea.Yhi, AArea.Xlo, AArea.Ylo, AArea.Xhi};
    TDataFields* Found = nullptr;
    for (int I = 0; I < Count(); ++I) {
        TDataField* F = GetItem(I);
        if (!FieldPasses(F, ALay, 0, InvisibleTo))
            continue;
        TLongRect R = EmptyLongRect();
        if (!F->TextRect(ADCt, false, true, R) || !LongRectsIntersect(R, Area))
            continue;
        if (!Found)
            Found = new TDataFields(10);
        Found->Add(F);
    }
    return Found;
}

TDataFields* TDataFields::FindDataFieldsInObjGrp(Integer aObjGrpID) const
{
    TDataFields* Found = nullptr;
    for (int I = 0; I < Count(); ++I) {
        TDataField* F = GetItem(I);
        if (!F || F->ObjGrpID() != aObjGrpID)
            continue;
        if (!Found)
            Found = new TDataFields(0);
        Found->Add(F);
    }
    return Found;
}

bool TDataFields::DataFieldInUse(Integer ADataNo, const String& AFieldName) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TDataField* F = GetItem(I);
            F && F->DataNo() == ADataNo && (AFieldName.isEmpty() || F->TheText() == AFieldName))
            return true;
    return false;
}

TDataField* TDataFields::NameFindDataField(const String& AName) const
{
    for (int I = 0; I < Count(); ++I)
        if (TDataField* F = GetItem(I); F && F->TheText() == AName)
            return F;
    return nullptr;
}

void TDataFields::SortDataFields(const TSortProcedure& AMethod)
{
    const TSortProcedure Own = OnSort();
    // Puts the list's own sort method back when the function is left, also by an exception from
    // the comparison.
    struct TRestore {
        TDataFields& L;
        const TSortProcedure& Own;
        ~TRestore() { L.SetOnSort(Own); }
    } Restore{*this, Own};
    SetOnSort(AMethod);
    Sort();
}

void TDataFields::GetSymbolDBDataFields(TObjectList*& AList) const
{
    for (int I = 0; I < Count(); ++I) {
        TDataField* F = GetItem(I);
        if (!F || F->DataNo() != 301)
            continue;
        if (!AList)
            AList = new TObjectList(0);
        AList->Add(F);
    }
}

void TDataFields::GetUsedDBFieldNames(TStrings* AList) const
{
    if (!AList)
        return;
    for (int I = 0; I < Count(); ++I) {
        const TDataField* F = GetItem(I);
        if (!F)
            continue;
        const Integer N = F->DataNo();
        // The number travels in the object slot as a plain integer: cast it back and never
        // dereference or free it. A name met under two of these numbers keeps the first one.
        if ((N == 60 || N == 71 || N == 72 || N == 88) && AList->IndexOf(F->TheText()) < 0)
            AList->AddObject(F->TheText(), reinterpret_cast<TObject*>(std::intptr_t(N)));
    }
}

// ---------------------------------------------------------------------------------------------
// Services for figures and symbols

TFigureDataFieldServices DataFieldListServices()
{
    // The callbacks capture nothing, so the table can be copied and outlive this call. Those for a
    // list need a non-null list, while those for a single field check its type first and pass over
    // a plain text.
    TFigureDataFieldServices S;
    S.SetSymbolField = [](TDataFields* L, bool V) { L->SetSymbolField(V); };
    S.SetShowData = [](TDataFields* L, bool V) { L->SetShowData(V); };
    S.OffsDraw = [](TDataFields* L, TDrawControl* ADCt, Integer AState, bool Pictures) {
        L->OffsDraw(ADCt, AState, Pictures ? dt_Pictures : dt_NonPict);
    };
    S.OffsUnDraw = [](TDataFields* L, TDrawControl* ADCt, Integer AState) {
        L->OffsUnDraw(ADCt, AState);
    };
    S.SetLibTypesUsed = [](TDataFields* L) { L->SetLibTypesUsed(); };
    S.FindLibTypeUsed = [](TDataFields* L, TMainObject* ALibType, TObjectList*& FoundList) {
        L->FindLibTypeUsed(ALibType, FoundList);
    };
    S.DataFieldInUse = [](TDataFields* L, Integer ADataNo, const String& AName) {
        return L->DataFieldInUse(ADataNo, AName);
    };
    S.FieldNumber = [](const TGdrText* F) {
        const auto* D = dynamic_cast<const TDataField*>(F);
        return D ? D->DataNo() : 0;
    };
    S.Reconnect = [](TGdrText* F, const TGdrText* ALib) {
        auto* D = dynamic_cast<TDataField*>(F);
        const auto* L = dynamic_cast<const TDataField*>(ALib);
        if (!D || !L)
            return;
        D->SetTheText(L->TheText());
        D->SetPreText(L->PreStr());
    };
    S.Relink = [](TGdrText* F, const TGdrText* ALib) {
        auto* D = dynamic_cast<TDataField*>(F);
        const auto* L = dynamic_cast<const TDataField*>(ALib);
        if (D && L)
            D->ReLinkPreText(L);
    };
    S.TakeValueOver = [](TGdrText* F, const TGdrText* AFrom) {
        auto* D = dynamic_cast<TDataField*>(F);
        const auto* From = dynamic_cast<const TDataField*>(AFrom);
        if (!D || !From || !From->DataPtr())
            return;
        if (D->ObjectData() && From->ObjectData())
            D->SetDataPtr(From->DataPtr());
        else if (!D->ObjectData() && !From->ObjectData())
            D->SetDataText(From->DataStr());
    };
    S.SetValueWrapped = [](TGdrText* F, const String& AValue) {
        auto* D = dynamic_cast<TDataField*>(F);
        if (!D)
            return;
        String V = AValue;
        const String& Pre = D->PreStr();
        const Integer W = D->FieldWidth();
        // The pretext is wrapped together with the value because it takes up room in the first
        // line, and is cut off again afterwards. With a width of 10 and the pretext "Pos " a value
        // of 6 characters still fits, while one of 7 is wrapped.
        if (!::IsBlank(V) && D->WrapText() && W != 0 && W < Pre.size() + V.size()) {
            String Wrapped;
            ::WrapText(Pre + V, QChar(TextLineBreak), W, true, Wrapped);
            V = ::IsBlank(Pre) ? Wrapped : Wrapped.mid(Pre.size());
        }
        D->SetDataText(V);
    };
    return S;
}
