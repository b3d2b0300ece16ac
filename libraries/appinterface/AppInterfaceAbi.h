/*
 * Fixes the binary layout that a program and a separately built library must share: flag bits,
 * plain records with checked offsets, routine types and numbered export names. A single kind bit
 * selects a record through RecordSize, while the record routines take a bare void pointer, so both
 * sides have to agree on the layout beforehand. Text travels inside the records as fixed arrays,
 * filled by SetShort and read by GetShort, so no string memory changes hands. The names built by
 * OrdinalNames are in ordinal order, with ordinal n at index n - 1.
 */
#pragma once
// The C boundary of the tool-application interface library (KvnAppIn.so): the numbered routines
// the program binds, the kind bits and the records that cross it. Linux libraries have no
// ordinals: ordinal n is the export "KvnAppIn<n>". Integers are little-endian as the machine
// keeps them; a short string is a length byte and at most 255 characters in the ANSI code page.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace appin {

inline constexpr uint16_t InterfaceVersion = 101;
// The largest value one length byte can hold; with that byte in front, it gives the 256 bytes of
// ShortString, so the two must change together.
inline constexpr int ShortStringMax = 255;

// Kind bits of the export flags, the import flags and the begin and end calls.
enum : uint32_t {
    kb_Symbols = 1,
    kb_Connections = 2,
    kb_Lines = 4,
    kb_LinePoints = 8,
    kb_Texts = 16,
    kb_PageDataFields = 32,
    kb_Arcs = 64,
    kb_LibTypeTexts = 128,
    kb_LibTypeDataFields = 256,
    kb_ProjectTitle = 512,
    kb_Pages = 1024,
    // A flag without a record: RecordSize gives 0 for it, as it does for kb_RequestProgram and
    // kb_ApplyChanges.
    kb_Export = 2048,
    kb_SymbolDataFields = 4096,
    kb_RequestProgram = 8192,
    kb_ApplyChanges = 16384,
    // The value 32768 is skipped, so the bits above it do not follow on from kb_ApplyChanges.
    kb_AskData = 65536,
    kb_LibTypes = 131072,
    kb_RefDesignations = 262144,
};

// Scope of a request.
enum : uint16_t {
    sc_Project = 0,
    sc_CurrentPage = 1,
    sc_Selection = 2
};

using ShortString = std::array<unsigned char, 256>;

// Longer text is cut without notice: 300 bytes are stored as length 255 and the first 255 bytes.
// The view must not point into AText itself, because the array is cleared before the copy.
inline void SetShort(ShortString& AText, std::string_view AValue)
{
    const size_t Length = AValue.size() < size_t(ShortStringMax) ? AValue.size() : ShortStringMax;
    // Clears the tail too, so a shorter text leaves no remains of an earlier one in a record that
    // crosses the boundary as raw bytes. A text of 255 bytes fills the array and has no zero after
    // it.
    AText.fill(0);
    AText[0] = static_cast<unsigned char>(Length);
    std::memcpy(AText.data() + 1, AValue.data(), Length);
}

// Never reads past the 256 bytes, whatever the length byte says.
inline std::string GetShort(const ShortString& AText)
{
    // The length comes from the first byte and not from a terminator, so zero bytes within the
    // text are kept and a full array reads correctly.
    return std::string(reinterpret_cast<const char*>(AText.data()) + 1, AText[0]);
}

// The records have no default values: one declared without braces holds undefined numbers and text
// lengths until each field is set, while empty braces zero them.
struct TSymbolRecord {
    int32_t Page, Symbol;
    ShortString Name, TypeText;
    int32_t TypeX, TypeY, TypeZ;
    ShortString Article, Function;
    int32_t FunctionX, FunctionY, FunctionZ;
    ShortString PreText;
    int32_t X, Y, Z;
    uint8_t Layer;
    int32_t Direction;
    uint8_t Orientation;
    double Scale;
    ShortString LibType;
    uint8_t SymbolType;
    int32_t Left, Top, Right, Bottom;
    uint8_t Mirrored;
    double Quantity;
};
// Padding is part of the format: Layer stands at 1324 and Direction at 1328, after three unused
// bytes. The checks catch a changed size or a shifted field, but not two neighbours of the same
// type changing places, such as Left and Top.
static_assert(sizeof(TSymbolRecord) == 1632 && offsetof(TSymbolRecord, PreText) == 1056 &&
              offsetof(TSymbolRecord, Scale) == 1336 && offsetof(TSymbolRecord, LibType) == 1344 &&
              offsetof(TSymbolRecord, Mirrored) == 1620);

struct TConnectionRecord {
    int32_t Page, Symbol, Connection, Join;
    ShortString PinName, PinFunction, PinLabel, PinDescription;
    int32_t X, Y, Z;
    uint8_t Layer;
};
static_assert(sizeof(TConnectionRecord) == 1056 && offsetof(TConnectionRecord, X) == 1040);

struct TLineRecord {
    int32_t Page, Line;
    ShortString Name, Type, Article, Function;
    uint8_t Layer, Style, PenIndex;
    int32_t PenWidth, Distance;
    uint8_t Filled, Extended, Electrical;
    double Quantity;
};
static_assert(sizeof(TLineRecord) == 1056 && offsetof(TLineRecord, Layer) == 1032 &&
              offsetof(TLineRecord, Filled) == 1044 && offsetof(TLineRecord, Quantity) == 1048);

struct TPointRecord {
    int32_t Page, Line, Point, Join;
    int32_t X, Y, Z;
};
static_assert(sizeof(TPointRecord) == 28);

struct TTextRecord {
    int32_t Page, Text;
    ShortString Value;
    int32_t X, Y, Z;
    uint8_t Layer, PenIndex, Origin;
    int16_t Height, Width;
    int32_t Direction;
    uint8_t Outline, TranslationLock;
};
static_assert(sizeof(TTextRecord) == 292 && offsetof(TTextRecord, Height) == 280 &&
              offsetof(TTextRecord, Outline) == 288);

struct TPageDataFieldRecord {
    int32_t Page, Field;
    ShortString Displayed, PreText, Data;
    int32_t X, Y, Z;
    uint8_t Layer, PenIndex, Origin;
    int16_t Height, Width;
    int32_t Direction;
    uint8_t Outline;
};
static_assert(sizeof(TPageDataFieldRecord) == 804 && offsetof(TPageDataFieldRecord, X) == 776 &&
              offsetof(TPageDataFieldRecord, Height) == 792 &&
              offsetof(TPageDataFieldRecord, Outline) == 800);

struct TSymbolDataFieldRecord {
    int32_t Page, Symbol, Field;
    ShortString Displayed, PreText, Data;
};
static_assert(sizeof(TSymbolDataFieldRecord) == 780 &&
              offsetof(TSymbolDataFieldRecord, Data) == 524);

struct TLibTypeDataFieldRecord {
    int32_t LibType, Field;
    ShortString Displayed, PreText, Data;
};
static_assert(sizeof(TLibTypeDataFieldRecord) == 776 &&
              offsetof(TLibTypeDataFieldRecord, Data) == 520);

struct TArcRecord {
    int32_t Page, Arc, Radius, StartAngle, EndAngle;
    int32_t X, Y, Z;
    uint8_t Layer, PenIndex;
    int32_t PenWidth;
    uint8_t Orientation;
    double Ellipse;
    int32_t Rotation;
};
// Orientation ends at 41 and Ellipse starts at 48, which needs doubles aligned to 8 bytes.
// Rotation ends at 60, and the same alignment rounds the size up to 64.
static_assert(sizeof(TArcRecord) == 64 && offsetof(TArcRecord, PenWidth) == 36 &&
              offsetof(TArcRecord, Ellipse) == 48 && offsetof(TArcRecord, Rotation) == 56);

struct TLibTypeRecord {
    int32_t LibType;
    ShortString Name, Title;
    int32_t Left, Top, Right, Bottom;
};
static_assert(sizeof(TLibTypeRecord) == 532 && offsetof(TLibTypeRecord, Left) == 516);

struct TLibTypeTextRecord {
    int32_t LibType, Text;
    ShortString Value;
    uint8_t TranslationLock;
};
static_assert(sizeof(TLibTypeTextRecord) == 268 &&
              offsetof(TLibTypeTextRecord, TranslationLock) == 264);

struct TRefDesignationRecord {
    ShortString Designation, Description;
};
// Two byte arrays need no alignment, so the size is exactly 2 * 256.
static_assert(sizeof(TRefDesignationRecord) == 512);

struct TPageRecord {
    int32_t Page;
    ShortString Number, Title;
    int32_t PageType, PageFunction;
};
static_assert(sizeof(TPageRecord) == 524 && offsetof(TPageRecord, PageType) == 516);

struct TAskDataRecord {
    ShortString Question, Answer;
};
static_assert(sizeof(TAskDataRecord) == 512);

// The size of a record of a kind; 0 for a kind without records here.
inline constexpr size_t RecordSize(uint32_t AKind)
{
    // Compares the whole value and does not test bits, so a combined mask gives 0: kb_Symbols |
    // kb_Lines is 5 and matches no case. Split a mask into single bits before asking.
    switch (AKind) {
    case kb_Symbols:
        return sizeof(TSymbolRecord);
    case kb_Connections:
        return sizeof(TConnectionRecord);
    case kb_Lines:
        return sizeof(TLineRecord);
    case kb_LinePoints:
        return sizeof(TPointRecord);
    case kb_Texts:
        return sizeof(TTextRecord);
    case kb_PageDataFields:
        return sizeof(TPageDataFieldRecord);
    case kb_Arcs:
        return sizeof(TArcRecord);
    case kb_LibTypeTexts:
        return sizeof(TLibTypeTextRecord);
    case kb_LibTypeDataFields:
        return sizeof(TLibTypeDataFieldRecord);
    case kb_SymbolDataFields:
        return sizeof(TSymbolDataFieldRecord);
    case kb_LibTypes:
        return sizeof(TLibTypeRecord);
    case kb_RefDesignations:
        return sizeof(TRefDesignationRecord);
    // A project title travels in the same record type as a page.
    case kb_ProjectTitle:
    case kb_Pages:
        return sizeof(TPageRecord);
    case kb_AskData:
        return sizeof(TAskDataRecord);
    default:
        return 0;
    }
}

// The import request the library fills: the import flags, then one byte per field (non-zero:
// the field is changed).
inline constexpr size_t ImportRequestSize = 96;
// TGetRequestProc passes no length with its request buffers, so their sizes have to be agreed
// through constants.
inline constexpr size_t DatabaseRequestSize = 23;
// Byte positions in the import request, not bits or consecutive numbers. They start at 4, behind
// the 32-bit import flags, and must stay below ImportRequestSize; the gaps have to remain, since
// closing one would move every later field.
enum : size_t {
    ir_SymbolName = 4,
    ir_SymbolType = 5,
    ir_SymbolTypePos = 6,
    ir_SymbolArticle = 7,
    ir_SymbolFunction = 8,
    ir_SymbolFunctionPos = 9,
    ir_SymbolPreText = 10,
    ir_SymbolPos = 11,
    ir_SymbolCreate = 16,
    ir_SymbolQuantity = 20,
    ir_PinName = 24,
    ir_PinFunction = 25,
    ir_PinLabel = 26,
    ir_PinDescription = 27,
    ir_LineName = 30,
    ir_LineType = 31,
    ir_LineArticle = 32,
    ir_LineFunction = 33,
    ir_Text = 44,
    ir_TextLock = 53,
    ir_PageFieldPreText = 55,
    ir_LibTypeText = 78,
    ir_LibTypeTextLock = 79,
    ir_LibTypeFieldPreText = 81,
    ir_AskAnswer = 85,
    ir_RefDescription = 87,
    ir_PageTitle = 89,
};

extern "C" {
using TVersionProc = uint16_t();
using TDefinitionDialogProc = uint8_t(void* AOwner, unsigned char* ADefinition, int32_t AMax,
                                      uint8_t* AChanged, uint8_t* ARunAgain);
using TAddFieldNameProc = uint8_t(int32_t AKind, const unsigned char* AName);
using TGetRequestProc = uint8_t(uint32_t* AExportFlags, uint8_t* ADatabaseRequest, uint16_t* AScope,
                                uint8_t* AImportRequest, const unsigned char* ADefinition);
using TTextProc = void(unsigned char* AText, int32_t AMax);
using TPrepareRunProc = uint8_t(uint32_t AImportFlags);
using TAfterRunProc = void(uint32_t* AImportFlags);
using TKindProc = uint8_t(uint32_t AKind);
using TRecordProc = uint8_t(const void* ARecord);
using TFieldNameProc = uint8_t(int32_t AKind, uint16_t AIndex, unsigned char* AName, int32_t AMax);
using TFieldValueProc = uint8_t(int32_t AKind, const unsigned char* AValue);
using TReadProc = uint8_t(void* ARecord, uint8_t* AEndOfData);
}

// Ordinals.
enum : int {
    ord_DefinitionDialog = 1,
    ord_GetRequest = 2,
    ord_BeginExport = 3,
    ord_EndExport = 4,
    ord_Symbol = 5,
    ord_SymbolDataField = 6,
    ord_Connection = 7,
    ord_Line = 8,
    ord_LinePoint = 9,
    ord_Text = 10,
    ord_PageDataField = 11,
    ord_Arc = 12,
    ord_LibTypeText = 13,
    ord_LibTypeDataField = 14,
    ord_ProjectTitle = 15,
    ord_Page = 16,
    ord_AddFieldName = 17,
    ord_FieldValue = 18,
    ord_RecordWritten = 19,
    ord_BeginImport = 20,
    ord_EndImport = 21,
    // From here to ord_ReadPage a read ordinal is its export ordinal plus 17: ord_Symbol 5 gives
    // 22, ord_Page 16 gives 33. The unnamed 26, 29 and 32 fall where line points, arcs and the
    // project title would be.
    ord_ReadSymbol = 22,
    ord_ReadSymbolDataField = 23,
    ord_ReadConnection = 24,
    ord_ReadLine = 25,
    ord_ReadText = 27,
    ord_ReadPageDataField = 28,
    ord_ReadLibTypeText = 30,
    ord_ReadLibTypeDataField = 31,
    ord_ReadPage = 33,
    ord_FieldName = 34,
    ord_Program = 35,
    ord_Parameters = 36,
    ord_PrepareRun = 38,
    ord_AfterRun = 39,
    ord_AskData = 40,
    ord_ReadAskData = 41,
    ord_LibType = 42,
    ord_ReadRefDesignation = 43,
    ord_RefDesignation = 44,
    // The highest ordinal, and the upper bound of the loop in OrdinalNames; a higher one would
    // need that loop extended.
    ord_Version = 100,
};

// Export names for ordinals 1 to 100 (most of them unused).
inline const std::vector<const char*>& OrdinalNames()
{
    // Owns the characters that Pointers refers to, so it must be built first, live as long and
    // never change: growing the vector could move the strings and leave the pointers dangling.
    static const std::vector<std::string> Names = [] {
        std::vector<std::string> Result;
        for (int I = 1; I <= 100; ++I)
            Result.push_back("KvnAppIn" + std::to_string(I));
        return Result;
    }();
    static const std::vector<const char*> Pointers = [] {
        std::vector<const char*> Result;
        // The reference matters: a copy of the string would be destroyed after each pass, and its
        // pointer with it.
        for (const std::string& Name : Names)
            Result.push_back(Name.c_str());
        return Result;
    }();
    // Both tables are built once, on the first call, and the list has exactly 100 entries with no
    // null pointer at its end.
    return Pointers;
}

} // namespace appin
