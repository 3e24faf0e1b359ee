// Removal of failed block elements (Elem_Kill_Option) and their conversion to particles
// (If_Allow_Block_To_Particles). A removed element keeps its place with model 0: its strains,
// stresses and spring forces are cleared and its share of gravity and volume leaves its nodes
// once, through the kernel's one element remove routine; nodes still used by other elements keep
// their velocity. With conversion on, one particle of the element's area or volume takes its
// centroid with unbonded contacts on its live neighbours' faces, or several random particles
// are packed inside it, with its material, group and motion; the particle contacts are renewed
// after the pass. Engine thread, after the element
// force pass and after a state restore.
#include "kernel/particles/block_to_particles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/eigen.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/random.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_cells.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pb_contacts.h"
#include "kernel/particles/pp_detection.h"
#include "kernel/particles/pp_laws.h"
#include "platform/numbers.h"

namespace {

double Clamp01(double x) {
    return std::clamp(x, 0.0, 1.0);
}

// 1 - value / intact within 0..1; 1 without an intact value.
double Loss(double value, double intact) {
    return intact > 0.0 ? Clamp01(1.0 - value / intact) : 1.0;
}

// Ball fields of a converted particle of radius r from element e (not its place or motion).
void Take_Material(Ball& b, const BlockElement* e, double r) {
    const bool sphere = e->ElemType >= ElemType_Tet;
    b.Rad = r;
    b.Type = sphere ? 2 : 1;
    b.Model = PModel_IdealMC;
    b.Group = e->Group;
    b.FromBlock = 1;
    b.ViscDamp = 0.0;
    b.LocalDamp = e->TotalVertex > 0 ? e->Nodes[0]->LocalDamp() : 0.0;
    b.Young = e->Young;
    b.Poisson = e->Poisson;
    b.Cold().Density = e->Density;
    b.Cohesion = 0.0;
    b.Tension = 0.0;
    b.FrictionAngle = std::tan(e->FrictionAngle * Pi / 180.0);
    b.Mass = sphere ? e->Density * 4.0 / 3.0 * Pi * r * r * r : e->Density * Pi * r * r;
    if (If_B_To_P_Use_Input_Stiff) {
        b.Kn = B_To_P_Input_Stiff[0];
        b.Kt = B_To_P_Input_Stiff[1];
    } else {
        b.Kn = 4.0 / 3.0 * std::sqrt(r) * e->Young;
        b.Kt = b.Kn / (2.0 * (1.0 + e->Poisson));
    }
    b.VMass = b.Kn;
    if (If_Particle_Cal_Rolling == 1 && 2.5 * b.Kt > b.Kn) b.VMass = 2.5 * b.Kt;
    Renew_PP_Law_Values();
    for (int a = 0; a < 3; ++a) b.Gravity[a] = Gravity[a] * b.Mass;
    b.In_I = Pi / 4.0 * r * r * r * r;
    b.InertiaFactor = (sphere ? 0.4 : 0.5) * r * r;
}

// The single particle of e: its area or volume, at its centroid, with the mean motion of its
// nodes; an axis is fixed when every node fixes it.
void Convert_Element(const BlockElement* e) {
    const bool sphere = e->ElemType >= ElemType_Tet;
    const double r = sphere ? std::cbrt(0.75 * e->Volume / Pi) : std::sqrt(e->Volume / Pi);
    Ball b = Ball_Make(e->Centroid, r, sphere ? 2 : 1, e->Group);
    for (int a = 0; a < 3; ++a) b.Centroid[a] = b.Cold().Centroid0[a] = e->Centroid[a];
    Take_Material(b, e, r);
    const int32_t n = e->TotalVertex;
    for (int a = 0; a < 3; ++a) {
        double v = 0.0, d = 0.0, fv = 0.0;
        bool fixed = n > 0;
        for (int32_t k = 0; k < n; ++k) {
            const BlockNode* node = e->Nodes[k];
            v += node->Velocity()[a] / n;
            d += node->DeltDisp()[a] / n;
            fv += node->FixedVel()[a] / n;
            fixed = fixed && node->IfFixVel()[a];
        }
        b.Velocity[a] = v;
        b.DeltDisp[a] = d;
        b.IfFixVel[a] = fixed ? 1 : 0;
        b.FixedVel[a] = fixed ? fv : 0.0;
    }
    if (2.01 * r > Max_Particle_Diameter) Max_Particle_Diameter = 2.01 * r;
    // An unbonded contact with each live neighbour across the element's faces, at the foot of
    // the centre on the neighbour's face.
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& own = e->Faces[f];
        const BlockElement* n = own.NeighborElem;
        if (!n || own.NeighborFace < 0 || own.NeighborFace >= n->TotalFace || n->Model == 0) continue;
        const int32_t nf = own.NeighborFace;
        const ElemFace& face = n->Faces[nf];
        double q[3];
        Project_Point_To_Plane(b.Centroid, face.Centroid(), &face.Frame()[0][0], q);
        PBContact c;
        c.NeighbourID = n->Id;
        c.NeighbourFaceID = nf;
        c.RestOverlap = std::fmax(0.0, r - Point_Plane_Distance(b.Centroid, face.Centroid(), face.Normal()));
        if (face.NodeCount == 3)
            Triangle_Area_Coords(n->Nodes[face.Nodes[0]]->Coord(), n->Nodes[face.Nodes[1]]->Coord(),
                                 n->Nodes[face.Nodes[2]]->Coord(), q, c.WeightValue);
        else if (face.NodeCount == 4)
            Elem_QuadFace_Weights(n, nf, q, c.WeightValue);
        else if (face.NodeCount == 2)
            Elem_EdgeFace_Weights(n, nf, q, c.WeightValue);
        b.PBContacts.push_back(c);
    }
    Balls.push_back(std::move(b));
}

double Face_Distance(const ElemFace& face, const double p[3]) {
    return Point_Plane_Distance(p, face.Centroid(), face.Normal());
}

bool Inside_With_Margin(const BlockElement* e, const double p[3], double margin) {
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        double d[3] = {face.Centroid()[0] - p[0], face.Centroid()[1] - p[1], face.Centroid()[2] - p[2]};
        if (!(Dot3(d, d) > 0.0)) return false;
        Normalize3(d);
        if (!(Dot3(d, face.Normal()) > 0.0)) return false;
        if (Face_Distance(face, p) < margin) return false;
    }
    return true;
}

// Node weights of p in e: each face by its inverse distance, times the face's interpolation.
void Node_Weights(const BlockElement* e, const double p[3], double N[Max_Elem_Vertex]) {
    for (int32_t k = 0; k < Max_Elem_Vertex; ++k) N[k] = 0.0;
    double w[Max_Elem_Face] = {};
    double sum = 0.0;
    for (int32_t f = 0; f < e->TotalFace && f < Max_Elem_Face; ++f) {
        w[f] = 1.0 / std::max(Face_Distance(e->Faces[f], p), 1e-10);
        sum += w[f];
    }
    for (int32_t f = 0; f < e->TotalFace && f < Max_Elem_Face; ++f) {
        const ElemFace& face = e->Faces[f];
        double share[4] = {0, 0, 0, 0};
        if (face.NodeCount == 3) {
            Triangle_Area_Coords(e->Nodes[face.Nodes[0]]->Coord(), e->Nodes[face.Nodes[1]]->Coord(),
                                 e->Nodes[face.Nodes[2]]->Coord(), p, share);
        } else if (face.NodeCount == 4) {
            Elem_QuadFace_Weights(e, f, p, share);
        } else if (face.NodeCount == 2) {
            const double* a = e->Nodes[face.Nodes[0]]->Coord();
            const double q[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
            const double t = face.Area() > 0.0 ? std::fabs(Dot3(face.Frame()[0], q)) / face.Area() : 0.0;
            share[0] = 1.0 - t;
            share[1] = t;
        }
        for (int32_t k = 0; k < face.NodeCount && k < 4; ++k) N[face.Nodes[k]] += w[f] / sum * share[k];
    }
}

void InheritParticleMotion(std::size_t first, std::size_t count, const BlockElement* e) {
    const long n = static_cast<long>(count);
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(n), kelmor::Team_Medium_Items))
    for (long i = 0; i < n; ++i) {
        Ball& b = Balls[first + static_cast<std::size_t>(i)];
        double N[Max_Elem_Vertex];
        Node_Weights(e, b.Centroid, N);
        for (int32_t k = 0; k < e->TotalVertex; ++k)
            for (int a = 0; a < 3; ++a) {
                b.Velocity[a] += N[k] * e->Nodes[k]->Velocity()[a];
                b.Displace[a] += N[k] * e->Nodes[k]->Displace()[a];
            }
    }
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(n), kelmor::Team_Medium_Items))
    for (long i = 0; i < n; ++i) {
        Ball& b = Balls[first + static_cast<std::size_t>(i)];
        for (int a = 0; a < 3; ++a) b.Cold().Centroid0[a] -= b.Displace[a];
    }
}

// n random particles inside e, radii 0.7 b .. 1.3 b for the mean radius b of n equal shares.
void Pack_Element(const BlockElement* e, int32_t n) {
    const bool sphere = e->ElemType >= ElemType_Tet;
    const double share = e->Volume / n;
    const double b = sphere ? std::cbrt(share / Pi * 0.75) : std::sqrt(share / Pi);
    double lo[3] = {1e10, 1e10, 1e10}, hi[3] = {-1e10, -1e10, -1e10};
    for (int32_t k = 0; k < e->TotalVertex; ++k)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], e->Nodes[k]->Coord()[a]);
            hi[a] = std::max(hi[a], e->Nodes[k]->Coord()[a]);
        }
    const double x[2] = {lo[0], hi[0]}, y[2] = {lo[1], hi[1]}, z[2] = {lo[2], hi[2]};
    if (!DEM_Build_Generation_Grid(x, y, z, 1.3 * b)) return;
    CellGrid& g = ParticleCellGrid;
    const std::size_t first = Balls.size(), target = first + static_cast<std::size_t>(n);
    if (Block_To_Particles_Seed > 0)
        Kernel_Srand(static_cast<uint32_t>(Block_To_Particles_Seed) + static_cast<uint32_t>(e->Id));
    else
        Kernel_Srand_From_Clock();
    double r = 1.3 * b;
    int failed = 0;
    while (Balls.size() < target && failed < 20000 && Stop_Cal == 0) {
        double p[3];
        for (int a = 0; a < 3; ++a) p[a] = lo[a] + Kernel_Rand_Unit() * (hi[a] - lo[a]);
        if (!sphere) p[2] = 0.0;
        const double draw = Kernel_Rand_Unit();
        if (0.6 * b >= 1e-6) r = 0.7 * b + 0.6 * b * draw;
        ++failed;
        if (!Inside_With_Margin(e, p, 0.55 * b)) continue;
        int32_t c[3], from[3], to[3];
        for (int a = 0; a < 3; ++a) {
            c[a] = std::clamp(Particle_Cell_Index(g, a, p[a]), 0, g.CellNum[a] - 1);
            from[a] = std::max(c[a] - 1, 0);
            to[a] = std::min(c[a] + 1, g.CellNum[a] - 1);
        }
        bool clear = true;
        for (int32_t ix = from[0]; ix <= to[0] && clear; ++ix)
            for (int32_t iy = from[1]; iy <= to[1] && clear; ++iy)
                for (int32_t iz = from[2]; iz <= to[2] && clear; ++iz)
                    for (int32_t id : g.Cells[ix][iy][iz].ParticleIds) {
                        const Ball& o = Balls[static_cast<std::size_t>(id)];
                        if (Distance3(p, o.Centroid) < r + o.Rad - 0.3 * b) {
                            clear = false;
                            break;
                        }
                    }
        if (!clear) continue;
        Ball ball = Ball_Make(p, r, sphere ? 2 : 1, e->Group);
        Take_Material(ball, e, r);
        ball.Cohesion = e->Cohesion;
        ball.Tension = e->Tension;
        Renew_PP_Law_Values();
        Balls.push_back(std::move(ball));
        g.Cells[c[0]][c[1]][c[2]].ParticleIds.push_back(static_cast<int32_t>(Balls.size() - 1));
        if (2.0 * r > Max_Particle_Diameter) Max_Particle_Diameter = 2.0 * r;
        failed = 0;
        if (Balls.size() % 1000 == 0) {
            Message_Buffer =
                tovrix::FormatC(Kernel_Tr("Particle %d is created!\r\n", "第 %d 个颗粒创建完毕!\r\n"),
                                static_cast<int>(Balls.size()));
            Flush_Message_To_Host();
        }
    }
    InheritParticleMotion(first, Balls.size() - first, e);
}

// The two measures of an element by the kill mode.
void Measures(const BlockElement* e, int32_t mode, double* A, double* B) {
    *A = *B = 0.0;
    if (mode == 1 || mode == 2) {
        const double* t = mode == 1 ? e->PlasticStrain : e->Strain;
        const double m = (t[0] + t[1] + t[2]) / 3.0;
        *A = std::sqrt((t[0] - m) * (t[0] - m) + (t[1] - m) * (t[1] - m) + (t[2] - m) * (t[2] - m) +
                       2.0 * (t[3] * t[3] + t[4] * t[4] + t[5] * t[5]));
        double p[3];
        Principal_Values_Sorted(t, p);
        *B = p[0];
    } else if (mode == 3) {
        *A = Loss(e->Cohesion, e->MatCold().Cohesion0);
        *B = Loss(e->Tension, e->MatCold().Tension0);
    }
}

// The kernel's removal with the velocities of nodes that other elements still use kept; the
// element keeps its failure state and the cycle of its first yield.
void Remove_Element(BlockElement* e) {
    const int32_t state = e->State, failIter = e->FailIter;
    double kept[Max_Elem_Vertex][3];
    for (int32_t k = 0; k < e->TotalVertex && k < Max_Elem_Vertex; ++k)
        for (int a = 0; a < 3; ++a) kept[k][a] = e->Nodes[k]->Velocity()[a];
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        ElemFace& face = e->Faces[f];
        if (face.IfFree != 1) continue;
        for (int32_t k = 0; k < face.NodeCount; ++k)
            if (face.Springs()[k])
                kelmor::Call_Hook<kelmor::Hook::Spring_Clear_Force_State>(face.Springs()[k]);
    }
    Elem_Add_Mass_And_Gravity_To_Nodes(0, e);
    for (int32_t k = 0; k < e->TotalVertex && k < Max_Elem_Vertex; ++k) {
        BlockNode* node = e->Nodes[k];
        if (node->NeighborElemCount() > 0)
            for (int a = 0; a < 3; ++a) node->Velocity()[a] = kept[k][a];
    }
    e->State = state;
    e->FailIter = failIter;
}

}  // namespace

bool Elem_Over_Kill_Limits(const BlockElement* e) {
    double A, B;
    Measures(e, Elem_Kill_Option, &A, &B);
    return A >= Elem_Kill_Limit1 || B >= Elem_Kill_Limit2;
}

void ConvertElementToParticle(const BlockElement* e) {
    Settle_Particle_Stress();
    Convert_Element(e);
}

void PackElementWithParticles(const BlockElement* e, int32_t n) {
    Settle_Particle_Stress();
    if (n >= 1) Pack_Element(e, n);
}

void KillFailedElements() {
    if (Elem_Kill_Option < 1) return;
    Settle_Nodal_Averages();  // element use and adjacency change below
    Settle_Particle_Stress();
    const bool convert = If_Allow_Block_To_Particles == 1;
    // Contacts of block arrays rebuilt since they were made go before new ones are made.
    if (convert) PB_Check_Generation();
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->Model <= 0 || e->Model == 9 || e->Model == 10 || e->IfRigid) continue;
        if (e->Group < Elem_Kill_Group_From || e->Group > Elem_Kill_Group_To) continue;
        if (!Elem_Over_Kill_Limits(e)) continue;
        // An element without volume (degenerate or inverted) is removed without particles.
        if (convert && e->Volume > 0.0) {
            if (Block_To_Particles_Num == 1)
                Convert_Element(e);
            else if (Block_To_Particles_Num > 1)
                Pack_Element(e, Block_To_Particles_Num);
        }
        Remove_Element(e);
    }
    if (!convert || Balls.empty()) return;
    DEM_Cell_Mapping();
    DEM_Add_New_PP_Contact();
    DEM_Find_PB_Contact_Initial();
    kelmor::Call_Hook<kelmor::Hook::RigidFace_Find_PF_Contact>();
}

KELMOR_MODULE(block_to_particles) {
    modules.SetHook<kelmor::Hook::KillFailedElements>(&KillFailedElements);
}
