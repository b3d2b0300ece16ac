/*
 * Pins the arithmetic that turns device values into lengths, margins, duplex modes, dates and bin
 * lists, with plain numbers and no printer. Each test fills its own input and calls free
 * functions, so their order does not matter.
 */
#include "platform/print/PrinterUtils.h"

#include <gtest/gtest.h>

TEST(PrinterUtils, PrintableAreaOfA600PpiPrinter)
{
    TPrinterPixelGeometry G;
    G.PpiX = G.PpiY = 600;
    G.OffsetX = G.OffsetY = 100;
    G.HorzRes = 4800;
    G.VertRes = 6800;
    G.PhysWidth = 5100;
    G.PhysHeight = 7016;
    // One pixel is 25400/600 = 42.33 thousandths of a millimetre. Left is 100 pixels, 4233; Right
    // is the last printable pixel, 100 + 4800 - 1 = 4899, 207391. Heights count up from the lower
    // edge: Top is 7016 - 100 = 6916 pixels, Bottom 7016 - 6899 = 117.
    const TRect R = PrintableAreaOf(G);
    EXPECT_EQ(R.Left, 4233);
    EXPECT_EQ(R.Right, 207391);
    EXPECT_EQ(R.Top, 292777);
    EXPECT_EQ(R.Bottom, 4953);
}

TEST(PrinterUtils, PixelMarginsTurnAPhysicalSizeReportedCrosswise)
{
    TPrinterPixelGeometry G;
    G.PpiX = G.PpiY = 300;
    G.OffsetX = 10;
    G.OffsetY = 20;
    G.HorzRes = 2400;
    G.VertRes = 3400;
    G.PhysWidth = 2480;
    G.PhysHeight = 3508;
    TPixelMargins M = PixelMarginsOf(G);
    EXPECT_EQ(M.Left, 10);
    EXPECT_EQ(M.Top, 20);
    EXPECT_EQ(M.Right, 2480 - 10 - 2400 - 1);
    EXPECT_EQ(M.Bottom, 3508 - 20 - 3400 - 1);

    // Now 3400 rows exceed the height of 2480, so the margins turn by a quarter: left, top, right
    // and bottom of 10, 20, 69, 87 become 20, 69, 87, 10.
    std::swap(G.PhysWidth, G.PhysHeight); // the printable area fits only crosswise
    M = PixelMarginsOf(G);
    const Integer Right = 2480 - 10 - 2400 - 1, Bottom = 3508 - 20 - 3400 - 1;
    EXPECT_EQ(M.Left, 20);
    EXPECT_EQ(M.Top, Right);
    EXPECT_EQ(M.Right, Bottom);
    EXPECT_EQ(M.Bottom, 10);
}

TEST(PrinterUtils, RoundUpHalfMillimetre)
{
    // A whole millimetre goes on to the next half (10000 to 10500), while a half stays as it is.
    const std::pair<Integer, Integer> Cases[] = {{0, 500},       {10000, 10500}, {10500, 10500},
                                                 {10501, 11000}, {4233, 4500},   {4999, 5000}};
    for (const auto& [In, Out] : Cases)
        EXPECT_EQ(RoundUpHalfMillimetre(In), Out) << In;
}

TEST(PrinterUtils, DuplexModesAndTheirDeviceValues)
{
    const std::pair<Integer, Integer> Modes[] = {{0, 1}, {1, 3}, {2, 2}};
    for (const auto& [Mode, Device] : Modes) {
        EXPECT_EQ(DuplexModeToDevice(Mode), Device);
        EXPECT_EQ(DuplexModeFromDevice(Device), Mode);
    }
    // Unknown device values read as mode 0, but an unknown mode gives device value 0, not the 1
    // that mode 0 has.
    EXPECT_EQ(DuplexModeFromDevice(0), 0);
    EXPECT_EQ(DuplexModeFromDevice(7), 0);
    EXPECT_EQ(DuplexModeToDevice(3), 0);
}

TEST(PrinterUtils, DosDateTimes)
{
    // Packs the year from 1980, month, day, hour, minute and halved seconds from the top bit down.
    // Only even seconds survive: 30 is stored as 15.
    auto Dos = [](int Y, int Mo, int D, int H, int Mi, int S) {
        return Integer(std::uint32_t(Y - 1980) << 25 | std::uint32_t(Mo) << 21 |
                       std::uint32_t(D) << 16 | std::uint32_t(H) << 11 | std::uint32_t(Mi) << 5 |
                       std::uint32_t(S / 2));
    };
    EXPECT_DOUBLE_EQ(DosDateTimeToDateTime(Dos(2024, 2, 29, 13, 45, 30)),
                     EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 30, 0));
    // Month 13 and hour 25 are no date-times: now.
    for (const Integer Bad : {Dos(2024, 13, 1, 0, 0, 0), Dos(2024, 1, 1, 25, 0, 0)}) {
        const TDateTime Before = Now();
        const TDateTime Got = DosDateTimeToDateTime(Bad);
        EXPECT_GE(Got, Before);
        EXPECT_LE(Got, Now());
    }
}

TEST(PrinterUtils, BinListsStopAt1999Entries)
{
    TPrinterBins Bins;
    for (int i = 0; i < 2500; ++i) {
        Bins.Ids.push_back(std::uint16_t(i + 1));
        Bins.Names << QStringLiteral("Tray %1").arg(i + 1);
        Bins.Keywords << QStringLiteral("tray-%1").arg(i + 1);
    }
    CapPrinterBins(Bins);
    EXPECT_EQ(Bins.Ids.size(), 1999u);
    EXPECT_EQ(Bins.Names.size(), 1999);
    EXPECT_EQ(Bins.Names.last(), QStringLiteral("Tray 1999"));
}
