// kvnsampletool: a small tool application. It reads the objects the interface library left in
// the exchange folder and writes change records back, one per operation of its command line:
//   kvnsampletool FOLDER name=OLD:NEW    renames the exported symbols named OLD
//                        title=TEXT       the project title
//                        pagetitle=I:TEXT the title of exported page I
//                        create=TYPE:NAME a new page with a symbol of library type TYPE, then
//                                         names it (records -3/-3, then -2/-2)
//                        pretext=NAME:P   the pre-text of the signal symbol NAME
//                        ask=QUESTION:ANSWER
//                        text=I:TEXT      free text I of page 0
//                        cut              half a symbol record (a damaged file)
//                        first=N:SUFFIX   the first N exported symbols get SUFFIX after
//                                         their names (a bulk of change records)
//                        set=K:I:VALUE    sends exported record I of kind K back with one field
//                                         changed: 2 the pin name, 4096 and 256 the data text
//                                         and pre-text, 4 the line name, 32 the pre-text, 128
//                                         the text, 262144 the description
//   kvnsampletool REQUEST DEFINITION      as request program: writes the definition's
//                                         "RequestFlags" as the run's new export flags

#include "libraries/appinterface/AppInterfaceAbi.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace appin;

namespace {

template <class R> std::vector<R> ReadAll(const std::string& APath)
{
    std::vector<R> Result;
    std::ifstream In(APath, std::ios::binary);
    R Record;
    while (In.read(reinterpret_cast<char*>(&Record), sizeof Record))
        Result.push_back(Record);
    return Result;
}

template <class R> void Append(const std::string& APath, const R& ARecord)
{
    std::ofstream(APath, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(&ARecord), sizeof ARecord);
}

std::pair<std::string, std::string> Split(const std::string& AText)
{
    const size_t Colon = AText.find(':');
    if (Colon == std::string::npos)
        return {AText, {}};
    return {AText.substr(0, Colon), AText.substr(Colon + 1)};
}

// Record AIndex of the kind's export with one field changed, appended to the kind's changes.
template <class R, class Change>
bool SendBack(const std::string& AFolder, uint32_t AKind, size_t AIndex, Change AChange)
{
    const std::string Kind = std::to_string(AKind);
    const auto Records = ReadAll<R>(AFolder + "/" + Kind + ".rec");
    if (AIndex >= Records.size())
        return false;
    R Record = Records[AIndex];
    AChange(Record);
    Append(AFolder + "/changes-" + Kind + ".rec", Record);
    return true;
}

bool Set(const std::string& AFolder, const std::string& AText)
{
    const auto [KindText, Rest] = Split(AText);
    const auto [IndexText, ValueText] = Split(Rest);
    const std::string Value = ValueText;
    const uint32_t Kind = uint32_t(std::strtoul(KindText.c_str(), nullptr, 10));
    const size_t Index = size_t(std::strtoul(IndexText.c_str(), nullptr, 10));
    switch (Kind) {
    case kb_Connections:
        return SendBack<TConnectionRecord>(AFolder, Kind, Index,
                                           [&](auto& R) { SetShort(R.PinName, Value); });
    case kb_SymbolDataFields:
        return SendBack<TSymbolDataFieldRecord>(AFolder, Kind, Index,
                                                [&](auto& R) { SetShort(R.Data, Value); });
    case kb_Lines:
        return SendBack<TLineRecord>(AFolder, Kind, Index,
                                     [&](auto& R) { SetShort(R.Name, Value); });
    case kb_PageDataFields:
        return SendBack<TPageDataFieldRecord>(AFolder, Kind, Index,
                                              [&](auto& R) { SetShort(R.PreText, Value); });
    case kb_LibTypeTexts:
        return SendBack<TLibTypeTextRecord>(AFolder, Kind, Index,
                                            [&](auto& R) { SetShort(R.Value, Value); });
    case kb_LibTypeDataFields:
        return SendBack<TLibTypeDataFieldRecord>(AFolder, Kind, Index,
                                                 [&](auto& R) { SetShort(R.PreText, Value); });
    case kb_RefDesignations:
        return SendBack<TRefDesignationRecord>(AFolder, Kind, Index,
                                               [&](auto& R) { SetShort(R.Description, Value); });
    default:
        return false;
    }
}

int Request(const std::string& ADefinition)
{
    std::ifstream In(ADefinition);
    std::string Line, Flags = "0";
    while (std::getline(In, Line))
        if (Line.rfind("RequestFlags=", 0) == 0)
            Flags = Line.substr(13);
    const char* Folder = std::getenv("KVNAPPIN_EXCHANGE");
    if (!Folder || !*Folder)
        return 2;
    std::ofstream(std::string(Folder) + "/request.flags") << Flags;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "REQUEST")
        return Request(argv[2]);
    if (argc < 2)
        return 2;
    const std::string Folder = argv[1];
    const auto Symbols = ReadAll<TSymbolRecord>(Folder + "/1.rec");
    const std::string SymbolChanges = Folder + "/changes-1.rec";
    const std::string PageChanges = Folder + "/changes-1024.rec";
    for (int I = 2; I < argc; ++I) {
        const std::string Op = argv[I];
        const size_t Eq = Op.find('=');
        const std::string Key = Op.substr(0, Eq);
        const auto [A, B] = Split(Eq == std::string::npos ? std::string() : Op.substr(Eq + 1));
        if (Key == "name" || Key == "pretext") {
            for (TSymbolRecord R : Symbols)
                if (GetShort(R.Name) == A) {
                    SetShort(Key == "name" ? R.Name : R.PreText, B);
                    Append(SymbolChanges, R);
                }
        } else if (Key == "create") {
            TSymbolRecord R{};
            R.Page = -3;
            R.Symbol = -3;
            R.X = 50000;
            R.Y = 50000;
            SetShort(R.LibType, A);
            Append(SymbolChanges, R);
            R.Page = -2;
            R.Symbol = -2;
            SetShort(R.Name, B);
            Append(SymbolChanges, R);
        } else if (Key == "title" || Key == "pagetitle") {
            TPageRecord R{};
            R.Page = Key == "title" ? -1 : std::atoi(A.c_str());
            SetShort(R.Title, Key == "title" ? Op.substr(Eq + 1) : B);
            Append(PageChanges, R);
        } else if (Key == "ask") {
            TAskDataRecord R{};
            SetShort(R.Question, A);
            SetShort(R.Answer, B);
            Append(Folder + "/changes-65536.rec", R);
        } else if (Key == "text") {
            TTextRecord R{};
            R.Page = 0;
            R.Text = std::atoi(A.c_str());
            SetShort(R.Value, B);
            Append(Folder + "/changes-16.rec", R);
        } else if (Key == "first") {
            const size_t Count = size_t(std::strtoul(A.c_str(), nullptr, 10));
            std::ofstream Out(SymbolChanges, std::ios::binary | std::ios::app);
            for (size_t K = 0; K < Count && K < Symbols.size(); ++K) {
                TSymbolRecord R = Symbols[K];
                SetShort(R.Name, GetShort(R.Name) + B);
                Out.write(reinterpret_cast<const char*>(&R), sizeof R);
            }
        } else if (Key == "set") {
            if (!Set(Folder, Op.substr(Eq + 1))) {
                std::fprintf(stderr, "kvnsampletool: nothing to send back for %s\n", Op.c_str());
                return 2;
            }
        } else if (Key == "cut") {
            TSymbolRecord R{};
            std::ofstream(SymbolChanges, std::ios::binary | std::ios::app)
                .write(reinterpret_cast<const char*>(&R), sizeof R / 2);
        } else {
            std::fprintf(stderr, "kvnsampletool: unknown operation %s\n", Op.c_str());
            return 2;
        }
    }
    return 0;
}
