/*
 * Tests how record fields are turned into text, written to a file and read back by the engine. A
 * format definition or the built-in project format gives the engine its record types. The tests
 * put values into a record's fields, encode or save them, and compare the text with an exact
 * string or with a second way of making it. Separators, wrap flags, the output file and the error
 * code are state of the engine shared by its records, so tests set them before writing and put
 * back what later steps rely on. Encoding a record also returns its fields to their defaults,
 * which is why values are filled in again for each record.
 */
#include "IoTestSupport.h"

#include "files/KvnFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <climits>
#include <limits>
#include <vector>

using iotest::EngineTest;

namespace {

// A foreign format with field codes: "PIN N=R1,X=5;".
const char* const CodedDefinition = R"([LoadFormat]
.PinNameCommand PIN "" = , ; " " NewLine
.TheText    N= 1 1 N ""
.X1Position X= 2 1 N 0
.Options    O= 3 1 N 7 Y
)";

// Scaled numbers and times.
const char* const WriteNumberDefinition = R"([LoadFormat]
.LineCommand .L "" "" " " "" " " NewLine
.X1Position "" 1 2 N 0
.Y1Position "" 2 1 N 0
.SaveTime   "" 3 1 N never
.XOrigo     "" 4 1 N 0
.YIsoOrigo  "" 5 1 N 0
)";

// The record must have a field of this kind, since the result of the lookup is used unchecked. The
// text is the field's present value, so it has to be read before the record is encoded and its
// fields are reset.
QString FieldValue(TIODataType* ARecord, TDataFieldDefs AKind)
{
    return ARecord->IoDataFields()->FindFieldType(AKind)->DecodedValue();
}

// One record as the file writer writes it: start code, fields, the records of its save list
// (through AInner), end code.
void WriteRecord(TIoDataTypes& AEngine, TIODataType* ARecord,
                 const std::function<void()>& AInner = {})
{
    // The separators belong to the engine, not to the record, and an inner record sets its own
    // through the same call. They are therefore set anew at the start of every record, before the
    // start code and the fields use them.
    AEngine.SetSaveSeperators(ARecord->IoDecodeData()->FieldSeperator(),
                              ARecord->IoDecodeData()->CodeSeparator());
    AEngine.SaveStartCode(ARecord);
    AEngine.SaveIoDataFields(ARecord);
    if (AInner)
        AInner();
    AEngine.SaveEndCode(ARecord);
}

// Decodes a line of the project format and writes its record again, as the line a reader
// would read (without the line break the record's fields end may hold).
QString Recode(TIoDataTypes& AEngine, const QString& ALine, bool* AMarkRead = nullptr)
{
    // The line has to be handed over first, because FindLineRecord takes no argument and looks at
    // the engine's current line. A null result means no record type fits, and the caller gets an
    // empty string.
    AEngine.SetCurrentLine(ALine);
    TIODataType* record = AEngine.FindLineRecord();
    if (!record)
        return QString();
    QString buffer = ALine;
    int length = int(buffer.size());
    record->IoDataFields()->NewDecodeFieldData(buffer, record->IoDecodeData(), length);
    // The flag is only ever raised here, so the caller must start it at false. The fields have to
    // be looked at before EncodeRecordLine, which resets them and would wipe out the mark.
    if (AMarkRead)
        for (int i = 0; i < record->IoDataFields()->Count(); ++i)
            *AMarkRead |= record->IoDataFields()->Items(i)->DecodedValue() == NoDataMark;
    AEngine.SetSaveSeperators(record->IoDecodeData()->FieldSeperator(),
                              record->IoDecodeData()->CodeSeparator());
    const QString text = AEngine.EncodeRecordLine(record);
    // The cut is at the first line break only. Breaks inside a value do not count, as they are
    // written as &#13 and &#10. Without a break indexOf gives -1, and left(-1) returns the whole
    // text.
    return text.left(text.indexOf(QStringLiteral("\r\n")));
}

} // namespace

TEST_F(EngineTest, EncodingFields)
{
    Write(QStringLiteral("tst.DEF"), QString::fromUtf8(CodedDefinition));
    auto engine = Engine();
    TIODataType* pin = engine->GetIoDataType(io_PinName);
    TIoDataFields* fields = pin->IoDataFields();
    engine->SetSaveSeperators(QStringLiteral(","), QStringLiteral("="));
    // Both values are set on each call, because encoding the record before has reset them.
    // AOptions is only set when given, so that otherwise the field stays at its default of 7.
    auto encode = [&](const QString& AText, const QString& AOptions = QString()) {
        engine->SetString(fields, AText, df_TheText);
        engine->SetIntegerType(fields, 5, df_X1Pos);
        if (!AOptions.isEmpty())
            engine->SetString(fields, AOptions, df_Options);
        return engine->EncodeRecordLine(pin);
    };
    // The field code holds the code separator's place: "N=" + "=" + value.
    EXPECT_EQ(encode(QStringLiteral("R1")), QStringLiteral("PIN N==R1,X==5;"));
    // With an empty code separator the "=" comes from the field code "N=" alone, so it appears
    // once.
    engine->SetSaveSeperators(QStringLiteral(","), QString());
    EXPECT_EQ(encode(QStringLiteral("R1")), QStringLiteral("PIN N=R1,X=5;"));
    // The optional field is left out at its default, and written when it differs.
    EXPECT_EQ(encode(QStringLiteral("R1"), QStringLiteral("8")),
              QStringLiteral("PIN N=R1,X=5,O=8;"));
    // The fields were reset after the record.
    EXPECT_EQ(fields->FindFieldType(df_Options)->DecodedValue(), QStringLiteral("7"));
    EXPECT_EQ(fields->FindFieldType(df_TheText)->DecodedValue(), QString());
    // A value "#-#" from the program is text, not the write-nothing mark.
    EXPECT_EQ(encode(QStringLiteral("#-#")), QStringLiteral("PIN N=&#35;-#,X=5;"));
    // An empty text is written as a pair of double quotes, so the value is still visible in the
    // line.
    EXPECT_EQ(encode(QString()), QStringLiteral("PIN N=\"\",X=5;"));
    // The comma is the field separator here, so a text that holds one is put in single quotes;
    // unquoted it would read as two fields.
    EXPECT_EQ(encode(QStringLiteral("a,b")), QStringLiteral("PIN N='a,b',X=5;"));
    // A single quote in the text also causes wrapping, and is doubled inside the quotes so that it
    // does not end the value.
    EXPECT_EQ(encode(QStringLiteral("it's")), QStringLiteral("PIN N='it''s',X=5;"));
    // Wrapping all text touches the text field only: X=5 stays bare.
    engine->WrapAllText = true;
    EXPECT_EQ(encode(QStringLiteral("R1")), QStringLiteral("PIN N='R1',X=5;"));
    // WrapAllText is still on at this point, so these two lines also show that NoTextWrap wins
    // over it. The empty text then leaves nothing after "N=", and the comma in "a,b" goes out
    // unprotected.
    engine->NoTextWrap = true;
    EXPECT_EQ(encode(QString()), QStringLiteral("PIN N=,X=5;"));
    EXPECT_EQ(encode(QStringLiteral("a,b")), QStringLiteral("PIN N=a,b,X=5;"));
    engine->NoTextWrap = false;
    engine->WrapAllText = false;
    engine->MultiLineFormat = true;
    // In a multi-line record the separator also stands before the first field, giving ",N=" where
    // the single-line form has "N=".
    EXPECT_EQ(encode(QStringLiteral("R1")), QStringLiteral("PIN ,N=R1,X=5;"));
    engine->MultiLineFormat = false;

    // Every value of a list field is written, each apart from the one before.
    fields->SetDecodedList(df_TheText, 2);
    // On a list field a second SetString adds a value and does not replace the first, so "a" stays
    // at index 0 and "b" goes to index 1.
    engine->SetString(fields, QStringLiteral("a"), df_TheText);
    engine->SetString(fields, QStringLiteral("b"), df_TheText);
    EXPECT_EQ(fields->GetDecodeListCount(df_TheText), 2);
    EXPECT_EQ(fields->GetDecodedListValue(df_TheText, 1), QStringLiteral("b"));
    // The field code is repeated for each list value. X is 0 because the last encoding reset it
    // and nothing has set it since.
    EXPECT_EQ(engine->EncodeRecordLine(pin), QStringLiteral("PIN N=a,N=b,X=0;"));
}

TEST_F(EngineTest, NumbersAndTimesIntoFields)
{
    Write(QStringLiteral("tst.DEF"), QString::fromUtf8(WriteNumberDefinition));
    auto engine = Engine();
    TIODataType* record = engine->GetIoDataType(io_LineData);
    TIoDataFields* fields = record->IoDataFields();
    // X1Position writes half the value it is given. Whole results have no decimals (4 gives 2),
    // others have three (5 gives 2.500). Negative zero loses its sign, and 1e12 gives twelve plain
    // digits, beyond 32 bits and without an exponent.
    const std::pair<double, QString> scaled[] = {
        {4, "2"}, {5, "2.500"}, {-0.0, "0"}, {-3, "-1.500"}, {1e12, "500000000000"},
    };
    for (const auto& [value, text] : scaled) {
        engine->SetIntegerType(fields, value, df_X1Pos);
        EXPECT_EQ(FieldValue(record, df_X1Pos), text) << value;
    }
    // Whole division: 5 halved gives 2 here, where SetIntegerType gave 2.500 for the same field.
    engine->SetModIntegerType(fields, 5, df_X1Pos);
    EXPECT_EQ(FieldValue(record, df_X1Pos), QStringLiteral("2"));
    engine->SetIntegerType(fields, 2.0, df_Y1Pos);
    EXPECT_EQ(FieldValue(record, df_Y1Pos), QStringLiteral("2"));
    // Y1Position has no scaling, so the decimals depend on the value being fractional and not on
    // the field's scale.
    engine->SetIntegerType(fields, 2.5, df_Y1Pos);
    EXPECT_EQ(FieldValue(record, df_Y1Pos), QStringLiteral("2.500"));

    // Absolute coordinates: the offset is subtracted, from 0 as well.
    engine->SetAbsolutCoors(true);
    engine->SetXYZPosition(fields, 0, 100, df_Y1Pos);
    EXPECT_EQ(FieldValue(record, df_Y1Pos), QStringLiteral("-100"));
    engine->SetXYZPosition(fields, 50, 100, df_Y1Pos);
    EXPECT_EQ(FieldValue(record, df_Y1Pos), QStringLiteral("-50"));
    // A scaled coordinate, offset and not.
    engine->SetXYZPosition(fields, 7, 2, df_X1Pos);
    // The offset comes off before the scaling: (7 - 2) / 2 is 2.5. Scaling first would give 7 / 2
    // - 2, which is 1.5.
    EXPECT_EQ(FieldValue(record, df_X1Pos), QStringLiteral("2.500"));
    // The smallest and largest 32-bit values give a difference of -4294967295, which needs more
    // than 32 bits; a subtraction in int would overflow. The minimum is spelled as -2147483647 - 1
    // because 2147483648 itself does not fit an int.
    engine->SetXYZPosition(fields, -2147483647 - 1, 2147483647, df_Y1Pos);
    EXPECT_EQ(FieldValue(record, df_Y1Pos), QStringLiteral("-4294967295"));
    // With absolute coordinates off, the offset of 100 is ignored: 50 stays 50, and 9 is merely
    // halved to 4.500.
    engine->SetAbsolutCoors(false);
    engine->SetXYZPosition(fields, 50, 100, df_Y1Pos);
    EXPECT_EQ(FieldValue(record, df_Y1Pos), QStringLiteral("50"));
    engine->SetXYZPosition(fields, 9, 100, df_X1Pos);
    EXPECT_EQ(FieldValue(record, df_X1Pos), QStringLiteral("4.500"));
    // This leaves X at 2, and Y still holds 50 from above; both appear in the record encoded
    // further down.
    engine->SetXYZPosition(fields, 4, 100, df_X1Pos);
    // The record has a field for only one coordinate of each point: X of the origin and Y of the
    // iso origin. The others have nowhere to go and are passed over.
    engine->SetOrigo(fields, {1, 2, 3});
    engine->SetIsoOrigo(fields, {4, 5});
    EXPECT_EQ(FieldValue(record, df_XOrigo), QStringLiteral("1"));
    EXPECT_EQ(FieldValue(record, df_YIsoOrigo), QStringLiteral("5"));

    // A time of 0 stands for no time and leaves the field's default text, here "never".
    engine->SetSaveTime(fields, 0, df_SaveTime);
    EXPECT_EQ(FieldValue(record, df_SaveTime), QStringLiteral("never"));
    const Integer packed = DateTimeToFileDate(EncodeDate(2023, 12, 24) + EncodeTime(13, 45, 10, 0));
    engine->SetSaveTime(fields, packed, df_SaveTime);
    EXPECT_EQ(FieldValue(record, df_SaveTime), QStringLiteral("24-12-2023 13:45:10"));
    EXPECT_EQ(engine->GetSaveTime(fields, df_SaveTime), packed);
    // The separator is now a blank, which the date text holds between day and time, so the time is
    // written in quotes while the numbers stay bare.
    engine->SetSaveSeperators(QStringLiteral(" "), QString());
    EXPECT_EQ(engine->EncodeRecordLine(record),
              QStringLiteral(".L 2 50 '24-12-2023 13:45:10' 1 5"));

    // A 0 is written as its digit whatever the field defaults to ("never") or held before in
    // the same record.
    engine->SetIntegerType(fields, 0, df_SaveTime);
    engine->SetIntegerType(fields, 5, df_Y1Pos);
    engine->SetIntegerType(fields, 0, df_Y1Pos);
    engine->SetIntegerType(fields, 0, df_XOrigo);
    engine->SetXYZPosition(fields, 0, 0, df_X1Pos);
    // Encoding reset the fields above, so the 0 for the time had to replace "never". The fifth 0
    // is the default of YIsoOrigo, which was not set again.
    EXPECT_EQ(engine->EncodeRecordLine(record), QStringLiteral(".L 0 0 0 0 0"));
}

TEST_F(EngineTest, ProjectFileRoundTrip)
{
    auto engine = ProjectEngine();
    TIODataType* project = engine->GetIoDataType(io_SchematicData);
    TIODataType* page = engine->GetIoDataType(io_PageData);
    TIODataType* line = engine->GetIoDataType(io_LineData);
    EXPECT_EQ(project->SaveFormat()->Count(), 1);
    EXPECT_EQ(project->SaveFormat()->Items(0), page);
    const QString text = QStringLiteral("two\r\nlines and a \"quote\"\ttab");

    const QString name = FDir.File(QStringLiteral("a.pro"));
    TKvnFile file;
    ASSERT_EQ(file.CreateFile(name), kfOK);
    engine->SetkvnFile(&file);
    engine->SetString(project->IoDataFields(), QStringLiteral("My project"), df_TheText);
    // The inner function runs after the project's start code and fields and before its end code,
    // so the page lands between .Project and .EndProject, and the lines between .Page and .EndPage
    // in the same way.
    WriteRecord(*engine, project, [&] {
        engine->SetIntegerType(page->IoDataFields(), 1, df_PageIndex);
        WriteRecord(*engine, page, [&] {
            engine->SetAPoint(line->IoDataFields(), {1000, -2000, 0}, true);
            engine->SetString(line->IoDataFields(), text, df_TheText);
            engine->SetIntegerType(line->IoDataFields(), 300, df_PenWidth);
            WriteRecord(*engine, line);
            // Only the text is set for the second line. Its coordinates come out as 0 and its pen
            // width is missing, which shows that writing the first line left no values behind.
            engine->SetString(line->IoDataFields(), QStringLiteral("#-#"), df_TheText);
            WriteRecord(*engine, line);
        });
    });
    EXPECT_EQ(engine->IoErrorNo(), 0);
    ASSERT_EQ(file.CloseFile(), kfOK);
    // The engine holds a pointer to a local file object, so it is taken away before the object's
    // life ends.
    engine->SetkvnFile(nullptr);
    // The file starts with the UTF-8 byte order mark. The line break inside the text is written as
    // codes, so the record stays on one line, while double quotes and the tab stand as they are
    // within single quotes.
    EXPECT_EQ(FDir.Read(QStringLiteral("a.pro")),
              QByteArray("\xEF\xBB\xBF"
                         ".Project V17.0 'My project'\r\n"
                         ".Page 1\r\n"
                         ".Line 1000 -2000 0 0 0 0 "
                         "'two&#13&#10lines and a \"quote\"\ttab' 300\r\n"
                         ".Line 0 0 0 0 0 0 &#35;-#\r\n"
                         ".EndPage\r\n"
                         ".EndProject\r\n"));

    // Read back: the value holds its line break again.
    TKvnFile input;
    ASSERT_EQ(input.OpenFile(name), kfOK);
    QStringList texts;
    QList<T3DLongPoint> points;
    engine->InitObjectData();
    while (!input.Eof()) {
        QString read;
        ASSERT_EQ(input.ReadLN(read), kfOK);
        engine->SetCurrentLine(read);
        TIODataType* record = engine->ReadRecordLine();
        // There is one record object per type, so comparing pointers tells the kind of line. The
        // next .Line fills the same object again, which is why text and point are copied out on
        // each pass.
        if (record == line) {
            texts.append(engine->GetString(line->IoDataFields(), df_TheText));
            points.append(
                engine->Get3DLongPoint(line->IoDataFields(), df_X1Pos, df_Y1Pos, df_Z1Pos));
        }
        if (record)
            engine->CloseRecord();
    }
    EXPECT_TRUE(engine->Finished());
    // A user text "#-#" is kept, not taken for the write-nothing mark.
    EXPECT_EQ(texts, (QStringList{text, QStringLiteral("#-#")}));
    EXPECT_EQ(points[0], (T3DLongPoint{1000, -2000, 0}));
}

// Whole numbers are kept as digits in the field; every way of reading them gives what the text
// of the same number gives.
TEST_F(EngineTest, WholeNumbersReadAsTheirTexts)
{
    auto engine = ProjectEngine();
    TIODataType* line = engine->GetIoDataType(io_LineData);
    TIoDataField* field = line->IoDataFields()->FindFieldType(df_X1Pos);
    TIoDataField text;
    // Values lie around changes in digit count and at the 32-bit and 64-bit limits. 4294967296 and
    // 429496729600 have only zeros in their low 32 bits, so code that cut them to 32 bits would
    // take them for 0. The 64-bit minimum cannot be negated within its own type.
    const qint64 numbers[] = {0,
                              1,
                              -1,
                              7,
                              9,
                              10,
                              -10,
                              99,
                              100,
                              -101,
                              250,
                              -250,
                              2147483647,
                              -2147483647 - 1,
                              4294967295,
                              -4294967295,
                              4294967296,
                              -4294967296,
                              429496729600,
                              999999999999999999,
                              -999999999999999999,
                              std::numeric_limits<qint64>::max(),
                              std::numeric_limits<qint64>::min()};
    for (const qint64 n : numbers) {
        SCOPED_TRACE(n);
        const QString expected = QString::number(n);
        text.AssignDecodedValue(expected);
        field->SetWholeNumber(n);
        // The view, the zero test and the copy come before the first DecodedValue call, so they
        // are checked on the field as SetWholeNumber left it.
        EXPECT_EQ(field->DecodedView(), text.DecodedView());
        EXPECT_EQ(field->ValueIsZero(), text.ValueIsZero());
        const std::unique_ptr<TIoDataField> copy(field->CopyField());
        EXPECT_EQ(field->DecodedValue(), expected);
        // A number outside the Integer range reads as 0 and is not cut to the nearest limit. For
        // 4294967296 clamp gives 2147483647, which differs from n, so 0 is expected.
        EXPECT_EQ(engine->GetIntegerData(line->IoDataFields(), df_X1Pos),
                  std::clamp<qint64>(n, INT_MIN, INT_MAX) == n ? Integer(n) : 0);
        // The copy keeps its value when the field takes the next.
        field->SetWholeNumber(n == 0 ? 1 : 0);
        // The field now holds 0, or 1 where n was 0, so a copy that shared its storage would show
        // the wrong value here.
        EXPECT_EQ(copy->DecodedValue(), expected);
        field->SetWholeNumber(n);
        field->SetDecodeList(true);
        field->SetWholeNumber(n);
        // The same number was set before and after the switch to a list, so item 0 must be n
        // whichever of the two it came from.
        EXPECT_EQ(field->DecodeValueList()->Strings(0), expected);
        field->SetDecodeList(false);
        field->RestoreDecodedValue(RestoreAfterWrite);
        EXPECT_EQ(field->DecodedValue(), field->DefaultValue());
    }
}

// A record's fields appended at once give what its fields give one by one, in every writing
// mode: separators of one and more characters, code separators, field codes, wrapped and
// unwrapped texts, multi-line records, list fields, and values to be quoted or left out.
TEST_F(EngineTest, FieldsAtOnceAsFieldByField)
{
    auto engine = ProjectEngine();
    TIODataType* line = engine->GetIoDataType(io_LineData);
    TIoDataFields* fields = line->IoDataFields();
    std::vector<QString> texts = {QString(),
                                  QStringLiteral("#-#"),
                                  QStringLiteral("it's"),
                                  QStringLiteral("a \"b\""),
                                  QStringLiteral("x y"),
                                  QStringLiteral("a,b"),
                                  QString::fromUtf8("L\u00e4nge \u2713"),
                                  QString(300, u'w'),
                                  QStringLiteral("250")};
    // Around the room a record starts with, and far beyond it.
    for (int n = 240; n <= 270; ++n)
        texts.push_back(QString(n, u'v'));
    texts.push_back(QString(5000, u'u'));
    // Six numbers are paired with the longer list of texts through t % 6. The fifth literal is not
    // exact as a double: it rounds to -1000000000000000000, one digit longer than it looks.
    const double numbers[] = {0, -1, 250, 2147483647.0, -999999999999999999.0, 1.25};
    struct TMode {
        const char* FieldSep;
        const char* CodeSep;
        bool Wrap, NoWrap, MultiLine, Coded, List;
        // The first field may be left out: the next one then stands first.
        bool FirstOptional = false;
    };
    // Entries without an eighth value keep FirstOptional at false. With "-" or "5" as separator a
    // number such as -1 or 250 contains it, so numbers cannot be taken as never needing quotes.
    const TMode modes[] = {
        {" ", "", false, false, false, false, false},
        {",", "", false, false, false, false, false},
        {" ", "", true, false, false, false, false},
        {" ", "", false, true, false, false, false},
        {" ", "", false, false, true, false, false},
        {";;", "", false, false, false, false, false},
        {" ", "=", false, false, false, false, false},
        {" ", "", false, false, false, true, false},
        {" ", "", false, false, false, false, true},
        {"", "", false, false, false, false, false},
        // Separators that numbers hold.
        {"-", "", false, false, false, false, false},
        {"5", "", false, false, false, false, false},
        {" ", "", false, false, false, false, false, true},
        {" ", "", false, false, true, false, false, true},
        {" ", "", true, false, false, false, false, true},
    };
    TIoDataField* text = fields->FindFieldType(df_TheText);
    TIoDataField* x = fields->FindFieldType(df_X1Pos);
    for (const TMode& mode : modes) {
        engine->SetSaveSeperators(QString::fromLatin1(mode.FieldSep),
                                  QString::fromLatin1(mode.CodeSep));
        engine->WrapAllText = mode.Wrap;
        engine->NoTextWrap = mode.NoWrap;
        engine->MultiLineFormat = mode.MultiLine;
        text->SetFieldCode(mode.Coded ? QStringLiteral("T") : QString());
        x->SetOptional(mode.FirstOptional);
        for (int t = 0; t < int(texts.size()); ++t) {
            SCOPED_TRACE(
                QStringLiteral("%1|%2|%3").arg(mode.FieldSep, mode.CodeSep).arg(t).toStdString());
            // Both ways of writing need exactly the same values, so one function sets them twice.
            // The list mode is set before the text, and in that mode the text that follows is
            // added too, the last one wrapping round to the first.
            const auto fill = [&] {
                text->SetDecodeList(mode.List);
                engine->SetIntegerType(fields, numbers[t % std::size(numbers)], df_X1Pos);
                engine->SetIntegerType(fields, -t, df_Y1Pos);
                engine->SetIntegerType(fields, t % 2 ? 250 : t, df_PenWidth);
                engine->SetString(fields, texts[t], df_TheText);
                if (mode.List)
                    engine->SetString(fields, texts[(t + 1) % texts.size()], df_TheText);
            };
            fill();
            QString oneByOne;
            // One flag runs through all the calls for a record, since a field that is left out
            // must not use up the first place.
            bool first = true;
            for (int i = 0; i < fields->Count(); ++i)
                oneByOne += engine->SaveIoDataField(fields->Items(i), first);
            oneByOne += line->IoDecodeData()->FieldsEnd();
            // Unlike EncodeRecordLine, this loop works on single fields, so the record is reset by
            // hand. In list mode the second fill would otherwise add to the first one's values.
            fields->ReInitDecodedValue(RestoreAfterWrite);
            fill();
            // Behind the start code: appended to a text that is not empty.
            EXPECT_EQ(engine->EncodeRecordLine(line), QStringLiteral(".Line ") + oneByOne);
        }
    }
    // Code, list mode and optional flag are set on the fields themselves and outlast a record, so
    // they are put back.
    text->SetDecodeList(false);
    text->SetFieldCode(QString());
    x->SetOptional(false);
}

// Records written in blocks on the block writer's thread, through to the file, give the bytes of
// records written one by one; a failed block write stops the output with its code.
TEST_F(EngineTest, BufferedBlocksWriteTheBytesOfDirectWrites)
{
    auto engine = ProjectEngine();
    TIODataType* project = engine->GetIoDataType(io_SchematicData);
    TIODataType* line = engine->GetIoDataType(io_LineData);
    TIoDataFields* fields = line->IoDataFields();
    // The texts take one to four bytes per character in UTF-8; the last is a surrogate pair in the
    // QString. Seven texts against nine numbers share no factor, so a pairing returns only after
    // 63 lines.
    const QString texts[] = {QString::fromUtf8("L\u00e4nge \u2713"),
                             QString::fromUtf8("it's"),
                             QString::fromUtf8("a \"b\""),
                             QString::fromUtf8(""),
                             QString::fromUtf8("#-#"),
                             QString::fromUtf8("x y"),
                             QString::fromUtf8("\U0001F600")};
    const double numbers[] = {0,    -1,  1,   2147483647.0, -2147483648.0, 999999999999999999.0,
                              -1.5, 250, 1e20};
    // With ARecords the lines go in whole as the project writer puts them (BufferRecord), every
    // thousandth piece by piece between them.
    const auto save = [&](bool ABuffered, bool AAbort, int ALines, bool ARecords = false) {
        const QString name = FDir.File(QStringLiteral("blocks.pro"));
        // All runs use the same name. Removing the old file first means that a file found
        // afterwards can only come from the latest run.
        QFile::remove(name);
        TKvnFile file;
        EXPECT_EQ(file.CreateFile(name), kfOK);
        file.SetWriteThrough(ABuffered);
        if (AAbort)
            file.UserAbort();
        // An error code stays set and stops further output, so one left by an earlier run has to
        // be cleared before this run can write anything.
        engine->SetIoErrorNo(0);
        engine->SetkvnFile(&file);
        engine->SetWriteBuffered(ABuffered);
        WriteRecord(*engine, project, [&] {
            // The loop ends once an error shows. With buffering that can be some lines after the
            // failed write, because the blocks are written on another thread.
            for (int i = 0; i < ALines && engine->IoErrorNo() == 0; ++i) {
                engine->SetAPoint(fields, {i, -i, i % 3}, true);
                engine->SetIntegerType(fields, numbers[i % std::size(numbers)], df_Layer);
                engine->SetIntegerType(fields, i % 2 ? 250 : i, df_PenWidth);
                engine->SetString(fields, texts[i % std::size(texts)], df_TheText);
                if (ARecords && i % 1000 != 0) {
                    // BufferRecord is called without going through WriteRecord, so the separators
                    // are set here.
                    engine->SetSaveSeperators(line->IoDecodeData()->FieldSeperator(),
                                              line->IoDecodeData()->CodeSeparator());
                    EXPECT_TRUE(engine->BufferRecord(line, true));
                } else {
                    WriteRecord(*engine, line);
                }
            }
        });
        // Buffering is ended before the error is read and the file closed, so that records still
        // held in a block, and a failure in writing them, count in the result.
        engine->SetWriteBuffered(false);
        const int error = engine->IoErrorNo();
        if (error == 0) {
            EXPECT_EQ(file.CloseFile(), kfOK);
        }
        engine->SetkvnFile(nullptr);
        return std::make_pair(error,
                              error == 0 ? FDir.Read(QStringLiteral("blocks.pro")) : QByteArray());
    };
    // Several blocks, and less than one.
    for (const int lines : {60000, 10}) {
        SCOPED_TRACE(lines);
        const auto direct = save(false, false, lines);
        const auto blocks = save(true, false, lines);
        const auto records = save(true, false, lines, true);
        EXPECT_EQ(direct.first, 0);
        EXPECT_EQ(blocks.first, 0);
        EXPECT_EQ(records.first, 0);
        // Two empty results would also be equal, so this makes sure the lines were really written,
        // at 20 bytes or more per line.
        EXPECT_GT(direct.second.size(), lines * 20);
        EXPECT_TRUE(blocks.second == direct.second);
        EXPECT_TRUE(records.second == direct.second);
    }
    // The abort is requested before the first record, and both ways of writing must report the
    // same code. Afterwards no file may be left under the name.
    EXPECT_EQ(save(true, true, 60000).first, kfAborted);
    EXPECT_EQ(save(false, true, 60000).first, kfAborted);
    EXPECT_FALSE(QFile::exists(FDir.File(QStringLiteral("blocks.pro"))));
}

TEST_F(EngineTest, FirstWriteErrorStopsTheOutput)
{
    auto engine = ProjectEngine();
    TIODataType* page = engine->GetIoDataType(io_PageData);
    // No file has been given to the engine yet, so the very first write sets kfNotOpen.
    engine->SaveStartCode(page);
    EXPECT_EQ(engine->IoErrorNo(), kfNotOpen);
    TKvnFile file;
    engine->SetkvnFile(&file);
    // This replaces kfNotOpen with another code, so the check below can tell that the writes
    // neither changed the code nor reached the file, although the file itself is open by then.
    engine->SetIoErrorNo(kfWriteError);
    const QString name = FDir.File(QStringLiteral("b.pro"));
    ASSERT_EQ(file.CreateFile(name), kfOK);
    WriteRecord(*engine, page);
    EXPECT_EQ(engine->IoErrorNo(), kfWriteError);
    EXPECT_EQ(file.Position(), 3); // the byte order mark only
    engine->SetkvnFile(nullptr);
}

TEST_F(EngineTest, DecodingThenEncodingIsIdempotent)
{
    auto engine = ProjectEngine();
    // Missing values, runs of blanks, unclosed and doubled quotes, control characters and surplus
    // values. Even ".xyz 5" has to find a record, as an empty result fails the test.
    const QString lines[] = {
        ".Line 1 2 3",
        ".Line",
        ".Line  ",
        ".line 1   2 \"\" '' ''' x",
        ".Line 'a''b'c\"d\" 'e",
        ".Line \"x y\" 'unclosed",
        ".Line \x01 &#13 #-#",
        ".Line 1 2 3 4 5 6 7 8 9",
        ".Project",
        ".Project V16 'x' 'y' z",
        ".xyz 5",
        ".Page 'a b'",
    };
    for (const QString& line : lines) {
        bool mark = false;
        const QString once = Recode(*engine, line, &mark);
        ASSERT_FALSE(once.isEmpty()) << line.toStdString();
        // A field read as the write-nothing mark is not written back, so the second pass may see a
        // different set of values; such lines are only checked for giving some text.
        if (!mark) {
            EXPECT_EQ(Recode(*engine, once), once) << line.toStdString();
        }
    }

    // Lines of random characters that begin like a record.
    const QString alphabet = QStringLiteral(" '\"#-&;ab1\t\x01\u00E4");
    // The last start has no blank, so random characters can run on from the record name, and its
    // capitals test the match without regard to case.
    const QString starts[] = {".Line ", ".Project ", ".Page ", ".LINE"};
    // The fixed seed gives the same 20000 lines on each run, so a failing line can be found again.
    QRandomGenerator random(17);
    for (int n = 0; n < 20000; ++n) {
        QString line = starts[random.bounded(4)];
        const int length = random.bounded(16);
        for (int i = 0; i < length; ++i)
            line += alphabet[random.bounded(alphabet.size())];
        bool mark = false;
        const QString once = Recode(*engine, line, &mark);
        // Unlike the fixed lines above, a random one may match no record at all; it is then passed
        // over.
        if (once.isEmpty() || mark)
            continue;
        ASSERT_EQ(Recode(*engine, once), once) << line.toStdString();
    }
}
