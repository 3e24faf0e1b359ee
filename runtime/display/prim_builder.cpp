// The face, line, particle and section skeleton shared by the model and result builders. One
// walk serves both passes: counting runs it without writing, filling writes through bounded
// cursors, so the buffers always hold exactly what was written and never more than they have room
// for.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "runtime/display/doc_display.h"
#include "runtime/display/prim_walk.h"
#include "runtime/document/korvan_doc.h"

namespace primwalk {

namespace {

using P3 = std::array<double, 3>;

// Sizes the node arrays of Walk. It also matches the byte-wide masks, in which bit k stands for
// node k, so it cannot grow alone.
constexpr int kMaxNodes = 8;
// An element gives at most one section point per edge, so this also bounds the corners of its
// section polygon.
constexpr int kMaxEdges = 16;
// Largest face drawn whole; the clipping of cut elements takes faces of 3 or 4 corners.
constexpr int kMaxPoly = 6;

}  // namespace

// Points the cursors at the document's buffers and zeroes the counts; counting stays as the caller
// set it. Without splitSegments, segs is the same buffer as bars, and Line relies on that to tell
// that both share one count.
void Cursors::Reset(CDisplayRecords& d, bool splitSegments) {
    faces = &d.m_oFacePrims;
    bars = &d.m_oBarPrims;
    segs = splitSegments ? &d.m_oSegPrims : &d.m_oBarPrims;
    particles = &d.m_oParticlePrims;
    nTris = nBars = nSegs = nParticles = 0;
}

void Cursors::Tri(const P3& p0, const P3& p1, const P3& p2, double w0, double w1, double w2,
                  const std::uint8_t* rgba) {
    // The counting pass returns before it looks at the buffers, which need not have their size
    // yet.
    if (counting) {
        ++nTris;
        return;
    }
    // A triangle beyond the room is dropped and not counted, so nTris stays within m_nPrimCount.
    if (nTris >= faces->m_nPrimCount || !faces->m_pVertices) return;
    const P3* p[3] = {&p0, &p1, &p2};
    const double w[3] = {w0, w1, w2};
    // Three vertices per triangle: triangle 2 starts at vertex 6, which is float 18 of the
    // positions and entry 6 of the texture coordinates.
    const std::size_t v0 = static_cast<std::size_t>(nTris) * 3;
    for (int j = 0; j < 3; ++j) {
        float* x = faces->m_pVertices + 3 * (v0 + j);
        for (int k = 0; k < 3; ++k) x[k] = static_cast<float>((*p[j])[k]);
        if (faces->m_pColors) {
            std::uint8_t* c = faces->m_pColors + faces->m_nColorComps * (v0 + j);
            // Copies as many components as the buffer holds: with 3 the alpha is dropped. rgba has
            // four entries, so m_nColorComps must not exceed 4.
            for (int k = 0; k < faces->m_nColorComps; ++k) c[k] = rgba[k];
        }
        if (faces->m_pTexCoords) faces->m_pTexCoords[v0 + j] = static_cast<float>(w[j]);
    }
    ++nTris;
}

void Cursors::Line(bool segment, const P3& p0, const P3& p1, double w0, double w1, const std::uint8_t* rgba) {
    CPrimitiveBuffer* b = segment ? segs : bars;
    // Segments sharing the bar buffer must advance nBars as well. With a count of their own they
    // would overwrite the bars from the start.
    int& n = (segment && segs != bars) ? nSegs : nBars;
    if (counting) {
        ++n;
        return;
    }
    if (n >= b->m_nPrimCount || !b->m_pVertices) return;
    const std::size_t v0 = static_cast<std::size_t>(n) * 2;
    const P3* p[2] = {&p0, &p1};
    const double w[2] = {w0, w1};
    for (int j = 0; j < 2; ++j) {
        float* x = b->m_pVertices + 3 * (v0 + j);
        for (int k = 0; k < 3; ++k) x[k] = static_cast<float>((*p[j])[k]);
        // Lines are drawn unlit; their normals are kept defined.
        float* nn = b->m_pNormals + 3 * (v0 + j);
        nn[0] = nn[1] = 0;
        nn[2] = 1;
        if (b->m_pColors)
            for (int k = 0; k < b->m_nColorComps; ++k)
                b->m_pColors[b->m_nColorComps * (v0 + j) + k] = rgba[k];
        if (b->m_pTexCoords) b->m_pTexCoords[v0 + j] = static_cast<float>(w[j]);
    }
    ++n;
}

void Cursors::Particle(const P3& p, double size, double value, const std::uint8_t* rgb) {
    if (counting) {
        ++nParticles;
        return;
    }
    // Same bound as for triangles and lines: what does not fit is left out and the count stays
    // put.
    if (nParticles >= particles->m_nCount) return;
    const std::size_t i = static_cast<std::size_t>(nParticles);
    for (int k = 0; k < 3; ++k) {
        particles->m_pPositions[3 * i + k] = static_cast<float>(p[k]);
        particles->m_pRGB[3 * i + k] = rgb[k];
        particles->m_pRGBA[4 * i + k] = rgb[k];
    }
    // Particles are opaque whatever the alpha of their group.
    particles->m_pRGBA[4 * i + 3] = 255;
    particles->m_pSizes[i] = static_cast<float>(size);
    particles->m_pValues[i] = static_cast<float>(value);
    ++nParticles;
}

// Works from the inverted start values, so the first point sets both corners. If nothing is added,
// lo stays above hi, which marks an empty box.
void Box::Grow(const P3& p) {
    for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], p[k]);
        hi[k] = std::max(hi[k], p[k]);
    }
}

namespace {

// Fan of a polygon around the mean of its vertices (value: the mean, or the element value).
void Fan(Cursors& out, const P3* pts, const double* w, int m, const std::uint8_t* rgba, bool flatValue) {
    // m corners give m triangles, so a quad takes four, not two. Corner values 1, 2, 3 and 6 give
    // the centre 12 / 4 = 3.
    P3 centre = {0, 0, 0};
    double wc = 0;
    for (int j = 0; j < m; ++j) {
        for (int k = 0; k < 3; ++k) centre[k] += pts[j][k];
        wc += w[j];
    }
    for (int k = 0; k < 3; ++k) centre[k] /= m;
    // With one value per element all corners are equal, and taking the first avoids the rounding
    // of a sum and a division.
    wc = flatValue ? w[0] : wc / m;
    for (int j = 0; j < m; ++j) {
        // The last corner pairs with the first, which closes the fan.
        const int q = (j + 1) % m;
        out.Tri(centre, pts[j], pts[q], wc, w[j], w[q], rgba);
    }
}

}  // namespace

// Goes through the elements once and sends their visible parts to the cursors. Both passes must
// take the same decisions, or the counted sizes will not fit what is written. So tests on fill may
// touch values, the box and the error counts, but never whether a primitive is sent. The model,
// its m_pAux and groupColors must be set.
void Walk(const Input& in, Cursors& out, Box& box, Errors& errors) {
    DemV::ZOzi& model = *in.model;
    const DemV::ZOziAux& aux = *model.m_pAux;
    const std::size_t nodeCount = model.m_aNodes.size();
    const bool profile = aux.m_cSection == 3;
    const bool sectionOn = aux.m_cSection != 0;
    // The per-element arrays may differ in length; the shortest sets the range, so every index
    // below is valid and elements past it are not drawn.
    const std::size_t limit = std::min({model.m_aElems.size(), aux.m_aElemShow.size(), aux.m_aDrawFace.size(),
                                        aux.m_aNodeSide.size(), aux.m_aElemCut.size()});
    const bool fill = !out.counting;
    // Flags for input without a used array, so that later tests can read used[k] without a null
    // check.
    static const std::uint8_t kOnes[8] = {1, 1, 1, 1, 1, 1, 1, 1};

    for (std::size_t e = 0; e < limit; ++e) {
        DemV::CVirtualElem* elem = model.m_aElems[e];
        if (!elem || !aux.m_aElemShow[e]) continue;
        // Most elements of a block lie inside it: nothing of them is drawn.
        const std::uint8_t crack = in.crackFaces && e < in.crackFaces->size() ? (*in.crackFaces)[e] : 0;
        // One bit per face, or per particle of a particle element. Elements past the end of
        // crackFaces count as having no broken face.
        const std::uint8_t mask = profile ? crack : aux.m_aDrawFace[e];
        const bool cut = sectionOn && aux.m_aElemCut[e];
        const int dim = elem->GetDim();
        // A cut element goes on even with mask 0, because its section polygon may show where no
        // outer face does. Uncut line elements also pass with mask 0 unless linesNeedMask is set.
        if (!cut && mask == 0 && !(dim == 1 && !in.linesNeedMask)) continue;
        const unsigned nn = elem->GetNodeCount();
        if (nn == 0 || nn > static_cast<unsigned>(kMaxNodes)) continue;
        const unsigned* nodes = elem->GetNode();
        bool nodesOk = true;
        // One node index out of range drops the whole element, before any position is read through
        // it.
        for (unsigned k = 0; k < nn; ++k) nodesOk = nodesOk && nodes[k] < nodeCount;
        if (!nodesOk) continue;

        const std::uint8_t* used = kOnes;
        if (in.used) {
            if (!in.used->Has(e)) continue;
            used = in.used->Bytes(e);
            // Byte 0 decides for lines, faces and solids. Particles are judged one by one in
            // drawParticles.
            if (dim != 0 && used[0] == 0) continue;
        }
        // Applies in the counting pass too, although no values are read there; otherwise the two
        // counts would differ.
        if (in.values && in.shown && !in.shown->Has(e)) continue;

        // Positions (displaced when deformed) and values at the element's nodes.
        P3 base[kMaxNodes], pos[kMaxNodes], du[kMaxNodes];
        double val[kMaxNodes] = {};
        // Counting needs positions only where a cut may collapse; values are not counted.
        const bool deformed = in.deformed && in.disp && in.disp->Has(e) && (fill || cut);
        for (unsigned k = 0; k < nn; ++k) {
            const auto& x = model.m_aNodes[nodes[k]];
            base[k] = {x.x, x.y, x.z};
            du[k] = {0, 0, 0};
            if (deformed)
                for (int c = 0; c < 3; ++c) du[k][c] = in.disp->Get(e, c, static_cast<int>(k));
            // base keeps the undeformed position because the cuts are computed on it. For example,
            // base 2, scale 10 and displacement 0.05 give 2.5.
            for (int c = 0; c < 3; ++c) pos[k][c] = base[k][c] + in.scale * du[k][c];
        }
        // One value for the whole element sits at index 0 and is used for all its nodes.
        const bool perElem = in.values && in.shown && in.shown->PerElem() == 1;
        if (in.values && in.shown && fill)
            for (unsigned k = 0; k < nn; ++k)
                val[k] = in.shown->Get(e, in.comp, perElem ? 0 : static_cast<int>(k));

        std::uint8_t rgba[4] = {255, 255, 255, 255};
        // Particle elements are left out because their colours come from the group of each node.
        if (dim != 0) in.GroupColour(elem->GetGroupNo(), rgba);
        const bool segment = static_cast<std::uint8_t>(elem->GetType()) == 255;
        auto lineValue = [&](int k) {
            if (!in.values) return 0.0;
            // Segments in result mode carry their used flag in place of a result value.
            if (segment && in.resultMode) return static_cast<double>(used[0]);
            return val[k];
        };

        // The particles of the element, less those on the cut-away side (awayBits bit k set).
        auto drawParticles = [&](std::uint8_t awayBits) {
            // The cast is unchecked, so this may be called for elements of dimension 0 only.
            auto* par = static_cast<DemV::CElemPar*>(elem);
            const double* radius = par->GetRadius();
            const int* groups = par->GetNodeGrpNo();
            for (unsigned k = 0; k < nn; ++k) {
                // With mask 0101 and awayBits 0001, particle 0 is cut away and particle 2 remains;
                // in result mode its used byte must also be nonzero.
                if (!(mask & (1u << k)) || (in.resultMode && used[k] == 0) || ((awayBits >> k) & 1u))
                    continue;
                if (!in.resultMode && in.deformed && k > 0) break;
                double pv = 0;
                if (in.values && in.shown && fill) {
                    if (!perElem || in.storedStep)
                        pv = in.shown->Get(e, in.comp, perElem ? 0 : static_cast<int>(k));
                    else if (used[k] == 3)
                        pv = -std::numeric_limits<double>::infinity();
                    else if (used[k] == 4)
                        pv = std::numeric_limits<double>::infinity();
                    else
                        pv = in.shown->Get(e, in.comp, 0);
                }
                // Four bytes although a particle takes three, because GroupColour writes the alpha
                // too.
                std::uint8_t prgb[4] = {255, 255, 255, 255};
                in.GroupColour(groups[k], prgb);
                out.Particle(pos[k], radius[k] * in.particleScale, pv, prgb);
                if (fill) {
                    // The box takes the plain radius, so particleScale changes the drawn size but
                    // not the extent.
                    box.Grow({pos[k][0] - radius[k], pos[k][1] - radius[k], pos[k][2] - radius[k]});
                    box.Grow({pos[k][0] + radius[k], pos[k][1] + radius[k], pos[k][2] + radius[k]});
                }
            }
        };

        if (!cut) {
            if (dim == 2 || dim == 3) {
                const unsigned faces = elem->GetFaceCount();
                // The mask is a byte, so faces from number 8 on have no bit and are not drawn.
                for (unsigned f = 0; f < faces && f < 8; ++f) {
                    if (!(mask & (1u << f))) continue;
                    const int v = static_cast<int>(elem->GetFaceVertexCount(static_cast<int>(f)));
                    const int* fn = elem->GetFaceNodes(static_cast<int>(f));
                    if (!fn || v < 3 || v > kMaxPoly) continue;
                    P3 pts[kMaxPoly];
                    double w[kMaxPoly];
                    bool ok = true;
                    for (int j = 0; j < v; ++j) {
                        // Face entries are local node numbers. They are checked before they index
                        // pos and val, and a bad one drops the face.
                        if (fn[j] < 0 || fn[j] >= static_cast<int>(nn)) ok = false;
                        if (!ok) break;
                        pts[j] = pos[fn[j]];
                        w[j] = val[fn[j]];
                    }
                    if (!ok) continue;
                    if (v == 3)
                        out.Tri(pts[0], pts[1], pts[2], w[0], w[1], w[2], rgba);
                    else
                        Fan(out, pts, w, v, rgba, perElem);
                }
                // The box takes in all vertices of a drawn element, not just those on its visible
                // faces.
                if (fill)
                    for (unsigned k = 0; k < elem->GetVertexCount() && k < nn; ++k) box.Grow(pos[k]);
            } else if (dim == 1) {
                // A line element with a single node becomes a line of zero length at that node.
                out.Line(segment && in.resultMode, pos[0], pos[nn > 1 ? 1 : 0], lineValue(0),
                         lineValue(nn > 1 && !perElem ? 1 : 0), rgba);
            } else if (dim == 0) {
                drawParticles(0);
            }
            continue;
        }

        // A cut element: cut points on the edges whose ends lie on different sides.
        const std::uint8_t side = aux.m_aNodeSide[e];
        auto away = [side](int k) { return (side >> k) & 1u; };
        if (dim == 0) {
            // A cut-away drawing keeps the particles on the kept side of the plane, also those of a
            // particle element the plane cuts (dropping the whole element would leave a gap along it).
            drawParticles(side);
            continue;
        }
        if (dim == 1) {
            // The end on the kept side: node 1 when node 0 is cut away, else node 0.
            const int keep = away(0) ? 1 : 0;
            const double d[3] = {base[1][0] - base[0][0], base[1][1] - base[0][1], base[1][2] - base[0][2]};
            double x[3], t = 0;
            // The cut is found on the undeformed line and then moved by the displacement
            // interpolated at t. With t = 0.25, end displacements 0 and 0.4 and scale 10, the
            // point shifts by 1; end values 2 and 6 give 3.
            IntersectEdgePlane(base[0].data(), d, aux.m_ptSection, aux.m_vSectionNormal, x, t, 1e-10);
            P3 cutPoint = {x[0], x[1], x[2]};
            for (int c = 0; c < 3; ++c) cutPoint[c] += in.scale * (du[0][c] + t * (du[1][c] - du[0][c]));
            const double w0 = lineValue(keep);
            const double wc =
                (segment && in.resultMode) ? w0 : (perElem ? val[0] : val[0] + t * (val[1] - val[0]));
            out.Line(segment && in.resultMode, pos[keep], cutPoint, w0, in.values ? wc : 0.0, rgba);
            if (fill) box.Grow(pos[keep]);
            continue;
        }
        const unsigned edges = elem->GetEdgeCount();
        if (edges > static_cast<unsigned>(kMaxEdges)) continue;
        P3 cutAt[kMaxEdges];
        double cutVal[kMaxEdges] = {};
        std::vector<P3> sectionPts;
        std::vector<double> sectionVals;
        for (unsigned k = 0; k < edges; ++k) {
            const int a = elem->GetEdgeNode(static_cast<int>(k), 0);
            const int b = elem->GetEdgeNode(static_cast<int>(k), 1);
            if (a < 0 || b < 0 || a >= static_cast<int>(nn) || b >= static_cast<int>(nn)) continue;
            // Entries of cutAt are set just for edges that cross the plane. The others stay
            // uninitialised, so the clipping below must read an edge only when its two ends lie on
            // different sides.
            if (away(a) == away(b)) continue;
            const double d[3] = {base[b][0] - base[a][0], base[b][1] - base[a][1], base[b][2] - base[a][2]};
            double x[3], t = 0;
            IntersectEdgePlane(base[a].data(), d, aux.m_ptSection, aux.m_vSectionNormal, x, t, 1e-10);
            cutAt[k] = {x[0], x[1], x[2]};
            for (int c = 0; c < 3; ++c) cutAt[k][c] += in.scale * (du[a][c] + t * (du[b][c] - du[a][c]));
            cutVal[k] = perElem ? val[0] : val[a] + t * (val[b] - val[a]);
            sectionPts.push_back(cutAt[k]);
            sectionVals.push_back(cutVal[k]);
        }
        // Clipped faces.
        const unsigned faces = elem->GetFaceCount();
        for (unsigned f = 0; f < faces && f < 8; ++f) {
            if (!(mask & (1u << f))) continue;
            const int m = static_cast<int>(elem->GetFaceNodeCount(static_cast<int>(f)));
            const int* fn = elem->GetFaceNodes(static_cast<int>(f));
            if (!fn || m < 3 || m > 4) continue;
            // Each corner adds at most two points, itself and one cut point, so 8 entries are
            // enough for 4 corners.
            P3 poly[2 * 4];
            double w[2 * 4];
            int np = 0;
            // Walks round the face, keeping corners on the kept side and adding a point where a
            // side crosses the plane. With corners 0 and 1 kept and 2 and 3 away, it gives corner
            // 0, corner 1, the cut on 1-2 and the cut on 3-0: four points.
            for (int p = 0; p < m; ++p) {
                const int q = (p + 1) % m;
                const int e2 = elem->GetFaceEdge(static_cast<int>(f), p);
                const bool edgeOk = e2 >= 0 && e2 < static_cast<int>(edges);
                if (!away(fn[p])) {
                    poly[np] = pos[fn[p]];
                    w[np++] = val[fn[p]];
                    if (fill) box.Grow(pos[fn[p]]);
                    if (away(fn[q]) && edgeOk) {
                        poly[np] = cutAt[e2];
                        w[np++] = cutVal[e2];
                    }
                } else if (!away(fn[q]) && edgeOk) {
                    poly[np] = cutAt[e2];
                    w[np++] = cutVal[e2];
                }
            }
            // No points means that the face lies wholly on the cut-away side, which is no error.
            if (np == 0) continue;
            if (np < 3) {
                // Counted while filling only, so that the two passes do not report the same face
                // twice.
                if (fill) ++errors.poly;
                continue;
            }
            if (np == 3)
                out.Tri(poly[0], poly[1], poly[2], w[0], w[1], w[2], rgba);
            else
                Fan(out, poly, w, np, rgba, perElem);
        }
        // Section polygon.
        bool many = false;
        // The points were gathered in edge order, which need not run round the polygon. The result
        // is a list of indices, so points and values are reordered together; fewer than three draw
        // nothing.
        const std::vector<int> order = OrderSectionPolygon(sectionPts, aux.m_vSectionNormal, many);
        if (many && fill) ++errors.edgeCut;
        if (order.size() >= 3) {
            P3 pts[kMaxEdges];
            double w[kMaxEdges];
            const int m = static_cast<int>(order.size());
            for (int j = 0; j < m; ++j) {
                pts[j] = sectionPts[order[j]];
                w[j] = sectionVals[order[j]];
            }
            if (m == 3)
                out.Tri(pts[0], pts[1], pts[2], w[0], w[1], w[2], rgba);
            else
                Fan(out, pts, w, m, rgba, perElem);
            if (fill)
                for (int j = 0; j < m; ++j) box.Grow(pts[j]);
        }
    }
}

void Input::GroupColour(int group, std::uint8_t* rgba) const {
    const std::vector<std::uint8_t>& table = *groupColors;
    // A group needs four whole bytes in the table: 12 bytes cover groups 0 to 2. Others repeat the
    // 40 built-in colours with a fixed alpha, so group 45 takes colour 5 and a negative group
    // colour 0.
    if (group < 0 || static_cast<std::size_t>(group) * 4 + 4 > table.size()) {
        const std::uint8_t* c = st_aColors[(group < 0 ? 0 : group) % 40];
        rgba[0] = c[2];
        rgba[1] = c[1];
        rgba[2] = c[0];
        rgba[3] = 0x33;
        return;
    }
    const std::uint8_t* c = table.data() + 4 * static_cast<std::size_t>(group);
    // The table stores blue first, so the outer two components change places.
    rgba[0] = c[2];
    rgba[1] = c[1];
    rgba[2] = c[0];
    rgba[3] = c[3];
}

}  // namespace primwalk
