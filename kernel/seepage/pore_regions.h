// Region and face tests shared by the pore-seepage set-up and time-table conditions.
#pragma once

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/conditions/condition_regions.h"
#include "kernel/contacts/contact_spring.h"

// A spring in contact with a target face that is not a pre-existing joint.
inline bool Spring_Joined(const ContactSpring* s) {
    return s->InContact == 1 && s->RealJointFlag != 1;
}

// The boundary face of the pore conditions: with a spring at its first node, that spring is a
// pre-existing joint or out of contact; without, no neighbour or a neighbour without model.
inline bool Bound_Face_Free(const ElemFace& face) {
    if (const ContactSpring* s = face.Springs()[0]) return !Spring_Joined(s);
    return !face.NeighborElem || face.NeighborElem->Model == 0;
}

// unit(dir) into out; a zero or non-finite direction shows a message and gives false.
bool Unit_Direction(const double dir[3], double out[3]);

// The regions of the set-up functions.
struct PoreRegion {
    enum Kind { Box, BoxGroup, Sphere, Cylinder, Plane } kind = Box;
    double lo[3] = {}, up[3] = {};  // box; cylinder axis ends; plane normal and origin
    double centre[3] = {};          // sphere
    double r1 = 0.0, r2 = 0.0;
    double groupLow = 0.0, groupHigh = 0.0;

    bool Inside(const double p[3]) const {
        switch (kind) {
            case Box:
            case BoxGroup:
                return conditions::In_Box_Inclusive(p, lo, up);
            case Sphere:
                return conditions::In_Sphere_Shell(p, centre, r1, r2);
            case Cylinder:
                return conditions::In_Cylinder(lo, up, r1, r2, p);
            case Plane:
                return conditions::Near_Plane_Strict(p, lo, up, 0.001);
        }
        return false;
    }
    bool Takes(const BlockElement* e) const {
        return kind != BoxGroup || (e->Group >= groupLow && e->Group <= groupHigh);
    }
};
