// Writes the dxflib fixtures into the folder given (the files are committed beside the ezdxf
// ones; a test writes them again and compares): drawings as dxflib's DL_Dxf writer makes them,
// one DIMSTYLE "Standard" and dimensions without a geometry block (no group 2). One drawing per
// dimension kind in R2000, one of all of them beside a line and an arc in R2000 and in R12, and
// two with a dimension that cannot be drawn as it stands.
// The dimensions measure what the ezdxf fixture's do: 40, 44.64 rotated by 30 degrees, 50
// aligned, R15, the diameter 25 with a text of its own, 45 and 90 degrees, 20 and 15 ordinates.
// dxflib takes angles in radians and writes degrees.

#include <dxflib/dl_dxf.h>
#include <dxflib/dl_writer_ascii.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using TWrite = std::function<void(DL_Dxf&, DL_WriterA&, const DL_Attributes&)>;

DL_DimensionData Dim(double ADefX, double ADefY, double ATextX, double ATextY, int AType,
                     const char* AText = "")
{
    DL_DimensionData D(ADefX, ADefY, 0, ATextX, ATextY, 0, AType, 5, 1, 1.0, AText, "Standard",
                       0.0);
    // The constructor leaves the arrows' flip flags (groups 74 and 75) unset.
    D.arrow1Flipped = false;
    D.arrow2Flipped = false;
    return D;
}

struct TKind {
    const char* Name;
    TWrite Write;
};

const double Pi = 3.14159265358979323846;

std::vector<TKind> Kinds()
{
    const double D30 = 30 * Pi / 180, D45 = 45 * Pi / 180;
    return {
        {"linear",
         [](DL_Dxf& X, DL_WriterA& W, const DL_Attributes& A) {
             X.writeDimLinear(W, Dim(40, 20, 20, 21.5, 0),
                              DL_DimLinearData(0, 0, 0, 40, 0, 0, 0, 0), A);
         }},
        {"rotated",
         [D30](DL_Dxf& X, DL_WriterA& W, const DL_Attributes& A) {
             X.writeDimLinear(W, Dim(100, 30, 100, 32, 0),
                              DL_DimLinearData(80, 0, 0, 120, 20, 0, D30, 0), A);
         }},
        {"aligned",
         [](DL_Dxf& X, DL_WriterA& W, const DL_Attributes& A) {
             // 10 to the left of the line from (140, 0) to (170, 40).
             X.writeDimAligned(W, Dim(162, 46, 147, 26, 1),
                               DL_DimAlignedData(140, 0, 0, 170, 40, 0), A);
         }},
        {"angular",
         [](DL_Dxf& X, DL_WriterA& W, const DL_Attributes& A) {
             // The lines from (290, 0) to (330, 0) and to (320, 30), the arc through (320, 10).
             X.writeDimAngular2L(W, Dim(320, 30, 322, 13, 2),
                                 DL_DimAngular2LData(290, 0, 0, 330, 0, 0, 290, 0, 0, 320, 10, 0),
                                 A);
         }},
        {"angular3p",
         [](DL_Dxf& X, DL_WriterA& W, const DL_Attributes& A) {
             X.writeDimAngular3P(W, Dim(370, 25, 372, 27, 5),
                                 DL_DimAngular3PData(390, 0, 0, 350, 40, 0, 350, 0, 0), A);
         }},
        {"diameter",
         [D30](DL_Dxf& X, DL_WriterA& W, const DL_Attributes& A) {
             const double Cx = 250, Cy = 20, R = 12.5;
             X.writeDimDiametric(
                 W, Dim(Cx - R * std::cos(D30), Cy - R * std::sin(D30), Cx, Cy, 3, "<> H7"),
                 DL_DimDiametricData(Cx + R * std::cos(D30), Cy + R * std::sin(D30), 0, 0), A);
         }},
        {"radius",
         [D45](DL_Dxf& X, DL_WriterA& W, const DL_Attributes& A) {
             const double Cx = 200, Cy = 20, R = 15;
             X.writeDimRadial(
                 W, Dim(Cx, Cy, Cx + 0.5 * R * std::cos(D45), Cy + 0.5 * R * std::sin(D45), 4),
                 DL_DimRadialData(Cx + R * std::cos(D45), Cy + R * std::sin(D45), 0, 0), A);
         }},
        {"ordinate_x",
         [](DL_Dxf& X, DL_WriterA& W, const DL_Attributes& A) {
             X.writeDimOrdinate(W, Dim(400, 0, 420, 37, 6),
                                DL_DimOrdinateData(420, 15, 0, 420, 35, 0, true), A);
         }},
        {"ordinate_y",
         [](DL_Dxf& X, DL_WriterA& W, const DL_Attributes& A) {
             X.writeDimOrdinate(W, Dim(400, 0, 445, 15, 6),
                                DL_DimOrdinateData(420, 15, 0, 440, 15, 0, false), A);
         }},
    };
}

// The sections in the order dxflib's own example writes them.
bool WriteDrawing(const std::string& AFile, DL_Codes::version AVersion,
                  const std::vector<TWrite>& AEntities)
{
    DL_Dxf X;
    std::unique_ptr<DL_WriterA> W(X.out(AFile.c_str(), AVersion));
    if (!W)
        return false;
    X.writeHeader(*W);
    W->sectionEnd();
    W->sectionTables();
    X.writeVPort(*W);
    W->tableLinetypes(3);
    X.writeLinetype(*W, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    X.writeLinetype(*W, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    X.writeLinetype(*W, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    W->tableEnd();
    W->tableLayers(1);
    X.writeLayer(*W, DL_LayerData("0", 0), DL_Attributes("", 7, 0x00ff0000, 15, "CONTINUOUS"));
    W->tableEnd();
    W->tableStyle(1);
    DL_StyleData Style("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", "");
    Style.bold = false;
    Style.italic = false;
    X.writeStyle(*W, Style);
    W->tableEnd();
    X.writeView(*W);
    X.writeUcs(*W);
    W->tableAppid(1);
    X.writeAppid(*W, "ACAD");
    W->tableEnd();
    X.writeDimStyle(*W, 2.5, 1.25, 0.625, 0.625, 2.5);
    X.writeBlockRecord(*W);
    W->tableEnd();
    W->sectionEnd();
    W->sectionBlocks();
    for (const char* Space : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        X.writeBlock(*W, DL_BlockData(Space, 0, 0.0, 0.0, 0.0));
        X.writeEndBlock(*W, Space);
    }
    W->sectionEnd();
    W->sectionEntities();
    const DL_Attributes A("0", 256, -1, -1, "BYLAYER");
    for (const TWrite& E : AEntities)
        E(X, *W, A);
    W->sectionEnd();
    X.writeObjects(*W);
    X.writeObjectsEnd(*W);
    W->dxfEOF();
    W->close();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string Folder = std::string(argv[1]) + "/";
    const std::vector<TKind> All = Kinds();
    std::vector<TWrite> Drawing{[](DL_Dxf& X, DL_WriterA& W, const DL_Attributes& A) {
        X.writeLine(W, DL_LineData(0, -20, 0, 440, -20, 0), A);
        X.writeArc(W, DL_ArcData(40, 40, 0, 10, 30, 200), A);
    }};
    bool Ok = true;
    for (const TKind& K : All) {
        Ok =
            WriteDrawing(Folder + "dxflib_" + K.Name + "_R2000.dxf", DL_Codes::AC1015, {K.Write}) &&
            Ok;
        Drawing.push_back(K.Write);
    }
    Ok = WriteDrawing(Folder + "dxflib_drawing_R2000.dxf", DL_Codes::AC1015, Drawing) && Ok;
    Ok = WriteDrawing(Folder + "dxflib_drawing_R12.dxf", DL_Codes::AC1009, Drawing) && Ok;
    // A line and a linear dimension whose text point was left far away; the line, the arc and
    // the linear dimension beside an angle between two parallel lines, which measures nothing.
    const TWrite Plain = Drawing.front(), Linear = All.front().Write;
    Ok = WriteDrawing(Folder + "dxflib_far_text_R2000.dxf", DL_Codes::AC1015,
                      {[](DL_Dxf& X, DL_WriterA& W, const DL_Attributes& A) {
                          X.writeLine(W, DL_LineData(0, 0, 0, 100, 50, 0), A);
                          X.writeDimLinear(W, Dim(40, 20, 1e12, 1e12, 0),
                                           DL_DimLinearData(0, 0, 0, 40, 0, 0, 0, 0), A);
                      }}) &&
         Ok;
    Ok = WriteDrawing(Folder + "dxflib_parallel_R2000.dxf", DL_Codes::AC1015,
                      {Plain, Linear,
                       [](DL_Dxf& X, DL_WriterA& W, const DL_Attributes& A) {
                           X.writeDimAngular2L(
                               W, Dim(330, 10, 320, 5, 2),
                               DL_DimAngular2LData(300, 0, 0, 330, 0, 0, 300, 10, 0, 320, 5, 0), A);
                       }}) &&
         Ok;
    if (!Ok)
        std::fprintf(stderr, "%s: a drawing could not be written in %s\n", argv[0], argv[1]);
    return Ok ? 0 : 1;
}
