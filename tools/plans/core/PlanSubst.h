#pragma once
// Symbol substitution: which substitute symbol file a plan draws instead of a component's own,
// chosen by the letter code of its name or by its file name, used only when it has at least as
// many connection points.

#include "platform/rtl/Types.h"

#include <QSet>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class TKvn;
class TStrings;

namespace plan {

// The letter code of a designation: -K12 gives -K, =A1+B2-KA3 -KA, X -X, -K3A -A, -12 -.
String GetNameTextPrefix(const String& ANameText);

struct TSymbolSubst {
    String NewSymbolFilename;
    // Upper case, each beginning with "-".
    QStringList Prefix;
    // Upper case, without folder and extension.
    QStringList Filename;
    int32_t NoOfConns = 0;
    bool Disabled = false;

    bool HasPrefix(const String& ANameText) const;
    bool HasFilename(const String& AName) const;
};

// Replaced files whose connection count a substitute was checked against, by (replaced,
// substitute) file: one accepted substitute says nothing of another.
class TSubstAcceptedCache {
public:
    bool Contains(const String& AReplaced, const String& ASubstitute) const;
    void Add(const String& AReplaced, const String& ASubstitute);

private:
    QSet<QString> FAccepted;
};

class TSymbolSubstList {
public:
    std::vector<TSymbolSubst> Items;

    // The lines "file=items" of the section "SymbolSubstitutions"; switched-off entries kept,
    // marked Disabled.
    static TSymbolSubstList FromSection(const TStrings& ALines);
    // FromSection of that file; ETools (tool text 60016) when it cannot be read.
    static TSymbolSubstList ReadFile(const String& AFileName);
    // The substitutes' connection counts, each loaded once as a temporary symbol; switched-off
    // entries and those AUnplaceable drops (a file the program cannot place) leave the list.
    void CountConnections(TKvn& AKvn, const std::function<void(const String& file)>& AUnplaceable);
    // The last acceptable entry for the replaced file or name; refused substitutes are added to
    // ANotAccepted once.
    String SubstituteSymbol(TKvn& AKvn, const String& AReplacedFile, const String& ANameText,
                            TSubstAcceptedCache& ACache, QStringList& ANotAccepted) const;
};

// Whether ASubst has at least the replaced symbol's connection points (loaded once as a
// temporary symbol per pair).
bool CheckCanSubst(TKvn& AKvn, const TSymbolSubst& ASubst, const String& AReplacedFile,
                   TSubstAcceptedCache& ACache);

} // namespace plan
