// What the items beside the elements add at block nodes, for the nodal bound of the time step
// and for the virtual masses: a stiffness (a bound of the absolute row entries they add at the
// node) and a dashpot (force per unit speed). Made anew by each step computation and virtual mass
// renewal; the modules add to it through their TimeStep_*_Node_Sums hooks and never keep it.
#pragma once

#include <cmath>
#include <unordered_map>

struct BlockNode;

class NodeStepSums {
public:
    // A term that is not a number or not above 0 adds nothing.
    void AddStiffness(const BlockNode* n, double k) {
        if (n && k > 0.0 && std::isfinite(k)) stiffness_[n] += k;
    }
    void AddDashpot(const BlockNode* n, double c) {
        if (n && c > 0.0 && std::isfinite(c)) dashpot_[n] += c;
    }
    double Stiffness(const BlockNode* n) const { return Find(stiffness_, n); }
    double Dashpot(const BlockNode* n) const { return Find(dashpot_, n); }
    bool HasDashpots() const { return !dashpot_.empty(); }
    // For the renewal's input hash: every entry, in no fixed order, by node.
    const std::unordered_map<const BlockNode*, double>& StiffnessEntries() const { return stiffness_; }
    const std::unordered_map<const BlockNode*, double>& DashpotEntries() const { return dashpot_; }

private:
    static double Find(const std::unordered_map<const BlockNode*, double>& map, const BlockNode* n) {
        const auto it = map.find(n);
        return it == map.end() ? 0.0 : it->second;
    }
    std::unordered_map<const BlockNode*, double> stiffness_;
    std::unordered_map<const BlockNode*, double> dashpot_;
};

// The step of a node of mass m carrying stiffness k and dashpot c under the central difference:
// stable while m >= k dt^2 / 4 + c dt / 2, that is dt <= (2 / omega)(sqrt(1 + zeta^2) - zeta)
// with omega^2 = k / m and zeta = c / (2 m omega). NaN when k is not above 0.
inline double Damped_Node_Step(double m, double k, double c) {
    if (!(k > 0.0) || !(m > 0.0)) return NAN;
    if (!(c > 0.0)) return 2.0 / std::sqrt(k / m);
    return (std::sqrt(c * c + 4.0 * k * m) - c) / k;
}

// The mass that makes dt stable for a node carrying stiffness k and dashpot c.
inline double Damped_Node_Mass(double dt, double k, double c) {
    return k * dt * dt / 4.0 + (c > 0.0 ? c * dt / 2.0 : 0.0);
}
