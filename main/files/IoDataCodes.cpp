#include "files/IoDataCodes.h"

#include "platform/rtl/Classes.h"

#include <array>

namespace {

const std::array<const char*, IoDataTypeCount> DecodeDataCodes = {
    ".??",
    ".PolyLineCommand",
    ".PolyLineBlockCommand",
    ".FreeTextCommand",
    ".FieldDataCommand",
    ".FieldTextCommand",
    ".SFieldDataCommand",
    ".LineDataFieldCommand",
    ".SLinkDataCommand",
    ".NameTextCommand",
    ".TypeTextCommand",
    ".ArticleTextCommand",
    ".FunctionTextCommand",
    ".PinNameCommand",
    ".PinFunctionCommand",
    ".PinLabelCommand",
    ".PinDescriptionCommand",
    ".ConnectPointCommand",
    ".ReferenceTextCommand",
    ".SymbRefCommand",
    ".ConRefCommand",
    ".ArcCommand",
    ".SymbolCommand",
    ".ObjGrpCommand",
    ".PictureCommand",
    ".SignalJoinCommand",
    ".LibTypeCommand",
    ".TitlesCommand",
    ".PageNameCommand",
    ".PageTypetextCommand",
    ".PageArticleCommand",
    ".PageFunctiontextCommand",
    ".LineNameCommand",
    ".LineTypetextCommand",
    ".LineArticleCommand",
    ".LineFunctiontextCommand",
    ".LineQuantityCommand",
    ".LineTextCommand",
    ".LineFuncDescrCommand",
    ".LineLocDescrCommand",
    ".LineProdDescrCommand",
    ".PageCommand",
    ".ObjectsCommand",
    ".ExtObjCommand",
    ".IEC750DataCommand",
    ".PageHeader1Command",
    ".PageHeader2Command",
    ".LineCommand",
    ".SchematicCommand",
    ".InitCommand",
    ".MasterDataCommand",
    ".MasterConnData",
    ".MasterIndexData",
    ".CriteriaCommand",
    ".ReplaceTextCmd",
    ".RepeatTextCmd",
    ".CommentsList",
    ".ApplicationDataList",
    ".RevisionList",
    ".DatabaseCommand",
    ".DatabaseIndex",
    ".DatabaseList",
    ".ProjectTextCommand",
    ".PageTextCommand",
    ".CircleCommand",
    ".WireNoDefCommand",
    ".WireNoExcCommand",
    ".ContactRefDefCommand",
    ".ContactListCommand",
    ".RefDataCommand",
    ".XPageRefCommand",
    ".YPageRefCommand",
    ".TablesCommand",
    ".LineTypeTableCommand",
    ".LineTypeTable",
    ".LayerTabelCommand",
    ".LayerTabel",
    ".ReferenceMainList",
    ".ReferenceSubList",
    ".ReferenceProdList",
    ".RefDisplayFormat",
    ".ReferenceIdIndex",
    ".TextTabelCommand",
    ".SignalNameTabel",
    ".SignalTypeTabel",
    ".SignalRefCommand",
    ".SingleRefCommand",
    ".MultiRefCommand",
    ".RefPreTextCommand",
    ".HeaderSection",
    ".BlockSection",
    ".PaperScaleCommand",
    ".SymbolTypeCommand",
    ".DodCommand",
    ".Ignore",
    ".NewLineCommand",
    ".SkipUntil",
    ".PadShape",
    ".TrackShape",
    ".ViaCommand",
    ".UnknownCmd0",
    ".UnknownCmd1",
    ".UnknownCmd2",
    ".UnknownCmd3",
    ".UnknownCmd4",
    ".UnknownCmd5",
    ".UnknownCmd6",
    ".UnknownCmd7",
    ".UnknownCmd8",
    ".UnknownCmd9",
    ".UnknownCmdA",
    ".UnknownCmdB",
    ".UnknownCmdC",
    ".UnknownCmdD",
    ".UnknownCmdE",
    ".UnknownCmdF",
    ".MenuCommand",
    ".XYZCode",
};

const std::array<const char*, DataFieldDefCount> FieldDataCodes = {
    ".??",          ".Status",        ".X1Position",   ".Y1Position",    ".Z1Position",
    ".TheText",     ".Layer",         ".Color",        ".JoinIndex",     ".IoStatus",
    ".IoType",      ".OleID",         ".IntID",        ".PermBit",       ".PIDID",
    ".Pattern",     ".PenWidth",      ".LineStyle",    ".Distance",      ".Direction",
    ".TextHeight",  ".TextWidth",     ".WidthFactor",  ".TextOrigin",    ".TextOutLine",
    ".TextFontNo",  ".FieldType",     ".SecFieldType", ".FillChar",      ".FieldData",
    ".Options",     ".SecFieldData",  ".StartAngle",   ".EndAngle",      ".Radius",
    ".Factor",      ".Rotation",      ".SaveTime",     ".PrintTime",     ".SymbolType",
    ".Scale",       ".State",         ".ObjGrpID",     ".Orientation",   ".Quantity",
    ".GroupIndex",  ".XSymbPos",      ".YSymbPos",     ".RefType",       ".LibType",
    ".X2Position",  ".Y2Position",    ".Z2Position",   ".X3Position",    ".Y3Position",
    ".Z3Position",  ".X4Position",    ".Y4Position",   ".Z4Position",    ".AskText",
    ".Version",     ".DefVersion",    ".PageIndex",    ".PageType",      ".SymbIndex",
    ".NameList",    ".IsoAngle",      ".TextCorner",   ".PageFunction",  ".PaperSize",
    ".Grid",        ".XStatus",       ".YStatus",      ".XValue",        ".YValue",
    ".XSpacing",    ".YSpacing",      ".XNumber",      ".YNumber",       ".StartPage",
    ".EndPage",     ".DataBase",      ".MajorSort",    ".Index",         ".Criteria",
    ".CritOnAcc",   ".FieldNames",    ".Operator",     ".ListMode",      ".LineNo",
    ".NameOrder",   ".XOrigo",        ".YOrigo",       ".ZOrigo",        ".XIsoOrigo",
    ".YIsoOrigo",   ".HigherLevel",   ".Location",     ".MainIdx",       ".SubIdx",
    ".ProdIdx",     ".SubName",       ".DrawingMode",  ".ProgramType",   ".DiaNormalSnap",
    ".DiaFineSnap", ".GrpNormalSnap", ".GrpFineSnap",  ".MMBend",        ".ActiveLayer",
    ".LayMode",     ".Keyboard",      ".Language",     ".YScale",        ".Mirror",
    ".Visible",     ".TxtOriginH",    ".TxtOriginV",   ".TagNo",         ".FieldWidth",
    ".LinkId",      ".RevStart",      ".RevStop",      ".Plink",         ".Slink",
    ".Clink",       ".Spares",        ".Mode",         ".StartValue",    ".Digits",
    ".Exclude",     ".FirstWireNo",   ".SepChar",      ".Prefix",        ".SizeName",
    ".PageWidth",   ".PageHeight",    ".LinetypeName", ".DashDotLength", ".LineTypeCode",
    ".Origin",      ".Dummy",
};

} // namespace

String IoDecodeDataCode(TIo_DataType AKind)
{
    return String::fromLatin1(DecodeDataCodes.at(static_cast<std::size_t>(AKind)));
}

String IoFieldDataCode(TDataFieldDefs AKind)
{
    return String::fromLatin1(FieldDataCodes.at(static_cast<std::size_t>(AKind)));
}

void FillIoFieldNames(TStrings* AList)
{
    for (const char* name : FieldDataCodes)
        AList->Add(String::fromLatin1(name));
}

void FillIoDecodeNames(TStrings* AList)
{
    for (const char* name : DecodeDataCodes)
        AList->Add(String::fromLatin1(name));
}

bool IsLengthFieldKind(TDataFieldDefs AKind)
{
    switch (AKind) {
    case df_X1Pos:
    case df_Y1Pos:
    case df_Z1Pos:
    case df_PenWidth:
    case df_TextHeight:
    case df_TextWidth:
    case df_Radius:
    case df_X2Pos:
    case df_Y2Pos:
    case df_Z2Pos:
        return true;
    default:
        return false;
    }
}
