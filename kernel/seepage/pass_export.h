// The one-pass exports of the node-field modules (pore seepage, heat): the pass runs when the
// model is ready for it, then the pass's unbalance ratio is reported where one is asked for.
#pragma once

inline int Run_Export_Pass(bool ready, void (*pass)(), double* ratio = nullptr,
                           const double* unbalance = nullptr) {
    if (!ready) return 0;
    pass();
    if (ratio && unbalance) *ratio = *unbalance;
    return 0;
}
