#pragma once

// A drawing with a PLC -A1 and its reference, two inputs each (pins "1" and "2", addresses
// "I0.0" and "I0.1", labels "old 0" and "old 1", descriptions "motor^on"), and PLC list
// definitions and list files written into a temporary folder.

#include "connectivity/tests/NetFixture.h"
#include "lists/PlcImport.h"
#include "main/model/tests/ModelTestSettings.h"
#include "model/SymbolTexts.h"
#include "symbols/IOStatus.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace plctest {

using namespace conntest;

inline void WriteFile(const QString& AFile, const QByteArray& AText)
{
    QFile F(AFile);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(AText);
}

// A definition of the given fields and file format lines.
inline QByteArray Definition(const QByteArray& AFields, const QByteArray& AFormat,
                             const QByteArray& AListType = "PLCList")
{
    return "[ID]\r\nProgram=Test\r\nVersion=17.0\r\nListType=" + AListType + "\r\n[FIELDS]\r\n" +
           AFields + "[FILEFORMAT]\r\n" + AFormat;
}

inline const QByteArray AddrLabelDescr = "Field1=Address:206:8:0\r\nField2=Label:207:10:0\r\n"
                                         "Field3=Description:208:20:0\r\n";

struct TPlcProject : TNetFixture {
    TPlcProject()
    {
        const Byte Input = IOStatusFromString("IP");
        PLC = Place(0, st_Plc, 2, {40000, 40000, 0}, "-A1");
        Ref = Place(0, st_PlcRef, 2, {140000, 40000, 0}, "-A1");
        for (TGdrSymbol* S : {PLC, Ref})
            for (int i = 0; i < 2; ++i) {
                TPinTexts* T = Conn(S, i)->PinTexts();
                Conn(S, i)->SetIOStatusIndex(Input);
                T->SetPinName(QString::number(i + 1));
                T->SetPinFunction(QStringLiteral("I0.%1").arg(i));
                T->SetPinLabel(QStringLiteral("old %1").arg(i));
                T->SetPinDescription(QStringLiteral("motor^on"));
            }
        Join();
    }
    String PinText(TGdrSymbol* S, int APin, TMainTextType AType) const
    {
        return Conn(S, APin)->PinTexts()->GetPinStringText(AType);
    }
    bool Read(const QByteArray& ADefinition, const QByteArray& AList, TGrid& ARows, String& AError)
    {
        WriteFile(Dir.File("d.plc"), ADefinition);
        WriteFile(Dir.File("l.txt"), AList);
        return ReadPlcDefinition(Dir.File("d.plc"), Def, AError) &&
               ReadPlcList(Dir.File("l.txt"), Def, ARows, AError);
    }
    modeltest::TEnglishTexts Texts;
    mrltest::TempDir Dir;
    TPlcDefinition Def;
    TGdrSymbol* PLC;
    TGdrSymbol* Ref;
};

} // namespace plctest
