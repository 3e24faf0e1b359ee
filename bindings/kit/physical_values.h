// Refusal of material values no physical material has: a density or modulus not above 0, a
// Poisson's ratio outside (-1, 0.5), a friction or dilation angle outside [0, 90) degrees, a
// strength below 0. Every value some real material has (a Poisson's ratio of 0.49, zero
// cohesion) passes.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "kernel/core/value_ranges.h"

namespace bkit {

// The kinds of the kernel's value ranges (Positive, Poisson, Angle, NonNegative, ...).
using Physical = ValueRange;

struct PhysicalValue {
    Physical kind;
    std::string_view name;  // the argument's name in the usage line
    double value;
};

// "" when the value is physical, else the refusal text naming it, its value and its range.
std::string PhysicalText(const PhysicalValue& v);

// Raises the text of the first value that is not physical and returns false; true when all are.
bool CheckPhysical(std::initializer_list<PhysicalValue> values);

// The seven block values in their usage order: density, young, poisson, cohesion, tension,
// friction, dilation.
bool CheckSevenPhysical(const double v[7]);

// A plane normal (or another direction) must not be the zero vector: every point lies at distance
// 0 from a plane of normal 0. Raises the refusal naming the argument and returns false.
bool CheckNonZeroVector(std::string_view name, const double v[3]);

// The two axis points of a cylinder must differ: a cylinder of axis length 0 holds every point.
// Raises the refusal and returns false.
bool CheckCylinderAxis(const double p1[3], const double p2[3]);

class Call;

// A value list (argument i, read as a fixed list of `length`) must give all its values: a
// shorter one raises a text naming the method, the list's count and the count needed.
bool CheckListCount(const Call& call, int i, int length, std::string_view method);

}  // namespace bkit
