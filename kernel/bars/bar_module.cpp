// The bar module's lifecycle: clear-all steps, the bar block of the state dump, the pre-check,
// the time-step term (with the coupling's stiffness at bar and block nodes) and scaling, and the
// record counts other modules read.
#include <algorithm>
#include <cmath>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "kernel/bars/bar_contact.h"
#include "kernel/bars/bar_fields.h"
#include "kernel/bars/bar_host.h"
#include "kernel/bars/bars.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/dump_fields.h"
#include "kernel/blocks/node_step_sums.h"
#include "kernel/blocks/pre_check.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "platform/numbers.h"

namespace {

int32_t Live_Bars() {
    return BarCount < static_cast<int32_t>(BarList.size()) ? BarCount : static_cast<int32_t>(BarList.size());
}

void Clear_Counts() {
    BarCount = BarCountBefore = 0;
    BarUnbalanceRatio = 0.0;
    If_Cal_Bar = 0;
}

uint64_t Record_Count() {
    return BarList.size();
}

void Export_Nodes(std::vector<int32_t>* counts, std::vector<double>* rows) {
    for (const BarElement& bar : BarList) {
        counts->push_back(static_cast<int32_t>(bar.Nodes.size()));
        for (const BarNode& n : bar.Nodes) {
            for (int k = 0; k < 3; ++k) rows->push_back(n.Coord[k]);
            for (int k = 0; k < 3; ++k) rows->push_back(n.IfFixVel[k] ? 1.0 : 0.0);
            for (int k = 0; k < 3; ++k) rows->push_back(n.FixedVel[k]);
            for (int k = 0; k < 3; ++k) rows->push_back(n.IfApplyForce[k] ? 1.0 : 0.0);
            for (int k = 0; k < 3; ++k) rows->push_back(n.AppliedForce[k]);
        }
    }
}

// A bar's TotalSeg is the length of its segment list, made with it.
int Grid_Count() {
    return static_cast<int>(Bar_Segment_Total());
}

void Extend_Box(double lower[3], double upper[3]) {
    for (int32_t b = 0; b < Live_Bars(); ++b)
        for (const BarNode& n : BarList[static_cast<std::size_t>(b)].Nodes)
            for (int a = 0; a < 3; ++a) {
                if (n.Coord[a] < lower[a]) lower[a] = n.Coord[a];
                if (n.Coord[a] > upper[a]) upper[a] = n.Coord[a];
            }
}

// Bytes of the dump rows of a table for a record of a bar of the given type.
template <class Record>
uint64_t Row_Bytes(std::span<const RecordField<Record>> rows, int32_t type, uint16_t need = Field_Dump) {
    uint64_t bytes = 0;
    for (const auto& f : rows)
        if ((f.uses & need) && (!(f.uses & Field_Pile) || type == Bar_Pile))
            bytes += static_cast<uint64_t>(f.width) * (f.kind == FieldKind::F64   ? 8
                                                       : f.kind == FieldKind::I32 ? 4
                                                                                  : 1);
    return bytes;
}

uint64_t Bar_Block_Bytes() {
    uint64_t bytes = 0;
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        bytes += bar.Segments.size() * Row_Bytes(Bar_Segment_Field_Table(), bar.Type);
        bytes += bar.Nodes.size() * Row_Bytes(Bar_Node_Field_Table(), bar.Type);
    }
    return bytes;
}

// The rows of a table that a record of a bar of the given type keeps in the dump (need: dump,
// working or extras values), in their places; a host element is -1 unless it still stands.
template <class IO, class Record>
void Field_Rows(IO& io, std::span<const RecordField<std::remove_const_t<Record>>> rows, Record& r,
                int32_t type, uint16_t need) {
    for (const auto* row : Block_Rows(rows, need)) {
        const auto& f = *row;
        if ((f.uses & Field_Pile) && type != Bar_Pile) continue;
        auto* record = const_cast<std::remove_const_t<Record>*>(&r);
        if (f.kind == FieldKind::I32) {
            if (f.uses & Field_Host)
                io.I32_Through(*f.I32(*record),
                               [](int32_t host) { return Bar_Host_Element(host) ? host : -1; });
            else
                io.I32(*f.I32(*record));
        } else if (f.kind == FieldKind::U8) {
            for (int32_t c = 0; c < f.width; ++c) io.Flag8(f.U8(*record)[c]);
        } else if (f.width == 3) {
            io.Vec3(f.F64(*record));
        } else {
            io.F64s(f.F64(*record), static_cast<std::size_t>(f.width));
        }
    }
}

// One bar's segments and nodes.
template <class IO, class Bar>
void Bar_Fields(IO& io, Bar& bar) {
    for (auto& s : bar.Segments) Field_Rows(io, Bar_Segment_Field_Table(), s, bar.Type, Field_Dump);
    for (auto& n : bar.Nodes) Field_Rows(io, Bar_Node_Field_Table(), n, bar.Type, Field_Dump);
}

int Save_Bars(kelmor::StateWriter& out) {
    kelmor::Dump_Out io{out};
    for (int32_t b = 0; b < Live_Bars(); ++b)
        Bar_Fields(io, std::as_const(BarList[static_cast<std::size_t>(b)]));
    return 0;
}

// The block carries no counts: it is as long as the current bars make it.
int Restore_Bars(kelmor::StateReader& in) {
    const uint64_t bytes = Bar_Block_Bytes();
    if (!in.Need(bytes, "the bar block")) return -1;
    if (!in.Applying()) {
        in.Skip(bytes);
        return 0;
    }
    kelmor::Dump_In io{in};
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        Bar_Fields(io, bar);
        // Hosts in the file were found by the saved model: they are not looked for again.
        if (std::any_of(bar.Nodes.begin(), bar.Nodes.end(), [](const BarNode& n) { return n.RelaElem >= 0; }))
            bar.HostsSought = 1;
    }
    return 0;
}

// Working values: the rotation increment of every pile node, which the next segment pass reads.
uint64_t Bar_Working_Bytes() {
    uint64_t nodes = 0;
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Type == Bar_Pile) nodes += bar.Nodes.size();
    }
    return nodes * 3 * 8;
}

template <class IO, class Bars>
void Bar_Working_Fields(IO& io, Bars& bars) {
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        auto& bar = bars[static_cast<std::size_t>(b)];
        for (auto& n : bar.Nodes) Field_Rows(io, Bar_Node_Field_Table(), n, bar.Type, Field_Working);
    }
}

int Save_Bar_Working(kelmor::StateWriter& out) {
    kelmor::Dump_Out io{out};
    Bar_Working_Fields(io, std::as_const(BarList));
    return 0;
}

int Restore_Bar_Working(kelmor::StateReader& in) {
    kelmor::Dump_In io{in};
    Bar_Working_Fields(io, BarList);
    return 0;
}

// Extras: the rows of the tables that the bar block leaves out (values the next cycle reads that
// the block did not hold when it was laid down), after the other sections of the file.
uint64_t Bar_Extras_Bytes() {
    uint64_t bytes = 0;
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        bytes += Row_Bytes(Bar_Field_Table(), bar.Type, Field_Extras);
        bytes += bar.Segments.size() * Row_Bytes(Bar_Segment_Field_Table(), bar.Type, Field_Extras);
        bytes += bar.Nodes.size() * Row_Bytes(Bar_Node_Field_Table(), bar.Type, Field_Extras);
    }
    return bytes;
}

template <class IO, class Bars>
void Bar_Extras_Fields(IO& io, Bars& bars) {
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        auto& bar = bars[static_cast<std::size_t>(b)];
        Field_Rows(io, Bar_Field_Table(), bar, bar.Type, Field_Extras);
        for (auto& s : bar.Segments) Field_Rows(io, Bar_Segment_Field_Table(), s, bar.Type, Field_Extras);
        for (auto& n : bar.Nodes) Field_Rows(io, Bar_Node_Field_Table(), n, bar.Type, Field_Extras);
    }
}

// A model without bars writes no section, as before.
int Save_Bar_Extras(kelmor::StateWriter& out) {
    if (Live_Bars() == 0) return 0;
    const uint64_t before = out.Written();
    kelmor::Dump_Out io{out};
    Bar_Extras_Fields(io, std::as_const(BarList));
    out.I64(static_cast<int64_t>(out.Written() - before));
    out.Bytes(kelmor::Bar_Extras_Tag, sizeof kelmor::Bar_Extras_Tag);
    return out.Failed() ? -1 : 0;
}

// bytes -1: the file has no extras (an earlier build wrote it), and the apply pass starts the
// segments' and nodes' anew, at zero; the bars keep what they hold.
int Restore_Bar_Extras(kelmor::StateReader& in, int64_t bytes) {
    if (bytes >= 0 && static_cast<uint64_t>(bytes) != Bar_Extras_Bytes())
        return in.Refuse(tovrix::FormatC("its bar extras of %lld bytes do not fit the bars, which take %llu",
                                         static_cast<long long>(bytes),
                                         static_cast<unsigned long long>(Bar_Extras_Bytes())));
    if (!in.Applying()) {
        if (bytes > 0) in.Skip(static_cast<uint64_t>(bytes));
        return in.Failed() ? -1 : 0;
    }
    if (bytes >= 0) {
        kelmor::Dump_In io{in};
        Bar_Extras_Fields(io, BarList);
        return in.Failed() ? -1 : 0;
    }
    auto zero = [](const auto& rows, auto& r) {
        for (const auto& f : rows)
            if (f.uses & Field_Extras)
                for (int32_t c = 0; c < f.width; ++c) f.Write(r, c, 0.0);
    };
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        for (BarSegment& s : bar.Segments) zero(Bar_Segment_Field_Table(), s);
        for (BarNode& n : bar.Nodes) zero(Bar_Node_Field_Table(), n);
    }
    return 0;
}

void Renew_Bar_Virtual_Mass_Extra();

int Bar_Pre_Check() {
    if (If_Cal_Bar != 1) return 0;
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (PreCheck_Bar(b + 1, bar.Type, bar.LandauMatNo) != 0) return -1;
        for (int32_t k = 0; k < bar.TotalSeg; ++k) {
            const BarSegment& s = bar.Segments[static_cast<std::size_t>(k)];
            const double p[11] = {s.SectionArea, s.Density,     s.Young,      s.Poisson,
                                  s.Tension,     s.Compression, s.GrCohesion, s.GrFrictionAngle,
                                  s.GrStiffness, s.LocalDamp,   s.StiffDamp};
            if (PreCheck_Bar_Segment(b + 1, k + 1, p) != 0) return -1;
        }
    }
    Bar_Drop_Stale_Hosts();
    Bar_Embed_Late_Bars();
    Renew_Bar_Virtual_Mass_Extra();
    return 0;
}

bool Moves(const BarElement& bar) {
    return bar.Model > 0 && bar.Type > 0 && bar.Type < Bar_BlastHole1;
}

// The grout of node k of a bar with its host, when the coupling acts on it: the bond stiffness
// and the sum of the absolute host weights (1 for a particle). False without one.
bool Node_Grout(const BarElement& bar, int32_t k, double* stiffness, double* weights,
                const BlockElement** host) {
    const BarNode& n = bar.Nodes[static_cast<std::size_t>(k)];
    const BarSegment& s = bar.Segments[static_cast<std::size_t>(Bar_Node_Segment(bar, k))];
    *stiffness = s.GrStiffness * Bar_Bond_Area(s, Bar_Node_Bond_Length(bar, k));
    *host = nullptr;
    if (!(*stiffness > 0.0) || !std::isfinite(*stiffness)) return false;
    if (Total_Block_Num > 0)
        if (const BlockElement* e = Bar_Host_Element(n.RelaElem)) {
            *host = e;
            *weights = 0.0;
            for (int32_t i = 0; i < e->TotalVertex && i < 8; ++i) *weights += std::fabs(n.ElemRatio[i]);
            return true;
        }
    if (n.BoundParticle >= 0 && static_cast<std::size_t>(n.BoundParticle) < Balls.size()) {
        *weights = 1.0;
        return true;
    }
    return false;
}

// The local damping of a node, as the mover takes it: that of the node's segment.
double Node_Local_Damp(const BarElement& bar, std::size_t k) {
    const double alpha = std::fabs(
        bar.Segments[static_cast<std::size_t>(Bar_Node_Segment(bar, static_cast<int32_t>(k)))].LocalDamp);
    return std::isfinite(alpha) ? alpha : 0.0;
}

// The rows of the bar nodes, each with the bound R of its translational stiffness rows and the
// bound C of its dashpot rows: each segment (its largest stiffness k) gives 2 k to both its nodes,
// and a bolt or cable with stiffness damping beta the dashpot 2 beta k; a grout of stiffness k with
// host weights w gives k (1 + sum |w|), a contact its share; a node and the nodes joined to it
// carry all of theirs. visit(node, bar, node position, R, C, coupled). Every node of a moving bar
// with a row is visited; `coupled` says whether a grout or a contact stiffens it.
template <class Visit>
void Visit_Bar_Nodes(Visit&& visit) {
    const int32_t bars = Live_Bars();
    std::vector<std::vector<double>> rows(static_cast<std::size_t>(bars));
    std::vector<std::vector<double>> dashpots(static_cast<std::size_t>(bars));
    std::vector<std::vector<uint8_t>> coupled(static_cast<std::size_t>(bars));
    for (int32_t b = 0; b < bars; ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        std::vector<double>& r = rows[static_cast<std::size_t>(b)];
        std::vector<double>& d = dashpots[static_cast<std::size_t>(b)];
        std::vector<uint8_t>& c = coupled[static_cast<std::size_t>(b)];
        r.assign(bar.Nodes.size(), 0.0);
        d.assign(bar.Nodes.size(), 0.0);
        c.assign(bar.Nodes.size(), 0);
        if (!Moves(bar) || bar.Nodes.size() != static_cast<std::size_t>(bar.TotalSeg) + 1) continue;
        const bool damped = bar.Type == Bar_Bolt || bar.Type == Bar_Cable;  // piles have no dashpot
        for (int32_t k = 0; k < bar.TotalSeg; ++k) {
            const BarSegment& s = bar.Segments[static_cast<std::size_t>(k)];
            const double most = std::max({s.Stiffness[0], s.Stiffness[1], s.Stiffness[2]});
            if (!(most > 0.0) || !std::isfinite(most)) continue;
            r[static_cast<std::size_t>(k)] += 2.0 * most;
            r[static_cast<std::size_t>(k) + 1] += 2.0 * most;
            const double c2 = damped ? 2.0 * std::fabs(s.StiffDamp) * most : 0.0;
            if (c2 > 0.0 && std::isfinite(c2)) {
                d[static_cast<std::size_t>(k)] += c2;
                d[static_cast<std::size_t>(k) + 1] += c2;
            }
        }
        if (Bar_Couple_Type != 1) continue;
        for (int32_t k = 0; k < bar.TotalNode && k <= bar.TotalSeg; ++k) {
            double kg, w;
            const BlockElement* host;
            if (!Node_Grout(bar, k, &kg, &w, &host)) continue;
            r[static_cast<std::size_t>(k)] += kg * (1.0 + w);
            c[static_cast<std::size_t>(k)] = 1;
        }
    }
    if (Bar_Couple_Type == 2 && Total_Block_Num > 0) {
        std::vector<std::vector<double>> contact(static_cast<std::size_t>(bars));
        for (int32_t b = 0; b < bars; ++b)
            contact[static_cast<std::size_t>(b)].assign(BarList[static_cast<std::size_t>(b)].Nodes.size(),
                                                        0.0);
        Bar_Contact_Step_Sums(nullptr, &contact);
        for (std::size_t b = 0; b < contact.size(); ++b)
            for (std::size_t k = 0; k < contact[b].size(); ++k)
                if (contact[b][k] > 0.0 && std::isfinite(contact[b][k])) {
                    rows[b][k] += contact[b][k];
                    coupled[b][k] = 1;
                }
    }
    for (int32_t b = 0; b < bars; ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (!Moves(bar)) continue;
        for (std::size_t k = 0; k < bar.Nodes.size(); ++k) {
            BarNode& n = bar.Nodes[k];
            double sum = rows[static_cast<std::size_t>(b)][k];
            double dash = dashpots[static_cast<std::size_t>(b)][k];
            bool stiffened = coupled[static_cast<std::size_t>(b)][k] != 0;
            for (const BarJunction& j : n.JunctionNodes) {
                if (j.Bar < 0 || j.Bar >= bars || j.Node < 0 ||
                    static_cast<std::size_t>(j.Node) >= rows[static_cast<std::size_t>(j.Bar)].size())
                    continue;
                sum += rows[static_cast<std::size_t>(j.Bar)][static_cast<std::size_t>(j.Node)];
                dash += dashpots[static_cast<std::size_t>(j.Bar)][static_cast<std::size_t>(j.Node)];
                stiffened =
                    stiffened || coupled[static_cast<std::size_t>(j.Bar)][static_cast<std::size_t>(j.Node)];
            }
            if (!(sum > 0.0) || !std::isfinite(sum)) continue;
            visit(n, bar, k, sum, std::isfinite(dash) ? dash : 0.0, stiffened);
        }
    }
}

// The largest eigenvalue of a symmetric n x n matrix (row-major, overwritten), by cyclic Jacobi.
double Largest_Eigenvalue(double* a, int n) {
    for (int sweep = 0; sweep < 60; ++sweep) {
        double off = 0.0, diag = 0.0;
        for (int i = 0; i < n; ++i) {
            diag += a[i * n + i] * a[i * n + i];
            for (int j = i + 1; j < n; ++j) off += a[i * n + j] * a[i * n + j];
        }
        if (!(off > 1e-30 * diag)) break;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q) {
                const double apq = a[p * n + q];
                if (apq == 0.0) continue;
                const double theta = (a[q * n + q] - a[p * n + p]) / (2.0 * apq);
                const double t =
                    (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                for (int k = 0; k < n; ++k) {
                    const double akp = a[k * n + p], akq = a[k * n + q];
                    a[k * n + p] = c * akp - s * akq;
                    a[k * n + q] = s * akp + c * akq;
                }
                for (int k = 0; k < n; ++k) {
                    const double apk = a[p * n + k], aqk = a[q * n + k];
                    a[p * n + k] = c * apk - s * aqk;
                    a[q * n + k] = s * apk + c * aqk;
                }
            }
    }
    double most = 0.0;
    for (int i = 0; i < n; ++i) most = std::max(most, a[i * n + i]);
    return most;
}

// The largest eigenvalue of one pile segment on the shares of its nodes' masses: its spring and
// beam rows (the shear spring at the segment centre ties the node rotations to the translations)
// over the mass share m of each end and the rotational inertias that the mover gives that share,
// |LocalDir^T MomIneRota| m from the node's own segment. By the element bound, the largest over
// the segments bounds the pile's. virtualMass: the shares of VMass (VMassExtra not counted);
// else of Mass. NaN when the segment has no mass or stiffness.
double Pile_Segment_Eigenvalue(const BarElement& bar, int32_t k, bool virtualMass) {
    const BarSegment& s = bar.Segments[static_cast<std::size_t>(k)];
    const double share = (virtualMass ? s.VMass : s.Mass) / 2.0;
    const double A = s.SectionArea, L = s.Length;
    if (!(share > 0.0) || !(A > 0.0) || !std::isfinite(share)) return NAN;
    const double* R = s.LocalDir;
    const double* axis = R + 6;
    // S = R^T diag(K) R; the bending and torsion springs D = R^T diag(kb) R.
    const double kb[3] = {s.Stiffness[2] * s.MomIneArea[0] / A, s.Stiffness[2] * s.MomIneArea[1] / A,
                          (s.Stiffness[0] + s.Stiffness[1]) * s.MomIneArea[2] * 0.5 / A};
    double S[9], D[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            S[i * 3 + j] = D[i * 3 + j] = 0.0;
            for (int r = 0; r < 3; ++r) {
                S[i * 3 + j] += R[r * 3 + i] * s.Stiffness[r] * R[r * 3 + j];
                D[i * 3 + j] += R[r * 3 + i] * kb[r] * R[r * 3 + j];
            }
        }
    // d = u_a - u_b + (L/2) X (theta_a + theta_b), X v = axis x v: d = B q.
    const double X[9] = {0.0, -axis[2], axis[1], axis[2], 0.0, -axis[0], -axis[1], axis[0], 0.0};
    double B[3 * 12] = {};
    for (int i = 0; i < 3; ++i) {
        B[i * 12 + i] = 1.0;
        B[i * 12 + 6 + i] = -1.0;
        for (int j = 0; j < 3; ++j) {
            B[i * 12 + 3 + j] = L / 2 * X[i * 3 + j];
            B[i * 12 + 9 + j] = L / 2 * X[i * 3 + j];
        }
    }
    double K[144] = {};
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            double v = 0.0;
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q) v += B[p * 12 + i] * S[p * 3 + q] * B[q * 12 + j];
            K[i * 12 + j] = v;
        }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            K[(3 + i) * 12 + 3 + j] += D[i * 3 + j];
            K[(9 + i) * 12 + 9 + j] += D[i * 3 + j];
            K[(3 + i) * 12 + 9 + j] -= D[i * 3 + j];
            K[(9 + i) * 12 + 3 + j] -= D[i * 3 + j];
        }
    double m[12];
    for (int end = 0; end < 2; ++end) {
        const BarSegment& own = bar.Segments[static_cast<std::size_t>(Bar_Node_Segment(bar, k + end))];
        double J[3];
        Mat3T_Mul_Vec(own.LocalDir, own.MomIneRota, J);
        for (int i = 0; i < 3; ++i) {
            m[end * 6 + i] = share;
            m[end * 6 + 3 + i] = std::fabs(J[i]) * share;
        }
    }
    for (int i = 0; i < 12; ++i)
        if (!(m[i] > 0.0)) return INFINITY;  // an axis without inertia: no step bounds it
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) K[i * 12 + j] /= std::sqrt(m[i] * m[j]);
    const double lambda = Largest_Eigenvalue(K, 12);
    return lambda > 0.0 && std::isfinite(lambda) ? lambda : NAN;
}

// The step of a bar node of mass m with stiffness rows R and dashpot rows C under local damping
// alpha: every force at the node acts up to (1 + alpha) times. Undamped, 2 sqrt(m / R).
double Bar_Node_Step(double m, double R, double C, double alpha) {
    if (!(C > 0.0) && !(alpha > 0.0)) return 2.0 * std::sqrt(m / R);
    return Damped_Node_Step(m / (1.0 + alpha), R, C);
}

// The least step of the bar nodes on their masses: the nodes stiffened by a coupling, and the
// nodes with stiffness damping or local damping (the chain of segments alone meets the others,
// by the segment term); the segments of piles with their rotations. NaN when none bounds it.
double Bar_Node_Step_Term() {
    double step = INFINITY;
    Visit_Bar_Nodes(
        [&](const BarNode& n, const BarElement& bar, std::size_t k, double R, double C, bool coupled) {
            const double alpha = Node_Local_Damp(bar, k);
            if (!coupled && !(C > 0.0) && !(alpha > 0.0)) return;
            if (n.Mass > 0.0) step = std::min(step, Bar_Node_Step(n.Mass, R, C, alpha));
        });
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Type != Bar_Pile || !Moves(bar) ||
            bar.Nodes.size() != static_cast<std::size_t>(bar.TotalSeg) + 1)
            continue;
        for (int32_t k = 0; k < bar.TotalSeg; ++k) {
            const double lambda = Pile_Segment_Eigenvalue(bar, k, false);
            if (!(lambda > 0.0) || !std::isfinite(lambda)) continue;
            const double alpha = std::max(Node_Local_Damp(bar, static_cast<std::size_t>(k)),
                                          Node_Local_Damp(bar, static_cast<std::size_t>(k) + 1));
            step = std::min(step, 2.0 / std::sqrt((1.0 + alpha) * lambda));
        }
    }
    return step < INFINITY ? step : NAN;
}

// The virtual masses of the bar nodes, renewed before each run and each one-step call: a node
// whose VMass is below (1 + local damping) (Virtural_Step^2 R / 4 + Virtural_Step C / 2) takes
// the rest as VMassExtra, and the nodes of a pile segment whose eigenvalue on the VMass shares
// asks for more take that too, so that the virtual step is stable on the segments, their
// dashpots, rotations and coupling. Nodes that need nothing keep VMassExtra 0.
void Renew_Bar_Virtual_Mass_Extra() {
    for (int32_t b = 0; b < Live_Bars(); ++b)
        for (BarNode& n : BarList[static_cast<std::size_t>(b)].Nodes) n.VMassExtra = 0.0;
    if (If_Virtural_Mass != 1) return;
    const double dt = Virtural_Step;
    if (!(dt > 0.0) || !std::isfinite(dt)) return;
    Visit_Bar_Nodes([&](BarNode& n, const BarElement& bar, std::size_t k, double R, double C, bool) {
        const double need = (1.0 + Node_Local_Damp(bar, k)) * (dt * dt * R / 4.0 + dt * C / 2.0);
        const double extra = need - n.VMass;
        if (extra > 0.0 && std::isfinite(extra)) n.VMassExtra = extra;
    });
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Type != Bar_Pile || !Moves(bar) ||
            bar.Nodes.size() != static_cast<std::size_t>(bar.TotalSeg) + 1)
            continue;
        for (int32_t k = 0; k < bar.TotalSeg; ++k) {
            const double lambda = Pile_Segment_Eigenvalue(bar, k, true);
            if (!(lambda > 0.0) || !std::isfinite(lambda)) continue;
            for (int end = 0; end < 2; ++end) {
                BarNode& n = bar.Nodes[static_cast<std::size_t>(k + end)];
                const double alpha = Node_Local_Damp(bar, static_cast<std::size_t>(k + end));
                const double scale = (1.0 + alpha) * lambda * dt * dt / 4.0;
                const double extra = (scale - 1.0) * n.VMass;
                if (extra > n.VMassExtra && std::isfinite(extra)) n.VMassExtra = extra;
            }
        }
    }
}

double Time_Step_Term(double step) {
    if (If_Cal_Bar != 1 || Live_Bars() == 0) return step;
    Bar_Embed_Late_Bars();  // the hosts the run would find count in its step
    for (int32_t b = 0; b < Live_Bars(); ++b)
        for (const BarSegment& s : BarList[static_cast<std::size_t>(b)].Segments)
            if (s.Young > 0.0 && s.Density > 0.0)
                step = std::min(step, s.Length / std::sqrt(s.Young / s.Density));
    const double nodes = Bar_Node_Step_Term();
    if (nodes < step) step = nodes;  // NaN lowers nothing
    return step * 0.9;
}

// What the bars add at block nodes: the grout of a node embedded with stiffness k and weights w
// gives host node i k |w_i| (1 + sum |w|); the contacts their stiffness (Bar_Contact_Step_Sums).
void Block_Node_Sums(NodeStepSums& sums) {
    if (If_Cal_Bar != 1 || Live_Bars() == 0 || Total_Block_Num <= 0) return;
    Bar_Embed_Late_Bars();
    if (Bar_Couple_Type == 2) {
        Bar_Contact_Step_Sums(&sums, nullptr);
        return;
    }
    if (Bar_Couple_Type != 1) return;
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (!Moves(bar) || bar.Nodes.size() != static_cast<std::size_t>(bar.TotalSeg) + 1) continue;
        for (int32_t k = 0; k < bar.TotalNode && k <= bar.TotalSeg; ++k) {
            double kg, w;
            const BlockElement* e;
            if (!Node_Grout(bar, k, &kg, &w, &e) || !e) continue;
            const BarNode& n = bar.Nodes[static_cast<std::size_t>(k)];
            for (int32_t i = 0; i < e->TotalVertex && i < 8; ++i)
                sums.AddStiffness(e->Nodes[i], kg * std::fabs(n.ElemRatio[i]) * (1.0 + w));
        }
    }
}

// Scaling to a wanted step: type 1 raises the density of too stiff segments (the segment's end
// nodes and their junctions take the added mass), type 2 lowers the modulus and the stiffness
// derived from it.
void Scale_Time_Step(double target, int type) {
    if (type != 1 && type != 2) return;
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        for (int32_t k = 0; k < bar.TotalSeg; ++k) {
            BarSegment& s = bar.Segments[static_cast<std::size_t>(k)];
            const double L = s.Length, E = s.Young, rho = s.Density;
            if (!(E > 0.0 && rho > 0.0) || !(target > L / std::sqrt(E / rho))) continue;
            if (type == 1) {
                s.Density = target * target * E / (L * L);
            } else {
                s.Young *= L * L * rho / (target * target * E);
            }
            Bar_Segment_Mass_Stiffness(b, k);
        }
    }
}

}  // namespace

void Bar_Renew_Virtual_Masses() {
    Renew_Bar_Virtual_Mass_Extra();
}

KELMOR_MODULE(bars) {
    modules.AddLoadReset("bars", &Bar_Reset_To_Load);
    modules.SetClearStep(kelmor::ClearSlot::Bars, &Bar_Clear_Vector);
    modules.SetClearStep(kelmor::ClearSlot::BarCounts, &Clear_Counts);
    modules.SetCycleStep(kelmor::CycleSlot::Bars, &Bar_Cal_Step);
    modules.SetDumpBlock(kelmor::DumpSlot::Bars, &Save_Bars, &Restore_Bars);
    modules.SetWorkingValues(kelmor::WorkingSlot::Bars, &Bar_Working_Bytes, &Save_Bar_Working,
                             &Restore_Bar_Working);
    modules.SetPreCheck(kelmor::PreCheckSlot::Bars, &Bar_Pre_Check);
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::Bars, &Time_Step_Term);
    modules.SetHook<kelmor::Hook::Bar_Record_Count>(&Record_Count);
    modules.SetHook<kelmor::Hook::Bar_Export_Nodes>(&Export_Nodes);
    modules.SetHook<kelmor::Hook::Bar_CellMapping>(&Bar_CellMapping);
    modules.SetHook<kelmor::Hook::CellGrid_Bar_Count>(&Grid_Count);
    modules.SetHook<kelmor::Hook::BoundingBox_Extend_By_Bars>(&Extend_Box);
    modules.SetHook<kelmor::Hook::TimeStepScale_Bars>(&Scale_Time_Step);
    modules.SetHook<kelmor::Hook::TimeStep_Bar_Node_Sums>(&Block_Node_Sums);
    modules.SetHook<kelmor::Hook::Save_Bar_Extras>(&Save_Bar_Extras);
    modules.SetHook<kelmor::Hook::Restore_Bar_Extras>(&Restore_Bar_Extras);
}
