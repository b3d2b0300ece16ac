/*
 * Checks how definition files are found and read into an engine, and what the engine then does
 * with names, codes and values. Many tests write small .DEF files into a temporary program folder,
 * build an engine from them and look at the records, options and error state it ended with.
 * Reading can follow a chain of files or ask a chooser; sharing and exchanging of records are
 * separate calls afterwards. FMessages and FChoices collect what the user would have been told or
 * asked, so an empty list is a result too. The last test compares the keyword look-up with a plain
 * search.
 */
#include "IoTestSupport.h"

#include "files/DefFileChooser.h"
#include "files/KvnFiles.h"
#include "foundation/GlobalSettings.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>

using iotest::EngineTest;

namespace {

// Null has two causes, a record without a field list and a list without the field.
const TIoDataField* Field(TIoDataTypes& AEngine, TIo_DataType AKind, TDataFieldDefs AField)
{
    const TIoDataFields* fields = AEngine.GetIoDataType(AKind)->IoDataFields();
    return fields ? fields->FindFieldType(AField) : nullptr;
}

} // namespace

TEST_F(EngineTest, DefinitionRecordsAndFields)
{
    // The order of the lines carries meaning: a field line belongs to the record line before it.
    // The first .X1Position therefore belongs to none, and its field number 1 against the 2 of the
    // later line shows which of them was kept.
    Write(QStringLiteral("tst.DEF"), QStringLiteral(R"([SingleCommands]
ProjectScale=10
[LoadFormat]
.X1Position "" 1 1 N 0
.PolyLineBlockCommand .PB "" "" "," "" " " NewLine
.XStatus  X= 1 "" Y 5 YL
.X1Position "" 2 0 N 0
.Y1Position "" 3 2 N 0
.Z1Position "" 4 "" N 0
.TextWidth "" 5 abc N 0
.ArcCommand .A .E ## "," 2NewLines "" BlankLine NoData ##x## tst
.FreeTextCommand '.PolyLineCommand' x
)"));
    auto engine = Engine();
    EXPECT_EQ(engine->DefinitionError(), NoIoDataError);
    EXPECT_TRUE(engine->LoadFormatFound());
    EXPECT_FALSE(engine->SaveFormatFound());

    // ".PolyLineCommand" is no part of ".PolyLineBlockCommand"; ".Status" none of ".XStatus".
    const TIODataType* block = engine->GetIoDataType(io_PolyLineBlockData);
    ASSERT_TRUE(block->IoDecodeData());
    EXPECT_EQ(block->IoDecodeData()->CommandStartCode(), QStringLiteral(".PB"));
    EXPECT_EQ(block->IoDecodeData()->UpperComAndSep(), QStringLiteral(".PB,"));
    ASSERT_EQ(block->IoDataFields()->Count(), 5); // the field line before any record is dropped
    // The tokens after .XStatus are the code X=, field number 1, an empty scale, Y for KeepValue,
    // the default 5, and YL, which sets Optional and DecodeList together.
    const TIoDataField* status = Field(*engine, io_PolyLineBlockData, df_XStatus);
    ASSERT_TRUE(status);
    EXPECT_FALSE(Field(*engine, io_PolyLineBlockData, df_Status));
    EXPECT_EQ(status->FieldCode(), QStringLiteral("X="));
    EXPECT_EQ(status->FieldNo(), 1);
    EXPECT_EQ(status->DefaultValue(), QStringLiteral("5"));
    EXPECT_TRUE(status->KeepValue());
    EXPECT_TRUE(status->Optional());
    EXPECT_TRUE(status->DecodeList());
    EXPECT_EQ(Field(*engine, io_PolyLineBlockData, df_X1Pos)->FieldNo(), 2);
    // Scales: 0 gives 1; a length scale is multiplied by ProjectScale; no number gives 1.
    EXPECT_EQ(Field(*engine, io_PolyLineBlockData, df_X1Pos)->ScaleValue(), 1);
    // Scale 2 times ProjectScale 10 is 20. A scale that falls back to 1 is not multiplied; X1
    // would be 10 otherwise.
    EXPECT_EQ(Field(*engine, io_PolyLineBlockData, df_Y1Pos)->ScaleValue(), 20);
    EXPECT_EQ(Field(*engine, io_PolyLineBlockData, df_Z1Pos)->ScaleValue(), 1);
    EXPECT_EQ(Field(*engine, io_PolyLineBlockData, df_TextWidth)->ScaleValue(), 1);

    const TIoDecodeData* codes = engine->GetIoDataType(io_ArcData)->IoDecodeData();
    ASSERT_TRUE(codes);
    // The tokens of the .ArcCommand line go by place. Each ## is a CR LF, 2NewLines is two of
    // them, BlankLine is one, NoData gives the marker #-#, and ##x## is an x between two line
    // ends. The last token, tst, gets its dot in front.
    EXPECT_EQ(codes->CommandEndCode(), QStringLiteral(".E"));
    EXPECT_EQ(codes->CodeSeparator(), QStringLiteral("\r\n"));
    EXPECT_EQ(codes->FieldsEnd(), QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(codes->CommandEnd(), QStringLiteral("\r\n"));
    EXPECT_EQ(codes->SaveStartCode(), QStringLiteral("#-#"));
    EXPECT_EQ(codes->SaveEndCode(), QStringLiteral("\r\nx\r\n"));
    EXPECT_EQ(codes->FileExtention(), QStringLiteral(".tst"));
    // A keyword inside a quoted token counts and the first in kind order wins: the last line
    // defines ".PolyLineCommand" with the start code "x".
    EXPECT_FALSE(engine->GetIoDataType(io_FreeText)->IoDecodeData());
    ASSERT_TRUE(engine->GetIoDataType(io_PolyLineData)->IoDecodeData());
    EXPECT_EQ(engine->GetIoDataType(io_PolyLineData)->IoDecodeData()->CommandStartCode(),
              QStringLiteral("x"));

    // Every load format has the axis-order record.
    const TIODataType* xyz = engine->GetIoDataType(io_XYZ);
    ASSERT_TRUE(xyz->IoDecodeData());
    EXPECT_EQ(xyz->IoDecodeData()->CommandStartCode(), QStringLiteral(".xyz"));
    EXPECT_EQ(xyz->IoDecodeData()->FieldSeperator(), QStringLiteral(" "));
    EXPECT_EQ(xyz->IoDecodeData()->FieldsEnd(), QStringLiteral("\r\n"));
    ASSERT_EQ(xyz->IoDataFields()->Count(), 1);
    EXPECT_EQ(xyz->IoDataFields()->Items(0)->df_FieldType(), df_Dummy);
    EXPECT_EQ(xyz->IoDataFields()->Items(0)->DefaultValue(), QStringLiteral("0"));
    EXPECT_EQ(xyz->IoDataFields()->Items(0)->FieldNo(), 1);
}

TEST_F(EngineTest, OptionsOfSingleCommands)
{
    Write(QStringLiteral("tst.DEF"),
          QStringLiteral("[SingleCommands]\nRemark=//\nWrapAllText=yes\nNoTextWrap=YES\n"
                         "MultiLineFormat=Yes\nFalseTrueSeperator=;\nDefFileVersion=42\n"
                         "SymbolScale=0.5\n[LoadFormat]\n// .LineCommand .L\n.PageCommand .P\n"));
    auto engine = Engine();
    // The values yes, YES and Yes all switch an option on; OemMapping is not mentioned and stays
    // off. The remark sign is itself an option, and as // it turns the .LineCommand line into a
    // comment, so that record gets no codes while .PageCommand does.
    EXPECT_TRUE(engine->WrapAllText);
    EXPECT_TRUE(engine->NoTextWrap);
    EXPECT_TRUE(engine->MultiLineFormat);
    EXPECT_FALSE(engine->OemMapping);
    EXPECT_EQ(engine->FalseTrueSeperator, QChar(u';'));
    EXPECT_EQ(IoDefFileVersion, 42);
    EXPECT_EQ(engine->SymbolScale(), 0.5);
    EXPECT_EQ(engine->Remark, QStringLiteral("//"));
    EXPECT_FALSE(engine->GetIoDataType(io_LineData)->IoDecodeData());
    EXPECT_TRUE(engine->GetIoDataType(io_PageData)->IoDecodeData());
}

TEST_F(EngineTest, UseFileChainsLoopsAndOverflow)
{
    // tst.DEF -> b.def -> c.DEF: the last file of the chain is the definition.
    Write(QStringLiteral("tst.DEF"), QStringLiteral("[SingleCommands]\nUseFile=sub\\b.def\n"));
    // Only the file name of a UseFile value counts: the sub folder in the first file is dropped
    // and b.def is found in the program folder. C.DEF finds c.def, since names match in any case.
    Write(QStringLiteral("b.def"), QStringLiteral("[SingleCommands]\nUseFile=C.DEF\n"));
    Write(QStringLiteral("c.def"), QStringLiteral("[SingleCommands]\nNoTextWrap=Yes\n"
                                                  "[LoadFormat]\n.PageCommand .P\n"));
    auto engine = Engine();
    EXPECT_EQ(engine->DefinitionError(), NoIoDataError);
    EXPECT_EQ(QFileInfo(engine->DefFileName()).fileName(), QStringLiteral("c.def"));
    EXPECT_TRUE(engine->NoTextWrap);
    EXPECT_TRUE(engine->GetIoDataType(io_PageData)->IoDecodeData());

    // Back to the first file.
    Write(QStringLiteral("c.def"), QStringLiteral("[SingleCommands]\nUseFile=TST.def\n"));
    // TST.def is the starting tst.DEF in other letters, and the chain has to recognise it as
    // already visited.
    engine = Engine();
    EXPECT_EQ(engine->DefinitionError(), DefFileLooping);
    ASSERT_FALSE(FMessages.isEmpty());
    EXPECT_EQ(FMessages.last(), Format(GetLanguageText(99), {engine->DefFileName()}));
    EXPECT_FALSE(engine->LoadFormatFound());

    // A chain of 24 files is read, one of 25 is too long.
    auto chain = [&](int AFiles) {
        // The first file is tst.DEF, the others f2.def, f3.def and so on, each pointing to the
        // next; the last holds the format instead. The call with 25 rewrites f24.def from the end
        // of the chain into a link to f25.def, so the two runs differ by one link.
        for (int i = 1; i < AFiles; ++i)
            Write(i == 1 ? QStringLiteral("tst.DEF") : QStringLiteral("f%1.def").arg(i),
                  QStringLiteral("[SingleCommands]\nUseFile=f%1.def\n").arg(i + 1));
        Write(QStringLiteral("f%1.def").arg(AFiles),
              QStringLiteral("[LoadFormat]\n.PageCommand .P\n"));
    };
    chain(24);
    EXPECT_EQ(Engine()->DefinitionError(), NoIoDataError);
    chain(25);
    FMessages.clear();
    EXPECT_EQ(Engine()->DefinitionError(), DefFileOverflow);
    EXPECT_EQ(FMessages, QStringList{GetLanguageText(100)});
}

TEST_F(EngineTest, UseFileNeverLeavesTheProgramFolder)
{
    QDir(FDir.Path()).mkdir(QStringLiteral("defs"));
    // The program folder becomes a subfolder, so outside.def really exists one level up and a
    // plain use of the relative path would find it. Instead the folder part is dropped, and the
    // error keeps the path that was tried inside defs.
    SetProgramFolder(FDir.File(QStringLiteral("defs/")));
    Write(QStringLiteral("outside.def"), QStringLiteral("[LoadFormat]\n.PageCommand .P\n"));
    Write(QStringLiteral("defs/tst.DEF"),
          QStringLiteral("[SingleCommands]\nUseFile=../outside.def\n"));
    auto engine = Engine();
    EXPECT_EQ(engine->DefinitionError(), DefFileNotFound);
    EXPECT_EQ(engine->DefFileName(), FDir.File(QStringLiteral("defs/outside.def")));
    EXPECT_FALSE(engine->GetIoDataType(io_PageData)->IoDecodeData());
}

TEST_F(EngineTest, MissingDefinitionAsksTheChooser)
{
    Write(QStringLiteral("pick.DEF"),
          QStringLiteral(".TITLE 'Picked format'\n[SingleCommands]\n"
                         "NoTextWrap=Yes\n[LoadFormat]\n.PageCommand .P\n"));
    Write(QStringLiteral("sym.def"), QStringLiteral("[LoadFormat]\n"));
    // Cancelled: not found.
    auto engine = Engine(QStringLiteral("drawing.abc"));
    EXPECT_EQ(engine->DefinitionError(), DefFileNotFound);
    ASSERT_EQ(FChoices.size(), 1);
    EXPECT_EQ(FChoices[0].Entries,
              (QStringList{QStringLiteral("pick.DEF [Picked format]"), QStringLiteral("sym.def")}));
    EXPECT_EQ(FChoices[0].Caption, Format(GetLanguageText(1988), {QStringLiteral("Open")}));
    EXPECT_EQ(FMessages.last(),
              Format(GetLanguageText(98), {FDir.File(QStringLiteral("abc.DEF"))}));

    // Picked: the chosen file is the definition, its options included.
    FChosen = 0;
    engine = Engine(QStringLiteral("drawing.abc"));
    EXPECT_EQ(engine->DefinitionError(), NoIoDataError);
    EXPECT_EQ(engine->AltDefFileName, QStringLiteral("pick.DEF"));
    EXPECT_TRUE(engine->NoTextWrap);
    EXPECT_TRUE(engine->GetIoDataType(io_PageData)->IoDecodeData());

    // A definition named by the caller is taken from the program folder, any case.
    FChoices.clear();
    engine = Engine(QStringLiteral("drawing.abc"), QStringLiteral("PICK.def"));
    EXPECT_EQ(engine->DefinitionError(), NoIoDataError);
    EXPECT_TRUE(FChoices.isEmpty());
    // Without a chooser nobody is asked.
    SetIoUserInterface(TIoUserInterface());
    EXPECT_EQ(Engine(QStringLiteral("drawing.abc"))->DefinitionError(), DefFileNotFound);
}

TEST_F(EngineTest, StateSectionsSharedAndSaveAsData)
{
    // A state section may hold an unknown name, which adds no state, and its lines may be
    // indented. In the last two sections the record on the left takes from the one on the right,
    // with or without blanks around the equals sign.
    Write(QStringLiteral("tst.DEF"), QStringLiteral(R"([LoadFormat]
.LineCommand .L "" "" " " "" " " NewLine
.X1Position "" 1 1 N 0
.LineNameCommand .N "" "" " " "" " " NewLine
.SymbolCommand .S
[MainStates]
.LineCommand
.Nothing
[SkipStates]
  .SymbolCommand
[SharedData]
.LineNameCommand = .LineCommand
.PageCommand=.LineCommand
.SymbolCommand=.LineNameCommand
[SaveAsData]
.LineNameCommand=.SymbolCommand
.PageCommand=.LineCommand
)"));
    auto engine = Engine();
    EXPECT_TRUE(engine->IoMainStates.Contains(io_LineData));
    EXPECT_EQ(engine->IoMainStates.Count(), 1);
    EXPECT_TRUE(engine->IoSkipStates.Contains(io_SymbolData));
    engine->ReadAndSetSharedData();
    engine->ReadAndSetSaveAsData();
    TIODataType* line = engine->GetIoDataType(io_LineData);
    TIODataType* name = engine->GetIoDataType(io_LineName);
    TIODataType* page = engine->GetIoDataType(io_PageData);
    // Compares pointers: both records use one field list, so a change through one shows in the
    // other. DataFieldShare marks the record that borrows the list; the line record lends it and
    // stays unmarked.
    EXPECT_EQ(name->IoDataFields(), line->IoDataFields());
    EXPECT_TRUE(name->DataFieldShare());
    EXPECT_EQ(page->IoDataFields(), line->IoDataFields());
    EXPECT_FALSE(line->DataFieldShare());

    // Writing exchanges the codes and a second exchange restores them, also for a record that
    // has no codes of its own.
    engine->SwopAllSaveAsIoDecodeData();
    EXPECT_EQ(name->IoDecodeData()->CommandStartCode(), QStringLiteral(".S"));
    EXPECT_EQ(page->IoDecodeData()->CommandStartCode(), QStringLiteral(".L"));
    engine->SwopAllSaveAsIoDecodeData();
    EXPECT_EQ(name->IoDecodeData()->CommandStartCode(), QStringLiteral(".N"));
    EXPECT_FALSE(page->IoDecodeData());
}

TEST(IoDataTypes, FileFormats)
{
    // Recovery and backup extensions count as the format they came from, $PR and ~PR as a project,
    // but $SY is not known. In the last case the dot belongs to a folder that the backslash ends,
    // so the file has no extension.
    const std::pair<const char*, Byte> cases[] = {
        {"a.pro", ff_Project},      {"a.$PR", ff_Project},  {"a.~pr", ff_Project},
        {"a.STD", ff_Standard},     {"a.$st", ff_Standard}, {"a.SYM", ff_Symbol},
        {"a.~SY", ff_Symbol},       {"a.$SY", ff_Other},    {"a.typ", ff_Typ},
        {"a.ipl", ff_Ipl},          {"a.IPS", ff_Ips},      {"a.dwg", ff_Dxf},
        {"C:\\x.pro\\a", ff_Other},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(TIoDataTypes::GetFileFormat(QString::fromLatin1(name)), format) << name;
}

TEST_F(EngineTest, FileNamesAndExtensions)
{
    auto engine = ProjectEngine();
    // A missing extension is filled in by the flags, the second argument giving .SYM and the third
    // .PRO. The name is changed in place, and the file format is set along with it. An extension
    // that is already there stays.
    QString name = QStringLiteral("plan");
    engine->CheckFileExtention(name, true, false);
    EXPECT_EQ(name, QStringLiteral("plan.SYM"));
    EXPECT_EQ(engine->FileFormat(), ff_Symbol);
    EXPECT_TRUE(engine->KorvaneFormat());
    name = QStringLiteral("plan");
    engine->CheckFileExtention(name, false, true);
    EXPECT_EQ(name, QStringLiteral("plan.PRO"));
    name = QStringLiteral("plan.tst");
    engine->CheckFileExtention(name, false, true);
    EXPECT_EQ(name, QStringLiteral("plan.tst"));
    EXPECT_FALSE(engine->KorvaneFormat());

    name = FDir.File(QStringLiteral("missing.pro"));
    EXPECT_FALSE(engine->FilenameExists(name, true));
    // Told in words that name the file.
    EXPECT_EQ(FMessages.last(), Format(GetLanguageText(192), {name}));
    name = FDir.File(QStringLiteral("TST.def"));
    EXPECT_TRUE(engine->FilenameExists(name, false));
    EXPECT_TRUE(engine->FilenameExists(name, true));
}

TEST_F(EngineTest, ChooserEntries)
{
    // These names try the filter: the list below leaves out DXF.DEF, names with a further dot
    // before .DEF, and the .txt file. The flag true leaves out SYMBOL.DEF as well.
    const char* const files[] = {"DXF.DEF",     "SYMBOL.DEF", "NET.TXT.DEF", "net.def",
                                 "NETLIST.DEF", "a.d2w.def",  "plain.DEF",   "other.txt"};
    for (const char* file : files)
        Write(QString::fromLatin1(file), QStringLiteral("x\n"));
    Write(QStringLiteral("net.def"), QStringLiteral("; header\n.title \"Nets\"\n"));
    const QStringList all = DefinitionFileEntries(FDir.Path(), false);
    EXPECT_EQ(all, (QStringList{"net.def [Nets]", "NETLIST.DEF", "plain.DEF", "SYMBOL.DEF"}));
    EXPECT_EQ(DefinitionFileEntries(FDir.Path(), true),
              (QStringList{"net.def [Nets]", "NETLIST.DEF", "plain.DEF"}));
    // Index 1 is NETLIST.DEF, as the last match wins over net.def. Without a match the first entry
    // is taken, and an empty list gives -1.
    EXPECT_EQ(PreselectedDefinitionEntry(all, QStringLiteral("NET")), 1);
    EXPECT_EQ(PreselectedDefinitionEntry(all, QStringLiteral("none")), 0);
    EXPECT_EQ(PreselectedDefinitionEntry({}, QStringLiteral("NET")), -1);

    QString chosen = QStringLiteral("net");
    FChosen = 0;
    EXPECT_TRUE(SelectDefinitionFile(217, chosen, true));
    EXPECT_EQ(chosen, QStringLiteral("net.def"));
    EXPECT_EQ(FChoices.last().ItemIndex, 1); // preselected: the last entry holding "net"
    EXPECT_EQ(FChoices.last().OkCaption, GetLanguageText(119));
    EXPECT_EQ(FChoices.last().CancelCaption, GetLanguageText(56));

    // An empty folder: confirming nothing is no choice.
    mrltest::TempDir empty;
    // FChosen is still 0, an index that an empty list does not have, so the confirmation must be
    // refused and the caller's name left alone.
    SetProgramFolder(empty.Path() + u'/');
    chosen = QStringLiteral("keep");
    EXPECT_FALSE(SelectDefinitionFile(217, chosen, false));
    EXPECT_EQ(chosen, QStringLiteral("keep"));
    EXPECT_TRUE(FChoices.last().Entries.isEmpty());
}

TEST_F(EngineTest, CodesModifiedAndFieldCodesRemoved)
{
    Write(QStringLiteral("tst.DEF"), QString::fromUtf8(R"([LoadFormat]
.PinNameCommand PIN ~END "" , "" " " NewLine
.TheText ~N= 1 1 N ""
.X1Position X= 2 1 N 0
)"));
    auto engine = Engine();
    TIODataType* pin = engine->GetIoDataType(io_PinName);
    TIoDataFields* fields = pin->IoDataFields();
    // A positive number adds that many signs to codes that begin with the sign: ~END becomes
    // ~~~END, while X= stays as it is. A negative one takes signs away and stops when none is
    // left, so -5 on three gives plain END.
    engine->ModifyAllCommandCodes(u'~', 2);
    EXPECT_EQ(pin->IoDecodeData()->CommandEndCode(), QStringLiteral("~~~END"));
    EXPECT_EQ(fields->Items(0)->FieldCode(), QStringLiteral("~~~N="));
    EXPECT_EQ(fields->Items(1)->FieldCode(), QStringLiteral("X="));
    // What writing puts behind a record follows its end code.
    EXPECT_EQ(pin->IoDecodeData()->SaveEndText(), QStringLiteral("~~~END\r\n"));
    engine->ModifyAllCommandCodes(u'~', -5);
    EXPECT_EQ(pin->IoDecodeData()->CommandEndCode(), QStringLiteral("END"));
    EXPECT_EQ(pin->IoDecodeData()->SaveEndText(), QStringLiteral("END\r\n"));
    EXPECT_EQ(fields->Items(0)->FieldCode(), QStringLiteral("N="));

    // Values are cut by position; a reader takes the codes off where it needs to.
    QString line = QStringLiteral("PIN n=R1,X=5");
    int length = int(line.size());
    // The separator alone cuts the values, n=R1 and X=5; the field codes are still in them.
    fields->NewDecodeFieldData(line, pin->IoDecodeData(), length);
    EXPECT_EQ(fields->GetDecodedValue(df_TheText), QStringLiteral("n=R1"));
    // The code is removed without regard to case, n= for N=. This record has no Y1 field, and the
    // call for it must do no harm.
    fields->RemoveFieldCodeValue(df_TheText);
    fields->RemoveFieldCodeValue(df_X1Pos);
    fields->RemoveFieldCodeValue(df_Y1Pos);
    EXPECT_EQ(fields->GetDecodedValue(df_TheText), QStringLiteral("R1"));
    EXPECT_EQ(engine->GetIntegerData(fields, df_X1Pos), 5);

    // The older end test asks for a field separator of exactly CR LF.
    engine->SetFileBuffer(QStringLiteral("END here"));
    EXPECT_TRUE(engine->EndCodeFound(pin));
    EXPECT_TRUE(engine->NewEndCodeFound(pin));
    EXPECT_FALSE(engine->EndCodeFound(nullptr));
}

TEST_F(EngineTest, LibraryFoldersOfNames)
{
    auto engine = ProjectEngine();
    EXPECT_EQ(engine->GetSystemFileName(QStringLiteral("a.pro")), QStringLiteral("a.pro"));
    const QString oldHome = HomeFolder();
    FDir.Write("KvnCad.INI", "[Libraries]\r\nProjectPath=/p/\r\nSymbolPath=/s\r\nUnitPath=/u/\r\n");
    // The settings are read from the home folder, so it has to be switched before they are
    // created.
    SetHomeFolder(FDir.Path() + u'/');
    bool startFailed = false;
    CreateGlobalSettings(startFailed);
    ASSERT_FALSE(startFailed);
    // The extension picks the folder: ProjectPath for pro, UnitPath for STD, SymbolPath for sym.
    // SymbolPath has no slash at its end and gets one. The .txt name and the one that already has
    // a folder come back unchanged.
    EXPECT_EQ(engine->GetSystemFileName(QStringLiteral("a.pro")), QStringLiteral("/p/a.pro"));
    EXPECT_EQ(engine->GetSystemFileName(QStringLiteral("a.STD")), QStringLiteral("/u/a.STD"));
    EXPECT_EQ(engine->GetSystemFileName(QStringLiteral("a.sym")), QStringLiteral("/s/a.sym"));
    EXPECT_EQ(engine->GetSystemFileName(QStringLiteral("a.txt")), QStringLiteral("a.txt"));
    EXPECT_EQ(engine->GetSystemFileName(QStringLiteral("x\\a.pro")), QStringLiteral("x\\a.pro"));
    SaveAndFreeGlobalSettings();
    SetHomeFolder(oldHome);
}

// The keyword look-up of definition lines finds what a search for each keyword in kind order
// finds: the first kind whose keyword occurs anywhere, in any case.
TEST(IoDataCodes, KindInLineIsTheFirstKeywordContained)
{
    // The slow but plain rule the look-up has to match: kinds are tried in order, so a line with
    // two keywords gives the lower kind, wherever the words stand.
    const auto firstDecode = [](const String& ALine) {
        for (int kind = io_None + 1; kind < IoDataTypeCount; ++kind)
            if (ALine.contains(IoDecodeDataCode(TIo_DataType(kind)), Qt::CaseInsensitive))
                return TIo_DataType(kind);
        return io_None;
    };
    const auto firstField = [](const String& ALine) {
        for (int kind = df_NoDef + 1; kind < DataFieldDefCount; ++kind)
            if (ALine.contains(IoFieldDataCode(TDataFieldDefs(kind)), Qt::CaseInsensitive))
                return TDataFieldDefs(kind);
        return df_NoDef;
    };
    // Chosen to mislead a quick search: an empty line, lone dots, two keywords in one line, a
    // keyword with a letter behind it or a second dot before it, and letters outside ASCII, which
    // a look-up that folds only ASCII would treat differently.
    QStringList lines = {QString(),
                         QStringLiteral("no keyword . here ."),
                         QStringLiteral(".layertabelcommand"),
                         QStringLiteral("  .LineTypeTableCommand x"),
                         QStringLiteral(".XYZCode .PolyLineCommand"),
                         QStringLiteral(".PolyLineCommandX"),
                         QStringLiteral(".\u212Aeyboard 1"), // the Kelvin sign folds to k
                         QStringLiteral("\u00DF.Status\u00C4 .x1position"),
                         QStringLiteral(".Pin"),
                         QStringLiteral("..PageCommand.")};
    // Tries the decode keywords bare, in capitals with text around them, and in small letters
    // inside quotes with a field keyword behind, so a wrong entry for a single kind shows up.
    for (int kind = io_None + 1; kind < IoDataTypeCount; ++kind) {
        const String word = IoDecodeDataCode(TIo_DataType(kind));
        lines << word << QStringLiteral("x") + word.toUpper() + QStringLiteral(" 1 2")
              << QStringLiteral("\"") + word.toLower() + QStringLiteral("\" .Status");
    }
    for (int kind = df_NoDef + 1; kind < DataFieldDefCount; ++kind)
        lines << QStringLiteral(" \"\" ") + IoFieldDataCode(TDataFieldDefs(kind)).toUpper();
    for (const String& line : lines) {
        EXPECT_EQ(IoDecodeKindInLine(line), firstDecode(line)) << line.toStdString();
        EXPECT_EQ(IoFieldKindInLine(line), firstField(line)) << line.toStdString();
    }
}
