// The one-pass exports of the node-field modules (pore seepage, heat): the pass runs when the
// model is ready for it, then the pass's unbalance ratio is reported where one is asked for.
#pragma once

struct Export_Pass {
    bool (*ready)();
    const double* unbalance;

    int operator()(void (*pass)(), double* ratio = nullptr) const {
        if (!ready()) return 0;
        pass();
        if (ratio) *ratio = *unbalance;
        return 0;
    }
};
