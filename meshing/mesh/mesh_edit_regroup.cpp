// Regrouping of the selected elements: by stratum surfaces (a list of "QarnGrid" height grids,
// read through the shared surface-grid reader) into "Layer_%d", and by a bitmap laid over their
// x-y extent into "ImgGrp_%d", by grey bands or by colour targets. The bitmap reader takes
// uncompressed bottom-up 8, 24 and 32-bit files whose pixel block lies inside the file.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "meshing/mesh/mesh_edit.h"
#include "meshing/mesh/surf_mesh.h"
#include "platform/blank_words.h"
#include "platform/input_file.h"
#include "platform/numbers.h"
#include "platform/output_file.h"
#include "runtime/model/surface_grid_file.h"

namespace GeoMesh {

namespace {

constexpr int kMaxLayers = 10000;
constexpr std::size_t kMaxPathLength = 1999;
const char kCannotOpen[] = "Couldn't open file \"%s\", please check!\n";

// The next white-space separated word of a text; empty at its end.
std::string NextWord(tovrix::BlankWords& words) {
    std::string_view w;
    return words.Next(w) ? std::string(w) : std::string();
}

// The layer count as "%d" reads it: 0 when no number starts the word; beyond 32 bits clamped.
int LayerCount(const std::string& word) {
    // The two clamped values fall outside the accepted layer range, so the caller refuses a word
    // such as 99999999999 just as it refuses the 0 returned for a word without a number.
    std::size_t pos = 0;
    int32_t n = 0;
    if (tovrix::ScanInt32(word, pos, n)) return n;
    const std::size_t sign = !word.empty() && (word[0] == '-' || word[0] == '+') ? 1 : 0;
    if (word.size() > sign && std::isdigit(static_cast<unsigned char>(word[sign])))
        return word[0] == '-' ? INT32_MIN : INT32_MAX;
    return 0;
}

// Plain mean of the corner nodes, not a centre of mass. It indexes the store unchecked and divides
// by the node count, so NodesValid has to pass first.
double3 Centre(const CMeshing& m, const MeshElem& e) {
    double3 c;
    const double n = static_cast<double>(e.nodes.size());
    for (int id : e.nodes) {
        const MeshNode& p = m.m_vNodes[id];
        c.x += p.x / n;
        c.y += p.y / n;
        c.z += p.z / n;
    }
    return c;
}

bool NodesValid(const CMeshing& m, const MeshElem& e) {
    // An element without nodes counts as invalid, which keeps Centre from dividing by zero and
    // Overlay from working with an empty rectangle.
    if (e.nodes.empty()) return false;
    for (int n : e.nodes)
        if (n < 0 || static_cast<std::size_t>(n) >= m.m_vNodes.size()) return false;
    return true;
}

// Height of a grid at (x, y): the mean of the four corners of the cell holding the point.
bool GridHeight(const CSurfMeshGentor& s, double x, double y, double& z) {
    if (s.NX < 2 || s.NY < 2 || s.m_vGrid.empty()) return false;
    const double fx = std::trunc((x - s.m_vGrid[0].x) / s.dx), fy = std::trunc((y - s.m_vGrid[0].y) / s.dy);
    // Tested before the conversion to an unsigned index. NX points make NX - 1 cells, so with NX =
    // 5 the last cell is 3 and column ix + 1 still exists. The negated form refuses NaN too.
    if (!(fx >= 0 && fx < s.NX - 1 && fy >= 0 && fy < s.NY - 1)) return false;
    const std::size_t ix = static_cast<std::size_t>(fx), iy = static_cast<std::size_t>(fy),
                      nx = static_cast<std::size_t>(s.NX);
    auto at = [&](std::size_t i, std::size_t j) { return s.m_vGrid[j * nx + i].z; };
    // The height is constant over a cell and jumps at its border. Corners of 10, 12, 14 and 16
    // give 13 anywhere inside.
    z = (at(ix + 1, iy) + at(ix, iy) + at(ix + 1, iy + 1) + at(ix, iy + 1)) * 0.25;
    return true;
}

// The bitmap as the regrouping reads it: size, depth and the raw pixel rows.
struct Bitmap {
    int32_t width = 0, height = 0;
    int bits = 0;
    // Bytes from one row to the next, padding included, so it can be more than width times the
    // bytes per pixel.
    std::size_t rowBytes = 0;
    std::string data;  // the whole file
    // Offset of the first pixel within data. An offset, unlike a pointer, stays right when the
    // Bitmap is copied or moved.
    std::size_t pixels = 0;

    // Has no range check of its own: it relies on ReadBitmap having proved that all rows lie
    // inside the file and on callers keeping row and col below height and width. Row 0 is the
    // bottom of the picture, matching the smallest y in Overlay.
    const unsigned char* Pixel(std::size_t row, std::size_t col) const {
        return reinterpret_cast<const unsigned char*>(data.data()) + pixels + row * rowBytes +
               col * (bits / 8);
    }
    // Blue, green, red (and alpha) of a pixel; an 8-bit index stands for all three.
    void Colour(std::size_t row, std::size_t col, double& r, double& g, double& b, double& a) const {
        const unsigned char* p = Pixel(row, col);
        if (bits == 8) {
            r = g = b = p[0];
            a = 0;
            return;
        }
        b = p[0];
        g = p[1];
        r = p[2];
        a = bits == 32 ? p[3] : 0;
    }
    double Grey(std::size_t row, std::size_t col) const {
        double r, g, b, a;
        Colour(row, col, r, g, b, a);
        // The weights add up to 1, so the grey stays within 0 to 255. Red 100, green 200 and blue
        // 50 give 29.9 + 117.4 + 5.7 = 153. An 8-bit index is taken as the grey itself, without
        // looking at the palette.
        return bits == 8 ? r : g * 0.587 + r * 0.299 + b * 0.114;
    }
};

// Each byte is made unsigned before it is shifted, otherwise values from 0x80 up could spread
// their sign over the higher bytes. The caller makes sure that at + 3 lies inside the text.
uint32_t Le32(const std::string& d, std::size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(d[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(d[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(d[at + 3])) << 24;
}

// Reads and checks the bitmap; false after its message.
bool ReadBitmap(const char* path, Bitmap& bmp) {
    if (!tovrix::ReadInputFile(path ? path : "", tovrix::kMeshFileBound, bmp.data)) {
        PrintMessage("The bmp file can not open!\n");
        return false;
    }
    const std::string& d = bmp.data;
    if (d.size() < 2 || d[0] != 'B' || d[1] != 'M') {
        std::fputs("File format error, only bitmap format is allowed!\n", stdout);
        std::fflush(stdout);
        return false;
    }
    // The fields read below end before byte 54, so this one test covers them all; the masks, which
    // lie beyond it, have their own size test.
    if (d.size() < 54) {
        ShowErrorMessage("Error! The bitmap file is shorter than its header.");
        return false;
    }
    bmp.width = static_cast<int32_t>(Le32(d, 18));
    // Read as signed because a negative height is how a bitmap announces rows stored top-down;
    // such a file is refused further on.
    bmp.height = static_cast<int32_t>(Le32(d, 22));
    PrintMessage(tovrix::FormatC("Bitmap size: width = %ld\t height = %ld\n", static_cast<long>(bmp.width),
                                 static_cast<long>(bmp.height)));
    bmp.bits = static_cast<unsigned char>(d[28]) | static_cast<unsigned char>(d[29]) << 8;
    PrintMessage(tovrix::FormatC("Bitmap type: %d\n", bmp.bits));
    if (bmp.bits != 8 && bmp.bits != 24 && bmp.bits != 32) {
        ShowErrorMessage("Only 8 bit, 24 bit or 32 bit bitmap image is allowed.");
        return false;
    }
    const uint32_t compression = Le32(d, 30);
    // Bit fields are plain pixels when the masks are those of blue, green, red bytes.
    const bool plainFields = compression == 3 && bmp.bits == 32 && d.size() >= 66 &&
                             Le32(d, 54) == 0x00FF0000u && Le32(d, 58) == 0x0000FF00u &&
                             Le32(d, 62) == 0x000000FFu;
    // The depth was checked before, so what passes here has fixed pixels of 1, 3 or 4 bytes that
    // Pixel can address directly.
    if (compression != 0 && !plainFields) {
        ShowErrorMessage("Error! Compressed bitmaps are not allowed.");
        return false;
    }
    if (bmp.width <= 0 || bmp.height <= 0) {
        ShowErrorMessage(
            "Error! The bitmap should have a positive width and height, with its rows stored bottom-up.");
        return false;
    }
    const uint32_t offset = Le32(d, 10);
    PrintMessage(tovrix::FormatC("Bitmap OffSet = %d\n", static_cast<int>(offset)));
    // Rows are padded to a multiple of four bytes: a 24-bit row of 5 pixels has 15 bytes and takes
    // (15 + 3) / 4 * 4 = 16. The arithmetic is in 64 bits, where even the largest width and height
    // do not overflow.
    const uint64_t rowBytes =
        (uint64_t{static_cast<uint32_t>(bmp.bits / 8)} * static_cast<uint32_t>(bmp.width) + 3) / 4 * 4;
    const uint64_t block = rowBytes * static_cast<uint32_t>(bmp.height);
    // The offset is compared with the file size before it is subtracted, so the unsigned
    // difference cannot wrap round. After this test each pixel of the picture can be read without
    // further checks.
    if (offset < 54 || offset > d.size() || block > d.size() - offset) {
        ShowErrorMessage("Error! The bitmap file is shorter than its pixel data.");
        return false;
    }
    bmp.rowBytes = static_cast<std::size_t>(rowBytes);
    bmp.pixels = offset;
    return true;
}

// The two debug files; one that cannot be created is skipped.
void WriteBitmapDebugFiles(const Bitmap& bmp, bool hexFile) {
    const char* head = bmp.bits == 8    ? "IdX\tIdY\tGray\n"
                       : bmp.bits == 24 ? "IdX\tIdY\tRed\tGreen\tBlue\tGray\n"
                                        : "IdX\tIdY\tRed\tGreen\tBlue\tAlpha\tGray\n";
    std::FILE* colour = tovrix::OpenOutputStream("BitMapColor.txt", "w");
    // The second file is asked for by the grey band route alone; the colour target route passes
    // false.
    std::FILE* hex = hexFile ? tovrix::OpenOutputStream("BitMapHexPixelColor.txt", "w") : nullptr;
    if (colour) std::fputs(head, colour);
    if (hex) std::fputs(head, hex);
    std::string line;
    // The loop ends at once when neither file could be opened, which saves formatting every pixel
    // for nothing.
    for (int32_t i = 0; i < bmp.height && (colour || hex); ++i) {
        for (int32_t j = 0; j < bmp.width; ++j) {
            double r, g, b, a;
            bmp.Colour(i, j, r, g, b, a);
            const double grey = bmp.Grey(i, j);
            if (colour) {
                line = bmp.bits == 8 ? tovrix::FormatC("%d\t%d\t%f\n", i, j, grey)
                       : bmp.bits == 24
                           ? tovrix::FormatC("%d\t%d\t%f\t%f\t%f\t%f\n", i, j, r, g, b, grey)
                           : tovrix::FormatC("%d\t%d\t%f\t%f\t%f\t%f\t%f\n", i, j, r, g, b, a, grey);
                std::fputs(line.c_str(), colour);
            }
            if (hex) {
                // The channel values came from single bytes, so converting them from double loses
                // nothing.
                line = tovrix::FormatC("%#X,  %#X,  %#X,  0xFF,\n", static_cast<unsigned>(r),
                                       static_cast<unsigned>(g), static_cast<unsigned>(b));
                std::fputs(line.c_str(), hex);
            }
        }
        // After every picture row, eight lines of zeros go into the hex file.
        if (hex)
            for (int k = 0; k < 8; ++k) std::fputs("0x00,  0x00,  0x00,  0x00,\n", hex);
    }
    if (colour) std::fclose(colour);
    if (hex) std::fclose(hex);
}

// The picture laid over the listed elements: pixel rectangle per element, or false when the
// box has no extent.
struct Overlay {
    // Reversed start values let the first node set all four bounds. If no listed element has valid
    // nodes they stay reversed, the extents are negative and Build returns false.
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;

    // Must succeed before Rect is called, because Rect divides by the two extents. The box covers
    // just the listed elements, so the same picture is stretched differently over another
    // selection.
    bool Build(const CMeshing& m, const std::vector<std::uint64_t>& elems) {
        for (std::uint64_t i : elems) {
            if (!NodesValid(m, m.m_vElems[i])) continue;
            for (int n : m.m_vElems[i].nodes) {
                xmin = std::min(xmin, m.m_vNodes[n].x);
                xmax = std::max(xmax, m.m_vNodes[n].x);
                ymin = std::min(ymin, m.m_vNodes[n].y);
                ymax = std::max(ymax, m.m_vNodes[n].y);
            }
        }
        return xmax - xmin > 0 && ymax - ymin > 0;
    }
    // Column and row ranges of the element, bounds included.
    bool Rect(const CMeshing& m, const MeshElem& e, const Bitmap& bmp, int c[2], int r[2]) const {
        if (!NodesValid(m, e)) return false;
        // Started reversed as well, so the first node sets both ends of each range.
        c[0] = r[0] = INT32_MAX;
        c[1] = r[1] = -1;
        for (int n : e.nodes) {
            // Scales the position in the box to a pixel number. With a width of 100 and x running
            // from 0 to 10, x = 2.5 gives column 25, while x = 10 gives 100 and is clamped to the
            // last column, 99.
            const double fc = std::trunc((m.m_vNodes[n].x - xmin) / (xmax - xmin) * bmp.width);
            const double fr = std::trunc((m.m_vNodes[n].y - ymin) / (ymax - ymin) * bmp.height);
            // NaN is replaced first because clamp would pass it on, and converting it to int is
            // undefined.
            const int col = static_cast<int>(std::clamp(std::isnan(fc) ? 0.0 : fc, 0.0, bmp.width - 1.0));
            const int row = static_cast<int>(std::clamp(std::isnan(fr) ? 0.0 : fr, 0.0, bmp.height - 1.0));
            c[0] = std::min(c[0], col);
            c[1] = std::max(c[1], col);
            r[0] = std::min(r[0], row);
            r[1] = std::max(r[1], row);
        }
        return c[0] <= c[1] && r[0] <= r[1];
    }
};

// Appends "ImgGrp_1".. for the occupied bins in order and gives their elements the new groups.
void NameBins(CMeshing& m, const std::vector<std::vector<std::uint64_t>>& bins) {
    // Counts occupied bins, so the names have no gaps: if the second of three bins is empty, the
    // third becomes ImgGrp_2.
    int rank = 0;
    for (const auto& bin : bins) {
        if (bin.empty()) continue;
        m.m_vGroupNames.push_back(tovrix::FormatC("ImgGrp_%d", ++rank));
        const std::uint64_t g = m.m_vGroupNames.size() - 1;
        for (std::uint64_t e : bin) m.m_vElems[e].group = g;
    }
}

}  // namespace

int CMeshing::ResetGroupByStratum(const char* listFile) {
    std::vector<std::uint64_t> list;
    if (!m_vNodes.empty() && !m_vElems.empty()) {
        if (SelectedStoreElements(*this, list) < 0) return -1;
    }
    // With nothing selected the list file is not opened; the message below is still printed and
    // the result is 0.
    if (!list.empty()) {
        const std::string path = listFile ? listFile : "";
        std::string text;
        if (!tovrix::ReadInputFile(path, tovrix::kTextFileBound, text)) {
            ShowErrorMessage(tovrix::FormatC(kCannotOpen, path.c_str()));
            return -1;
        }
        // Has to come before the text is split, or the mark would stick to the first word, which
        // is the layer count.
        tovrix::DropUtf8Mark(text);
        tovrix::BlankWords words(text);
        const int n = LayerCount(NextWord(words));
        if (n < 1 || n > kMaxLayers) {
            ShowErrorMessage(tovrix::FormatC("Layer number error, with the value %d! Please check\n", n));
            return -1;
        }
        std::vector<std::string> paths;
        for (int j = 0; j < n; ++j) {
            // Paths follow the count in the file and are split at white space, so a path
            // containing a blank would be read as two.
            paths.push_back(NextWord(words));
            if (paths.back().size() > kMaxPathLength) {
                ShowErrorMessage(tovrix::FormatC(
                    "Error! The path of surface %d in the stratum list is longer than 1999 characters.",
                    j + 1));
                return -1;
            }
        }
        // All surfaces are read before any element changes, so a bad file halfway down the list
        // leaves the groups as they were.
        std::vector<CSurfMeshGentor> surfaces(paths.size());
        for (std::size_t j = 0; j < paths.size(); ++j) {
            SurfaceGrid grid;
            const SurfaceGridRead read = Read_Surface_Grid_File(paths[j], true, grid);
            if (read == SurfaceGridRead::NotOpened) {
                ShowErrorMessage(tovrix::FormatC(kCannotOpen, paths[j].c_str()));
                return -1;
            }
            // A grid whose counts or points are missing is refused as well.
            if (read != SurfaceGridRead::Done || !grid.Complete()) {
                ShowErrorMessage("File format error.");
                return -1;
            }
            CSurfMeshGentor& s = surfaces[j];
            s.NX = grid.nx;
            s.NY = grid.ny;
            s.dx = grid.dx;
            s.dy = grid.dy;
            s.m_vGrid.reserve(grid.points.size());
            // The order of the points is kept, as GridHeight finds its corners by position, row
            // after row with x running fastest.
            for (const SurfaceGridPoint& p : grid.points) s.m_vGrid.push_back({p.x, p.y, p.z});
        }
        const int result = ResetGroupByStratumKernel(surfaces, list);
        if (result != 0) return result;
        MarkChanged();
    }
    PrintMessage(
        "The group of selected elements has been reset successfully according to stratum's information.\n");
    if (IfMeshShowAuto) SetMeshToHost();
    return 0;
}

int CMeshing::ResetGroupByStratumKernel(const std::vector<CSurfMeshGentor>& surfaces,
                                        const std::vector<std::uint64_t>& elems) {
    // One group per surface is looked up in advance, including surfaces that no element ends up
    // in, so that groups[k] matches surfaces[k].
    std::vector<std::uint64_t> groups;
    for (std::size_t j = 0; j < surfaces.size(); ++j)
        groups.push_back(GroupIndex(tovrix::FormatC("Layer_%d", static_cast<int>(j + 1))));
    for (std::uint64_t i : elems) {
        if (i >= m_vElems.size() || !NodesValid(*this, m_vElems[i])) continue;
        const double3 c = Centre(*this, m_vElems[i]);
        // The first surface in list order at or below the centre wins, so the list should run from
        // the top down. With heights 10 and 5, a centre at 12 goes to Layer_1, one at 7 to
        // Layer_2, and one at 3 keeps its group.
        for (std::size_t k = 0; k < surfaces.size(); ++k) {
            double z;
            // GridHeight is asked first because z has no value when the point lies outside the
            // grid; such a surface is passed over and the next one tried.
            if (GridHeight(surfaces[k], c.x, c.y, z) && z <= c.z) {
                m_vElems[i].group = groups[k];
                break;
            }
        }
    }
    return 0;
}

int CMeshing::Reset2DElemByImage(int bands, const char* bitmap) {
    if (m_vNodes.empty() || m_vElems.empty()) return 0;
    std::vector<std::uint64_t> list;
    if (SelectedStoreElements(*this, list) < 0) return -1;
    if (list.empty()) return 0;
    return Reset2DElemByImageKernel(bands, bitmap, list);
}

int CMeshing::Reset2DElemByImage2(const std::vector<double4>& targets, const char* bitmap) {
    if (m_vNodes.empty() || m_vElems.empty()) return 0;
    std::vector<std::uint64_t> list;
    if (SelectedStoreElements(*this, list) < 0) return -1;
    // An empty target list is caught before the kernel runs, so the bitmap is not read and no
    // debug file is written.
    if (list.empty() || targets.empty()) return 0;
    return Reset2DElemByImageKernel2(targets, bitmap, list);
}

int CMeshing::Reset2DElemByImageKernel(int bands, const char* bitmap,
                                       const std::vector<std::uint64_t>& elems) {
    Bitmap bmp;
    if (!ReadBitmap(bitmap, bmp)) return -1;
    WriteBitmapDebugFiles(bmp, true);
    // The range is taken over the whole picture and not just the pixels under elements, so the
    // band limits depend on the picture alone.
    double gmin = 1e300, gmax = -1e300;
    for (int32_t i = 0; i < bmp.height; ++i)
        for (int32_t j = 0; j < bmp.width; ++j) {
            const double g = bmp.Grey(i, j);
            gmin = std::min(gmin, g);
            gmax = std::max(gmax, g);
        }
    // A picture of one grey has no range to divide: the band formula would divide by zero, so the
    // groups are left alone.
    if (!(gmax - gmin > 0)) return 0;
    // Bands by element, so that a large band count costs nothing: an element lies in one band.
    const int n = std::max(bands, 1);
    std::vector<std::pair<int, std::uint64_t>> banded;
    Overlay overlay;
    if (overlay.Build(*this, elems)) {
        for (std::uint64_t e : elems) {
            int c[2], r[2];
            if (!overlay.Rect(*this, m_vElems[e], bmp, c, r)) continue;
            double sum = 0;
            for (int i = r[0]; i <= r[1]; ++i)
                for (int j = c[0]; j <= c[1]; ++j) sum += bmp.Grey(i, j);
            // The row count is made double before the multiplication, so a large rectangle cannot
            // overflow int.
            const double mean = sum / (static_cast<double>(r[1] - r[0] + 1) * (c[1] - c[0] + 1));
            // The two divisions by 255 cancel out, leaving the distance from gmin in band widths.
            // With greys from 50 to 250 and 4 bands a width is 50: a mean of 130 gives 1.6 and so
            // band 1, and a mean of 250 gives 4, which is clamped to 3.
            const double band = std::trunc(((mean - gmin) / 255) / ((gmax - gmin) / 255 / n));
            banded.emplace_back(static_cast<int>(std::clamp(band, 0.0, n - 1.0)), e);
        }
    }
    // Brings the elements of a band together, which the naming loop needs because it starts a new
    // group whenever the band changes.
    std::stable_sort(banded.begin(), banded.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int rank = 0;
    for (std::size_t k = 0; k < banded.size(); ++k) {
        if (k == 0 || banded[k].first != banded[k - 1].first)
            m_vGroupNames.push_back(tovrix::FormatC("ImgGrp_%d", ++rank));
        // The name last added belongs to the current band. Bands 0, 0 and 3 give ImgGrp_1 twice
        // and then ImgGrp_2, so the numbers count occupied bands and are not the band numbers.
        m_vElems[banded[k].second].group = m_vGroupNames.size() - 1;
    }
    MarkChanged();
    if (IfMeshShowAuto) SetMeshToHost();
    return 0;
}

int CMeshing::Reset2DElemByImageKernel2(const std::vector<double4>& targets, const char* bitmap,
                                        const std::vector<std::uint64_t>& elems) {
    Bitmap bmp;
    if (!ReadBitmap(bitmap, bmp)) return -1;
    WriteBitmapDebugFiles(bmp, false);
    Overlay overlay;
    if (!overlay.Build(*this, elems)) return 0;
    // One bin per target in the caller's order. Elements that match no target are in no bin and
    // keep their group.
    std::vector<std::vector<std::uint64_t>> bins(targets.size());
    for (std::uint64_t e : elems) {
        int c[2], r[2];
        if (!overlay.Rect(*this, m_vElems[e], bmp, c, r)) continue;
        double R = 0, G = 0, B = 0;
        for (int i = r[0]; i <= r[1]; ++i)
            for (int j = c[0]; j <= c[1]; ++j) {
                double pr, pg, pb, pa;
                bmp.Colour(i, j, pr, pg, pb, pa);
                R += pr;
                G += pg;
                B += pb;
            }
        const double count = static_cast<double>(r[1] - r[0] + 1) * (c[1] - c[0] + 1);
        // The sums become means over the rectangle, on the same 0 to 255 scale as the targets.
        R /= count;
        G /= count;
        B /= count;
        for (std::size_t k = 0; k < targets.size(); ++k) {
            const double4& t = targets[k];
            // x, y and z of a target are red, green and blue, and w is the allowed difference for
            // each channel, limits included. Target 200, 100, 50 with w = 10 accepts 205, 92, 60
            // but not 211, 100, 50.
            if (std::fabs(t.x - R) <= t.w && std::fabs(t.y - G) <= t.w && std::fabs(t.z - B) <= t.w)
                bins[k].push_back(e);
        }
    }
    // An element caught by several targets ends in the last one's group, as the bins are named in
    // order.
    NameBins(*this, bins);
    MarkChanged();
    if (IfMeshShowAuto) SetMeshToHost();
    return 0;
}

}  // namespace GeoMesh
