/*
 * Checks a result-record template from three sides: typed access by component and position,
 * untyped reading through its base class, and reading of raw byte copies. Names are static to each
 * instantiation and are registered once for the whole run, so records of one instantiation share
 * them and a test that changes a name has to put it back. Layout comes first, since the later
 * tests on copied bytes depend on a record being one flat block that starts with eight header
 * bytes.
 */
#include "runtime/document/result_var.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Displace = UniRst::TVar<3, 8, double, 1, 1>;
using Failure = UniRst::TVar<4, 1, double, 1, 1>;
using Availability = UniRst::TVar<1, 8, char, 1, 1>;
using UnivProp = UniRst::TVar<1, 8, double, 1, 1>;

struct Names {
    Names() {
        Displace::SetNames("Displace", {"Ux", "Uy", "Uz"});
        Failure::SetNames("Failure", {"State", "T_D", "S_D", "C_D"});
        Availability::SetNames("Availability", {"Used"});
        UnivProp::SetNames("UnivProp", {"UnivProp"});
    }
};
// Construction at namespace scope registers the names during static initialisation, before a test
// body here asks for one.
const Names kNames;

TEST(ResultVar, RecordSizesAndLayout) {
    Displace d;
    Failure f;
    Availability a;
    // Size is 8 header bytes plus components times positions times value size: 8 + 3*8*8 = 200, 8
    // + 4*1*8 = 40 and 8 + 1*8*1 = 16.
    EXPECT_EQ(d.GetRecordSize(), 200);
    EXPECT_EQ(f.GetRecordSize(), 40);
    EXPECT_EQ(a.GetRecordSize(), 16);
    EXPECT_EQ(d.GetValueSize(), 8);
    EXPECT_EQ(a.GetValueSize(), 1);
    // Failure: (c, 0) lies at byte 8 + 8c of the record.
    f.Value(2, 0) = 7.5;
    double at;
    std::memcpy(&at, reinterpret_cast<const unsigned char*>(&f) + 8 + 8 * 2, sizeof(at));
    EXPECT_EQ(at, 7.5);
    EXPECT_EQ(static_cast<const void*>(f.GetData()), reinterpret_cast<const unsigned char*>(&f) + 8);
    // Positions run fastest within a component, so (2, 7) is value 23 and starts 184 bytes into
    // the data, the last of 24.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&d.Value(2, 7)),
              static_cast<unsigned char*>(d.GetData()) + (2 * 8 + 7) * sizeof(double));
    EXPECT_EQ(sizeof(Availability), 16u);
}

TEST(ResultVar, BoundedGettersAndLastValue) {
    Displace d;
    d.Value(2, 7) = -3.25;
    EXPECT_EQ(d.GetDouble(2, 7), -3.25);
    EXPECT_EQ(d.GetFloat(2, 7), -3.25f);
    EXPECT_EQ(d.GetDoubleBounded(3, 0), 0.0);
    EXPECT_EQ(d.GetFloatBounded(3, 0), 0.0f);
    EXPECT_EQ(d.GetDoubleBounded(2, 7), -3.25);
    // Positions outside the record read as 0 instead of past its end.
    EXPECT_EQ(d.GetDouble(0, 8), 0.0);
    EXPECT_EQ(d.GetDouble(-1, 0), 0.0);
}

TEST(ResultVar, CharValuesAreSignedAndVariantTypes) {
    Availability a;
    // All bits set must read as -1; a getter that went through unsigned char would answer 255.
    a.Value(0, 3) = static_cast<char>(0xFF);
    EXPECT_EQ(a.GetFloat(0, 3), -1.0f);
    EXPECT_EQ(a.GetDouble(0, 3), -1.0);
    UniRst::Variant v = a.GetVariant(0, 3);
    EXPECT_EQ(v.vt, UniRst::VT_I1);
    EXPECT_EQ(v.cVal, -1);
    Displace d;
    d.Value(1, 0) = 2.0;
    UniRst::Variant w = d.GetVariant(1, 0);
    EXPECT_EQ(w.vt, UniRst::VT_R8);
    EXPECT_EQ(w.dblVal, 2.0);
    EXPECT_EQ(a.GetValueType(), UniRst::VT_I1);
    EXPECT_EQ(d.GetValueType(), UniRst::VT_R8);
}

TEST(ResultVar, BooleanValuesAreRecordedAsUnsignedByte) {
    using Flag = UniRst::TVar<1, 1, bool, 9, 1>;
    Flag::SetNames("Flag", {"On"});
    Flag f;
    f.Value(0, 0) = true;
    EXPECT_EQ(f.GetVariant(0, 0).vt, UniRst::VT_BOOL);
    // A bool has two type answers: its variant says VT_BOOL while the record's value type is the
    // unsigned byte.
    EXPECT_EQ(f.GetValueType(), UniRst::VT_UI1);
    EXPECT_EQ(f.GetDouble(0, 0), 1.0);
}

TEST(ResultVar, ByteCopyInRawBufferAnswersLikePrototype) {
    Displace proto;
    proto.Value(0, 0) = 1.5;
    std::vector<unsigned char> buffer(3 * proto.GetRecordSize());
    // Copying all 200 bytes takes the header along, which is what lets the third copy, at byte
    // 400, answer for its type.
    for (int e = 0; e < 3; ++e) std::memcpy(buffer.data() + e * 200, &proto, 200);
    auto* rec = reinterpret_cast<const UniRst::CBaseVar*>(buffer.data() + 2 * 200);
    EXPECT_EQ(rec->GetName(), "Displace");
    EXPECT_EQ(rec->GetCompName(1), "Uy");
    EXPECT_EQ(rec->GetCompCount(), 3);
    EXPECT_EQ(rec->GetPerElemCount(), 8);
    EXPECT_EQ(rec->GetKind(), 1);
    EXPECT_EQ(rec->GetDouble(0, 0), 1.5);
}

TEST(ResultVar, GarbageTagAnswersNothing) {
    std::vector<unsigned char> junk(64, 0xAB);
    auto* rec = reinterpret_cast<const UniRst::CBaseVar*>(junk.data());
    EXPECT_FALSE(rec->IsValid());
    EXPECT_EQ(rec->GetName(), "");
    EXPECT_EQ(rec->GetCompCount(), 0);
    EXPECT_EQ(rec->GetDouble(0, 0), 0.0);
}

TEST(ResultVar, PlotLabelReplacesComponentName) {
    UnivProp u;
    EXPECT_EQ(u.GetCompName(0), "UnivProp");
    UnivProp::SetCompName(0, "Pore pressure");
    EXPECT_EQ(u.GetCompName(0), "Pore pressure");
    // Without this the label would outlive the test, and the first expectation above would fail on
    // a repeated run in one process.
    UnivProp::SetCompName(0, "UnivProp");
}

}  // namespace
