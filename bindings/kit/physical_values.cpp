/*
 * Checks values and shapes before a binding hands them to the kernel, and raises a text that names
 * what was wrong. The range rules themselves stay in the kernel's Value_Range_Refusal; the single
 * and grouped value checks all reach it through PhysicalText. The bool checks return true to go on
 * and false once a text has been raised, so a caller should stop at false without raising again.
 */
#include "bindings/kit/physical_values.h"

#include <cmath>
#include <cstdio>

#include "bindings/kit/binding_kit.h"
#include "kernel/core/value_ranges.h"
#include "platform/numbers.h"

namespace bkit {

// The name is copied into a std::string because a string_view need not end in a zero byte, which
// c_str() guarantees.
std::string PhysicalText(const PhysicalValue& v) {
    return Value_Range_Refusal(v.kind, std::string(v.name).c_str(), v.value);
}

// Values are tested in list order and the first refusal ends the loop, so a call raises at most
// one text. An empty list passes.
bool CheckPhysical(std::initializer_list<PhysicalValue> values) {
    for (const PhysicalValue& v : values) {
        const std::string text = PhysicalText(v);
        if (!text.empty()) {
            Fail(text);
            return false;
        }
    }
    return true;
}

// The position in v decides which range applies, so the caller must fill it in exactly this order;
// swapping poisson and cohesion would test each against the other's range.
bool CheckSevenPhysical(const double v[7]) {
    return CheckPhysical({{Physical::Positive, "density", v[0]},
                          {Physical::Positive, "young", v[1]},
                          {Physical::Poisson, "poisson", v[2]},
                          {Physical::NonNegative, "cohesion", v[3]},
                          {Physical::NonNegative, "tension", v[4]},
                          {Physical::Angle, "friction", v[5]},
                          {Physical::Angle, "dilation", v[6]}});
}

bool CheckNonZeroVector(std::string_view name, const double v[3]) {
    // The comparison is exact, with no tolerance: (0, 0, 1e-12) passes, and -0.0 counts as 0.
    if (v[0] != 0.0 || v[1] != 0.0 || v[2] != 0.0) return true;
    const std::string n(name);
    Fail(tovrix::FormatC(
        Tr("Error! %s should not be the zero vector; now it is (0, 0, 0). Nothing was changed.\r\n",
           "错误! %s不能为零向量；现在为(0, 0, 0)。未做任何修改。\r\n"),
        n.c_str()));
    return false;
}

bool CheckCylinderAxis(const double p1[3], const double p2[3]) {
    // One differing coordinate is enough. Past this line both points are equal, which is why the
    // text can print p1 for both.
    if (p1[0] != p2[0] || p1[1] != p2[1] || p1[2] != p2[2]) return true;
    Fail(tovrix::FormatC(
        Tr("Error! The two axis points of the cylinder should differ; now both are (%g, %g, %g). "
           "Nothing was changed.\r\n",
           "错误! 圆柱轴线的两个端点不能重合；现在均为(%g, %g, %g)。未做任何修改。\r\n"),
        p1[0], p1[1], p1[2]));
    return false;
}

// Counts the values in the argument's text form, since a fixed-length read does not tell how many
// were given. Call it after the list reader.
bool CheckListCount(const Call& call, int i, int length, std::string_view method) {
    JsValueRef text = nullptr;
    const char16_t* chars = nullptr;
    std::size_t size = 0;
    if (i >= call.Size() || JsConvertValueToString(call.At(i), &text) != JsNoError ||
        JsStringToPointer(text, &chars, &size) != JsNoError)
        return true;  // the list reader has refused what cannot be read
    // chars points into the script engine's string, so the text is copied out before it is
    // scanned.
    const std::string list = NarrowText(chars, size);
    int count = 0;
    if (!list.empty()) {
        // Values are one more than the commas: "1,2" gives 2 and is refused for a length of 3. An
        // empty text stays at 0.
        count = 1;
        for (char c : list)
            if (c == ',') ++count;
    }
    // A longer list passes; only missing values are refused.
    if (count >= length) return true;
    const std::string name(method);
    // The two branches differ only in the English "was" and "were"; a count of 0 takes the second.
    Fail(count == 1 ? tovrix::FormatC(
                          Tr("Error! %s needs %d values in its list; %d was given. Nothing was changed.\r\n",
                             "错误! %s的列表需要%d个值；现在给出了%d个。未做任何修改。\r\n"),
                          name.c_str(), length, count)
                    : tovrix::FormatC(
                          Tr("Error! %s needs %d values in its list; %d were given. Nothing was changed.\r\n",
                             "错误! %s的列表需要%d个值；现在给出了%d个。未做任何修改。\r\n"),
                          name.c_str(), length, count));
    return false;
}

}  // namespace bkit
