// DXF import through dxflib. The receiver collects the lines, arcs, circles, ellipses and
// polylines the reader reports; the curves are made once the whole file has been read, in the
// order reported and the polylines last, so a file the reader fails on changes nothing. Before
// the reader runs, the counts that make it allocate arrays are checked against the groups left in
// the file, and a real value that is no finite number (which the reader would read as 0 or as the
// largest double) refuses the file. Entities in block definitions come at block coordinates, INSERT is not
// expanded, extrusion directions are not applied and bulges become chords.
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "meshing/geometry/geo_import.h"
#include "meshing/geometry/geo_model.h"
#include "platform/ascii_case.h"
#include "platform/blank_words.h"
#include "platform/numbers.h"

using namespace GeoMesh;
using tovrix::FormatC;

namespace {

constexpr double kPi = 3.141592653589793;

// One polyline of the drawing: its vertices (at the polyline's elevation), the declared count
// (kept, not used) and its flags (bit value 1: closed).
struct DxfPolyline {
    std::vector<std::array<double, 3>> vertices;
    int count = 0;
    int flags = 0;
    double elevation = 0;
};

// A LINE, ARC, CIRCLE or ELLIPSE with the values the import uses.
struct DxfCurve {
    enum Kind { LINE, ARC, CIRCLE, ELLIPSE } kind;
    double v[9];
};

// Thrown by the receiver when a stop was asked for while the reader runs.
struct DxfStopped {};

class DxfToQarnClass : public DL_CreationAdapter {
public:
    ~DxfToQarnClass() override = default;

    void addLine(const DL_LineData& d) override { Add(DxfCurve::LINE, {d.x1, d.y1, d.z1, d.x2, d.y2, d.z2}); }
    void addArc(const DL_ArcData& d) override {
        Add(DxfCurve::ARC, {d.cx, d.cy, d.cz, d.radius, d.angle1, d.angle2});
    }
    void addCircle(const DL_CircleData& d) override { Add(DxfCurve::CIRCLE, {d.cx, d.cy, d.cz, d.radius}); }
    void addEllipse(const DL_EllipseData& d) override {
        Add(DxfCurve::ELLIPSE, {d.cx, d.cy, d.cz, d.mx, d.my, d.mz, d.ratio, d.angle1, d.angle2});
    }
    void addPolyline(const DL_PolylineData& d) override {
        DxfPolyline& p = polylines.emplace_back();
        p.count = static_cast<int>(d.number);
        p.flags = d.flags;
        p.elevation = d.elevation;
    }
    // The reader reports LWPOLYLINE vertices at z = 0 with the height as the polyline's
    // elevation; POLYLINE vertices carry their own z and no elevation.
    void addVertex(const DL_VertexData& d) override {
        Poll();
        if (polylines.empty()) return;
        DxfPolyline& p = polylines.back();
        p.vertices.push_back({d.x, d.y, d.z + p.elevation});
    }
    void addSpline(const DL_SplineData&) override {}

    std::vector<DxfCurve> curves;
    std::vector<DxfPolyline> polylines;

private:
    std::size_t reports_ = 0;
    void Poll() {
        if ((++reports_ & 4095) == 0 && GeoStopRequested()) throw DxfStopped{};
    }
    void Add(DxfCurve::Kind kind, std::initializer_list<double> values) {
        Poll();
        DxfCurve& c = curves.emplace_back();
        c.kind = kind;
        std::size_t k = 0;
        for (double v : values) c.v[k++] = v;
        for (; k < 9; ++k) c.v[k] = 0;
    }
};

// The lines of the file as the reader takes them (at most 1023 bytes each, as a 1024-byte line
// buffer reads them).
class DxfLines {
public:
    explicit DxfLines(std::string_view data) : m_data(data) {}
    bool Next(std::string_view& line) {
        if (m_at >= m_data.size()) return false;
        const std::size_t limit = std::min(m_data.size(), m_at + (DL_DXF_MAXLINE - 1));
        std::size_t end = m_at;
        while (end < limit && m_data[end] != '\n') ++end;
        if (end < limit) ++end;
        line = m_data.substr(m_at, end - m_at);
        m_at = end;
        return true;
    }

private:
    std::string_view m_data;
    std::size_t m_at = 0;
};

// The value of a line as the reader's integer conversion gives it.
long IntegerOf(std::string_view line) {
    char text[DL_DXF_MAXLINE + 1];
    const std::string_view t = tovrix::TrimBlanks(line);
    std::memcpy(text, t.data(), t.size());
    text[t.size()] = '\0';
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

// Whether a group code carries a real value (coordinates, sizes, angles, directions).
bool RealGroup(long code) {
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
           (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059);
}

// A real value that the reader would take as 0 or as the largest number: "nan", "inf" or a
// number beyond the range of a double (decimal commas are read as points, as the reader does).
bool NonFiniteReal(std::string_view line) {
    const std::string_view t = tovrix::TrimBlanks(line);
    char text[DL_DXF_MAXLINE + 1];
    std::size_t n = 0;
    for (char c : t) text[n++] = c == ',' ? '.' : c;
    text[n] = '\0';
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text, &end);
    if (end == text) return false;
    return !std::isfinite(v) || (errno == ERANGE && std::fabs(v) > 1.0);
}

// Empty when the file ends with its EOF marker, every real value is a finite number and every
// array count of the file (LWPOLYLINE vertices, SPLINE knots, control and fit points, LEADER
// vertices, HATCH loops, edges, knots, control points, boundary objects, seeds) lies between 0 and
// the number of groups after it; otherwise the reason.
std::string CheckArrayCounts(std::string_view data) {
    long long pairs = 0;
    {
        DxfLines lines(data);
        std::string_view line;
        long long n = 0;
        while (lines.Next(line)) ++n;
        pairs = n / 2;
    }
    DxfLines lines(data);
    std::string_view codeLine, valueLine;
    std::string entity;
    bool ended = false;
    for (long long k = 0; k < pairs && lines.Next(codeLine) && lines.Next(valueLine); ++k) {
        if ((k & 65535) == 65535 && GeoStopRequested()) return "stopped";
        const long code = IntegerOf(codeLine);
        if (code == 0) {
            entity = std::string(tovrix::TrimBlanks(valueLine));
            ended = ended || tovrix::EqualNoCase(entity, "EOF");
            continue;
        }
        if (RealGroup(code) && NonFiniteReal(valueLine))
            return FormatC("the value of group %ld on line %lld is not a finite number", code, 2 * k + 2);
        const bool counted =
            (tovrix::EqualNoCase(entity, "LWPOLYLINE") && code == 90) ||
            (tovrix::EqualNoCase(entity, "SPLINE") && (code == 72 || code == 73 || code == 74)) ||
            (tovrix::EqualNoCase(entity, "LEADER") && code == 76) ||
            (tovrix::EqualNoCase(entity, "HATCH") &&
             (code == 91 || code == 93 || code == 95 || code == 96 || code == 97 || code == 98));
        if (!counted) continue;
        const long count = IntegerOf(valueLine);
        const long long left = pairs - k - 1;
        if (count < 0 || count > left || count > (1L << 26))
            return FormatC("the %s count of group %ld is %ld, where %lld groups follow", entity.c_str(), code,
                           count, left);
    }
    // Every drawing ends with the pair 0 / EOF; without it the file was cut short.
    if (!ended) return "the file ends before its EOF marker";
    return std::string();
}

}  // namespace

int CGeoModel::ImportDxf(const char* path) {
    std::string data;
    if (!geoimport::ReadWholeFile(path, data)) {
        ShowErrorMessage(FormatC("Error! DXF file \"%s\" couldn't be opened.", path));
        return -1;
    }
    const std::string fault = CheckArrayCounts(data);
    data = std::string();
    if (GeoStopRequested()) return -1;
    if (!fault.empty()) {
        ShowErrorMessage(FormatC("Error! DXF file \"%s\" is refused: %s.", path, fault.c_str()));
        return -1;
    }
    DxfToQarnClass receiver;
    try {
        DL_Dxf reader;
        if (!reader.in(path, &receiver)) {
            ShowErrorMessage(FormatC("Error! DXF file \"%s\" couldn't be opened.", path));
            return -1;
        }
    } catch (const DxfStopped&) {
        return -1;
    } catch (const std::bad_alloc&) {
        ShowErrorMessage(
            FormatC("Error! DXF file \"%s\" is refused: reading it needs more memory than there is.", path));
        return -1;
    } catch (...) {
        ShowErrorMessage(FormatC("Error! DXF file \"%s\" is refused: the reader failed on it.", path));
        return -1;
    }
    bool any = !receiver.curves.empty();
    for (const DxfPolyline& p : receiver.polylines) any = any || p.vertices.size() >= 2;
    if (!any) {
        ShowErrorMessage(FormatC(
            "Error! DXF file \"%s\" holds no line, arc, circle, ellipse or polyline to import.", path));
        return -1;
    }

    ErrorBoxBatch batch;
    int skipped = 0;
    auto finite = [](std::initializer_list<double> values) {
        for (double v : values)
            if (!std::isfinite(v)) return false;
        return true;
    };
    // A stop ends the import between entities: what was made stays, as after a stopped solve.
    std::size_t entities = 0;
    auto stopped = [&] { return (++entities & 1023) == 0 && GeoStopRequested(); };
    if (GeoStopRequested()) return -1;
    for (const DxfCurve& c : receiver.curves) {
        if (stopped()) return -1;
        const double* v = c.v;
        switch (c.kind) {
            case DxfCurve::LINE:
                if (!finite({v[0], v[1], v[2], v[3], v[4], v[5]})) {
                    ++skipped;
                    break;
                }
                GenLineByCoord(v[0], v[1], v[2], v[3], v[4], v[5], -1.0, -1.0);
                break;
            case DxfCurve::ARC: {
                const double C[3] = {v[0], v[1], v[2]}, r = v[3], a1 = v[4];
                double a2 = v[5];
                if (a1 > a2) a2 += 360;
                const double sweep = a2 - a1;
                // A start angle more than a turn above its end leaves a negative sweep: refused
                // as a sweep of more than a turn is.
                if (!finite({C[0], C[1], C[2], r, a1, a2}) || !(sweep >= 0 && sweep <= 360)) {
                    ++skipped;
                    break;
                }
                const int n = geoimport::ArcPieces(sweep, 90);
                for (int i = 0; i < n; ++i) {
                    const double s = (a1 + i * sweep / n) * kPi / 180,
                                 e = (a1 + (i + 1) * sweep / n) * kPi / 180;
                    const double S[3] = {C[0] + r * std::cos(s), C[1] + r * std::sin(s), C[2]};
                    const double E[3] = {C[0] + r * std::cos(e), C[1] + r * std::sin(e), C[2]};
                    if (!finite({S[0], S[1], E[0], E[1]})) {
                        ++skipped;
                        break;
                    }
                    GenArcByCoord(S, C, E, -1.0);
                }
                break;
            }
            case DxfCurve::CIRCLE: {
                const double C[3] = {v[0], v[1], v[2]}, r = v[3];
                const double P[5][3] = {{C[0] + r, C[1], C[2]},
                                        {C[0], C[1] + r, C[2]},
                                        {C[0] - r, C[1], C[2]},
                                        {C[0], C[1] - r, C[2]},
                                        {C[0] + r, C[1], C[2]}};
                if (!finite({C[0], C[1], C[2], C[0] + r, C[0] - r, C[1] + r, C[1] - r})) {
                    ++skipped;
                    break;
                }
                for (int i = 0; i < 4; ++i) GenArcByCoord(P[i], C, P[i + 1], -1.0);
                break;
            }
            case DxfCurve::ELLIPSE: {
                const double cx = v[0], cy = v[1], cz = v[2], mx = v[3], my = v[4], mz = v[5], t = v[6];
                const double p1 = v[7];
                double p2 = v[8];
                if (p1 > p2) p2 += 2 * kPi;
                const double sweep = p2 - p1;
                const double R = std::sqrt(mx * mx + my * my + mz * mz);
                if (!finite({cx, cy, cz, mx, my, mz, t, p1, p2, R, cx + mx, cy + my, cz + mz}) || !(R > 0) ||
                    !(sweep >= 0 && sweep <= 2 * kPi * (1 + 1e-12))) {
                    ++skipped;
                    break;
                }
                const int centre = GenPoint(cx, cy, cz, -1.0);
                const int axis = GenPoint(cx + mx, cy + my, cz + mz, -1.0);
                const double ux = mx / R, uy = my / R, planar = std::sqrt(ux * ux + uy * uy);
                double h = 0;
                if (planar > 0) {
                    h = std::acos(std::fmax(-1.0, std::fmin(1.0, ux / planar)));
                    if (uy < 0) h = 2 * kPi - h;
                }
                auto at = [&](double p, double out[3]) {
                    const double x = R * std::cos(p), y = R * t * std::sin(p);
                    out[0] = x * std::cos(h) - y * std::sin(h) + cx;
                    out[1] = x * std::sin(h) + y * std::cos(h) + cy;
                    out[2] = cz;
                };
                const int n = geoimport::ArcPieces(sweep, kPi / 2);
                for (int i = 0; i < n; ++i) {
                    double S[3], E[3];
                    at(p1 + i * sweep / n, S);
                    at(p1 + (i + 1) * sweep / n, E);
                    const int s = GenPoint(S[0], S[1], S[2], -1.0);
                    const int e = GenPoint(E[0], E[1], E[2], -1.0);
                    GenElliArc(s, centre, axis, e);
                }
                break;
            }
        }
    }
    for (const DxfPolyline& p : receiver.polylines) {
        const std::size_t n = p.vertices.size();
        auto line = [&](std::size_t a, std::size_t b) {
            const auto &A = p.vertices[a], &B = p.vertices[b];
            if (!finite({A[0], A[1], A[2], B[0], B[1], B[2]})) {
                ++skipped;
                return;
            }
            GenLineByCoord(A[0], A[1], A[2], B[0], B[1], B[2], -1.0, -1.0);
        };
        for (std::size_t k = 0; k + 1 < n; ++k) {
            if (stopped()) return -1;
            line(k, k + 1);
        }
        if ((p.flags & 1) && n >= 2) line(n - 1, 0);
    }
    if (skipped > 0)
        PrintMessage(
            FormatC("%d entities of DXF file \"%s\" lie beyond the number range or sweep more than a "
                    "full turn; they are skipped.\n",
                    skipped, path));
    return 0;
}
