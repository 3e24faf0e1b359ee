// The rigid-face phase at the end of the contact step: the contact step calls its pointer, which
// runs the rigid-face module's hook Contact_Step_Rigid_Faces (nothing while that is empty).
#include "kernel/contacts/contact_force_step.h"
#include "kernel/core/modules.h"

KELMOR_MODULE(contact_rigid_faces) {
    Contact_Step_Rigid_Faces = [] { kelmor::Call_Hook<kelmor::Hook::Contact_Step_Rigid_Faces>(); };
}
