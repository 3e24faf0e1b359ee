// Particle-block face contact values by name for scripts.
#include <cstdint>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "kernel/core/value_lists.h"
#include "kernel/core/value_names.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/contact_values.h"
#include "kernel/particles/pb_contacts.h"
#include "platform/numbers.h"

namespace {

// The particle-block contact vocabulary; the reader and the writer pass it first.
const values::Listed kPBContactValues[] = {
    {"GlobalForce", 3, true},        {"GlobalDisp", 3, true},         {"LocalForce", 3, false},
    {"LocalDisp", 3, false},         {"LocalCoordSystem", 9, false},  {"WeightValue", 4, false},
    {"NeighbourID", 1, false},       {"NeighbourFaceID", 1, false},   {"FailType", 1, true},
    {"InitialFailureType", 1, true}, {"InitialFailureIter", 1, true}, {"IfIniContact", 1, false},
};

// Gives null when the lookup fails, and both callers then return -1 before touching a record.
PBContact* Face_Contact(int32_t particle, int32_t contact) {
    return Particle_Contact_At(
        particle, contact, &Ball::PBContacts,
        Kernel_Tr(
            "Error! The particle-block contact number is larger than the number of contacts or smaller than "
            "1! Please check!",
            "错误! 当前颗粒与块体的接触对编号超出了颗粒总的接触对编号，或者接触对编号小于1! 请检查!"));
}

// The frame of the contacted face, or the identity when the element is gone.
void Contact_Frame(const PBContact& c, double L[9]) {
    // Indices 0, 4 and 8 are the diagonal, so the identity stands unless a face replaces it, and
    // local components then equal global ones.
    for (int k = 0; k < 9; ++k) L[k] = k % 4 == 0 ? 1.0 : 0.0;
    const BlockElement* e = PB_Element(c.NeighbourID);
    // The face index is tested against the element's own face count before it is used to index
    // Faces.
    if (!e || c.NeighbourFaceID < 0 || c.NeighbourFaceID >= e->TotalFace) return;
    const ElemFace& f = e->Faces[c.NeighbourFaceID];
    // Row k / 3 and column k % 3: entry 5 is row 1, column 2, the third component of t2.
    for (int k = 0; k < 9; ++k) L[k] = f.Frame()[k / 3][k % 3];
}

// Refuses a name the vocabulary does not take for reading, or for writing.
int Refuse_PB_Name(const char* name, bool write) {
    values::Refuse_Unlisted(
        kPBContactValues,
        write ? Kernel_Tr("There is no particle-block contact value named %s to set! Please check!",
                          "不包含%s这样的颗粒与块体的接触信息供设置!请检查!")
              : Kernel_Tr("There is no particle-block contact value named %s to get! Please check!",
                          "不包含%s这样的颗粒与块体的接触信息供输出!请检查!"),
        name, write);
    return -1;
}

}  // namespace

extern "C" {

// The frame is worked out anew at each call, so local components refer to the face as it stands
// now and not to a frame kept in the contact.
int GetPBlockContactValue(int32_t particle, int32_t contact, const char* name, int32_t component,
                          double* value) {
    PBContact* cp = Face_Contact(particle, contact);
    if (!cp) return -1;
    const PBContact& c = *cp;
    if (!values::Gets(kPBContactValues, name)) return Refuse_PB_Name(name, false);
    const std::string n = name;
    double L[9];
    Contact_Frame(c, L);
    // Zero means the shared reader does not know the name, and the search goes on below. A
    // negative result is a failure; a positive one means the value is already written.
    if (const int shared = Get_Contact_Field(c, L, c.NeighbourID, n, name, component, value))
        return shared < 0 ? -1 : 0;
    if (n == "WeightValue") {
        // Components count from 1, so 1 to 4 map to weights 0 to 3. The face number below is
        // likewise given from 1: a stored 0 reads as 1.
        if (!Value_Component_In(name, component, 4)) return -1;
        *value = c.WeightValue[component - 1];
    } else if (n == "NeighbourFaceID") {
        *value = c.NeighbourFaceID + 1;
    } else {
        // Reached by a name that is listed as readable but handled by neither the shared reader
        // nor the branches above, as when the table grows without a branch.
        return Refuse_PB_Name(name, false);
    }
    return 0;
}

// Only names marked true in the table pass, so the weights, the ids and the local vectors cannot
// be set here.
int SetPBlockContactValue(int32_t particle, int32_t contact, const char* name, int32_t component,
                          double value) {
    PBContact* cp = Face_Contact(particle, contact);
    if (!cp) return -1;
    PBContact& c = *cp;
    const std::string n = name;
    if (!values::Sets(kPBContactValues, name)) return Refuse_PB_Name(name, true);
    // Writing has no names of its own: what the shared writer does not take, result 0, falls
    // through to the refusal.
    if (const int shared = Set_Contact_Field(c, n, name, component, value, values::Trunc_Int32))
        return shared < 0 ? -1 : 0;
    return Refuse_PB_Name(name, true);
}

}  // extern "C"

// Built from the same table that the reader and writer check, so the published names and the
// accepted ones stay together.
std::vector<ValueNameInfo> PBContact_Value_Names() {
    return values::Listed_Names(kPBContactValues);
}
