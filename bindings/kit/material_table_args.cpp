#include "bindings/kit/material_table_args.h"

namespace bkit {

bool ReadFirePositions(const Call& call, int index, std::vector<double>& points) {
    if (!call.Read(Open(index, "invalid fArrayFirePos[3] argument.\n", points))) return false;
    if (points.size() % 3 != 0) {
        Fail("Error! The fire position is less than 1 or each position doesn't contain 3 components.");
        return false;
    }
    return true;
}

bool ReadLeakage(const Call& call, Leakage& l) {
    if (!call.Read({NumT(0, "invalid fCharTime argument\r\n", l.time),
                    NumT(1, "invalid fCharIndex argument\r\n", l.index)}))
        return false;
    if (l.time < 0.0) {
        Fail("Error! Characteristic time in blast source should be larger than zero.");
        return false;
    }
    if (l.index < 0.0) {
        Fail("Error! Characteristic index in blast source should be larger than zero.");
        return false;
    }
    return call.Read({Int1(2, "iIDLow", l.low), Int1(3, "iIDUp", l.up)});
}

bool ReadParameterList(const Call& call, int n, const char* idText, const char* badText,
                       const char* countText, int32_t& number, std::vector<double>& values) {
    if (!call.Read(Int1(0, "iNumber", number))) return false;
    if (number < 1) {
        Fail(idText);
        return false;
    }
    if (!call.Read(Open(1, badText, values))) return false;
    if (static_cast<int>(values.size()) != n) {
        Fail(countText);
        return false;
    }
    return true;
}

}  // namespace bkit
