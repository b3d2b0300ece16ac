#pragma once

// What the checking views ask of the objects they colour; placed symbols and lines answer it.
class TMarkable {
public:
    enum TMarkableKind {
        mk_Symbol,
        mk_Line
    };
    virtual ~TMarkable() = default;
    virtual TMarkableKind MarkableKind() const = 0;
    // A symbol: its article text is blank. A line: it is not a part line or its article is blank.
    virtual bool MarkArticleBlank() const = 0;
    // A symbol: its type is not st_NoneElectric. A line: it is electrical.
    virtual bool MarkElectrical() const = 0;
    virtual bool MarkJumperLink() const = 0; // lines
    virtual bool MarkShowSignal() const = 0; // lines
};
