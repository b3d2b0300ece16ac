// The adding side of the entity list, the block definitions and the paper-space set-up. Every
// add builds its entities whole and appends them at the end, so a failure leaves the block as
// it was (no polyline without its end of sequence).

#include "dxf/DwgDrawing.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double RadToDeg = 180.0 / M_PI;
constexpr double FullCircle = 6.283185307;
// The reader's number of an OLE frame, which the database keeps with its tags.
constexpr int16 ImageType = int16(AD_ENT_PROXY_KNOWN + 5);
constexpr int16 OleFrameType = int16(AD_ENT_PROXY_KNOWN + 6);

// Takes the value in 64 bits so that container sizes and 32-bit arguments arrive whole: 32767
// passes, 32768 throws instead of wrapping to -32768. Callers run it before their first append, so
// a bad value leaves the block untouched.
int16 CheckedInt16(qint64 Value, const char* What)
{
    if (Value < std::numeric_limits<int16>::min() || Value > std::numeric_limits<int16>::max())
        throw ERangeError(QStringLiteral("%1 %2 out of range").arg(QLatin1String(What)).arg(Value));
    return int16(Value);
}

// An empty handle means no choice was made and leaves the entity's default in place.
void SetLayerAndLineType(TDbEntity& E, const THandleStr& LinetypeHandle,
                         const THandleStr& LayerHandle)
{
    if (!LayerHandle.isEmpty())
        E.Header.entlayerobjhandle = LayerHandle;
    if (!LinetypeHandle.isEmpty())
        E.LineType = LinetypeHandle;
}

// Bit 4 hides the entity. The other flag bits are kept, and passing false does not clear the bit.
void SetInvisible(TDbEntity& E, bool Invisible)
{
    if (Invisible)
        E.Header.entflags = uint8(E.Header.entflags | 4);
}

// The header of a drawn entity: colour, thickness, visibility, layer and line type.
void SetDrawnHeader(TDbEntity& E, int32 Color, int32 Thickness, bool Invisible,
                    const THandleStr& LinetypeHandle, const THandleStr& LayerHandle)
{
    E.Header.entcolor = CheckedInt16(Color, "Colour");
    E.Header.entthickness = Thickness;
    SetInvisible(E, Invisible);
    SetLayerAndLineType(E, LinetypeHandle, LayerHandle);
}

bool WritesR12(const TBlockHeaderList& List)
{
    return List.Drawing()->DrawingACADVersion() <= AcadVerR12;
}

// The lines of a multi-line text without its formatting codes (font, width and other
// "\X...;" groups, braces), for files that can only hold single-line texts.
QStringList PlainTextLines(const String& S)
{
    // The list starts with one empty line, so Lines.back() is valid from the first character and
    // an empty text gives one line, not none. The text {\fArial;Ab}\Pc comes out as the two lines
    // Ab and c.
    QStringList Lines{String()};
    for (qsizetype I = 0; I < S.size(); ++I) {
        const QChar C = S[I];
        if (C == QLatin1Char('{') || C == QLatin1Char('}'))
            continue;
        if (C != QLatin1Char('\\') || I + 1 >= S.size()) {
            Lines.back() += C;
            continue;
        }
        const QChar N = S[++I];
        if (N == QLatin1Char('P'))
            Lines << String();
        else if (N == QLatin1Char('\\') || N == QLatin1Char('{') || N == QLatin1Char('}'))
            Lines.back() += N;
        else if (N == QLatin1Char('f') || N == QLatin1Char('F') || N == QLatin1Char('W') ||
                 N == QLatin1Char('H') || N == QLatin1Char('C') || N == QLatin1Char('Q') ||
                 N == QLatin1Char('T') || N == QLatin1Char('A')) {
            // Skips the code's argument: the loop's own step then passes the semicolon. Without a
            // semicolon the rest of the text is taken as the argument and dropped.
            const qsizetype End = S.indexOf(QLatin1Char(';'), I);
            I = End < 0 ? S.size() : End;
        } else {
            Lines.back() += N;
        }
    }
    return Lines;
}

// The width factor of a leading "\W<f>;" code, 1 without one.
double MTextWidthFactor(const String& S)
{
    // The first \W is taken wherever it stands in the text. For \W0.8;abc At is 0 and End is 5, so
    // three characters from index 2 give 0.8. A missing semicolon, an unreadable number, 0 or a
    // negative number all give 1.
    const qsizetype At = S.indexOf(QStringLiteral("\\W"));
    const qsizetype End = At < 0 ? -1 : S.indexOf(QLatin1Char(';'), At);
    bool Ok = false;
    const double F = End < 0 ? 1 : S.mid(At + 2, End - At - 2).toDouble(&Ok);
    return Ok && F > 0 ? F : 1;
}

// Attributes and their definitions take neither obliquing nor generation flags.
template <class TAttr>
void SetAttributeText(TAttr& A, const TPoint3DDouble& pt0, const TTextData& TextData,
                      const String& tag, bool Invisible)
{
    A.pt0 = pt0;
    A.TextData = TextData;
    A.TextData.oblique = 0;
    A.TextData.generationflag = 0;
    A.tag = tag;
    // Attributes carry their visibility in attflag, not in the header's entflags that SetInvisible
    // changes.
    A.attflag = uint8(Invisible ? 1 : 0);
}

// The frame data: a 128-byte header with the corners, then the object's bytes.
TByteArray OleFrameData(const TByteArray& Stream, const TRectDouble& R)
{
    // The braces give a list of two bytes, 128 and 85; with parentheses it would be 128 bytes of
    // value 85. The header adds up as 2 + 12 x 8 + 5 x 4 + 2 + 4 + 4 = 128 bytes, so a change to
    // one of the calls below shifts the object's data.
    TByteArray Out{128, 85};
    auto Doubles = [&](std::initializer_list<double> Values) {
        for (double V : Values) {
            uint8 B[8];
            std::memcpy(B, &V, 8);
            Out.insert(Out.end(), B, B + 8);
        }
    };
    // Writes Size bytes with the low byte first, so 256 in 4 bytes is 00 01 00 00.
    auto Int = [&](qint64 V, int Size) {
        for (int I = 0; I < Size; ++I)
            Out.push_back(uint8((V >> (8 * I)) & 0xFF));
    };
    Doubles({R.Left, R.Top, 0, R.Right, R.Top, 0, R.Right, R.Bottom, 0, R.Left, R.Bottom, 0});
    for (int V : {0, 1, 256, 1, 1})
        Int(V, 4);
    Int(0, 2);
    Int(1, 4);
    // The stream's first 12 bytes are left out, both from this length and from the copy, so the
    // stream must hold at least 12; AddOle2Frame checks that. A stream of 1012 bytes gives length
    // 1000 and 1128 bytes in all.
    Int(qint64(Stream.size()) - 12, 4);
    Out.insert(Out.end(), Stream.begin() + 12, Stream.end());
    return Out;
}

String HexHandle(const THandleStr& H)
{
    // Handles appear in tags as upper-case hexadecimal without a prefix: 255 becomes FF.
    return QString::number(HandleFromStr(H), 16).toUpper();
}

String Real(double V)
{
    return QString::number(V, 'g', 17);
}

// An object of the OBJECTS section with its kind and handle tags; the rest follows.
TDbObject NewObject(const char* Kind, const THandleStr& Handle, const THandleStr& Owner)
{
    // The owner is stored in the object but not as a tag; callers add their own 330 tags.
    TDbObject O;
    O.KindName = QString::fromLatin1(Kind);
    O.Handle = Handle;
    O.Owner = Owner;
    O.Tags = {{0, O.KindName}, {5, HexHandle(Handle)}};
    return O;
}

// The image dictionary of the root dictionary, made with the first image.
TDbObject& ImageDictionary(TDxfDatabase& Db)
{
    // The returned reference points into Db.Objects and may dangle once another object is added
    // there, so callers must finish with it first.
    const String Key = QStringLiteral("ACAD_IMAGE_DICT");
    TDbDictionaryEntries* Root = nullptr;
    for (TDbDictionaryEntries& D : Db.DictionaryEntries)
        if (D.Dictionary == Db.RootDictionary)
            Root = &D;
    if (!Root) {
        Db.DictionaryEntries.push_back({Db.RootDictionary, {}});
        Root = &Db.DictionaryEntries.back();
    }
    for (const auto& [Name, Handle] : Root->Entries)
        if (Name == Key)
            for (TDbObject& O : Db.Objects)
                if (O.Handle == Handle)
                    return O;
    TDbObject Dict = NewObject("DICTIONARY", Db.NewHandle(), Db.RootDictionary);
    Dict.Tags.insert(Dict.Tags.end(), {{330, HexHandle(Db.RootDictionary)},
                                       {100, QStringLiteral("AcDbDictionary")},
                                       {281, QStringLiteral("1")}});
    Root->Entries.push_back({Key, Dict.Handle});
    Db.Objects.push_back(std::move(Dict));
    return Db.Objects.back();
}

String HexChunk(const TByteArray& Data, std::size_t From, std::size_t Count)
{
    // From + Count must stay within Data. Each byte becomes two characters, so 127 bytes give 254.
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(Data.data() + From), qsizetype(Count))
            .toHex()
            .toUpper());
}

} // namespace

TDxfDatabase& TDWGEntityList::Db() const
{
    return FBlockHeaderList->Drawing()->Database();
}

// The handle is not set here. Callers that need it before the append, such as AddPolyline and
// AddInsert, set one themselves; AddArc and AddCircle read it from FHeader afterwards.
TDbEntity TDWGEntityList::NewEntity(int16 Type, const char* Kind) const
{
    TDbEntity E;
    E.Header.enttype = Type;
    E.KindName = QString::fromLatin1(Kind);
    return E;
}

void TDWGEntityList::Append(TDbEntity Entity)
{
    std::vector<TDbEntity> One;
    One.push_back(std::move(Entity));
    Append(std::move(One));
}

// Adds a whole sequence in order to the end of the current block. Both checks come before the
// loop, so a refused call adds nothing.
void TDWGEntityList::Append(std::vector<TDbEntity> Entities)
{
    // Anything added between an insert and its MarkAttrSeqEnd would break up the sequence. The
    // waiting insert is discarded before the throw, so the list can be used again, but that insert
    // and its attributes are lost.
    if (!FPendingInsert.empty()) {
        FPendingInsert.clear();
        throw EOpenDWGInternal(
            5, QStringLiteral("The attributes of an insert must end with MarkAttrSeqEnd"));
    }
    const int Index = FBlockHeaderList->Current();
    if (!Block())
        throw EOpenDWGInternal(6, QStringLiteral("No block to write entities into"));
    TDxfDatabase& D = Db();
    // The paper flag follows from the block that is current, so callers must seek the paper-space
    // block before adding to it.
    const bool Paper = Index == D.PaperSpaceIndex();
    for (TDbEntity& E : Entities) {
        E.PaperSpace = Paper;
        const TDbEntity& Added = D.AddEntity(Index, std::move(E));
        // FHeader ends up with the header of the last entity: for a polyline that is the end of
        // sequence, not the polyline. The copy also outlasts a later AddEntity, which may move the
        // stored entities.
        FHeader = Added.Header;
        FHeaderLineType = Added.LineType;
    }
}

std::unique_ptr<TDWGLineTypeObj> TDWGEntityList::LookUpLineTypeObj()
{
    TLineTypeList* L = FBlockHeaderList->Drawing()->LineTypeList();
    L->Seek(FHeaderLineType);
    return L->CreateLineTypeObj();
}

void TDWGEntityList::AddLine(const TPoint3DDouble& pt0, const TPoint3DDouble& pt1, int32 Color,
                             int32 Thickness, const THandleStr& LinetypeHandle,
                             const THandleStr& LayerHandle)
{
    TDbEntity E = NewEntity(AD_ENT_LINE, "LINE");
    E.Data = TLineData{pt0, pt1};
    SetDrawnHeader(E, Color, Thickness, false, LinetypeHandle, LayerHandle);
    Append(std::move(E));
}

void TDWGEntityList::AddMLine(const TPoint3DDouble& basept,
                              const std::vector<TMLineVertPoint>& VertPoints, bool AClosed,
                              int32 justification, const THandleStr& MLineStyle)
{
    if (FBlockHeaderList->Drawing()->DrawingACADVersion() < AcadVerR2000)
        throw EOpenDWGInternal(1, QStringLiteral("MLines requires version 13+"));
    const int16 Just = CheckedInt16(justification, "Justification");
    const int16 NumVerts = CheckedInt16(qint64(VertPoints.size()), "Vertex count");
    // The first vertex fixes how many lines there are. A later vertex with fewer throws, and lines
    // beyond that number are ignored.
    const std::size_t Lines = VertPoints.empty() ? 0 : VertPoints[0].LinesParams.size();
    TDxfDatabase& D = Db();
    const THandleStr Style = MLineStyle.isEmpty() ? D.StandardMLineStyle : MLineStyle;
    // A multiline is kept as its raw file tags instead of typed data, so the order of the Tag
    // calls below is the order in which the entity is described.
    TDbEntity E = NewEntity(int16(AD_ENT_PROXY_KNOWN + 3), "MLINE");
    auto Tag = [&](int Code, const String& V) { E.ProxyTags.push_back({Code, V}); };
    auto Num = [&](int Code, double V) { Tag(Code, QString::number(V, 'g', 17)); };
    // A point takes three codes ten apart: code 11 gives X as 11, Y as 21 and Z as 31.
    auto Pt = [&](int Code, const TPoint3DDouble& P) {
        Num(Code, P.X);
        Num(Code + 10, P.Y);
        Num(Code + 20, P.Z);
    };
    Tag(0, QStringLiteral("MLINE"));
    Tag(100, QStringLiteral("AcDbEntity"));
    Tag(8, QStringLiteral("0"));
    Tag(100, QStringLiteral("AcDbMline"));
    Tag(2, QStringLiteral("Standard"));
    Tag(340, QString::number(HandleFromStr(Style), 16).toUpper());
    Num(40, 1.0);
    Tag(70, QString::number(Just));
    // 1 stands for at least one vertex and 2 for closed, so a closed multiline with vertices has
    // 3.
    Tag(71, QString::number((NumVerts ? 1 : 0) | (AClosed ? 2 : 0)));
    Tag(72, QString::number(NumVerts));
    Tag(73, QString::number(Lines));
    Pt(10, basept);
    Pt(210, {0, 0, 1});
    for (const TMLineVertPoint& V : VertPoints) {
        if (V.LinesParams.size() < Lines)
            throw ERangeError(QStringLiteral("A multiline vertex has too few lines"));
        Pt(11, V.pt0);
        Pt(12, V.vertdir);
        Pt(13, V.miterdir);
        for (std::size_t L = 0; L < Lines; ++L) {
            const TMLineLinesParam& P = V.LinesParams[L];
            Tag(74, QString::number(CheckedInt16(qint64(P.SegParms.size()), "Parameter count")));
            for (double S : P.SegParms)
                Num(41, S);
            Tag(75,
                QString::number(CheckedInt16(qint64(P.AreaFillParms.size()), "Parameter count")));
            for (double A : P.AreaFillParms)
                Num(42, A);
        }
    }
    Append(std::move(E));
}

// Without attributes the insert is appended at once. With them it waits in FPendingInsert while
// AddAttr adds to it, and MarkAttrSeqEnd appends insert, attributes and end of sequence together.
void TDWGEntityList::AddInsert(const THandleStr& blockheaderobjhandle, const TPoint3DDouble& pt0,
                               double xscale, double yscale, double rotang,
                               const THandleStr& LayerHandle, bool AttributesFollow, bool AVisible)
{
    TDbEntity E = NewEntity(AD_ENT_INSERT, "INSERT");
    TInsertData I;
    I.pt0 = pt0;
    I.xscale = xscale;
    I.yscale = yscale;
    I.zscale = 1.0;
    I.rotang = rotang;
    I.attribsfollow = AttributesFollow ? 1 : 0;
    I.blockheaderobjhandle = blockheaderobjhandle;
    E.Data = I;
    SetLayerAndLineType(E, {}, LayerHandle);
    SetInvisible(E, !AVisible);
    if (!AttributesFollow)
        return Append(std::move(E));
    // A second insert may not start while the first still waits; the first is discarded, as in
    // Append.
    if (!FPendingInsert.empty()) {
        FPendingInsert.clear();
        throw EOpenDWGInternal(
            5, QStringLiteral("The attributes of an insert must end with MarkAttrSeqEnd"));
    }
    if (!Block())
        throw EOpenDWGInternal(6, QStringLiteral("No block to write entities into"));
    // Append normally brings FHeader up to date, but it runs later for this insert. The handle is
    // therefore fixed now, so that FHeader identifies the insert until the first attribute is
    // added.
    E.Header.enthandle = Db().NewHandle();
    FHeader = E.Header;
    FPendingInsert.push_back(std::move(E));
}

void TDWGEntityList::AddAttr(const TPoint3DDouble& pt0, const TTextData& TextData, int32 Color,
                             const String& tag, const String& AttValue,
                             const THandleStr& LayerHandle, bool Invisible, bool /*AFramed*/)
{
    if (FPendingInsert.empty())
        throw EOpenDWGInternal(5, QStringLiteral("An attribute must follow its insert"));
    TDbEntity E = NewEntity(AD_ENT_ATTRIB, "ATTRIB");
    TAttribData A;
    SetAttributeText(A, pt0, TextData, tag, Invisible);
    A.attval = AttValue;
    E.Data = A;
    E.Header.entcolor = CheckedInt16(Color, "Colour");
    SetLayerAndLineType(E, {}, LayerHandle);
    E.Header.enthandle = Db().NewHandle();
    FHeader = E.Header;
    FPendingInsert.push_back(std::move(E));
}

void TDWGEntityList::AddAttDef(const TPoint3DDouble& pt0, const TTextData& TextData, int32 Color,
                               const String& tag, const String& prompt, const String& defaultval,
                               const THandleStr& LayerHandle, bool Invisible)
{
    TDbEntity E = NewEntity(AD_ENT_ATTDEF, "ATTDEF");
    TAttDefData A;
    SetAttributeText(A, pt0, TextData, tag, Invisible);
    // Attribute definitions keep the standard style.
    A.TextData.shapefileobjhandle = {};
    A.prompt = prompt;
    A.defaultval = defaultval;
    E.Data = A;
    E.Header.entcolor = CheckedInt16(Color, "Colour");
    SetLayerAndLineType(E, {}, LayerHandle);
    Append(std::move(E));
}

void TDWGEntityList::AddText(const TPoint3DDouble& pt0, const String& TxtStr,
                             const TTextData& TextData, int32 Color, const THandleStr& LayerHandle,
                             bool Invisible)
{
    TDbEntity E = NewEntity(AD_ENT_TEXT, "TEXT");
    E.Data = TTextRecData{pt0, TextData, TxtStr};
    E.Header.entcolor = CheckedInt16(Color, "Colour");
    SetInvisible(E, Invisible);
    SetLayerAndLineType(E, {}, LayerHandle);
    Append(std::move(E));
}

void TDWGEntityList::AddMText(const TDWGMTextObj& AMTextObj, int32 Color,
                              const THandleStr& LayerHandle, bool Invisible)
{
    if (WritesR12(*FBlockHeaderList)) {
        // One text per line, stacked from the attachment point downwards along the direction.
        const TMTextData& M = AMTextObj;
        const QStringList Lines = PlainTextLines(M.FullTextStr);
        const double Angle = std::atan2(M.xdir.Y, M.xdir.X);
        // Baselines are five thirds of the text height apart, times the spacing factor: height 3
        // and factor 1 give a step of 5.
        const double Step = M.ht * 5.0 / 3.0 * M.linespacingfactor;
        // The attachment point numbers a 3 x 3 grid row by row: 5 gives row 1 here and column 1
        // for the justification below.
        const int Row = (std::clamp<int>(M.attachpt, 1, 9) - 1) / 3; // 0 top, 1 middle, 2 bottom
        const double Block = Step * double(Lines.size() - 1);
        // Top moves the whole stack up. With three lines and a step of 5, Block is 10: attached at
        // the top the lines lie 0, 5 and 10 below the point, in the middle at -5, 0 and 5, and at
        // the bottom at -10, -5 and 0.
        const double Top = Row == 0 ? 0 : Row == 1 ? Block / 2 : Block;
        TTextData T;
        T.height = M.ht;
        T.rotang = Angle;
        T.widthfactor = MTextWidthFactor(M.FullTextStr);
        T.justification = uint8((std::clamp<int>(M.attachpt, 1, 9) - 1) % 3);
        // Vertical alignment counts the other way round: top is 3, middle 2 and bottom 1.
        T.vertalignment = uint8(3 - Row);
        T.shapefileobjhandle = M.shapefileobjhandle;
        // AddText checks the colour too, but it is not called when all lines are blank; checked
        // here, a bad colour throws in either case.
        CheckedInt16(Color, "Colour");
        for (qsizetype I = 0; I < Lines.size(); ++I) {
            const double Down = double(I) * Step - Top;
            // Down is measured along the text's own downward direction: at angle 0 that is
            // straight down, at 90 degrees it is towards +X.
            const TPoint3DDouble P{M.pt0.X + Down * std::sin(Angle),
                                   M.pt0.Y - Down * std::cos(Angle), M.pt0.Z};
            T.secondtextloc = {P.X, P.Y};
            // A blank line adds no text but still uses up its step, since the offset depends on I.
            if (!Lines[I].trimmed().isEmpty())
                AddText(P, Lines[I], T, Color, LayerHandle, Invisible);
        }
        return;
    }
    TDbEntity E = NewEntity(AD_ENT_MTEXT, "MTEXT");
    E.Data = static_cast<const TMTextData&>(AMTextObj);
    E.Header.entcolor = CheckedInt16(Color, "Colour");
    SetInvisible(E, Invisible);
    SetLayerAndLineType(E, {}, LayerHandle);
    Append(std::move(E));
}

THandleStr TDWGEntityList::AddPolyline(const std::vector<TPoint3DDouble>& Points,
                                       const std::vector<double>& ABulges, int32 Color,
                                       int32 Thickness, double AWidth, bool AFilled,
                                       const THandleStr& LinetypeHandle,
                                       const THandleStr& LayerHandle, bool AVisible)
{
    if (!Block())
        throw EOpenDWGInternal(6, QStringLiteral("No block to write entities into"));
    std::vector<TDbEntity> Seq;
    TDbEntity P = NewEntity(AD_ENT_POLYLINE, "POLYLINE");
    TPLineData PD;
    PD.StartWidth = AWidth;
    PD.EndWidth = AWidth;
    P.Data = PD;
    P.Header.entcolor = CheckedInt16(Color, "Colour");
    SetInvisible(P, !AVisible);
    SetLayerAndLineType(P, LinetypeHandle, LayerHandle);
    // The polyline's handle is the result, so it is fixed before the sequence is appended.
    TDxfDatabase& D = Db();
    P.Header.enthandle = D.NewHandle();
    const THandleStr Result = P.Header.enthandle;
    Seq.push_back(std::move(P));
    for (std::size_t I = 0; I < Points.size(); ++I) {
        TDbEntity V = NewEntity(AD_ENT_VERTEX, "VERTEX");
        TVertexData VD;
        VD.pt0 = Points[I];
        // Missing bulges keep the default of TVertexData, and extra ones are ignored.
        if (I < ABulges.size())
            VD.Bulge = ABulges[I];
        V.Data = VD;
        Seq.push_back(std::move(V));
    }
    Seq.push_back(NewEntity(AD_ENT_SEQEND, "SEQEND"));
    Append(std::move(Seq));
    if (AFilled) {
        std::vector<TPoint3DDouble> Ring = Points;
        // AddLineHatch draws edges between neighbouring points, so the ring must end where it
        // began. A triangle of 3 points becomes 4 points and thus 3 edges.
        if (!Ring.empty() && !SamePoint3DDouble(Ring.front(), Ring.back()))
            Ring.push_back(Ring.front());
        AddLineHatch(Result, Ring, Color, Thickness, LayerHandle);
    }
    return Result;
}

void TDWGEntityList::AddSPline(const TDWGSPLineObj& AsPLineObj, int32 Color, int32 /*Thickness*/,
                               double /*AWidth*/, const THandleStr& LinetypeHandle,
                               const THandleStr& LayerHandle)
{
    const TSPLineData& S = AsPLineObj;
    CheckedInt16(qint64(S.Knots.size()), "Knot count");
    CheckedInt16(qint64(S.ControlPoints.size()), "Control-point count");
    CheckedInt16(qint64(S.FitPoints.size()), "Fit-point count");
    // CreateSPLineObj writes a weight of -1 where the spline is not rational, so -1 in a rational
    // spline means that a weight was not filled in.
    if (S.Flag & 4)
        for (const TControlPoint& C : S.ControlPoints)
            if (C.Weight == -1.0)
                throw EOpenDWGInternal(4, QStringLiteral("Rational SPLINES must have widths"));
    if (WritesR12(*FBlockHeaderList)) {
        // A polyline through the fit points, or along the control points when there are none.
        std::vector<TPoint3DDouble> Points = S.FitPoints;
        if (Points.empty())
            for (const TControlPoint& C : S.ControlPoints)
                Points.push_back(C.Pt);
        AddPolyline(Points, {}, Color, 0, 0, false, LinetypeHandle, LayerHandle, true);
        return;
    }
    TDbEntity E = NewEntity(AD_ENT_SPLINE, "SPLINE");
    E.Data = S;
    E.Header.entcolor = CheckedInt16(Color, "Colour");
    SetLayerAndLineType(E, LinetypeHandle, LayerHandle);
    Append(std::move(E));
}

void TDWGEntityList::AddArc(const TPoint3DDouble& pt0, double radius, double StartAngle,
                            double EndAngle, int32 Color, int32 Thickness, bool AFilled,
                            const THandleStr& LinetypeHandle, const THandleStr& LayerHandle,
                            bool AVisible)
{
    TDbEntity E = NewEntity(AD_ENT_ARC, "ARC");
    E.Data = TArcData{pt0, radius, StartAngle, EndAngle};
    SetDrawnHeader(E, Color, Thickness, !AVisible, LinetypeHandle, LayerHandle);
    Append(std::move(E));
    // FHeader holds the arc just appended, so its handle can serve as the hatch boundary.
    if (AFilled)
        AddCircleHatch(FHeader.enthandle, {pt0.X, pt0.Y}, radius, StartAngle, EndAngle, Color, {},
                       AVisible);
}

THandleStr TDWGEntityList::AddCircle(const TPoint3DDouble& pt0, double radius, int32 Color,
                                     int32 Thickness, bool AFilled,
                                     const THandleStr& LinetypeHandle,
                                     const THandleStr& LayerHandle, bool AVisible)
{
    TDbEntity E = NewEntity(AD_ENT_CIRCLE, "CIRCLE");
    E.Data = TCircleData{pt0, radius};
    SetDrawnHeader(E, Color, Thickness, !AVisible, LinetypeHandle, LayerHandle);
    Append(std::move(E));
    // Copied out before the hatch is added, because that append overwrites FHeader and the caller
    // is to get the circle's handle.
    const THandleStr Result = FHeader.enthandle;
    if (AFilled)
        AddCircleHatch(Result, {pt0.X, pt0.Y}, radius, 0, FullCircle, Color, LayerHandle, AVisible);
    return Result;
}

void TDWGEntityList::AddEllipse(const TPoint3DDouble& pt0, const TPoint3DDouble& pt1offset,
                                double MinorToMajorRatio, double startparam, double endparam,
                                int32 Color, int32 Thickness, const THandleStr& LinetypeHandle,
                                const THandleStr& LayerHandle)
{
    if (FBlockHeaderList->Drawing()->DrawingACADVersion() < AcadVerR2000)
        throw EOpenDWGInternal(1, QStringLiteral("Ellipses requires version 13+"));
    TDbEntity E = NewEntity(AD_ENT_ELLIPSE, "ELLIPSE");
    E.Data = TEllipseData{pt0, pt1offset, MinorToMajorRatio, startparam, endparam};
    SetDrawnHeader(E, Color, Thickness, false, LinetypeHandle, LayerHandle);
    Append(std::move(E));
}

// Both kinds share one data layout. A triangle is made by giving the third point again as the
// fourth, as the two hatch methods do.
void TDWGEntityList::AddTraceOrSolid(bool Solid, const TPoint3DDouble& pt0,
                                     const TPoint3DDouble& pt1, const TPoint3DDouble& pt2,
                                     const TPoint3DDouble& pt3, int32 Color, int32 Thickness,
                                     const THandleStr& LinetypeHandle,
                                     const THandleStr& LayerHandle, bool AVisible)
{
    TDbEntity E = Solid ? NewEntity(AD_ENT_SOLID, "SOLID") : NewEntity(AD_ENT_TRACE, "TRACE");
    E.Data = TSolidData{pt0, pt1, pt2, pt3};
    SetDrawnHeader(E, Color, Thickness, !AVisible, LinetypeHandle, LayerHandle);
    Append(std::move(E));
}

void TDWGEntityList::AddLineHatch(const THandleStr& BoundaryObjHandle,
                                  const std::vector<TPoint3DDouble>& Points, int32 Color,
                                  int32 Thickness, const THandleStr& LayerHandle)
{
    if (WritesR12(*FBlockHeaderList)) {
        // Solids fanned out from the first point.
        CheckedInt16(Color, "Colour");
        for (std::size_t I = 1; I + 2 < Points.size(); ++I)
            AddTraceOrSolid(true, Points[0], Points[I], Points[I + 1], Points[I + 1], Color,
                            Thickness, {}, LayerHandle, true);
        return;
    }
    TDbEntity E = NewEntity(AD_ENT_HATCH_NO, "HATCH");
    THatchDbData H;
    THatchBoundaryData Path;
    // 5 points give 4 edges of type 1, a straight line from each point to the next; with fewer
    // than two points the path has no edges.
    for (std::size_t I = 0; I + 1 < Points.size(); ++I)
        Path.Edges.push_back({1, {Points[I].X, Points[I].Y, Points[I + 1].X, Points[I + 1].Y}});
    Path.Boundaries.push_back(BoundaryObjHandle);
    H.Paths.push_back(std::move(Path));
    E.Data = std::move(H);
    E.Header.entcolor = CheckedInt16(Color, "Colour");
    E.Header.entthickness = Thickness;
    SetLayerAndLineType(E, {}, LayerHandle);
    Append(std::move(E));
}

void TDWGEntityList::AddCircleHatch(const THandleStr& BoundaryObjHandle, const TPointDouble& APt,
                                    double ARadius, double AStartAngle, double AEndAngle,
                                    int32 Color, const THandleStr& LayerHandle, bool AVisible)
{
    if (WritesR12(*FBlockHeaderList)) {
        // Solids fanned out from the centre, at most 10 degrees each.
        CheckedInt16(Color, "Colour");
        // Angles are in radians. An end at or before the start is taken as running past a full
        // turn: from 270 to 90 degrees the difference is -180, and one added turn makes it 180.
        // Equal angles give a whole circle.
        double Sweep = AEndAngle - AStartAngle;
        while (Sweep <= 0)
            Sweep += 2 * M_PI;
        // A sweep of 95 degrees gives 9.5, rounded up to 10 solids of 9.5 degrees each. Taking off
        // 1e-9 keeps rounding errors from adding one more: without it, 90 degrees might give 10
        // instead of 9. std::max keeps at least one for a tiny sweep.
        const int N = std::max(1, int(std::ceil(Sweep / (M_PI / 18) - 1e-9)));
        const TPoint3DDouble C{APt.X, APt.Y, 0};
        auto At = [&](int K) {
            // Each angle comes from the start and not from the previous one, so errors do not add
            // up and neighbouring solids share the same edge points.
            const double A = AStartAngle + Sweep * K / N;
            return TPoint3DDouble{APt.X + ARadius * std::cos(A), APt.Y + ARadius * std::sin(A), 0};
        };
        for (int K = 0; K < N; ++K)
            AddTraceOrSolid(true, C, At(K), At(K + 1), At(K + 1), Color, 0, {}, LayerHandle,
                            AVisible);
        return;
    }
    TDbEntity E = NewEntity(AD_ENT_HATCH_NO, "HATCH");
    THatchDbData H;
    THatchBoundaryData Path;
    // The database keeps edge angles in degrees, as the file has them.
    Path.Edges.push_back(
        {2, {APt.X, APt.Y, ARadius, AStartAngle * RadToDeg, AEndAngle * RadToDeg, 1}});
    // BoundaryObjHandle can refer to FHeader.enthandle, as when AddArc calls, so it must be copied
    // before Append overwrites FHeader.
    Path.Boundaries.push_back(BoundaryObjHandle);
    H.Paths.push_back(std::move(Path));
    E.Data = std::move(H);
    E.Header.entcolor = CheckedInt16(Color, "Colour");
    SetInvisible(E, !AVisible);
    SetLayerAndLineType(E, {}, LayerHandle);
    Append(std::move(E));
}

void TDWGEntityList::AddImage(const TByteArray& /*APicture*/)
{
    throw Exception(QStringLiteral("Not fully implementet!"));
}

void TDWGEntityList::MarkBlockBegin(const TPoint3DDouble& ABasePoint)
{
    TDbBlock* B = FBlockHeaderList->CurrentBlockForWrite();
    if (!B)
        throw EOpenDWGInternal(6, QStringLiteral("No block to write entities into"));
    // A new block may already hold its start entity, which does not count as content.
    const bool HasStart = !B->Entities.empty() && B->Entities[0].Header.enttype == AD_ENT_BLOCK;
    if (B->Entities.size() > (HasStart ? 1U : 0U))
        throw EOpenDWGInternal(
            3, QStringLiteral("Attempting to mark beginning of block, but block is not empty"));
    // The base point is kept twice, in the block record and in its start entity, and both must
    // agree.
    B->Base = ABasePoint;
    if (HasStart) {
        if (auto* D = std::get_if<TBlockBeginData>(&B->Entities[0].Data))
            D->base = ABasePoint;
        FHeader = B->Entities[0].Header;
    }
}

void TDWGEntityList::MarkBlockEnd()
{
    FBlockHeaderList->UpdateEntityList();
    // The block's end is written from its record; only the header reports it.
    if (const TDbBlock* B = Block()) {
        // The remaining header fields go back to their defaults, so nothing of the entity added
        // last shows through.
        FHeader = {};
        FHeader.enttype = AD_ENT_ENDBLK;
        FHeader.enthandle = B->EndHandle;
        FHeader.ownerobjhandle = B->ObjHandle;
    }
}

void TDWGEntityList::MarkAttrSeqEnd()
{
    if (FPendingInsert.empty())
        throw EOpenDWGInternal(5, QStringLiteral("No insert waits for the end of its attributes"));
    // The entities are moved out and the member cleared first, because Append throws while
    // FPendingInsert is not empty. An exception from Append thus drops the insert instead of
    // leaving it waiting.
    std::vector<TDbEntity> Seq = std::move(FPendingInsert);
    FPendingInsert.clear();
    Seq.push_back(NewEntity(AD_ENT_SEQEND, "SEQEND"));
    Append(std::move(Seq));
    FBlockHeaderList->UpdateEntityList();
}

// ---- viewports and OLE frames ---------------------------------------------------------------

void TDWGEntityList::AddViewport(const TDWGViewportEntObj& AViewportEntObj)
{
    if (FBlockHeaderList->Drawing()->DrawingACADVersion() < AcadVerR12)
        throw EOpenDWGInternal(1, QStringLiteral("Viewports requires version 11+"));
    TDbEntity E = NewEntity(AD_ENT_VIEWPORT, "VIEWPORT");
    TViewportEntData V = AViewportEntObj;
    // A record read from a drawing can bring its old handle along; the copy must not carry it into
    // the new entity.
    V.ObjHandle.clear();
    E.Header.entltscale = 1.0;
    E.Header.entthickness = 0.0;
    E.Header.entcolor = 1;
    E.Data = V;
    Append(std::move(E));
}

void TDWGEntityList::DeleteAllViewports()
{
    // Delete steps the position back, so the next read reaches the entity after the deleted one.
    Reset();
    // The bound is taken anew on each pass, as deleting shrinks the list. In start, viewport,
    // line, viewport, the first read reaches index 1 and deletes it, the position falls to 0, the
    // next read finds the line at 1, and the last viewport is then at 2.
    for (const TDbBlock* B = Block(); B && FCurrent + 1 < int(B->Entities.size());) {
        Read();
        if (CurrentType() == AD_ENT_VIEWPORT)
            Delete(CurrentEntity()->Header.enthandle);
    }
}

void TDWGEntityList::AddViewportSimple(TPoint AViewportCenter, TPoint AViewportSize,
                                       TPoint AViewCenter, TPoint AViewSize, int32 AID,
                                       int32 AStackValue)
{
    // Both numbers are checked before AddLayer, so a bad one does not leave a new layer behind.
    const int16 Stack = CheckedInt16(AStackValue, "Stack value");
    const int16 Id = CheckedInt16(AID, "Viewport id");
    const THandleStr Layer =
        FBlockHeaderList->Drawing()->LayerList()->AddLayer(QStringLiteral("VIEWPORT"), true, true);
    TDbEntity E = NewEntity(AD_ENT_VIEWPORT, "VIEWPORT");
    TViewportEntData V;
    V.cen = {double(AViewportCenter.X), double(AViewportCenter.Y), 0};
    V.width = AViewportSize.X;
    V.height = AViewportSize.Y;
    V.viewcenter = {double(AViewCenter.X), double(AViewCenter.Y)};
    // The view is stored by its height alone and AViewSize.X is not used; GetViewRect derives the
    // width from the viewport's proportions.
    V.viewheight = AViewSize.Y;
    V.stackval = Stack;
    V.Id = Id;
    E.Data = V;
    E.Header.entthickness = 1.0;
    E.Header.entlayerobjhandle = Layer;
    Append(std::move(E));
    Refresh();
}

void TDWGEntityList::AddOle2Frame(const TByteArray& AContainerStream, const TRectDouble& ARect,
                                  double Z, const THandleStr& ALayerHandle)
{
    if (AContainerStream.size() < 12)
        throw EOpenDWGInternal(7, QStringLiteral("The OLE object's stream has no header"));
    const TByteArray Data = OleFrameData(AContainerStream, ARect);
    TDbEntity E = NewEntity(OleFrameType, "OLE2FRAME");
    E.Header.entcolor = 0;
    if (!ALayerHandle.isEmpty())
        E.Header.entlayerobjhandle = ALayerHandle;
    auto Tag = [&](int Code, const String& V) { E.ProxyTags.push_back({Code, V}); };
    auto Num = [&](int Code, double V) { Tag(Code, QString::number(V, 'g', 17)); };
    Tag(0, QStringLiteral("OLE2FRAME"));
    Tag(100, QStringLiteral("AcDbEntity"));
    Tag(8, QStringLiteral("0"));
    Tag(62, QStringLiteral("0"));
    Tag(100, QStringLiteral("AcDbOle2Frame"));
    Tag(70, QStringLiteral("2"));
    Tag(3, QStringLiteral("Embedded object"));
    Num(10, ARect.Left);
    Num(20, ARect.Top);
    Num(30, Z);
    Num(11, ARect.Right);
    Num(21, ARect.Bottom);
    Num(31, 0);
    Tag(71, QStringLiteral("2"));
    Tag(72, QStringLiteral("0"));
    // The length covers the 128-byte header too. With 300 bytes the loop below writes pieces of
    // 127, 127 and 46 bytes.
    Tag(90, QString::number(Data.size()));
    // Binary values go out in lines of at most 127 bytes.
    for (std::size_t I = 0; I < Data.size(); I += 127)
        Tag(310, HexChunk(Data, I, std::min<std::size_t>(127, Data.size() - I)));
    Tag(1, QStringLiteral("OLE"));
    Append(std::move(E));
    Refresh();
}

THandleStr TDWGEntityList::AddImageFile(const String& AImageFile, int APixelWidth, int APixelHeight,
                                        const TRectDouble& ARect, double Z,
                                        const THandleStr& ALayerHandle)
{
    if (APixelWidth <= 0 || APixelHeight <= 0)
        throw EOpenDWGInternal(7,
                               QStringLiteral("The picture \"%1\" has no pixels").arg(AImageFile));
    if (!Block())
        throw EOpenDWGInternal(6, QStringLiteral("No block to write entities into"));
    TDxfDatabase& D = Db();
    // The image, its definition and its reactor name one another by handle, so all three handles
    // must exist before the first tags are written.
    const THandleStr Image = D.NewHandle(), Def = D.NewHandle(), Reactor = D.NewHandle();
    TDbEntity E = NewEntity(ImageType, "IMAGE");
    E.Header.enthandle = Image;
    if (!ALayerHandle.isEmpty())
        E.Header.entlayerobjhandle = ALayerHandle;
    const double W = APixelWidth, H = APixelHeight;
    // Tags 11 and 22 hold the size of one pixel: a frame 100 wide with 200 pixels gives 0.5. Tags
    // 13 and 23 hold the size in pixels. The clip corners in tags 14 and 24 lie half a pixel
    // outside the pixel centres, so 640 pixels run from -0.5 to 639.5.
    E.ProxyTags = {{0, QStringLiteral("IMAGE")},
                   {100, QStringLiteral("AcDbEntity")},
                   {8, QStringLiteral("0")},
                   {100, QStringLiteral("AcDbRasterImage")},
                   {90, QStringLiteral("0")},
                   {10, Real(ARect.Left)},
                   {20, Real(ARect.Bottom)},
                   {30, Real(Z)},
                   {11, Real((ARect.Right - ARect.Left) / W)},
                   {21, QStringLiteral("0")},
                   {31, QStringLiteral("0")},
                   {12, QStringLiteral("0")},
                   {22, Real((ARect.Top - ARect.Bottom) / H)},
                   {32, QStringLiteral("0")},
                   {13, Real(W)},
                   {23, Real(H)},
                   {340, HexHandle(Def)},
                   {70, QStringLiteral("7")},
                   {280, QStringLiteral("0")},
                   {281, QStringLiteral("50")},
                   {282, QStringLiteral("50")},
                   {283, QStringLiteral("0")},
                   {360, HexHandle(Reactor)},
                   {71, QStringLiteral("1")},
                   {91, QStringLiteral("2")},
                   {14, QStringLiteral("-0.5")},
                   {24, QStringLiteral("-0.5")},
                   {14, Real(W - 0.5)},
                   {24, Real(H - 0.5)}};
    // The append comes first because it can refuse, for instance while an insert waits. At that
    // point no dictionary or object has been touched.
    Append(std::move(E));
    const THandleStr DictHandle = ImageDictionary(D).Handle;

    TDbObject DefObj = NewObject("IMAGEDEF", Def, DictHandle);
    DefObj.Tags.insert(DefObj.Tags.end(), {{102, QStringLiteral("{ACAD_REACTORS")},
                                           {330, HexHandle(DictHandle)},
                                           {330, HexHandle(Reactor)},
                                           {102, QStringLiteral("}")},
                                           {330, HexHandle(DictHandle)},
                                           {100, QStringLiteral("AcDbRasterImageDef")},
                                           {90, QStringLiteral("0")},
                                           {1, AImageFile},
                                           {10, QString::number(APixelWidth)},
                                           {20, QString::number(APixelHeight)},
                                           {11, QStringLiteral("1")},
                                           {21, QStringLiteral("1")},
                                           {280, QStringLiteral("1")},
                                           {281, QStringLiteral("0")}});
    TDbObject ReactorObj = NewObject("IMAGEDEF_REACTOR", Reactor, Image);
    ReactorObj.Tags.insert(ReactorObj.Tags.end(),
                           {{330, HexHandle(Image)},
                            {100, QStringLiteral("AcDbRasterImageDefReactor")},
                            {90, QStringLiteral("2")},
                            {330, HexHandle(Image)}});

    // Entries of the image dictionary need unique names.
    TDbObject& Images = ImageDictionary(D);
    // Both tags are added before the objects are pushed, because growing D.Objects may move the
    // dictionary and leave Images dangling. The handle in the name makes it unique: definition 2F
    // is entered as IMAGE_2F.
    Images.Tags.push_back({3, QStringLiteral("IMAGE_%1").arg(HexHandle(Def))});
    Images.Tags.push_back({350, HexHandle(Def)});
    D.Objects.push_back(std::move(DefObj));
    D.Objects.push_back(std::move(ReactorObj));
    Refresh();
    return Image;
}

// ---- blocks and paper space -----------------------------------------------------------------

THandleStr TACADDrawing::AddBlock(const String& Name, const String& Descr,
                                  const TPoint3DDouble& BasePoint)
{
    TDbBlock& B = FDatabase->AddBlockRecord(Name, BasePoint);
    B.Description = Descr;
    const THandleStr Handle = B.ObjHandle;
    // MarkBlockBegin works on the current block, so the new one must be sought first. It is still
    // the place where entities go right after this call returns.
    FBlockHeaderList->SeekBlock(Handle);
    FBlockHeaderList->EntityList()->MarkBlockBegin(BasePoint);
    return Handle;
}

void TACADDrawing::AddPaperSettings(TPoint APaperSize, TRect ADrawingRect, double AScaleFactor,
                                    TPoint AModelSpacePt)
{
    // Nearest integer, halves to the even neighbour; the results must fit 32 bits.
    auto N = [](double X) {
        const double R = std::nearbyint(X);
        // The test is written as a negation so that NaN, for which both comparisons are false, is
        // refused too.
        if (!(R >= std::numeric_limits<int32>::min() && R <= std::numeric_limits<int32>::max()))
            throw ERangeError(QStringLiteral("Paper-space value %1 out of range").arg(X));
        return int32(R);
    };
    FDrawingHeader->SetPaperspaceExtMax(
        {std::abs(double(APaperSize.X)), std::abs(double(APaperSize.Y)), 0});
    FDrawingHeader->SetPaperspaceExtMin({0, 0, 0});
    // Must come before AddViewportSimple, which adds to the current block; Append sets the paper
    // flag by comparing that block with the paper-space one.
    FBlockHeaderList->SeekPaperSpaceBlock();
    const double L = ADrawingRect.Left, T = ADrawingRect.Top, R = ADrawingRect.Right,
                 B = ADrawingRect.Bottom;
    const TPoint C{N(L + (R - L) / 2), N(B + (T - B) / 2)};
    const TPoint S{N(std::abs(R - L)), N(std::abs(T - B))};
    const TPoint V{N(S.X * AScaleFactor), N(S.Y * AScaleFactor)};
    // AModelSpacePt is the lower left corner of the view. A frame from 0,0 to 200,100 with scale 2
    // and point 10,20 gives C 100,50, S 200,100, V 400,200 and M 210,120.
    const TPoint M{N(AModelSpacePt.X + V.X / 2.0), N(AModelSpacePt.Y + V.Y / 2.0)};
    TDWGEntityList* Ents = FBlockHeaderList->EntityList();
    // Both viewports cover the same area and differ in id and stack value alone.
    Ents->AddViewportSimple(C, S, M, V, 1, 1);
    Ents->AddViewportSimple(C, S, M, V, 2, 2);
    // The old model views go, and one is added that shows what the paper viewports show: in the
    // example above from 10,220 to 410,20.
    FVPorts->DeleteAll();
    FVPorts->AddVPortSimple(N(M.X - V.X / 2.0), N(M.Y + V.Y / 2.0), N(M.X + V.X / 2.0),
                            N(M.Y - V.Y / 2.0));
    FDrawingHeader->Setviewcenter({double(M.X), double(M.Y), 0});
}
