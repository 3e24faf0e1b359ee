// The `draw` object: points, lines and polygons in the current drawing colour, appended to the
// document's drawing sets under each set's lock, shown when `draw.commit` asks for a rebuild;
// and the AutoZoom property behind `draw.Set`, `draw.Get` and the `draw.AutoZoom` accessor.
#include <cmath>
#include <cstdint>
#include <string>

#include "bindings/runtime/vistal.h"
#include "runtime/document/drawing_sets.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/notify_channel.h"

namespace vistal {

namespace {

// The current drawing colour of this plug-in load.
std::uint8_t gColour[3] = {255, 255, 255};

// Each draw handler asks this before it touches Doc() without a check of its own; a call made
// while there is no document returns undefined and does nothing.
bool Ready(const bkit::Call& call) {
    return call.Enter() && Doc();
}

// Reads one number per name, starting at slot `first`, into consecutive places of `out`, which
// must have room for as many numbers as there are names. On failure the earlier places are already
// written, so callers must not use the array after a false result.
bool ReadNumbers(const bkit::Call& call, int first, std::initializer_list<const char*> names, double* out) {
    int i = 0;
    for (const char* name : names) {
        if (!call.Read(bkit::NumT(first + i, std::string("Invalid ") + name + " argument", out[i])))
            return false;
        ++i;
    }
    return true;
}

// Turns a script number into a colour byte, rounding halves up: 127.4 gives 127 and 127.5 gives
// 128.
std::uint8_t Channel(double value) {
    // NaN fails both comparisons below and would reach the cast, whose result is undefined for it.
    if (std::isnan(value)) return 0;
    const double v = std::trunc(value + 0.5);
    // The limits are applied before the cast, because converting a double outside 0 to 255 to a
    // byte is undefined. So -20 gives 0, and 300 or infinity gives 255.
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Despite the name, this returns true for any string that can be read; comparing it with
// "AutoZoom" is left to the caller.
bool IsAutoZoomName(const bkit::Call& call, std::string& name) {
    return call.TypeOf(0) == JsString && call.Read(bkit::Str(0, "Invalid vName argument", name));
}

}  // namespace

// The colour is kept between calls in a variable of this file, so it lasts until setcolor or this
// function changes it.
void ResetDrawColour() {
    gColour[0] = gColour[1] = gColour[2] = 255;
}

namespace draw {

BKIT_HANDLER(point) {
    bkit::Call call(argv, argc);
    if (!Ready(call) || !call.Count({3}, "Usage: draw.point(x, y, z);")) return nullptr;
    double v[3];
    if (!ReadNumbers(call, 0, {"x", "y", "z"}, v)) return nullptr;
    CDrawPoint p;
    p.x = static_cast<float>(v[0]);
    p.y = static_cast<float>(v[1]);
    p.z = static_cast<float>(v[2]);
    // The colour is copied into the point, so a later setcolor affects only what is drawn after
    // it.
    p.r = gColour[0];
    p.g = gColour[1];
    p.b = gColour[2];
    Doc()->m_oDisplay.m_pDrawPoints->Add(p);
    return nullptr;
}

BKIT_HANDLER(line3d) {
    bkit::Call call(argv, argc);
    if (!Ready(call) || !call.Count({6}, "Usage: draw.line3d(x0, y0, z0, x1, y1, z1);")) return nullptr;
    double v[6];
    // The six numbers are read before the line is built, so a bad coordinate adds nothing to the
    // set.
    if (!ReadNumbers(call, 0, {"x0", "y0", "z0", "x1", "y1", "z1"}, v)) return nullptr;
    CDrawLine l;
    l.x0 = static_cast<float>(v[0]);
    l.y0 = static_cast<float>(v[1]);
    l.z0 = static_cast<float>(v[2]);
    l.x1 = static_cast<float>(v[3]);
    l.y1 = static_cast<float>(v[4]);
    l.z1 = static_cast<float>(v[5]);
    l.r = gColour[0];
    l.g = gColour[1];
    l.b = gColour[2];
    Doc()->m_oDisplay.m_pDrawLines->Add(l);
    return nullptr;
}

BKIT_HANDLER(polygon) {
    bkit::Call call(argv, argc);
    if (!Ready(call)) return nullptr;
    // At least three vertices of three coordinates each: 9 or 12 arguments pass, while 6 and 10
    // are refused.
    if (call.Size() < 9 || call.Size() % 3 != 0)
        return bkit::Fail("Usage: draw.polygon(x0, y0, z0, x1, y1, z1, x2, y2, z2[, ...]);");
    CDrawPolygon polygon;
    polygon.m_vVertices.reserve(call.Size());
    for (int i = 0; i < call.Size(); ++i) {
        // The error names the coordinate as the usage line does. Argument 7 gives vertex 7 / 3 = 2
        // and axis 7 % 3 = 1, hence "Invalid y2 argument".
        const int vertex = i / 3;
        const char axis = "xyz"[i % 3];
        double value = 0;
        if (!call.Read(
                bkit::NumT(i, std::string("Invalid ") + axis + std::to_string(vertex) + " argument", value)))
            return nullptr;
        polygon.m_vVertices.push_back(static_cast<float>(value));
    }
    // One colour for the whole polygon, packed with red in the lowest byte: (255, 128, 0) becomes
    // 255 + 128 * 256 = 33023.
    polygon.m_vColors.push_back(gColour[0] | gColour[1] << 8 | gColour[2] << 16);
    Doc()->m_oDisplay.m_pDrawPolygons->Add(polygon);
    return nullptr;
}

BKIT_HANDLER(clear) {
    bkit::Call call(argv, argc);
    if (!Ready(call)) return nullptr;
    if (call.Size() > 1)
        return bkit::Fail("Usage: draw.clear();\nUsage: draw.clear([polygon | point | line3d]);");
    CDisplayRecords& d = Doc()->m_oDisplay;
    // No argument empties the three sets; a token empties just its own. A token that matches none
    // of the three leaves them as they are and raises no error.
    if (call.Size() == 0) {
        d.m_pDrawPoints->Clear();
        d.m_pDrawLines->Clear();
        d.m_pDrawPolygons->Clear();
    } else if (IsToken(call.At(0), u"point")) {
        d.m_pDrawPoints->Clear();
    } else if (IsToken(call.At(0), u"line3d")) {
        d.m_pDrawLines->Clear();
    } else if (IsToken(call.At(0), u"polygon")) {
        d.m_pDrawPolygons->Clear();
    }
    return nullptr;
}

BKIT_HANDLER(setcolor) {
    bkit::Call call(argv, argc);
    if (!Ready(call) || !call.Count({3}, "Usage: draw.SetColor(r, g, b);\nUsage: draw.setcolor(r, g, b);"))
        return nullptr;
    double v[3];
    if (!ReadNumbers(call, 0, {"r", "g", "b"}, v)) return nullptr;
    // The colour changes only after all three channels were read, so a bad argument leaves the old
    // one whole.
    for (int i = 0; i < 3; ++i) gColour[i] = Channel(v[i]);
    return nullptr;
}

BKIT_HANDLER(Set) {
    bkit::Call call(argv, argc);
    if (!Ready(call) || !call.Count({2}, "Usage: draw.Set(<vName>, <value>);")) return nullptr;
    std::string name;
    if (!call.Read(bkit::Str(0, "Invalid vName argument", name))) return nullptr;
    VARIANT v;
    // The value is converted before the name is compared, so a value that cannot be converted is
    // reported first, even with an unknown name.
    if (JsValueToVariant(call.At(1), &v) != JsNoError) return bkit::Fail("Invalid draw.AutoZoom.");
    if (name != "AutoZoom") return bkit::Fail("The argument is not a valid property.");
    // Only a real boolean is taken; a number such as 1 is refused.
    if (v.vt != VT_BOOL) return bkit::Fail("Invalid type, should be true or false.");
    // A true VARIANT boolean is stored as -1, so the test is against 0 and not against 1.
    Doc()->m_oDisplay.m_bAutoZoom = v.boolVal != 0;
    return nullptr;
}

BKIT_HANDLER(Get) {
    bkit::Call call(argv, argc);
    if (!Ready(call) || !call.Count({1}, "Usage: var <value> = draw.Get(<vName>);")) return nullptr;
    std::string name;
    // One branch covers two errors; the type of the argument decides which text is given.
    if (!IsAutoZoomName(call, name) || name != "AutoZoom")
        return bkit::Fail(call.TypeOf(0) == JsString ? "The argument is not a valid property."
                                                     : "Invalid vName argument");
    JsValueRef result = nullptr;
    if (JsBoolToBoolean(Doc()->m_oDisplay.m_bAutoZoom, &result) != JsNoError)
        return bkit::Fail("Invalid return value draw.AutoZoom.");
    return result;
}

BKIT_HANDLER(commit) {
    bkit::Call call(argv, argc);
    if (!Ready(call) || !call.Count({0}, "Usage: draw.commit();")) return nullptr;
    // AutoZoom is looked up at commit time, so setting it after the shapes were added still counts
    // for them.
    Notify(Doc()->m_oDisplay.m_bAutoZoom ? NotifyDrawingsFit : NotifyDrawings, 0);
    return nullptr;
}

}  // namespace draw

// The accessor `draw.AutoZoom` on the draw object alone, over its own Get and Set as they were
// when the object was made. Not on the common object prototype: there every script object would
// inherit an enumerable AutoZoom, and an assignment to any object's AutoZoom would set the view's.
void DefineAutoZoom(JsValueRef drawObject) {
    // The outer parentheses make the script evaluate to the function itself, which is then called
    // with the draw object. The setter goes through draw.Set, so its check for a boolean holds for
    // assignments too. With no enumerable flag given, the property stays out of for-in loops.
    static const char16_t kMaker[] =
        u"(function (o) { var g = o.Get, s = o.Set; Object.defineProperty(o, 'AutoZoom', {"
        u"get: function () { return g.call(o, 'AutoZoom'); },"
        u"set: function (v) { s.call(o, 'AutoZoom', v); }, configurable: true }); })";
    JsValueRef maker = nullptr;
    // Without an object, or if the script fails, no accessor is made; draw.Get and draw.Set do not
    // depend on it.
    if (!drawObject || JsRunScript(kMaker, 0, u"vistal", &maker) != JsNoError) return;
    JsValueRef undefined = nullptr, result = nullptr;
    JsGetUndefinedValue(&undefined);
    // The first element is the `this` value of the call and is included in the count of 2; the
    // draw object arrives as parameter `o`.
    JsValueRef args[2] = {undefined, drawObject};
    JsCallFunction(maker, args, 2, &result);
}

}  // namespace vistal
