// The rigid-face block of the state dump, present only while faces exist: per face its
// geometry, group and model, its vertex contact records (count, then 96-byte images) and per
// vertex the coordinates, velocity and displacement. It carries no face or vertex counts: the
// restore reads into the faces of the current model and then renews the search cells.
#include "kernel/core/modules.h"
#include "kernel/core/state_dump.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_monitors.h"
#include "platform/numbers.h"

namespace {

using kelmor::StateReader;
using kelmor::StateWriter;

// The fields of a record add up to this: 2 * 4 for the indices, 4 * 8 weights, 24 force, 1 flag, 7
// padding and 24 RelDisp. Change it together with both functions below.
constexpr uint64_t Vertex_Contact_Bytes = 96;

int Save_Rigid_Faces(StateWriter& out) {
    for (const RigidFace& f : Rigid_Face_Set.Faces) {
        out.Vec3(f.Centroid);
        out.F64s(f.LocalCoordSystem, 9);
        out.F64(f.Extent);
        out.I32(f.Group);
        out.I32(f.Model);
        out.I32(static_cast<int32_t>(f.VertexContacts.size()));
        for (const VertexContact& c : f.VertexContacts) {
            out.I32(c.ElementIndex);
            out.I32(c.ElementFaceIndex);
            out.F64s(c.Weights, 4);
            out.Vec3(c.Force);
            out.I8(c.InContact);
            // Fills up the one-byte flag so that RelDisp starts at offset 72, a multiple of 8. The
            // restore skips the same 7 bytes.
            const unsigned char padding[7] = {};
            out.Bytes(padding, sizeof padding);
            out.Vec3(c.RelDisp);
        }
        for (std::size_t k = 0; k < f.Vertices.size(); ++k) {
            out.Vec3(f.Vertices[k].data());
            out.Vec3(f.VertexVelocity[k].data());
            out.Vec3(f.VertexDisplacement[k].data());
        }
    }
    return 0;
}

int Restore_Rigid_Faces(StateReader& in) {
    // Mirrors the save, which writes nothing for an empty set.
    if (Rigid_Face_Set.Faces.empty()) return 0;
    const bool apply = in.Applying();
    std::size_t index = 0;
    for (RigidFace& f : Rigid_Face_Set.Faces) {
        ++index;
        // Covers the fixed part of a face: 12 doubles for centroid and axes, one for Extent, and
        // three integers, 116 bytes in all.
        if (!in.Need(12 * 8 + 8 + 3 * 4, "the rigid-face block")) return -1;
        in.Vec3(f.Centroid);
        in.F64s(f.LocalCoordSystem, 9);
        in.F64s(&f.Extent, 1);
        const int32_t group = in.I32();
        const int32_t model = in.I32();
        const int32_t count = in.I32();
        // Must precede the size computation below, where a negative count would turn into a huge
        // unsigned number. A count below the number of records is accepted and leaves the
        // remaining ones as they are.
        if (count < 0 || static_cast<std::size_t>(count) > f.VertexContacts.size())
            return in.Refuse(tovrix::FormatC("rigid face %zu lists %d vertex contacts; it has %zu vertices",
                                             index, count, f.VertexContacts.size()));
        // Two contacts on a face with 4 vertices need 2 * 96 + 4 * 72 = 480 bytes; 72 is three
        // vectors per vertex.
        if (!in.Need(Vertex_Contact_Bytes * static_cast<uint64_t>(count) + 72 * f.Vertices.size(),
                     "the rigid-face block"))
            return -1;
        if (apply) {
            f.Group = group;
            f.Model = model;
        }
        for (int32_t k = 0; k < count; ++k) {
            VertexContact& c = f.VertexContacts[static_cast<std::size_t>(k)];
            const int32_t element = in.I32();
            const int32_t face = in.I32();
            double weights[4] = {}, force[3] = {}, rel[3] = {};
            in.F64s(weights, 4);
            in.Vec3(force);
            const int8_t inContact = in.I8();
            in.Skip(7);
            in.Vec3(rel);
            // The record has been read in full by now, so the reader stands at the same position
            // whether or not the values are applied.
            if (!apply) continue;
            c.ElementIndex = element;
            c.ElementFaceIndex = face;
            for (int j = 0; j < 4; ++j) c.Weights[j] = weights[j];
            for (int j = 0; j < 3; ++j) {
                c.Force[j] = force[j];
                c.RelDisp[j] = rel[j];
            }
            c.InContact = inContact;
        }
        for (std::size_t k = 0; k < f.Vertices.size(); ++k) {
            in.Vec3(f.Vertices[k].data());
            in.Vec3(f.VertexVelocity[k].data());
            in.Vec3(f.VertexDisplacement[k].data());
        }
    }
    // Waits until every face has its restored vertices, since the cells depend on their positions.
    if (apply && !in.Failed()) RigidFace_Renew_Search_Cells(Rigid_Face_Set);
    RigidFace_Monitor_Sums_Stale();
    return in.Failed() ? -1 : 0;
}

}  // namespace

// Registers the save and restore as a pair under one dump slot; the two must keep the same field
// order.
KELMOR_MODULE(rigidfacedump) {
    modules.SetDumpBlock(kelmor::DumpSlot::RigidFaces, &Save_Rigid_Faces, &Restore_Rigid_Faces);
}
