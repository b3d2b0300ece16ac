#include "IoTestSupport.h"

#include "files/DefinitionText.h"
#include "files/KvnFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>

#include <vector>

using iotest::EngineTest;

namespace {

// The values of a record's fields, in field order, joined by "|".
QString Values(const TIoDataFields* AFields)
{
    QStringList values;
    for (int i = 0; i < AFields->Count(); ++i)
        values.append(AFields->Items(i)->DecodedValue());
    return values.join(u'|');
}

// One step of the reading loop; a record that ends is listed as its start code and values.
void ReadLine(TIoDataTypes& AEngine, QStringList& ARecords)
{
    if (TIODataType* record = AEngine.ReadRecordLine()) {
        ARecords.append(record->IoDecodeData()->CommandStartCode() + u':' +
                        (record->IoDataFields() ? Values(record->IoDataFields()) : QString()));
        AEngine.CloseRecord();
    }
}

// Feeds lines through the reading loop.
QStringList ReadLines(TIoDataTypes& AEngine, const QStringList& ALines)
{
    QStringList records;
    for (const QString& line : ALines) {
        AEngine.SetCurrentLine(line);
        ReadLine(AEngine, records);
    }
    return records;
}

// The same through a file whose lines a thread reads ahead and prepares for the engine.
QStringList ReadLinesAhead(TIoDataTypes& AEngine, const QString& AFile, const QStringList& ALines)
{
    QFile out(AFile);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("\xEF\xBB\xBF" + ALines.join(QStringLiteral("\r\n")).toUtf8());
    out.close();
    const Int64 from = TkvnCustomFile::ReadAheadFrom();
    TkvnCustomFile::SetReadAheadFrom(1);
    TKvnFile file;
    EXPECT_EQ(file.OpenFile(AFile), kfOK);
    EXPECT_TRUE(file.StartReadAhead(AEngine.MakeLinePreparer()));
    TkvnCustomFile::SetReadAheadFrom(from);
    QStringList records;
    QStringView view;
    TPreparedLine prepared;
    while (file.NextLine(view, prepared)) {
        EXPECT_TRUE(prepared.Prepared);
        AEngine.SetCurrentLine(view, &prepared);
        ReadLine(AEngine, records);
    }
    return records;
}

// A format of one record ".L" with scaled number fields.
const char* const NumberDefinition = R"([LoadFormat]
.LineCommand .L "" "" " " "" " " NewLine
.X1Position "" 1 2   N 0
.Factor     "" 2 0.5 N 0
.Radius     "" 3 1000 N 0
.Layer      "" 4 1   N 3
.LineStyle  "" 5 1   N 0
.Color      "" 6 1   N 0
.SaveTime   "" 7 1   N 0
)";

// An engine of that format and the values of its record.
class NumberFieldsTest : public EngineTest {
protected:
    NumberFieldsTest()
    {
        Write(QStringLiteral("tst.DEF"), QString::fromUtf8(NumberDefinition));
        FEngine = Engine();
        FFields = FEngine->GetIoDataType(io_LineData)->IoDataFields();
    }
    void Set(TDataFieldDefs AKind, const QString& AValue)
    {
        FFields->FindFieldType(AKind)->SetDecodedValue(AValue);
    }

    std::unique_ptr<TIoDataTypes> FEngine;
    TIoDataFields* FFields = nullptr;
};

} // namespace

// A reset field reads as its default until it is set again, whatever its own memory held; a kept
// field survives the reset between records but not the one after writing.
TEST(IoDataFieldTest, ResetsReadAsTheDefaultAndKeepTheirRules)
{
    struct Step {
        const char* Do; // "set" text, "assign" text, "list" text, "between", "written",
                        // "default" text (a new default)
        QString Text;
        bool Keep;
        QString Value; // the value afterwards
        int ListCount; // the list's entries afterwards
    };
    const Step steps[] = {
        {"set", "a much longer value than the default", false,
         "a much longer value than the default", 0},
        {"between", {}, false, "250", 0},
        {"assign", "7", false, "7", 0},
        {"assign", "250", false, "250", 0},
        {"written", {}, false, "250", 0},
        {"assign", QString::fromUtf8("\u00C4\u00F6 '\"x\" y"), false,
         QString::fromUtf8("\u00C4\u00F6 '\"x\" y"), 0},
        {"between", {}, true, QString::fromUtf8("\u00C4\u00F6 '\"x\" y"), 0},
        {"written", {}, true, "250", 0},
        // A new default after a reset: the value keeps the old default's text.
        {"default", "100", false, "250", 0},
        {"between", {}, false, "100", 0},
        {"assign", "", false, "", 0},
        {"between", {}, false, "100", 0},
        {"list", "x", false, "100", 1},
        {"list", "y", false, "100", 2},
        {"between", {}, false, "100", 0},
    };
    TIoDataField field;
    field.SetDefaultValue(QStringLiteral("250"));
    field.RestoreDecodedValue(RestoreAfterWrite);
    for (const Step& s : steps) {
        const std::string what = std::string(s.Do) + " " + s.Text.toStdString();
        field.SetKeepValue(s.Keep);
        const std::string_view act = s.Do;
        field.SetDecodeList(act == "list");
        if (act == "set" || act == "list")
            field.SetDecodedValue(s.Text);
        else if (act == "assign")
            field.AssignDecodedValue(QStringView(s.Text));
        else if (act == "between")
            field.RestoreDecodedValue(RestoreBetweenRecords);
        else if (act == "written")
            field.RestoreDecodedValue(RestoreAfterWrite);
        else
            field.SetDefaultValue(s.Text);
        EXPECT_EQ(field.DecodedValue(), s.Value) << what;
        EXPECT_EQ(field.GetDecodedData(false), s.Value) << what;
        EXPECT_EQ(field.ValueIsZero(), s.Value.isEmpty() || s.Value == u'0') << what;
        EXPECT_EQ(field.DecodeListCount(), s.ListCount) << what;
        // A copy reads as the field does.
        EXPECT_EQ(std::unique_ptr<TIoDataField>(field.CopyField())->DecodedValue(), s.Value)
            << what;
    }
}

TEST_F(EngineTest, CuttingRecordLines)
{
    auto engine = ProjectEngine();
    TIODataType* line = engine->GetIoDataType(io_LineData);
    struct Case {
        QString Line;
        QString Values;
        int Length;
    };
    const Case cases[] = {
        {".Line 1 2 3", "1|2|3|0|0|0||250", 11},
        {".Line 1   2", "1|2|0|0|0|0||250", 11},
        // Separators at the end give the next field one empty value.
        {".Line 1 2  ", "1|2||0|0|0||250", 11},
        {".Line 'a b' \"c'\" 'it''s' \"\" ''", "a b|c'|it's|||0||250", 29},
        {".Line 'open to the end", "open to the end|0|0|0|0|0||250", 22},
        // A line of the start code alone keeps the defaults (also the optional pen width).
        {".Line", "0|0|0|0|0|0||250", 5},
        {".Line ", "0|0|0|0|0|0||250", 6},
        {".Line 1 2 3 4 5 6 7 8 9 10", "1|2|3|4|5|6|7|8", 26},
        // Long lines: values across the ends of the separators' marks, a dropped quote moving
        // the values after it, a line longer than the marks hold.
        {".Line " + QString(70, u'a') + " 22  3 " + QString(60, u'b') + " 5",
         QString(70, u'a') + "|22|3|" + QString(60, u'b') + "|5|0||250", 145},
        {".Line 'x''y' " + QString(40, u'c') + " 7 8 " + QString(64, u'e'),
         "x'y|" + QString(40, u'c') + "|7|8|" + QString(64, u'e') + "|0||250", 121},
        {".Line " + QString(1100, u'd') + " 9 ", QString(1100, u'd') + "|9||0|0|0||250", 1109},
    };
    TLineCutForm form;
    form.StartLength = line->IoDecodeData()->CommandStartCode().size();
    form.CommandSeparator = line->IoDecodeData()->CommandSeperator()[0].unicode();
    form.FieldSeparator = line->IoDecodeData()->FieldSeperator()[0].unicode();
    form.Fields = line->IoDataFields()->Count();
    for (const Case& c : cases) {
        line->ReInitDecodedValues(RestoreAfterWrite);
        QString buffer = c.Line;
        int length = int(buffer.size());
        line->IoDataFields()->NewDecodeFieldData(buffer, line->IoDecodeData(), length);
        EXPECT_EQ(Values(line->IoDataFields()), c.Values) << c.Line.toStdString();
        EXPECT_EQ(length, c.Length) << c.Line.toStdString();
        EXPECT_EQ(buffer.size(), c.Length) << c.Line.toStdString();

        // Cut ahead, without the fields, the same values come as views into the same text; a
        // line that loses a quote is left to the reader.
        std::vector<TLineValue> ahead{{0, 0, 0}};
        const auto* units = reinterpret_cast<const char16_t*>(c.Line.constData());
        const bool cut = CutLineValues(units, c.Line.size(), form, ahead);
        EXPECT_EQ(cut, length == c.Line.size()) << c.Line.toStdString();
        if (!cut)
            continue;
        line->ReInitDecodedValues(RestoreAfterWrite);
        line->IoDataFields()->ReferLineValues(c.Line, ahead.data() + 1, int(ahead.size() - 1));
        EXPECT_EQ(Values(line->IoDataFields()), c.Values) << c.Line.toStdString();
        for (std::size_t n = 1; n < ahead.size(); ++n) {
            qlonglong whole = 0;
            const QStringView value(c.Line.constData() + ahead[n].Offset, ahead[n].Length);
            EXPECT_EQ(ahead[n].Whole, ReadPlainDecimal(value, whole, 9) ? whole : NoLineWhole)
                << c.Line.toStdString();
        }
    }
    // Offsets of 16 bits: a longer line is left to the reader.
    const QString longLine = ".Line " + QString(70000, u'a');
    std::vector<TLineValue> none;
    EXPECT_FALSE(CutLineValues(reinterpret_cast<const char16_t*>(longLine.constData()),
                               longLine.size(), form, none));

    // A record without separators cannot be cut.
    TIoDecodeData codes;
    codes.SetDecodeData(QStringLiteral(".A"), {}, {}, {}, {}, {}, {}, {}, {}, {});
    QString buffer = QStringLiteral(".A 1");
    int length = 4;
    EXPECT_THROW(line->IoDataFields()->NewDecodeFieldData(buffer, &codes, length), EConvertError);
}

TEST_F(EngineTest, ReadingLoopAndStateStack)
{
    auto engine = ProjectEngine();
    const QStringList lines = {
        ".Project V17.0 'My project'",
        ".Page 2",
        ".Line 1 2 3 0 255 0 'a b'",
        ".pagex 9",
        ".LINE 4",
        ".EndPage",
        ".EndProject",
    };
    const QStringList records = ReadLines(*engine, lines);
    EXPECT_EQ(records, (QStringList{".Line:1|2|3|0|255|0|a b|250", ".Line:4|0|0|0|0|0||250",
                                    ".Page:2", ".Project:V17.0|My project"}));
    EXPECT_TRUE(engine->Finished());
    EXPECT_EQ(engine->IoMainState(), io_None);
    EXPECT_EQ(engine->LineNo(), 7);
    EXPECT_EQ(engine->BytesRead(), 93 + 14);
    // Lines read and cut ahead on another thread give the same records, a doubled quote and a
    // line without record among them.
    QStringList quoted = lines;
    quoted.insert(3, ".Line 5 6 7 0 0 0 'it''s'");
    auto second = ProjectEngine();
    EXPECT_EQ(ReadLinesAhead(*second, FDir.File(QStringLiteral("ahead.PRO")), quoted),
              (QStringList{".Line:1|2|3|0|255|0|a b|250", ".Line:5|6|7|0|0|0|it's|250",
                           ".Line:4|0|0|0|0|0||250", ".Page:2", ".Project:V17.0|My project"}));
    EXPECT_TRUE(second->Finished());
    EXPECT_EQ(second->LineNo(), 8);

    // Lines are read where the thread decoded them: the values of records open over many
    // blocks (a doubled quote among them, which the reader drops in a copy of its line) outlive
    // the blocks the thread decodes anew meanwhile.
    QStringList many = {".Project V17.0 'it''s mine'", ".Page 3"};
    for (int n = 0; n < 20000; ++n)
        many.append(QStringLiteral(".Line %1 2 3 0 0 0 'line %1'").arg(n));
    many.append({".EndPage", ".EndProject"});
    auto reading = ProjectEngine();
    const QStringList expected = ReadLines(*reading, many);
    ASSERT_EQ(expected.size(), 20002);
    EXPECT_EQ(expected.back(), ".Project:V17.0|it's mine");
    auto ahead = ProjectEngine();
    EXPECT_EQ(ReadLinesAhead(*ahead, FDir.File(QStringLiteral("many.PRO")), many), expected);

    // The main state is the innermost open record that is a main state.
    TIODataType* project = engine->GetIoDataType(io_SchematicData);
    TIODataType* page = engine->GetIoDataType(io_PageData);
    TIODataType* line = engine->GetIoDataType(io_LineData);
    engine->IncrementMainState(project);
    engine->IncrementMainState(line);
    EXPECT_EQ(engine->IoMainState(), io_SchematicData);
    engine->IncrementMainState(page);
    EXPECT_EQ(engine->IoMainState(), io_PageData);
    EXPECT_EQ(engine->GetPreviousIoMainState(), io_LineData);
    engine->DecrementMainState();
    EXPECT_EQ(engine->IoMainState(), io_SchematicData);
    EXPECT_EQ(engine->IoReadingState(), line);
    // Inside a skip state nothing more is pushed.
    engine->IoSkipStates.Include(io_SchematicData);
    engine->IncrementMainState(page);
    EXPECT_EQ(engine->ActualIoDataType(), line);
    engine->DecrementMainState();
    engine->DecrementMainState();
    EXPECT_TRUE(engine->Finished());
    EXPECT_EQ(engine->IoReadingState(), nullptr);

    EXPECT_EQ(engine->FindStartCode(QStringLiteral(".P")), page);
    EXPECT_EQ(engine->FindStartCode(QStringLiteral(".PR")), project);
    EXPECT_EQ(engine->FindStartCode(QString()), nullptr);
}

// The record a line opens, asked twice (the second time the engine may answer from the lines
// it met): start codes of two separators, one a prefix of another, end codes in any case, and a
// start code that holds a separator, so that the text before a line's first separator does not
// decide alone.
TEST_F(EngineTest, RecordOfALineByItsStartCode)
{
    const QString records = QStringLiteral(R"([LoadFormat]
.SchematicCommand .Project .EndProject "" " " NewLine " " NewLine
.TheText          ""       1  1  N  ""
.PageCommand      .Pa      .EndPage    "" "," NewLine "," NewLine
.PageIndex        ""       1  1  N  0
.FreeTextCommand  .P       ""          "" " " ""      " " NewLine
.TheText          ""       1  1  N  ""
.LineCommand      .Line    ""          "" " " ""      " " NewLine
.X1Position       ""       1  1  N  0
)");
    const QString mainStates = QStringLiteral("[MainStates]\n.SchematicCommand\n.PageCommand\n");
    Write(QStringLiteral("tst.DEF"), records + mainStates);
    Write(QStringLiteral("tsu.DEF"),
          records + QStringLiteral(".LibTypeCommand .Q,R \"\" \"\" \" \" \"\" \" \" NewLine\n") +
              mainStates);
    using TCases = std::vector<std::pair<const char*, const char*>>;
    const auto check = [](TIoDataTypes& AEngine, const TCases& ACases) {
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& [line, code] : ACases) {
                AEngine.SetCurrentLine(QString::fromLatin1(line));
                const TIODataType* record = AEngine.FindLineRecord();
                EXPECT_EQ(record ? record->IoDecodeData()->CommandStartCode() : QString(),
                          QString::fromLatin1(code))
                    << line << " pass " << pass;
            }
    };
    const TCases cases = {
        {".P x", ".P"},   {".p x", ".P"},  {".P,x", ""},
        {".Pa,1", ".Pa"}, {".Pa 1", ""},   {".PA,1", ".Pa"},
        {".P", ".P"},     {".Pa", ".Pa"},  {".Line 5", ".Line"},
        {".Lin 5", ""},   {".Line,5", ""}, {".Linex 5", ""},
        {"P x", ""},      {" .P x", ""},   {".Project a", ".Project"},
    };
    auto engine = Engine();
    check(*engine, cases);
    EXPECT_EQ(ReadLines(*engine, {".Project a", ".Pa,2", ".P x", ".endpage", ".ENDPROJECT"}),
              (QStringList{".P:x", ".Pa:2", ".Project:a"}));
    EXPECT_TRUE(engine->Finished());

    // End codes changed after the definition decide as given: a page without one closes on its
    // own line, a text given one stays open until it.
    auto changed = Engine();
    const auto recordOf = [&](const char* ALine) {
        changed->SetCurrentLine(QString::fromLatin1(ALine));
        return changed->FindLineRecord();
    };
    recordOf(".Pa,1")->IoDecodeData()->SetCommandEndCode(QString());
    recordOf(".P x")->IoDecodeData()->SetCommandEndCode(QStringLiteral(".EndText"));
    EXPECT_EQ(
        ReadLines(*changed, {".Project a", ".Pa,2", ".P x", ".Pa,3", ".endtext", ".ENDPROJECT"}),
        (QStringList{".Pa:2", ".Pa:3", ".P:x", ".Project:a"}));
    EXPECT_TRUE(changed->Finished());

    auto other = Engine(QStringLiteral("x.tsu"));
    TCases more = cases;
    more.insert(more.end(), {{".Q,R 1", ".Q,R"}, {".Q,S 1", ""}, {".q,r", ".Q,R"}, {".Q 1", ""}});
    check(*other, more);
}

TEST_F(EngineTest, MultiLineRecords)
{
    Write(QStringLiteral("tst.DEF"), QStringLiteral(R"([SingleCommands]
MultiLineFormat=Yes
[LoadFormat]
.SymbolCommand COMP " END" "" NewLine "" NewLine NewLine
.TheText       " NAME" 1 1 N ""
.X1Position    X       2 1 N 0
)"));
    auto engine = Engine();
    EXPECT_EQ(ReadLines(*engine, {"COMP", " NAME", "X", "X", "100", "   END", "  END"}),
              QStringList{"COMP:X|100"});
    EXPECT_TRUE(engine->Finished());
    // The end code with one or two blanks; field codes with one to three.
    engine->SetFileBuffer(QStringLiteral(" end"));
    EXPECT_TRUE(engine->NewEndCodeFound(engine->GetIoDataType(io_SymbolData)));
    engine->SetFileBuffer(QStringLiteral("   name"));
    EXPECT_EQ(engine->FindFieldCode(engine->GetIoDataType(io_SymbolData)->IoDataFields()),
              engine->GetIoDataType(io_SymbolData)->IoDataFields()->Items(0));
    engine->SetFileBuffer(QStringLiteral("    NAME"));
    EXPECT_EQ(engine->FindFieldCode(engine->GetIoDataType(io_SymbolData)->IoDataFields()), nullptr);
}

TEST_F(NumberFieldsTest, NumbersScalesAndOverflow)
{
    auto& engine = FEngine;
    TIoDataFields* fields = FFields;
    const std::pair<QString, Integer> integers[] = {
        {"12", 24}, {"1.25", 2}, {"1.75", 4}, {"-3", -6}, {"abc", 0}, {"0", 0}, {"", 0},
    };
    for (const auto& [text, value] : integers) {
        Set(df_X1Pos, text);
        EXPECT_EQ(engine->GetIntegerData(fields, df_X1Pos), value) << text.toStdString();
    }
    // "1" is taken as it stands.
    Set(df_Factor, QStringLiteral("1"));
    EXPECT_EQ(engine->GetRealData(fields, df_Factor), 1.0);
    Set(df_Factor, QStringLiteral("2"));
    EXPECT_EQ(engine->GetRealData(fields, df_Factor), 1.0);
    Set(df_Factor, QStringLiteral("x"));
    EXPECT_EQ(engine->GetRealData(fields, df_Factor), 0.0);
    EXPECT_EQ(engine->GetIntegerData(nullptr, df_Factor), 0);
    EXPECT_EQ(engine->GetIntegerData(fields, df_TheText), 0);

    Set(df_Radius, QStringLiteral("3000000"));
    EXPECT_EQ(engine->GetIntegerData(fields, df_Radius), 0);
    EXPECT_TRUE(engine->AbortLoading());
    EXPECT_EQ(FMessages, QStringList{GetLanguageText(1320)});
    EXPECT_EQ(engine->ErrorMessage(), NoError);
    Set(df_Radius, QStringLiteral("-3000000.5"));
    engine->SetAbortLoading(false);
    EXPECT_EQ(engine->GetIntegerData(fields, df_Radius), 0);
    EXPECT_TRUE(engine->AbortLoading());
    EXPECT_THROW(engine->BrGetRealData(fields, df_Radius), EIntOverflow);

    // Absolute coordinates subtract the offset; an offset that leaves the range is an overflow.
    Set(df_X1Pos, QStringLiteral("50"));
    engine->SetAbsolutCoors(true);
    EXPECT_EQ(engine->GetXYZPosition(fields, 30, df_X1Pos), 70);
    Set(df_X1Pos, QStringLiteral("-1000000000"));
    engine->SetAbortLoading(false);
    EXPECT_EQ(engine->GetXYZPosition(fields, 2000000000, df_X1Pos), 0);
    EXPECT_TRUE(engine->AbortLoading());
}

// The reading loop leaves values as views into its line until they are asked for or the line
// changes: every line reads the same through views as through copied values, as texts and as
// numbers (with their errors), and still after the line was overwritten.
TEST_F(NumberFieldsTest, ValuesInTheLineReadAsCopiedValues)
{
    auto& engine = FEngine;
    TIODataType* record = engine->GetIoDataType(io_LineData);
    TIoDataFields* fields = FFields;
    const QString longText(20000, u'w');
    const QString lines[] = {
        ".L 12 3 1 2 4 5 6",
        // Empty fields, a line of the start code alone, more values than fields.
        ".L 1  2  ",
        ".L",
        ".L 1 2 3 4 5 6 7 8 9",
        // Separators inside quotes, doubled quotes before later values, unclosed quotes.
        ".L 'a b' \"c 'd'\" 'it''s' '' \"\" 9",
        ".L 'x''y''z' 'p''' 7 'open to the end",
        // An escape, non-ASCII, a very long value.
        ".L 'a&#13;b' 5 &#49;",
        QString::fromUtf8(".L '\u00C4 \u00F6' \u4E2D\u6587 -12 'z\u00DF'"),
        ".L '" + longText + "' 4 '" + longText + "'",
        // Malformed numbers, numbers beyond the range (reported), signs, leading zeros.
        ".L 1e3 -0 12a 99999999999 +5 007 --1",
        ".L 1.25 x 3000000 -3000000.5 2147483647 -2147483648 2147483648",
    };
    const TDataFieldDefs kinds[] = {df_X1Pos,     df_Factor, df_Radius,  df_Layer,
                                    df_LineStyle, df_Color,  df_SaveTime};
    // Everything the routines read of the fields, with the errors the numbers gave.
    auto readAll = [&] {
        QStringList read;
        for (int i = 0; i < fields->Count(); ++i) {
            const TIoDataField* field = fields->Items(i);
            read << field->DecodedView().toString() << field->GetDecodedData(false)
                 << QString::number(field->ValueIsZero());
        }
        for (const TDataFieldDefs kind : kinds) {
            engine->SetAbortLoading(false);
            // Short values come shared from the load's pool, the others made anew: the same text.
            EXPECT_EQ(engine->GetString(fields, kind), fields->GetDecodedValue(kind));
            read << QString::number(engine->GetIntegerData(fields, kind))
                 << QString::number(engine->GetRealData(fields, kind), 'g', 17)
                 << QString::number(engine->AbortLoading());
            try {
                read << QString::number(engine->BrGetRealData(fields, kind));
            } catch (const EIntOverflow& E) {
                read << E.Message();
            }
        }
        read << FMessages;
        FMessages.clear();
        return read;
    };
    for (const QString& line : lines) {
        SCOPED_TRACE(line.left(60).toStdString());
        record->ReInitDecodedValues(RestoreAfterWrite);
        QString copied = line;
        int copiedLength = int(copied.size());
        fields->NewDecodeFieldData(copied, record->IoDecodeData(), copiedLength);
        const QStringList expected = readAll();

        record->ReInitDecodedValues(RestoreAfterWrite);
        QString inLine = line;
        int inLineLength = int(inLine.size());
        fields->NewDecodeFieldData(inLine, record->IoDecodeData(), inLineLength, true);
        EXPECT_EQ(inLineLength, copiedLength);
        EXPECT_EQ(inLine, copied);
        EXPECT_EQ(readAll(), expected);
        // Kept, the values no longer depend on the line.
        fields->KeepLineValues(inLine);
        inLine.fill(u'#');
        EXPECT_EQ(readAll(), expected);
    }
    // Kept while still in their line, the values outlive it; a later, shorter line gives only
    // the first values anew, and those left from the earlier line are copied when it is kept.
    const auto keptInTurn = [&](bool AInLine) {
        record->ReInitDecodedValues(RestoreAfterWrite);
        QString first = lines[3];
        int firstLength = int(first.size());
        fields->NewDecodeFieldData(first, record->IoDecodeData(), firstLength, AInLine);
        fields->KeepLineValues(first);
        first.fill(u'#');
        QString second = QStringLiteral(".L 'it''s' 5");
        int secondLength = int(second.size());
        fields->NewDecodeFieldData(second, record->IoDecodeData(), secondLength, AInLine);
        fields->KeepLineValues(second);
        first = QString();
        second.fill(u'#');
        second = QString();
        EXPECT_EQ(fields->Items(0)->DecodedView(), u"it's");
        EXPECT_EQ(fields->Items(2)->DecodedView(), u"3");
        return readAll();
    };
    EXPECT_EQ(keptInTurn(true), keptInTurn(false));
}

TEST(LoadTextPool, EveryValueComesBackAsItWasWhateverSharesItsSlot)
{
    TLoadTextPool pool;
    // More values than slots, so that values meet in slots, of every length the pool takes.
    std::vector<QString> values;
    for (int i = 0; i < 1000; ++i)
        values.push_back(QString::number(i * 7919).repeated(1 + i % 4).left(
            int(1 + i % TLoadTextPool::MaxUnits)));
    values.push_back(QString::fromUtf8("\u00C4\u4E2D"));
    for (int round = 0; round < 2; ++round)
        for (const QString& value : values)
            EXPECT_EQ(pool.Take(value), value);
    // A text given out and changed leaves the one in the pool as it was.
    QString taken = pool.Take(u"PIN");
    taken[0] = u'X';
    EXPECT_EQ(pool.Take(u"PIN"), u"PIN");
    pool.Clear();
    EXPECT_EQ(pool.Take(u"PIN"), u"PIN");
}

TEST_F(NumberFieldsTest, LayersStylesColoursAndTimes)
{
    auto& engine = FEngine;
    TIoDataFields* fields = FFields;
    TStringList fileLayers, documentLayers;
    fileLayers.SetText(QStringLiteral("A\r\nB\r\n7\r\n"));
    documentLayers.SetText(QStringLiteral("x\r\nDoc\r\n"));
    engine->SetLayNames(&fileLayers);
    engine->SetDocLayNames(&documentLayers);
    const std::pair<QString, Integer> noNames[] = {
        {"1", 1}, {"12", 12}, {"Doc", 1}, {"b", 3}, {"-1", 0},
    };
    for (const auto& [text, layer] : noNames) {
        Set(df_Layer, text);
        EXPECT_EQ(engine->GetLayer(fields), layer) << text.toStdString();
    }
    EXPECT_TRUE(engine->SkipData());
    engine->SetLayerNamesFound(true);
    const std::pair<QString, Integer> withNames[] = {
        {"B", 1}, {"7", 2}, {"9", 9}, {"Doc", 3}, {"0", 0},
    };
    for (const auto& [text, layer] : withNames) {
        Set(df_Layer, text);
        EXPECT_EQ(engine->GetLayer(fields), layer) << text.toStdString();
    }

    const std::pair<QString, TLineStyle> styles[] = {
        {"300", TLineStyle(44)}, {"60", ls_Solid}, {"0", ls_Solid},
        {"5", TLineStyle(5)},    {"-1", ls_Solid}, {"x", ls_Solid},
    };
    for (const auto& [text, style] : styles) {
        Set(df_LineStyle, text);
        EXPECT_EQ(engine->GetLineStyle(fields), style) << text.toStdString();
    }

    const std::pair<QString, Integer> colours[] = {
        {"20", 0},
        {"-1", 0},
        {"4", 0xFF0000},
        {"15", 0x9F9F9F},
    };
    engine->SetOldColorPalette(true);
    for (const auto& [text, colour] : colours) {
        Set(df_Color, text);
        EXPECT_EQ(engine->GetPenColorIndex(fields), colour) << text.toStdString();
    }
    engine->SetOldColorPalette(false);
    EXPECT_EQ(engine->GetPenColorIndex(fields), 15);

    const Integer packed = DateTimeToFileDate(EncodeDate(2023, 12, 24) + EncodeTime(13, 45, 10, 0));
    const std::pair<QString, Integer> times[] = {
        {"24-12-2023 13:45:10", packed},
        {"24/12/2023 13.45.10", packed},
        {"0", 0},
        {"", 0},
        {"yesterday", 0},
    };
    for (const auto& [text, time] : times) {
        Set(df_SaveTime, text);
        EXPECT_EQ(engine->GetSaveTime(fields, df_SaveTime), time) << text.toStdString();
    }
    Set(df_SaveTime, QStringLiteral("24-12-2023 13:45:10"));
    EXPECT_EQ(engine->GetHourCodeOfTime(fields), 1);
    Set(df_SaveTime, QStringLiteral("0"));
    EXPECT_EQ(engine->GetHourCodeOfTime(fields), 0);
}

TEST_F(EngineTest, AxisOrder)
{
    auto engine = ProjectEngine();
    TIoDataFields* fields = engine->GetIoDataType(io_LineData)->IoDataFields();
    QString line = QStringLiteral(".Line 1 2 3");
    int length = int(line.size());
    fields->NewDecodeFieldData(line, engine->GetIoDataType(io_LineData)->IoDecodeData(), length);
    engine->MakeXYZCopys();
    auto point = [&] { return engine->Get3DLongPoint(fields, df_X1Pos, df_Y1Pos, df_Z1Pos); };
    // Every code binds the three fields in another order, the same for reading and writing.
    QList<T3DLongPoint> orders;
    for (int code = 0; code < 6; ++code) {
        SCOPED_TRACE(testing::Message() << "code " << code);
        engine->SetXYZCodes(code, true);
        EXPECT_EQ(fields->XYZCode(), code);
        const T3DLongPoint p = point();
        EXPECT_EQ(p.X + p.Y + p.Z, 6);
        EXPECT_FALSE(orders.contains(p));
        orders.append(p);
    }
    EXPECT_EQ(orders[0], (T3DLongPoint{1, 2, 3}));
    engine->SetXYZCodes(4, false);
    EXPECT_EQ(point(), (T3DLongPoint{1, 2, 3}));
    engine->SetXYZCodes(3, true);
    engine->ReturnXYZCopys();
    EXPECT_EQ(point(), (T3DLongPoint{1, 2, 3}));
    EXPECT_EQ(engine->GetIoDataType(io_LineData)->IoDataFieldsCopy(), nullptr);
}

TEST_F(EngineTest, ErrorsAndWarnings)
{
    auto engine = ProjectEngine();
    engine->SetLoadFileName(QStringLiteral("a.pro"));
    engine->SetCurrentLine(QStringLiteral(".Page 1"));
    engine->ReadRecordLine();
    engine->ReportError(SyntaxError);
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_EQ(FMessages[0], Format(GetLanguageText(90), {1}) + GetLanguageText(556) +
                                QStringLiteral("1&&(a.pro)&&") + GetLanguageText(1024) +
                                QStringLiteral("&&Nothing of it was opened."));
    engine->SetAbortLoading(true);
    engine->SetShowErrorMessage(false);
    engine->ReportError(SyntaxError);
    EXPECT_EQ(FMessages.size(), 1);
    EXPECT_EQ(engine->LastErrorMessage, GetLanguageText(1325));
    engine->SetAName(QStringLiteral("K1"));
    engine->ReportError(NewSymbolRejected);
    // A record's error names the file, the record's line and its start code.
    EXPECT_EQ(engine->LastErrorMessage, Format(GetLanguageText(97), {QStringLiteral("K1")}) +
                                            QStringLiteral("&&a.pro (1: .Page)"));

    // A file's error is told in words that name the file, never by its bare number.
    const QString File = QStringLiteral("/lib/W.SYM");
    const struct {
        int Code;
        QString Extra, Wanted;
    } Cases[] = {
        {2, QString(), Format(GetLanguageText(192), {File})},
        {3, QStringLiteral("disk"), Format(GetLanguageText(193), {File}) + "&&disk"},
        {20004, QStringLiteral("disk"),
         GetLanguageText(127).replace(QStringLiteral("%d"), QStringLiteral("20004")) + "&&" + File +
             "&&disk"},
    };
    for (const auto& C : Cases) {
        engine->SetIoErrorNo(C.Code);
        engine->ReportIoDataError(IoDataErrorMessage, File, C.Extra);
        EXPECT_EQ(engine->LastErrorMessage, C.Wanted) << C.Code;
        EXPECT_FALSE(engine->LastErrorMessage.contains(QStringLiteral("IOError"))) << C.Code;
        EXPECT_EQ(engine->IoErrorNo(), 0);
    }
    engine->SetIoErrorNo(20099);
    engine->ReportIoDataError(IoExceptionError, QString(), QString());
    EXPECT_EQ(engine->IoErrorNo(), 20099);
    engine->SetIoErrorNo(0);
    engine->ReportIoDataError(IoExceptionError, QString(), QString());
    EXPECT_EQ(engine->LastErrorMessage, QStringLiteral("Unknown error"));

    int shown = 0;
    TIoUserInterface callbacks;
    callbacks.ShowWarnings = [&](const QString& ACaption, const TStrings* ALines) {
        EXPECT_EQ(ACaption, GetLanguageText(1326));
        shown = ALines->Count();
    };
    SetIoUserInterface(callbacks);
    engine->AddWarning(UnknownCommand, QStringLiteral(".Odd"));
    engine->AddWarning(UnknownCommand, QStringLiteral(".Odd"));
    engine->AddWarning(NoPictureFound, QStringLiteral("p.bmp"));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(engine->WarningLines()->Text(),
              Format(GetLanguageText(1322), {QStringLiteral(".Odd")}) + QStringLiteral("\r\n") +
                  Format(GetLanguageText(1321), {QStringLiteral("p.bmp")}) +
                  QStringLiteral("\r\n"));
    EXPECT_EQ(engine->ErrorWarnings(), NoPictureFound);
}

TEST(IoDataTypes, TextTypes)
{
    EXPECT_EQ(TIoDataTypes::GetTTextType(io_LineName), tt_SymbolName);
    EXPECT_EQ(TIoDataTypes::GetTTextType(io_LineDataField), tt_DataField);
    EXPECT_EQ(TIoDataTypes::GetTTextType(io_PageData), tt_None);
    EXPECT_EQ(TIoDataTypes::Getio_DataType(tt_SymbolName), io_SymbolName);
    EXPECT_EQ(TIoDataTypes::Getio_DataType(tt_LineArticle), io_LineArticle);
    EXPECT_EQ(TIoDataTypes::Getio_DataType(tt_None), io_None);
    EXPECT_EQ(TIoDataTypes::GetLineTTextType(io_LineFunction), tt_LineFunction);
    EXPECT_EQ(TIoDataTypes::GetLineTTextType(io_SymbolName), tt_None);
    EXPECT_TRUE(TIoDataTypes::IoDataTypeIsTTextType(io_MultiRef));
    EXPECT_FALSE(TIoDataTypes::IoDataTypeIsTTextType(io_LineDataField));
    // Every text type of a record kind leads back to a record kind of that text type.
    for (int kind = 0; kind < IoDataTypeCount; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        const TMainTextType text = TIoDataTypes::GetTTextType(TIo_DataType(kind));
        if (text != tt_None) {
            EXPECT_EQ(TIoDataTypes::GetTTextType(TIoDataTypes::Getio_DataType(text)), text);
        }
    }
}
