// Forces of block contacts with rigid faces, once per cycle on the OpenMP workers: block contact
// springs touching a face (scheme 1), face vertices touching block faces (scheme 2), and block
// edges crossing face edges. Only block nodes are loaded (atomic additions to their internal
// force sums); the faces receive no reaction. Each scheme has a linear, a brittle and an ideal
// Mohr-Coulomb law with optional viscous normal damping; a law writes only its own contact.
#pragma once

#include <cstdint>

struct ContactSpring;
struct RigidFace;
struct VertexContact;

// Material of one rigid-face contact: the spring's, replaced by the face's or the global one
// by the settings.
struct RigidContactMaterial {
    int32_t Model;  // 1 linear, 2 brittle, 3 ideal, any other brittle
    double Kn, Ks, Tension, Cohesion, Friction;
};
RigidContactMaterial Rigid_Contact_Material(const ContactSpring* spring, const RigidFace& face);
// The face's material (If_Contact_Use_FaceMat), then the global one, in place of the given one.
void Rigid_Face_Material(const RigidFace& face, double& Kn, double& Kt, double& cohesion, double& tension,
                         double& tanFriction);

// Scheme 1 laws on the spring's RdForce and RdState: (spring, RdFrame, local increment du,
// face) -> force on the spring's node, global axes.
void Rigid_Spring_Law_Linear(ContactSpring* s, const double R[9], const double du[3], const RigidFace& face,
                             double out[3]);
void Rigid_Spring_Law_BrittleMC(ContactSpring* s, const double R[9], const double du[3],
                                const RigidFace& face, double out[3]);
void Rigid_Spring_Law_IdealMC(ContactSpring* s, const double R[9], const double du[3], const RigidFace& face,
                              double out[3]);
// Scheme 2 laws on the record's Force and State; the spring gives the material and is only
// read. Returns the force on the rigid vertex, global axes.
void Rigid_Node_Law_Linear(const ContactSpring* s, VertexContact& c, const double R[9], const double du[3],
                           const RigidFace& face, double out[3]);
void Rigid_Node_Law_BrittleMC(const ContactSpring* s, VertexContact& c, const double R[9], const double du[3],
                              const RigidFace& face, double out[3]);
void Rigid_Node_Law_IdealMC(const ContactSpring* s, VertexContact& c, const double R[9], const double du[3],
                            const RigidFace& face, double out[3]);
// Viscous normal damping force, global axes (0 when off or when the step is not positive).
void Rigid_Contact_Normal_Damping(const double R[9], const double du[3], double kn, const ContactSpring* s,
                                  double out[3]);

void CalRigidSpringContactForce();
void CalRigidNodeContactForce();
// The rigid-face half of the contact step: the renewal every Renew_Interval cycles, then the
// forces by Block_Rdface_Contact_Scheme (1 springs, 2 vertices, other both).
void CalRigidFaceContactStep();
// Forces of block edges on rigid-face edges, then their renewal every Renew_Interval cycles.
void CalRdEdgeContactForce();
