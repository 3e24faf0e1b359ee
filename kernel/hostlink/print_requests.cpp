/*
 * Writes kernel tables and totals to the host as text, and hands monitor positions to the host's
 * drawing layer. Print_Info_To_Host first offers the requested kind to PrintMaterials and, if that
 * declines, goes through its own chain of kinds; an unknown kind ends in a message box and -1.
 * Text leaves by two channels: Buffer, whose strings carry their own line breaks, and Line, where
 * the host adds one. The printers only read the kernel's tables, and most numbering shown to the
 * user starts at 1 whatever the storage does. Draw_Monitor_Pos works on its own and shares only
 * the monitor table.
 */
#include "kernel/hostlink/print_requests.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/conditions/free_field.h"
#include "kernel/conditions/rotation_conditions.h"
#include "kernel/conditions/simple_hydro_frac.h"
#include "kernel/conditions/spring_bounds.h"
#include "kernel/conditions/time_history_loads.h"
#include "kernel/contacts/contact_laws.h"
#include "kernel/core/accepted_names.h"
#include "kernel/core/named_tables.h"
#include "kernel/core/state.h"
#include "kernel/core/user_law.h"
#include "kernel/core/vector_math.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/output/monitors.h"
#include "kernel/particles/ball.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/seepage/frac_seepage.h"
#include "kernel/setup/material_tables.h"
#include "platform/numbers.h"
#include "runtime/document/disp_ctrl.h"
#include "runtime/document/korvan_doc.h"

namespace {

using tovrix::FormatC;

// The kinds of information dyna.Print shows, in the order it tests them.
constexpr std::initializer_list<const char*> Print_Types = {
    "JWLMat",           "LandauMat",     "JCMat",           "MGMat",           "UJMat",
    "TransIsoMat",      "CreepMat",      "AirMat",          "HJCMat",          "JH2Mat",
    "TCKUSMat",         "MRMat",         "SatRockMat",      "HydroSupportMat", "TableInfo",
    "LocalSystemInfo",  "UDFValue",      "DynaVelBound",    "DynaForceBound",  "DynaFaceForceBound",
    "SimpleHyFracPram", "ElemRotaInfo",  "RFaceRotaInfo",   "RFaceRadVelInfo", "MonitorInfo",
    "BlkVol",           "FSJetPropInfo", "SpringBoundInfo", "ParVol"};

// The buffer channel: written as formatted, at once.
void Buffer(const std::string& text) {
    // The text is appended, so anything already waiting in Message_Buffer stays ahead of it.
    // Callers must end their rows with "\n" themselves, or the next row continues on the same
    // line.
    Message_Buffer += text;
    Flush_Message_To_Host();
}

// The line channel: the host appends a line break.
void Line(const std::string& text) {
    // A string that already ends in "\n" is therefore followed by an empty line.
    Set_String_To_Host(text);
}

// Rows of a table numbered from 1 with entry 0 unused.
template <class T, class Row>
void NumberedFromOne(const std::vector<T>& table, const char* header, Row row) {
    // The header goes out even when there are no rows: sizes 0 and 1 both print it alone. The
    // number given to row is the table index itself, so the printed iNumber is the one that
    // addresses the entry. Row must return its own line break.
    Buffer(header);
    for (std::size_t i = 1; i < table.size(); ++i) Buffer(row(static_cast<int>(i), table[i]));
}

// Puts tabs between the values and none after the last, then adds last: the values 1 and 2 give
// "1.000000e+00\t2.000000e+00\n". The caller must pass n no larger than the array. The counts are
// written by hand at the calls, so a new material field has to be added to the header, the array
// and the count together.
std::string Values(const double* v, int n, const char* last = "\n") {
    std::string s;
    for (int i = 0; i < n; ++i) s += FormatC(i + 1 < n ? "%e\t" : "%e", v[i]);
    return s + last;
}

// The list is flat, three coordinates per position. Seven values print positions 1 and 2 (k = 0
// and 3) and leave the odd seventh out. The test is written k + 2 < size because size - 2 would
// wrap round for an empty list, the type being unsigned.
void FirePositions(const std::vector<double>& fire) {
    for (std::size_t k = 0; k + 2 < fire.size(); k += 3)
        Buffer(FormatC("Fire Position %d Coord : %e\t%e\t%e\n", static_cast<int>(k / 3 + 1), fire[k],
                       fire[k + 1], fire[k + 2]));
}

// One body for the velocity, force and face-force kinds. The three vectors run in parallel and
// need at least count entries, and every coefficient pointer must lead to three numbers. banner is
// itself a format string and must hold exactly one %d for the count.
void PrintDynaBounds(const char* banner, std::size_t count, bool velocity, bool face,
                     const std::vector<const DynaFunction*>& forms, const std::vector<const double*>& coeffs,
                     const std::vector<int>& flags) {
    Line(FormatC(banner, static_cast<int>(count)));
    for (std::size_t i = 0; i < count; ++i) {
        const DynaFunction& f = *forms[i];
        Line(FormatC("\n\n****************   Dynamic boundary Id: %d   ****************\n",
                     static_cast<int>(i + 1)));
        Line(FormatC("Basic Value: %e\t%e\t%e", coeffs[i][0], coeffs[i][1], coeffs[i][2]));
        // The same flag has two meanings: for velocities, whether a zero value fixes the velocity;
        // for faces, whether the load acts along the normal. With velocity and face both false the
        // flag is not printed.
        if (velocity) Line(FormatC("If zero value fix velocity: %d", flags[i]));
        if (face) Line(FormatC("If normal apply: %d", flags[i]));
        // The forms are tested in the order file, line, sine, and the first one set decides what
        // is printed. With none set, the boundary shows only its heading and basic values.
        if (f.IsFile) {
            Line(FormatC("Boundary type: from file with the file name %s", f.fname.c_str()));
            for (std::size_t k = 0; k < f.Samples.size(); ++k)
                Line(FormatC("Id  %d  Time  %e  Value %e", static_cast<int>(k + 1), f.Samples[k].Time,
                             f.Samples[k].Value));
        } else if (f.IsLine) {
            Line("Boundary type: line segment");
            Line(FormatC("BeginTime  %e  BeginValue  %e  EndTime  %e  EndValue  %e", f.fT0, f.fV0, f.fT1,
                         f.fV1));
        } else if (f.IsSine) {
            Line("Boundary type: trigonometric function");
            Line(FormatC(
                "kesai  %e  amplitude  %e  cycle  %e  tinitial_phase  %e  begin_time  %e  finish_time  %e",
                f.fKesai, f.fAmp, f.fCycle, f.fIniPhase, f.fBegTime, f.fFinTime));
        }
    }
}

// Splits a boundary table into the parallel lists that PrintDynaBounds takes. Bound must convert
// to DynaFunction and have coeff and if_set. The pointers lead into bounds itself, so they hold
// only while that vector is unchanged, which covers the call below.
template <class Bound>
void PrintBounds(const std::vector<Bound>& bounds, const char* banner, bool velocity, bool face) {
    std::vector<const DynaFunction*> forms;
    std::vector<const double*> coeffs;
    std::vector<int> flags;
    for (const Bound& b : bounds) {
        forms.push_back(&b);
        coeffs.push_back(b.coeff);
        flags.push_back(b.if_set);
    }
    PrintDynaBounds(banner, bounds.size(), velocity, face, forms, coeffs, flags);
}

// The basic and servo tables of a rotation-condition list, numbered from 1.
void PrintRotations(const std::vector<RotateCondition>& table) {
    // The list is walked twice, once for the geometry and speeds and once for the servo settings.
    // The two rows of one condition are matched by iNumber, which is the list position plus 1.
    Line("******************************** Basic value ********************************");
    Line(
        "iNumber\tfOriginX\tfOriginY\tfOriginZ\tfNormalX\tfNormalY\tfNormalZ\tRotaVel\tAxialVel\tGlobVelX\t"
        "GlobVelY\tGlobVelZ\tGroupLow\tGroupUp");
    for (std::size_t i = 0; i < table.size(); ++i) {
        const RotateCondition& r = table[i];
        // The format has fourteen conversions that must stay in step with the header and the
        // arguments: one number, eleven reals and the two group bounds.
        Line(FormatC("%d\t%e\t%e\t%e\t%e\t%e\t%e\t%e\t%e\t%e\t%e\t%e\t%d\t%d", static_cast<int>(i + 1),
                     r.Origin[0], r.Origin[1], r.Origin[2], r.Normal[0], r.Normal[1], r.Normal[2], r.RotaVel,
                     r.AxialVel, r.GlobVel[0], r.GlobVel[1], r.GlobVel[2], r.GroupLow, r.GroupUp));
    }
    Line("******************************** Servo value ********************************");
    Line(
        "iNumber\tIfServo\tServoType\tServoValue\tServoAdjustRange0\tServoAdjustRange1\tEquiMass\tLocalCoordI"
        "D");
    for (std::size_t i = 0; i < table.size(); ++i) {
        const RotateCondition& r = table[i];
        // ServoType goes to %s as it stands, so it has to be a C string; std::string members
        // elsewhere in these printers go through c_str().
        Line(FormatC("%d\t%d\t%s\t%e\t%e\t%e\t%e\t%d", static_cast<int>(i + 1), r.IfServo, r.ServoType,
                     r.ServoValue, r.ServoAdjustRange0, r.ServoAdjustRange1, r.EquiMass, r.LocalCoordID));
    }
}

void TimeValues(const std::vector<TimeValueRow>& rows) {
    // Each pair is followed by an empty line, as the format ends in "\n" and the line channel adds
    // another break. The width 15 pads nothing: 1.0000000000e+00 already takes 16 characters.
    for (const TimeValueRow& r : rows) Line(FormatC("%15.10e\t%15.10e\n", r.Time, r.Value));
}

// Returns true once the kind is recognised, even if its table is empty, and false with nothing
// printed otherwise. The caller depends on that silence to try its own kinds next. A kind added
// here also belongs in Print_Types, the list that the refusal message draws on.
bool PrintMaterials(const std::string& type) {
    if (type == "JWLMat") {
        Buffer(
            "iNumber\tfdensity\tfE0\tfA\tfB\tfR1\tfR2\tfOmiga\tfP_"
            "CJ\tfD\tfFirePosX\tfFirePosY\tfFirePosZ\tfBeginTime\t"
            "fLastTime\n");
        // Entry 0 is skipped, as in NumberedFromOne. The loop is written out because the fire
        // position lines have to come between one source's row and the next.
        for (std::size_t i = 1; i < JWLSource_Table.size(); ++i) {
            const JWLSource& s = JWLSource_Table[i];
            const double v[] = {s.Density, s.E0,  s.A, s.B,         s.R1,      s.R2,
                                s.Omiga,   s.PCJ, s.D, s.BeginTime, s.LastTime};
            // The row holds the eleven scalars only. A source can have several fire positions, so
            // they follow on numbered lines of their own.
            Buffer(FormatC("%d\t", static_cast<int>(i)) + Values(v, 11));
            FirePositions(s.FirePos);
        }
    } else if (type == "LandauMat") {
        Buffer(
            "iNumber\tfdensity\tfD\tfQ\tfGama1\tfGama2\tfP_"
            "CJ\tfFirePosX\tfFirePosY\tfFirePosZ\tfBeginTime\tfLastTime"
            "\n");
        for (std::size_t i = 1; i < LandauSource_Table.size(); ++i) {
            const LandauSource& s = LandauSource_Table[i];
            const double v[] = {s.Density, s.D, s.Q, s.Gama1, s.Gama2, s.PCJ, s.BeginTime, s.LastTime};
            // Same layout as the JWL sources, with eight scalars ahead of the fire positions.
            Buffer(FormatC("%d\t", static_cast<int>(i)) + Values(v, 8));
            FirePositions(s.FirePos);
        }
    } else if (type == "JCMat") {
        NumberedFromOne(JCMat_Table, "iNumber\tfA\tfB\tfn\tfC\tfm\tfTb\tfTm\tfHc\tfChr\tbIfChangeTemp\n",
                        [](int i, const JCMat& m) {
                            const double v[] = {m.A, m.B, m.n, m.C, m.m, m.Tb, m.Tm, m.Hc, m.Chr};
                            // The empty last argument holds back the line break, so that the
                            // integer flag can close the same row as its tenth value.
                            return FormatC("%d\t", i) + Values(v, 9, "") + FormatC("\t%d\n", m.IfChangeTemp);
                        });
    } else if (type == "MGMat") {
        NumberedFromOne(MGMat_Table, "iNumber\tfdensity\tfC\tfLamuda\tfGama\tfa\n",
                        [](int i, const MGMat& m) {
                            const double v[] = {m.Density, m.C, m.Lamuda, m.Gama, m.a};
                            return FormatC("%d\t", i) + Values(v, 5);
                        });
    } else if (type == "UJMat") {
        NumberedFromOne(UbiJointMat_Table,
                        "iNumber\tfFrictionAngle\tfCohesion\tfTension\tfNormX\tfNormY\tfNormZ\n",
                        [](int i, const UbiJointMat& m) {
                            // The normal under fNormX to fNormZ is the third row of the material's
                            // frame, Frame[2]; the first two rows are not shown.
                            const double v[] = {m.Friction,    m.Cohesion,    m.Tension,
                                                m.Frame[2][0], m.Frame[2][1], m.Frame[2][2]};
                            return FormatC("%d\t", i) + Values(v, 6);
                        });
    } else if (type == "TransIsoMat") {
        NumberedFromOne(TransIsoMat_Table, "iNumber\tfE1\tfMu1\tfE2\tfMu2\tfNormX\tfNormY\tfNormZ\n",
                        [](int i, const TransIsoMat& m) {
                            // Four elastic constants, then again Frame[2] as the normal, which
                            // makes seven values.
                            const double v[] = {m.E1,          m.Mu1,         m.E2,         m.Mu2,
                                                m.Frame[2][0], m.Frame[2][1], m.Frame[2][2]};
                            return FormatC("%d\t", i) + Values(v, 7);
                        });
    } else if (type == "CreepMat") {
        NumberedFromOne(CreepMat_Table, "iNumber\tfMaxwellV\tfMaxwellG\tfKelvinV\tfKelvinG\n",
                        [](int i, const CreepMat& m) {
                            const double v[] = {m.MaxwellV, m.MaxwellG, m.KelvinV, m.KelvinG};
                            return FormatC("%d\t", i) + Values(v, 4);
                        });
    } else if (type == "AirMat") {
        NumberedFromOne(AirMat_Table, "iNumber\tfDensity\tfP0\tfGama\n", [](int i, const AirMat& m) {
            const double v[] = {m.Density, m.P0, m.Gama};
            return FormatC("%d\t", i) + Values(v, 3);
        });
    } else if (type == "HJCMat") {
        NumberedFromOne(
            HJCMat_Table,
            "iNumber\tfComS\tfA\tfB\tfn\tfC\tfSmax\tfG\tfD1\tfD2\tfEfmin\tfPcrsh\tfUcrsh\tfK1\tfK2\tfK3\t"
            "fPlock\tfUlock\tfT\n",
            [](int i, const HJCMat& m) {
                // Values are matched to the header by position alone. The order here must follow
                // fComS to fT exactly, since a swap would compile and print under the wrong names.
                const double v[] = {m.ComS,  m.A,     m.B,     m.n,  m.C,  m.Smax, m.G,     m.D1,    m.D2,
                                    m.Efmin, m.Pcrsh, m.Ucrsh, m.K1, m.K2, m.K3,   m.Plock, m.Ulock, m.T};
                return FormatC("%d\t", i) + Values(v, 18);
            });
    } else if (type == "JH2Mat") {
        NumberedFromOne(
            JH2Mat_Table,
            "iNumber\tE\tMu\tK2\tK3\tSgmHel\tPreHel\tA\tN\tB\tM\tC\tT\tD1\tD2\tBeta\tSMax\tEps0\n",
            [](int i, const JH2Mat& m) {
                // The columns run from E to Eps0, seventeen in all, and the count given to Values
                // must equal that.
                const double v[] = {m.E, m.Mu, m.K2, m.K3, m.SgmHel, m.PreHel, m.A,    m.N,   m.B,
                                    m.M, m.C,  m.T,  m.D1, m.D2,     m.Beta,   m.SMax, m.Eps0};
                return FormatC("%d\t", i) + Values(v, 17);
            });
    } else if (type == "TCKUSMat") {
        NumberedFromOne(TCKUSMat_Table, "iNumber\tfKIC\tfLimStrRatio\tfk\tfm\tfSita\n",
                        [](int i, const TCKUSMat& m) {
                            const double v[] = {m.KIC, m.LimStrRatio, m.k, m.m, m.Sita};
                            return FormatC("%d\t", i) + Values(v, 5);
                        });
    } else if (type == "MRMat") {
        NumberedFromOne(
            MRMat_Table, "iNumber\tC10\tC01\tC11\tC20\tC02\tC21\tC12\tC30\tC03\tD\tStrainRatioCoeff\n",
            [](int i, const MRMat& m) {
                // Nine C coefficients come first, then D and the strain ratio coefficient: eleven
                // values.
                const double v[] = {
                    m.C10, m.C01, m.C11, m.C20, m.C02, m.C21, m.C12, m.C30, m.C03, m.D, m.StrainRatioCoeff};
                return FormatC("%d\t", i) + Values(v, 11);
            });
    } else if (type == "SatRockMat") {
        NumberedFromOne(
            SatRockMat_Table,
            "iNumber\tfGs\tfBeta_s1\tfBeta_s2\tfBeta_s3\tfBeta_f1\tfBeta_f2\tfBeta_f3\tfPoisson\t"
            "fPorosity0\tfWaterFai0\tfBiot\tfmd\tfaf\tftf\tfaq\tfbq\tfcq\tfap\tfbp\tfcp\tfk\tfn1\tfn2\tfDc\t"
            "fCriPlaStrain\n",
            [](int i, const SatRockMat& m) {
                const double v[] = {m.Gs,      m.Beta_s1, m.Beta_s2, m.Beta_s3,   m.Beta_f1,
                                    m.Beta_f2, m.Beta_f3, m.Poisson, m.Porosity0, m.WaterFai0,
                                    m.Biot,    m.md,      m.af,      m.tf,        m.aq,
                                    m.bq,      m.cq,      m.ap,      m.bp,        m.cp,
                                    m.k,       m.n1,      m.n2,      m.Dc,        m.CriPlaStrain};
                // Loops over the array itself, so no count has to be kept for the 25 values.
                // Unlike rows made by Values, this one has a tab after its last number too.
                std::string row = FormatC("%d\t", i);
                for (double x : v) row += FormatC("%e\t", x);
                return row + "\n";
            });
    } else if (type == "HydroSupportMat") {
        Buffer("iNumber\tfK0\tfG0\tfK1\tfK2\tfP1\tfP2\tfP3\tfPreP\n");
        // This table is used from entry 0, so the row number is i + 1. Sending it through
        // NumberedFromOne would drop the first material.
        for (std::size_t i = 0; i < HydroSupportMat.size(); ++i) {
            const HydroSupportMaterial& m = HydroSupportMat[i];
            const double v[] = {m.K0, m.G0, m.K1, m.K2, m.P1, m.P2, m.P3, m.PreP};
            Buffer(FormatC("%d\t", static_cast<int>(i + 1)) + Values(v, 8));
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Returns 0 after printing and -1 for an unknown kind. low and high matter only to "BlkVol" and
// "ParVol", where they bound the group numbers; the other kinds ignore them.
int Print_Info_To_Host(std::string type, int low, int high) {
    if (PrintMaterials(type)) return 0;
    if (type == "TableInfo") {
        Buffer(FormatC("Total table number: %d \n", static_cast<int>(Named_Tables.size())));
        for (std::size_t t = 0; t < Named_Tables.size(); ++t) {
            const NamedTable& table = Named_Tables[t];
            // Tables and their points are stored from 0 and numbered from 1, with the point
            // numbers starting again in each table. A table without points still gets this
            // heading.
            Buffer(FormatC("Table: %d\tName: %s\tTotalPoint: %d\n", static_cast<int>(t + 1),
                           table.Name.c_str(), static_cast<int>(table.Points.size())));
            for (std::size_t k = 0; k < table.Points.size(); ++k)
                Buffer(FormatC("\tPointID: %d\tXCoord: %e\tYCoord: %e\t ZCoord: %e\n",
                               static_cast<int>(k + 1), table.Points[k][0], table.Points[k][1],
                               table.Points[k][2]));
        }
    } else if (type == "LocalSystemInfo") {
        NumberedFromOne(
            Local_Coord_Systems,
            "iNumber\tOriginX\tOriginY\tOriginZ\tTan1X\tTan1Y\tTan1Z\tTan2X\tTan2Y\tTan2Z\tNormalX\t"
            "NormalY\tNormalZ\n",
            [](int i, const LocalCoordSys& c) {
                // Twelve values per system: the origin, the two tangents and the normal, three
                // components each, in the header's order.
                const double v[] = {c.Origin[0], c.Origin[1], c.Origin[2], c.Tan1[0],
                                    c.Tan1[1],   c.Tan1[2],   c.Tan2[0],   c.Tan2[1],
                                    c.Tan2[2],   c.Normal[0], c.Normal[1], c.Normal[2]};
                return FormatC("%d\t", i) + Values(v, 12);
            });
    } else if (type == "UDFValue") {
        Buffer("The user defined values are shown in below.\n");
        // The ID is one above the storage index: ID:1 shows User_Values[0].
        for (std::size_t i = 0; i < User_Values.size(); ++i)
            Buffer(FormatC("ID:%d   Value: %e\n", static_cast<int>(i + 1), User_Values[i]));
    } else if (type == "DynaVelBound") {
        // The first flag asks for the velocity wording of if_set, the second for the face wording;
        // the force kinds below set them differently.
        PrintBounds(DynaVelBounds,
                    "\n\n****************   Total dynamic velocity boundaries: %d   ****************\n", true,
                    false);
    } else if (type == "DynaForceBound") {
        PrintBounds(DynaForceBounds,
                    "\n\n****************   Total dynamic force boundaries: %d   ****************\n", false,
                    false);
    } else if (type == "DynaFaceForceBound") {
        PrintBounds(DynaFaceBounds,
                    "\n\n****************   Total dynamic face force boundaries: %d   ****************\n",
                    false, true);
    } else if (type == "SimpleHyFracPram") {
        Buffer("iNumber\tiBoundType\tfBoundV1\tfBoundV2\tfCentX\tfCentY\tfCentZ\tbIfCal\n");
        // Stored from 0, so the printed number is the list position plus 1; an empty list leaves
        // just the header.
        for (std::size_t i = 0; i < SimpleHydrFrac_List.size(); ++i) {
            const SimpleHydrFrac& h = SimpleHydrFrac_List[i];
            Buffer(FormatC("%d\t%d\t%e\t%e\t%e\t%e\t%e\t%d\n", static_cast<int>(i + 1), h.iBoundType,
                           h.fBoundV1, h.fBoundV2, h.fCentX, h.fCentY, h.fCentZ, h.bIfCal));
        }
    } else if (type == "ElemRotaInfo") {
        PrintRotations(Block_Rotate_Conditions);
    } else if (type == "RFaceRotaInfo") {
        PrintRotations(Rigid_Face_Set.RotateConditions);
    } else if (type == "RFaceRadVelInfo") {
        Line(
            "iNumber\tnType\tfOriginX\tfOriginY\tfOriginZ\tfNormalX\tfNormalY\tfNormalZ\tfVel\tGroupLow\tGrou"
            "pUp");
        // A reference to the rigid face set's own list, so nothing is copied. GroupHigh appears
        // under the heading GroupUp.
        const std::vector<RadialVelocityCondition>& radial = Rigid_Face_Set.RadialConditions;
        for (std::size_t i = 0; i < radial.size(); ++i) {
            const RadialVelocityCondition& r = radial[i];
            Line(FormatC("%d\t%d\t%e\t%e\t%e\t%e\t%e\t%e\t%e\t%d\t%d", static_cast<int>(i + 1), r.Kind,
                         r.Origin[0], r.Origin[1], r.Origin[2], r.Direction[0], r.Direction[1],
                         r.Direction[2], r.Speed, r.GroupLow, r.GroupHigh));
        }
    } else if (type == "MonitorInfo") {
        for (std::size_t i = 0; i < MonitorTable.size(); ++i) {
            const MonitorPoint& m = MonitorTable[i];
            // p has no value until Monitor_Position fills it. The conditional below calls that
            // function first and reads p only if it returned true; otherwise the row ends in
            // "NULL".
            double p[3];
            const std::string head =
                FormatC("HistID:  %d\tHistType:  %s\tHistName:  %s\tHistCoord: ", static_cast<int>(i + 1),
                        m.TypeName.c_str(), m.Quantity.c_str());
            Line(Monitor_Position(m, false, p) ? head + FormatC("%15.10e\t%15.10e\t%15.10e", p[0], p[1], p[2])
                                               : head + "NULL");
        }
    } else if (type == "BlkVol") {
        // The group bounds may come in either order: 5 and 2 select groups 2 to 5, both ends
        // included.
        const int lo = std::min(low, high), hi = std::max(low, high);
        // Elements that belong to free-field columns do not count towards the volume. Collecting
        // them in a set first keeps the walk below from searching the columns for every element.
        std::unordered_set<const BlockElement*> freeField;
        for (const FreeFieldColumn& c : FreeFieldColumns) freeField.insert(c.FreeElem);
        double volume = 0.0;
        // Follows the element list by its Next links. An element counts when its Model is not 0,
        // it is not a free-field element and its group lies in the range; if none qualifies, the
        // printed volume is 0.
        for (const BlockElement* e = Elem_List.first; e; e = e->Next)
            if (e->Model != 0 && !freeField.count(e) && e->Group >= lo && e->Group <= hi) volume += e->Volume;
        Line(FormatC("The volume of the selected blocks is %15.10e", volume));
    } else if (type == "FSJetPropInfo") {
        // For each property the heading gives the lengths of its three time tables, and the tables
        // follow in the same order: viscosity, shear strength, density.
        const std::vector<FracSeepageJetProp>& props = Frac_Model().JetProps;
        for (std::size_t i = 0; i < props.size(); ++i) {
            const FracSeepageJetProp& j = props[i];
            Line(std::string(100, '*'));
            Line(FormatC("FracSpJetProp ID: %d\t BeginTime: %15.10e\t ViscNo: %d\t StreNo: %d\t DensNo: %d\n",
                         static_cast<int>(i + 1), j.BeginTime, static_cast<int>(j.ViscTable.size()),
                         static_cast<int>(j.StreTable.size()), static_cast<int>(j.DensTable.size())));
            Line("Viscosity Array: Time \t Value\n");
            TimeValues(j.ViscTable);
            Line("Shear Strength Array: Time \t Value\n");
            TimeValues(j.StreTable);
            Line("Density Array: Time \t Value\n");
            TimeValues(j.DensTable);
        }
    } else if (type == "SpringBoundInfo") {
        int id = 0;
        for (const SpringBound& b : SpringBoundTable) {
            // TotalFace is the length of ElemIndex. The id is raised before use, so the first
            // boundary is number 1.
            Line(FormatC("SpringBound ID %d  Type %d  UnitStiff  %15.10e   %15.10e  %15.10e  TotalFace %d",
                         ++id, b.Type, b.UnitStiff[0], b.UnitStiff[1], b.UnitStiff[2],
                         static_cast<int>(b.ElemIndex.size())));
            // Element and face indices are stored from 0 and shown from 1: a stored pair 4, 0
            // prints as ElemID 5 FaceID 1. The loop stops at the shorter of the two lists.
            for (std::size_t f = 0; f < b.ElemIndex.size() && f < b.FaceIndex.size(); ++f)
                Line(FormatC("ElemID %d FaceID %d", b.ElemIndex[f] + 1, b.FaceIndex[f] + 1));
        }
    } else if (type == "ParVol") {
        const int lo = std::min(low, high), hi = std::max(low, high);
        double volume = 0.0;
        // Type 2 counts as a sphere, any other type as a disc, whose area stands in for the
        // volume. A radius of 0.5 adds about 0.5236 as a sphere and 0.7854 as a disc. The factor
        // is written 4.0 / 3.0 because the integer division 4 / 3 would give 1. Balls with Model 0
        // are left out.
        for (const Ball& b : Balls)
            if (b.Model != 0 && b.Group >= lo && b.Group <= hi)
                volume += b.Type == 2 ? 4.0 / 3.0 * Pi * b.Rad * b.Rad * b.Rad : Pi * b.Rad * b.Rad;
        Line(FormatC("The volume of the selected particles is %15.10e", volume));
    } else {
        // Both language versions must hold exactly one %s for the rejected name. The accepted
        // names are joined on after formatting, so they are not read as a format.
        Kernel_MessageBox(
            FormatC(Kernel_Tr("Error! \"%s\" is not valid to print!", "错误! 没有可打印的信息\"%s\"!"),
                    type.c_str()) +
            Accepted_Names_Of(Print_Types, type));
        return -1;
    }
    return 0;
}

// Works in three steps: gather the points locally, append them to the document's set under its
// lock, then notify the host tree. Returns 0 in every case, also when there was nothing to draw.
int Draw_Monitor_Pos() {
    std::vector<CDrawPoint> points;
    for (const MonitorPoint& m : MonitorTable) {
        double p[3];
        // Monitors that yield no position are passed over, so there can be fewer points than
        // monitors.
        if (!Monitor_Position(m, true, p)) continue;
        CDrawPoint point;
        // The drawing set takes single precision, so large coordinates lose their last digits on
        // screen; the monitors themselves are not changed.
        point.x = static_cast<float>(p[0]);
        point.y = static_cast<float>(p[1]);
        point.z = static_cast<float>(p[2]);
        point.r = 255;
        points.push_back(point);
    }
    // Without points or a document the set stays as it is and no notice is sent.
    if (points.empty() || !Host_Document) return 0;
    CDrawPointSet& set = *Host_Document->m_oDisplay.m_pDrawPoints;
    {
        // The points and the dirty flag change under one lock, so another thread that takes it
        // cannot see the flag without the points. The braces release it before the notice goes
        // out; a receiver that needs the same lock would otherwise have to wait for this call to
        // end.
        std::lock_guard lock(set.m_csLock);
        // Appends at the end, so points already in the set are kept.
        set.m_lstItems.insert(set.m_lstItems.end(), points.begin(), points.end());
        set.m_bDirty = true;
    }
    if (Host_Tree) Host_Tree->NotifyExtCall(NotifyDrawings, 0);
    return 0;
}
