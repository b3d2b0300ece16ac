/*
 * Holds the shipped record definition to a table written out by hand, then checks the rules its
 * codes and save lists must keep for the reader to work. The first three tests only inspect the
 * definition as the fixture's reader-writer loaded it: codes, fields and separators, then clashes
 * between codes, then the order of nested records. The last two feed single lines to the same
 * object and look at the record found or the state reached. The fixture builds a new reader-writer
 * for each test, so a page filter or coordinate order set in one does not reach another.
 */
#include "CadFileTestSupport.h"

#include "files/IoDataFields.h"

#include <map>

using cadtest::CadFileTest;

namespace {

// One expected record. An empty End means the record has no end code, and an empty Fields means it
// has no fields; both are compared as they stand, so neither is a wildcard.
struct TRecordRow {
    TIo_DataType Kind;
    const char* Start;
    const char* End;
    const char* Fields; // field names in order, blank-separated
};

// Shared by the records that carry a placed text, so an edit here changes what is expected of all
// of them. The order counts, because fields are told apart by position alone. The pieces are
// joined into one string, so each piece but the last must end with a blank or two names would run
// together.
const char* const TextFields = ".TheText .X1Position .Y1Position .Z1Position .TextHeight "
                               ".TextWidth .Direction .TextOrigin .Color .Layer .Status "
                               ".TextOutLine .TextFontNo .FieldWidth .TagNo .LinkId .State "
                               ".ObjGrpID";
// Serves both the polyline block and the single line, which must therefore keep identical fields.
const char* const LineFields = ".Status .X1Position .Y1Position .Z1Position .X2Position "
                               ".Y2Position .Z2Position .Layer .Color .LineStyle .PenWidth "
                               ".Distance .Pattern .State .OleID .IntID .PermBit .PIDID .ObjGrpID";
// The arc's row starts with these same twelve fields and then adds .State, .OleID, .IntID,
// .PermBit and .ObjGrpID, so it is spelled out separately in the table.
const char* const CircleFields = ".X1Position .Y1Position .Z1Position .Radius .StartAngle "
                                 ".EndAngle .Color .PenWidth .Layer .Status .Factor .Rotation";
const char* const ReferenceFields = ".Status .RefType .LibType .X1Position .Y1Position .Z1Position";
// Symbols and both page headers are expected to have this layout; a field added to one of the
// three records alone makes the table test fail.
const char* const SymbolFields = ".TheText .X1Position .Y1Position .Z1Position .Status "
                                 ".Direction .Layer .PenWidth .Color .SymbolType .Scale "
                                 ".Orientation .Quantity .GroupIndex .TagNo .State .OleID "
                                 ".IntID .PermBit .ObjGrpID";

// The layout the files of the program are written in; a change here means a change of
// DefFileVersion once files are out.
const TRecordRow Records[] = {
    {io_SchematicData, ".KvnCADProject", ".EndProject",
     ".TheText .Version .PageIndex .Status .DrawingMode .SaveTime .ProgramType .DiaNormalSnap "
     ".DiaFineSnap .GrpNormalSnap .GrpFineSnap .MMBend .Keyboard .ActiveLayer .Spares "
     ".StartValue .DefVersion .PIDID"},
    {io_LibTypeData, ".KvnCADSymbol", ".EndType",
     ".TheText .X1Position .Y1Position .X2Position .Y2Position .Status .SaveTime .SymbolType "
     ".Version"},
    {io_PageData, ".Page", ".EndPage",
     ".TheText .PageIndex .SaveTime .PaperSize .Grid .Scale .PageType .IsoAngle .TextCorner "
     ".PageFunction .Status .XOrigo .YOrigo .ZOrigo .XIsoOrigo .YIsoOrigo .FirstWireNo "
     ".SizeName .PageWidth .PageHeight .X1Position .Y1Position .X2Position .Y2Position "
     ".PrintTime"},
    {io_SymbolData, ".Sym", ".EndSym", SymbolFields},
    {io_PageHeader1Data, ".Head1", ".EndHead1", SymbolFields},
    {io_PageHeader2Data, ".Head2", ".EndHead2", SymbolFields},
    {io_PolyLineBlockData, ".Poly", ".EndPoly", LineFields},
    {io_PolyLineData, ".pt", "", ".Status .X1Position .Y1Position .Z1Position .JoinIndex"},
    {io_LineData, ".Line", "", LineFields},
    {io_ArcData, ".Arc", "",
     ".X1Position .Y1Position .Z1Position .Radius .StartAngle .EndAngle .Color .PenWidth .Layer "
     ".Status .Factor .Rotation .State .OleID .IntID .PermBit .ObjGrpID"},
    {io_CircleData, ".Circle", "", CircleFields},
    {io_DodData, ".Dot", "", ".X1Position .Y1Position .Z1Position .Layer"},
    {io_FreeText, ".Text", "", TextFields},
    {io_DataField, ".DField", "", TextFields},
    {io_LineDataField, ".LDField", "", TextFields},
    {io_FieldData, ".FData", "",
     ".TheText .FillChar .Status .Options .FieldType .FieldData .Dummy"},
    {io_SFieldData, ".SData", "", ".Index .TheText .TagNo"},
    {io_SLinkData, ".SLink", "", ".Index .Plink .Slink .Clink"},
    {io_SymbolName, ".Name", "", TextFields},
    {io_SymbolType, ".Type", "", TextFields},
    {io_SymbolArticle, ".Article", "", TextFields},
    {io_SymbolFunction, ".Func", "", TextFields},
    {io_PinName, ".PinName", "", TextFields},
    {io_PinFunction, ".PinFunc", "", TextFields},
    {io_PinLabel, ".PinLabel", "", TextFields},
    {io_PinDescription, ".PinDescr", "", TextFields},
    {io_LineName, ".LName", "", TextFields},
    {io_LineType, ".LType", "", TextFields},
    {io_LineArticle, ".LArticle", "", TextFields},
    {io_LineFunction, ".LFunc", "", TextFields},
    {io_LineQuantity, ".LQuantity", "", ".Quantity"},
    {io_LineNameId, ".FrameName", "", TextFields},
    {io_LineFuncDescr, ".FrameFunc", "", TextFields},
    {io_LineLocDescr, ".FrameLoc", "", TextFields},
    {io_LineProdDescr, ".FrameProd", "", TextFields},
    {io_SignalRef, ".SigRefText", "", TextFields},
    {io_SingleRef, ".RefText", "", TextFields},
    {io_MultiRef, ".MultiRefText", "", TextFields},
    {io_PageName, ".CompName", "", ".TheText"},
    {io_PageType, ".CompType", "", ".TheText"},
    {io_PageArticle, ".CompArticle", "", ".TheText"},
    {io_PageFunction, ".CompFunc", "", ".TheText"},
    {io_SymbReference, ".SRef", "", ReferenceFields},
    {io_ConReference, ".PinRef", "", ReferenceFields},
    {io_ReferenceText, ".AllRefTexts", "", ""},
    {io_RefPreText, ".RefPre", "", ".TheText"},
    {io_ContactListCommand, ".CList", "",
     ".PageIndex .SymbIndex .LibType .NameList .Index .GroupIndex .TheText"},
    {io_SignalJoinCommand, ".SigJoin", "", ".JoinIndex .Index"},
    {io_ReferenceIdIndex, ".RefIdx", "", ".MainIdx .SubIdx .ProdIdx .SubName"},
    {io_MasterData, ".ListPart", "",
     ".PageFunction .Status .FieldType .SecFieldType .StartPage .EndPage .Layer .DataBase "
     ".MajorSort .ListMode .LineNo .NameOrder"},
    {io_MasterConnData, ".ListConn", "",
     ".PageFunction .Status .FieldType .StartPage .EndPage .Layer .ListMode .LineNo"},
    {io_MasterIndexData, ".ListIndex", "", ".PageFunction .Status"},
    {io_Criteria, ".Criteria", "", ".Status .FieldType .FieldData .Operator .Criteria .CritOnAcc"},
    {io_ReplaceText, ".Replace", "", ".Status .FieldType .FieldData .SecFieldType .SecFieldData"},
    {io_RepeatText, ".Repeat", "", ".Status .FieldType .FieldData .TheText"},
    {io_PictureData, ".Picture", "",
     ".TheText .Status .X1Position .Y1Position .Z1Position .TextHeight .TextWidth .ObjGrpID"},
    {io_ObjGrpData, ".ObjGrp", "",
     ".TheText .ObjGrpID .Status .X1Position .Y1Position .Z1Position .X2Position .Y2Position "
     ".Z2Position"},
    {io_TextTabel, ".DefText", "", TextFields},
    {io_ConnectPointData, ".con", "",
     ".X1Position .Y1Position .Z1Position .Layer .Status .JoinIndex .IoStatus .IoType .OleID "
     ".IntID .PermBit"},
    {io_Titles, ".Title", "", ".TheText .Language"},
    {io_CommentsList, ".Comment", "", ".TheText"},
    {io_ApplicationDataList, ".AppData", "", ".TheText"},
    {io_ProjectData, ".ProText", "", ".AskText .TheText"},
    {io_LocalData, ".LocText", "", ".AskText .TheText"},
    {io_BornData, ".Born", "", ".Version .SaveTime"},
    {io_RevisionList, ".Revision", "", ".RevStart .RevStop"},
    {io_DatabaseCommand, ".DbColumns", "", ".FieldNames"},
    {io_DatabaseIndex, ".DbIndex", "", ".Index"},
    {io_DatabaseList, ".DbRow", "", ".TheText"},
    {io_WireNoDefCommand, ".WireNoSetup", "",
     ".Status .LibType .Mode .Spares .StartValue .Digits .SepChar .Direction .Prefix"},
    {io_WireNoExcCommand, ".WireNoExclude", "", ".TheText"},
    {io_ContactRefDefCommand, ".CRefSetup", "",
     ".Status .Origin .TextHeight .TextOrigin .FieldWidth .Distance"},
    {io_LayerTabel, ".Layer", "", ".Layer .TheText .LayMode"},
    {io_ReferenceMainList, ".RefFunc", "", ".AskText .TheText"},
    {io_ReferenceSubList, ".RefLoc", "", ".AskText .TheText"},
    {io_ReferenceProdList, ".RefProd", "", ".AskText .TheText"},
    {io_RefDisplayFormat, ".RefFormat", "", ".TheText"},
    {io_SignalNameTabel, ".SigName", "", ".TheText"},
    {io_SignalTypeTabel, ".SigType", "", ".TheText"},
    {io_IEC750Data, ".Designation", "", ".HigherLevel .Location"},
    {io_PaperScale, ".PaperScale", "", ".Scale"},
    {io_RefDataCommand, ".RefFrame", "",
     ".Status .Direction .X1Position .Y1Position .X2Position .Y2Position .XStatus .YStatus "
     ".XValue .YValue .XSpacing .YSpacing .XNumber .YNumber .XSymbPos .YSymbPos"},
    {io_ObjectsData, ".Objects", "", ".Version"},
    {io_ExtObjData, ".ExtObjects", "", ".TheText"},
    {io_XYZ, ".xyz", "", ".Dummy"},
};

// Gives the field names in the form the table uses, joined by single blanks, so that one string
// comparison covers names, order and number. A record without a field list gives an empty string,
// which matches an empty Fields.
QString FieldNames(const TIoDataFields* AFields)
{
    QStringList names;
    for (int i = 0; AFields && i < AFields->Count(); ++i)
        names.append(IoFieldDataCode(AFields->Items(i)->df_FieldType()));
    return names.join(u' ');
}

// Lists the start codes of the records that may be nested in ARecord, in saving order. No save
// list gives an empty result. Each listed record must have decode data, since its start code is
// read without a check.
QStringList SaveList(const TIODataType* ARecord)
{
    QStringList codes;
    const TSaveFormat* list = ARecord->SaveFormat();
    for (int i = 0; list && i < list->Count(); ++i)
        codes.append(list->Items(i)->IoDecodeData()->CommandStartCode());
    return codes;
}

} // namespace

TEST_F(CadFileTest, DefinitionHoldsTheRecordTable)
{
    // Stops the test at once if the definition did not load, showing the collected messages
    // instead of a long run of mismatches that follow from it.
    ASSERT_EQ(FIo->DefinitionError(), NoIoDataError) << FMessages.join(u'\n').toStdString();
    EXPECT_EQ(IoDefFileVersion, 1);
    // Keyed by kind so that the loop below can go through the enumeration itself and also notice
    // kinds that have no row.
    std::map<int, const TRecordRow*> expected;
    for (const TRecordRow& row : Records)
        expected[row.Kind] = &row;
    // Relies on io_None and io_XYZ enclosing the record kinds; a kind placed after io_XYZ would
    // not be visited by this loop or by the similar ones below.
    for (int kind = io_None + 1; kind <= io_XYZ; ++kind) {
        const TIODataType* record = FIo->GetIoDataType(TIo_DataType(kind));
        const TIoDecodeData* codes = record->IoDecodeData();
        const QString name = IoDecodeDataCode(TIo_DataType(kind));
        SCOPED_TRACE(name.toStdString());
        const auto row = expected.find(kind);
        // A kind without a row must have no start code. A record added to the definition but not
        // to the table therefore fails here.
        if (row == expected.end()) {
            EXPECT_TRUE(!codes || codes->CommandStartCode().isEmpty());
            continue;
        }
        ASSERT_NE(codes, nullptr);
        EXPECT_EQ(codes->CommandStartCode(), QLatin1String(row->second->Start));
        EXPECT_EQ(codes->CommandEndCode(), QLatin1String(row->second->End));
        EXPECT_EQ(FieldNames(record->IoDataFields()), QLatin1String(row->second->Fields));
        // Blank separators, CR LF command end, fields by position only.
        EXPECT_EQ(codes->FieldSeperator(), QLatin1String(" "));
        EXPECT_EQ(codes->CommandSeperator(), QLatin1String(" "));
        EXPECT_EQ(codes->CodeSeparator(), QString());
        // Blocks and records with records of their own end their opening line after the fields
        // (the nested records follow on lines of their own); the others end with the command
        // end.
        const bool nested = record->SaveFormat() && record->SaveFormat()->Count() > 0;
        // Three cases are told apart. A block such as .Page, closed by .EndPage, has CR LF after
        // its fields and again after its end. A record such as .con, with nested records but no
        // end code, has CR LF after its fields only. A record with neither has it as its command
        // end only. The .xyz record is left out of the last case.
        if (!codes->CommandEndCode().isEmpty()) {
            EXPECT_EQ(codes->FieldsEnd(), QLatin1String("\r\n"));
            EXPECT_EQ(codes->CommandEnd(), QLatin1String("\r\n"));
        } else if (nested) {
            EXPECT_EQ(codes->FieldsEnd(), QLatin1String("\r\n"));
            EXPECT_EQ(codes->CommandEnd(), QString());
        } else if (kind != io_XYZ) {
            EXPECT_EQ(codes->FieldsEnd(), QString());
            EXPECT_EQ(codes->CommandEnd(), QLatin1String("\r\n"));
        }
        const TIoDataFields* fields = record->IoDataFields();
        for (int i = 0; fields && i < fields->Count(); ++i) {
            const TIoDataField* field = fields->Items(i);
            SCOPED_TRACE(IoFieldDataCode(field->df_FieldType()).toStdString());
            // With no field codes in the file, a value is known only by its place. That is why no
            // field may be optional: leaving one out would shift the values after it.
            EXPECT_TRUE(field->FieldCode().isEmpty());
            EXPECT_EQ(field->ScaleValue(), 1.0);
            EXPECT_FALSE(field->Optional());
            EXPECT_FALSE(field->DecodeList());
        }
    }
}

// Guards the codes against prefix clashes, which would let a line be taken for the wrong record. A
// code such as .PageName would fail, for example, because it begins with .Page.
TEST_F(CadFileTest, DefinitionCodesNeverShadowEachOther)
{
    QStringList starts;
    QStringList ends;
    // Collects only codes that are present, since an empty string is a prefix of every other and
    // would make all the checks below fail.
    for (int kind = io_None + 1; kind <= io_XYZ; ++kind)
        if (const TIoDecodeData* codes = FIo->GetIoDataType(TIo_DataType(kind))->IoDecodeData()) {
            if (!codes->CommandStartCode().isEmpty())
                starts.append(codes->CommandStartCode());
            if (!codes->CommandEndCode().isEmpty())
                ends.append(codes->CommandEndCode());
        }
    // Other code reads these literally: no other start code may begin with one of them.
    const QStringList literal = {".KvnCADProject", ".KvnCADSymbol", ".Title", ".Comment",
                                 ".AppData",       ".ProText",      ".Name",  ".con",
                                 ".DefText",       ".Page",         ".xyz"};
    for (const QString& code : literal) {
        SCOPED_TRACE(code.toStdString());
        // Exactly one record may own each of these codes: 0 would mean it was renamed or dropped,
        // 2 that it was given twice.
        EXPECT_EQ(starts.count(code), 1);
        for (const QString& other : starts) {
            if (other != code) {
                EXPECT_FALSE(other.startsWith(code)) << other.toStdString();
            }
        }
    }
    // Save lists name their records by a start code's beginning: none begins another.
    for (const QString& code : starts)
        for (const QString& other : starts)
            if (other != code) {
                // Case is ignored here, unlike in the check above, so two codes that differ only
                // in case fail too. The comparison with the code itself is skipped because a
                // string always begins with itself.
                EXPECT_FALSE(other.startsWith(code, Qt::CaseInsensitive))
                    << other.toStdString() << " " << code.toStdString();
            }
    // End codes match by prefix.
    for (const QString& end : ends) {
        SCOPED_TRACE(end.toStdString());
        // No start code may begin with an end code, or an opening line could be taken for the end
        // of a block. No exception for equality is made here, as a start code equal to an end code
        // is just as wrong.
        for (const QString& start : starts)
            EXPECT_FALSE(start.startsWith(end, Qt::CaseInsensitive)) << start.toStdString();
        for (const QString& other : ends) {
            if (other != end) {
                // .EndHead1 and .EndHead2 pass because they differ in their last character; a
                // plain .End beside them would fail, being the beginning of both.
                EXPECT_FALSE(other.startsWith(end, Qt::CaseInsensitive)) << other.toStdString();
            }
        }
    }
    // Block records are exactly the main states, but the polyline block.
    TIo_DataTypeSet blocks;
    // Going by the table, seven kinds have an end code; without the polyline block six are left:
    // project, library type, page, symbol and the two page headers.
    for (int kind = io_None + 1; kind <= io_XYZ; ++kind) {
        const TIoDecodeData* codes = FIo->GetIoDataType(TIo_DataType(kind))->IoDecodeData();
        if (codes && !codes->CommandEndCode().isEmpty() && kind != io_PolyLineBlockData)
            blocks.Include(TIo_DataType(kind));
    }
    // Compares membership kind by kind, so both a missing main state and a surplus one are
    // reported by name.
    for (int kind = io_None + 1; kind <= io_XYZ; ++kind)
        EXPECT_EQ(FIo->IoMainStates.Contains(TIo_DataType(kind)),
                  blocks.Contains(TIo_DataType(kind)))
            << IoDecodeDataCode(TIo_DataType(kind)).toStdString();
}

// The order of a save list is the order in which nested records are written, and the reader
// depends on parts of it. The test pins those parts and leaves the rest of the order free.
TEST_F(CadFileTest, DefinitionSaveListsKeepTheReadersOrder)
{
    const QStringList project = SaveList(FIo->GetIoDataType(io_SchematicData));
    ASSERT_FALSE(project.isEmpty());
    // ".xyz 0" comes with the comments, before any record with coordinates.
    EXPECT_EQ(project.first(), QLatin1String(".Comment"));
    // The header reader stops at the first library type or page.
    const qsizetype firstType = project.indexOf(QLatin1String(".KvnCADSymbol"));
    const qsizetype firstPage = project.indexOf(QLatin1String(".Page"));
    // A missing code gives position -1. The library type is checked for that here; a missing page
    // needs no check of its own, because -1 then fails the next comparison.
    ASSERT_GE(firstType, 0);
    EXPECT_LT(firstType, firstPage);
    for (const char* header : {".Title", ".ProText", ".AppData"})
        EXPECT_LT(project.indexOf(QLatin1String(header)), firstType) << header;
    // Pictures are read into every page: last.
    EXPECT_EQ(project.last(), QLatin1String(".ExtObjects"));
    // Each kind once in a list.
    for (TIo_DataType kind : {io_SchematicData, io_LibTypeData, io_PageData, io_SymbolData}) {
        // The list is a copy, so removing its duplicates leaves the definition alone; the call
        // returns how many it removed.
        QStringList list = SaveList(FIo->GetIoDataType(kind));
        EXPECT_EQ(list.removeDuplicates(), 0) << IoDecodeDataCode(kind).toStdString();
    }
    const QStringList page = SaveList(FIo->GetIoDataType(io_PageData));
    EXPECT_LT(page.indexOf(QLatin1String(".Poly")), page.indexOf(QLatin1String(".Sym")));
    // What belongs to a pin or reference follows it, in its own save list.
    EXPECT_EQ(SaveList(FIo->GetIoDataType(io_ConnectPointData)),
              QStringList({".PinName", ".PinFunc", ".PinLabel", ".PinDescr", ".PinRef"}));
    // References nest one level further: a pin may hold a .PinRef, which in turn may hold
    // .AllRefTexts and .RefPre. Only the symbol's reference also takes .CList.
    EXPECT_EQ(SaveList(FIo->GetIoDataType(io_SymbReference)),
              QStringList({".AllRefTexts", ".RefPre", ".CList"}));
    EXPECT_EQ(SaveList(FIo->GetIoDataType(io_ConReference)),
              QStringList({".AllRefTexts", ".RefPre"}));
    const QStringList symbol = SaveList(FIo->GetIoDataType(io_SymbolData));
    EXPECT_LT(symbol.indexOf(QLatin1String(".Name")), symbol.indexOf(QLatin1String(".RefIdx")));
    // Page headers must be able to nest exactly what a symbol does, in the same order, just as
    // they share its fields.
    for (TIo_DataType header : {io_PageHeader1Data, io_PageHeader2Data})
        EXPECT_EQ(SaveList(FIo->GetIoDataType(header)), symbol);
}

// Shows when a line opens a record: it must begin with the whole start code in any case, followed
// by a blank or the end of the line. So .TITLE x is a title, but .TitleX 1 opens nothing. An end
// code such as .EndPage opens nothing either.
TEST_F(CadFileTest, LinesOpenRecordsByTheOpeningRule)
{
    struct Case {
        const char* Line;
        TIo_DataType Kind;
    };
    const Case cases[] = {
        {".Title", io_Titles},
        {".Title 'A b' 1031", io_Titles},
        {".TitleX 1", io_None},
        {".TITLE x", io_Titles},
        {".con 1 2 3", io_ConnectPointData},
        {".Comment x", io_CommentsList},
        {".Page 1", io_PageData},
        {".PaperScale 2", io_PaperScale},
        {".KvnCADSymbol x", io_LibTypeData},
        {".xyz 0", io_XYZ},
        {".EndPage", io_None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        // The search takes no argument and works on the current line, so the line has to be set
        // first.
        FIo->SetCurrentLine(QLatin1String(c.Line));
        const TIODataType* found = FIo->FindLineRecord();
        // No record found is treated as io_None, which lets the table state both outcomes in one
        // column.
        EXPECT_EQ(found ? found->io_DataType() : io_None, c.Kind);
    }
}

TEST_F(CadFileTest, ReadingSwitchesCoordinateOrderAndSkipsPagesNotAsked)
{
    // Passes lines through the reader one at a time. The state is kept between calls, so the
    // checks can stand between the lines of one continuous file.
    auto feed = [this](const QStringList& ALines) {
        for (const QString& line : ALines) {
            FIo->SetCurrentLine(line);
            FIo->DecodeFileData();
        }
    };
    feed({".xyz 4"});
    EXPECT_EQ(FIo->XYZCode(), 4);
    // The value -1 gives 0 rather than leaving the 4 from the line before, so a code that is not
    // accepted also resets the order.
    feed({".xyz -1"});
    EXPECT_EQ(FIo->XYZCode(), 0);

    // Pages "[2][5]": page 3 is read past without starting anything.
    FIo->SetLoadPageNumbers(QStringLiteral("[2][5]"));
    // The project has to be open before its pages; its state, io_SchematicData, is the one the
    // reader must still be in after a skipped page.
    feed({".KvnCADProject x"});
    feed({".Page 3 0"});
    // The search stays on while lines of an unwanted page go by, and only .EndPage turns it off.
    // The comment in between is passed over as well.
    EXPECT_TRUE(FIo->PageDataSearch());
    feed({".Comment 'on page 3'", ".EndPage"});
    EXPECT_FALSE(FIo->PageDataSearch());
    EXPECT_EQ(FIo->IoMainState(), io_SchematicData);
    // The page is matched by the first field of .Page, its .TheText, and not by .PageIndex, which
    // is 0 on both lines. The quotes round '5' are not part of the value, so it matches [5] and
    // the page becomes the main state.
    feed({".Page '5' 0"});
    EXPECT_FALSE(FIo->PageDataSearch());
    EXPECT_EQ(FIo->IoMainState(), io_PageData);
}
