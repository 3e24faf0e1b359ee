// Reading and writing by name the fields that the particle contact records share: pair, rigid
// face and block face contacts (GetPPContactValue, GetPFaceContactValue, GetPBlockContactValue and
// their setters); and the component check of the particle and rigid-face values.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kernel/core/host_output.h"
#include "kernel/core/value_ranges.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"

// Particle `particle` (from 1) in the store, else the message box.
bool Particle_Number_In(int32_t particle);

// Record `contact` (from 1) of records, or null after the message box (refusal: the text of a
// contact number out of range).
template <class Record>
Record* Contact_Record_At(std::span<Record> records, int32_t contact, const char* refusal) {
    if (contact < 1 || static_cast<std::size_t>(contact) > records.size()) {
        Kernel_MessageBox(refusal);
        return nullptr;
    }
    return &records[static_cast<std::size_t>(contact - 1)];
}

// Record `contact` (from 1) of the list of particle `particle` (from 1), or null after the message
// box.
template <class Record>
Record* Particle_Contact_At(int32_t particle, int32_t contact, std::vector<Record> Ball::*list,
                            const char* refusal) {
    if (!Particle_Number_In(particle)) return nullptr;
    return Contact_Record_At(std::span<Record>(Balls[static_cast<std::size_t>(particle - 1)].*list), contact,
                             refusal);
}

// A component of 1..count of the value named name, else the message box.
bool Value_Component_In(const char* name, int32_t component, int count);

// The shared fields by name, in frame L (the record's local axes) and with the neighbour's number
// as the scripts count it: 1 when read into *value, -1 after the message box of a component out
// of range, 0 for another name.
template <class Record>
int Get_Contact_Field(const Record& c, const double L[9], double neighbour, const std::string& n,
                      const char* name, int32_t component, double* value) {
    if (n == "GlobalForce" || n == "GlobalDisp" || n == "LocalForce" || n == "LocalDisp") {
        if (!Value_Component_In(name, component, 3)) return -1;
        const int k = component - 1;
        if (n == "GlobalForce") {
            *value = c.GlobalForce[k];
        } else if (n == "GlobalDisp") {
            *value = c.GlobalDisp[k];
        } else {
            double local[3];
            Mat3_Mul_Vec(L, n == "LocalForce" ? c.GlobalForce : c.GlobalDisp, local);
            *value = local[k];
        }
    } else if (n == "LocalCoordSystem") {
        if (!Value_Component_In(name, component, 9)) return -1;
        *value = L[component - 1];
    } else if (n == "NeighbourID") {
        *value = neighbour;
    } else if (n == "FailType") {
        *value = c.FailType;
    } else if (n == "IfIniContact") {
        *value = c.IfIniContact;
    } else if (n == "InitialFailureType") {
        *value = c.InitialFailureType;
    } else if (n == "InitialFailureIter") {
        *value = c.InitialFailureIter;
    } else {
        return 0;
    }
    return 1;
}

// The same for writing; to_int turns a value into a count or a state.
template <class Record, class ToInt>
int Set_Contact_Field(Record& c, const std::string& n, const char* name, int32_t component, double value,
                      ToInt to_int) {
    // No force, displacement, state or count is a number that is no finite number.
    const bool shared = n == "GlobalForce" || n == "GlobalDisp" || n == "FailType" ||
                        n == "InitialFailureType" || n == "InitialFailureIter";
    if (shared && !Check_Value_Range(ValueRange::Finite, name, value)) return -1;
    if (n == "GlobalForce" || n == "GlobalDisp") {
        if (!Value_Component_In(name, component, 3)) return -1;
        (n == "GlobalForce" ? c.GlobalForce : c.GlobalDisp)[component - 1] = value;
    } else if (n == "FailType") {
        c.FailType = to_int(value);
    } else if (n == "InitialFailureType") {
        c.InitialFailureType = to_int(value);
    } else if (n == "InitialFailureIter") {
        c.InitialFailureIter = to_int(value);
    } else {
        return 0;
    }
    return 1;
}
