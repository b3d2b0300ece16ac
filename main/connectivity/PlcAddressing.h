#pragma once

// PLC points: the connection points of PLC reference symbols and of PLC I/O symbols (inputs and
// outputs by their I/O status), collected in page and position order; the transfer of names,
// types and addresses from the reference symbols to their I/O partners, and the re-addressing
// of the reference symbols from a start address in a number system.

#include "platform/rtl/Types.h"

#include <array>
#include <functional>
#include <vector>

class TConnection;
class TDocPage;
class TDrawing;
class TGdrSymbol;
class TObject;
class TStringList;

enum TPlcClass {
    pcInputs,
    pcOutputs
};
// The connection points are told apart by their I/O status type or by their address's prefix.
enum TPlcMethod {
    pmStatusType,
    pmPrefix
};
enum TTransferDirection {
    RefToIoTransfer,
    NoTransfer,
    IoToRefTransfer
};
// Items of the number-system box.
enum TPlcNumberSystem {
    psBin,
    psOct,
    psDec,
    psHex,
    psOct1
};

// A sort key compared as numbers: page, then the two position keys of the search order.
using TPlcKey = std::array<Int64, 4>;

struct TPlcPoint {
    TConnection* Conn = nullptr;
    TGdrSymbol* Symbol = nullptr;
    TDocPage* Page = nullptr;
    TPlcKey Key{};
};

struct TPlcRefSymbol {
    TGdrSymbol* Symbol = nullptr;
    TDocPage* Page = nullptr;
    TPlcKey Key{};
    std::vector<TPlcPoint> Points;
};

struct TPlcFilter {
    // Empty: any. Matched against the symbols' designation texts of the aspect.
    String Function, Location, Product;
    TPlcMethod Method = pmStatusType;
    // The selected method entry (a type or prefix); empty: every point.
    String Entry;
    // Points without type (prefix) are taken too.
    bool MixedIo = false;
    // Re-addressing: only the reference symbol of this name (full name when ByFullName).
    String Reference;
    bool ByFullName = false;
    bool RowSearch = false;
    // The transfer page's connection keys (the row formula under row search).
    bool Transfer = false;
};

struct TPlcCollection {
    std::array<std::vector<TPlcRefSymbol>, 2> Refs;
    std::array<std::vector<TPlcPoint>, 2> Ios;
    std::array<int, 2> RefsProtected{};
    std::array<int, 2> IosProtected{};
    // The reference points of a class, symbol by symbol.
    std::vector<TPlcPoint> RefPoints(TPlcClass AClass) const;
    int RefCount(TPlcClass AClass) const;
};

// Collects the wanted lists over the visible symbols of pages of type 0; points with a protected
// address only count.
TPlcCollection CollectPlcPoints(TDrawing& ADrawing, const TPlcFilter& AFilter, bool ARefs,
                                bool AIos, const std::array<bool, 2>& AClasses);
// Sorted by their keys as numbers (symbols, then the points of each symbol).
void SortPlcPoints(TPlcCollection& ACollection);

// The characters before the first digit; the whole text without digits; empty for a blank.
String GetAddressPrefix(const String& AAddress);
// AAddress advanced AIncrement steps (none below 1) in the number system: the part after the
// last "." at a fixed width, carrying into the part before it, except in the decimal system.
String AdvancePlcAddress(const String& AAddress, TPlcNumberSystem ASystem, Integer AIncrement);
// A whole number, blanks around it allowed.
bool ParseIncrement(const String& AText, Integer& AValue);

// The directions of the three items that can go either way.
struct TTransferDirections {
    TTransferDirection Function = NoTransfer;
    TTransferDirection Label = IoToRefTransfer;
    TTransferDirection Description = IoToRefTransfer;
};

// Pairs the i-th reference point with the i-th I/O point of each class and copies; recorded as
// one step of AUndoList (may be nil). The pairs of inputs and of outputs.
std::array<int, 2> TransferPlcData(TDrawing& ADrawing, TPlcCollection& ACollection,
                                   const TTransferDirections& ADirections, TObject* AUndoList);
// Each paired reference symbol's PLC pins synchronised once.
void SyncronizePlcData(TDrawing& ADrawing, const TPlcCollection& ACollection,
                       const std::array<int, 2>& APairs, TObject* AUndoList);

// Re-addressing of the class's reference points from AStart; AIncrement gives a point's step.
// Recorded as one step of AUndoList. The number addressed; ANext the next free address.
int ReaddressReferencePoints(TDrawing& ADrawing, TPlcCollection& ACollection, TPlcClass AClass,
                             const String& AStart, TPlcNumberSystem ASystem,
                             const std::function<Integer(const TPlcPoint&)>& AIncrement,
                             TObject* AUndoList, String& ANext);

// The method entries: the status types (or prefixes) of the reference points of both classes,
// once each with the status byte of the first point; AHasBlank when a point has none.
struct TPlcMethodEntry {
    String Text;
    Byte Status = 0;
};
std::vector<TPlcMethodEntry> FindIOsyntaxes(TDrawing& ADrawing, TPlcMethod AMethod,
                                            bool& AHasBlank);
// The designation texts of an aspect of the visible reference symbols, once each, as found.
std::vector<String> PlcAspectTexts(TDrawing& ADrawing, int AAspect);

// The stored status types of the settings and those the PLC and PLC reference points of pages of
// type 0 use, once each (case ignored), sorted; AWithNone puts text 801 first.
void CollectIOStatusTypes(TDrawing& ADrawing, TStringList& ATarget, bool AWithNone);
