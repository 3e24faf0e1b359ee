// The geometric forms of `sel` (box, sphere, cylinder) over the runtime model's selection
// queries, and `sel.pick`, which hands the picking dialog to the GUI thread and waits for it.
#include <mutex>
#include <string>

#include "bindings/runtime/selection_channels.h"
#include "bindings/runtime/vistal.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/notify_channel.h"
#include "runtime/model/model.h"

namespace vistal {

namespace {

// A script string compared without regard to case with one of the words.
int WordIndex(JsValueRef value, std::initializer_list<const char*> words) {
    JsValueType type = JsUndefined;
    // Only real strings are compared: a number or object gives -1 instead of being converted to
    // text first.
    if (JsGetValueType(value, &type) != JsNoError || type != JsString) return -1;
    const char16_t* chars = nullptr;
    std::size_t length = 0;
    if (JsStringToPointer(value, &chars, &length) != JsNoError) return -1;
    const std::string text = bkit::NarrowText(chars, length);
    int i = 0;
    for (const char* word : words) {
        if (bkit::EqualsNoCase(text, word)) return i;
        ++i;
    }
    return -1;
}

// The values 0 to 2 are positions in the word lists of ReadMode, which casts an index straight to
// Mode, so both orders must change together. Replace lies outside that range and stands for a call
// without a mode argument.
enum class Mode { Replace = -1, Union = 0, Difference = 1, Intersection = 2 };

// Tries the script's tokens first, then plain strings in either case. For example "SUB" matches no
// token, WordIndex returns 1, and the mode becomes Difference. On false the caller's mode is left
// untouched.
bool ReadMode(JsValueRef value, Mode& mode) {
    static const char16_t* const kTokens[] = {u"add", u"sub", u"inter"};
    for (int i = 0; i < 3; ++i)
        if (IsToken(value, kTokens[i])) {
            mode = static_cast<Mode>(i);
            return true;
        }
    const int word = WordIndex(value, {"add", "sub", "inter"});
    if (word < 0) return false;
    mode = static_cast<Mode>(word);
    return true;
}

enum class Form { Box, Sphere, Cylinder };

// Describes one form's arguments: how many numbers follow the object type, and their names in call
// order for the error texts. The array has room for the longest form, the cylinder with 8.
struct FormInfo {
    int coordinates;
    const char* usage;
    const char* names[8];
};

const FormInfo& Info(Form form) {
    static const FormInfo kBox{
        6,
        "Usage: sel.box(ObjType, x0, x1, y0, y1, z0, z1);\nUsage: sel.box(ObjType, x0, x1, y0, y1, "
        "z0, z1, add | sub | int);",
        {"x0", "x1", "y0", "y1", "z0", "z1"}};
    static const FormInfo kSphere{
        5,
        "Usage: sel.sphere(ObjType, cx, cy, cz, r, R);\nUsage: sel.sphere(ObjType, cx, cy, cz, r, "
        "R, add | sub | int);",
        {"cx", "cy", "cz", "r", "R"}};
    static const FormInfo kCylinder{
        8,
        "Usage: sel.cyl(ObjType, x0, y0, z0, x1, y1, z1, r, R);\nUsage: sel.cyl(ObjType, x0, y0, "
        "z0, x1, y1, z1, r, R, add | sub | int);",
        {"x0", "y0", "z0", "x1", "y1", "z1", "r", "R"}};
    return form == Form::Box ? kBox : form == Form::Sphere ? kSphere : kCylinder;
}

// Picks the model query for a form and object type. The numbers in a stand in the order of
// FormInfo::names, and a type that is neither nodes nor faces falls through to the element query,
// so interfaces must be kept out by the caller.
CSelections Query(const DemV::ZOzi& m, Form form, int type, const double* a, const GroupFilter& f) {
    // A filter that is off counts as -1 for both groups. The second group is passed on for faces
    // only.
    const int g = f.on ? f.main : -1, g2 = f.on ? f.second : -1;
    switch (form) {
        case Form::Box:
            if (type == CSelections::SEL_NODES)
                return m.SelectBoxNodes(a[0], a[1], a[2], a[3], a[4], a[5], g);
            if (type == CSelections::SEL_FACES)
                return m.SelectBoxFaces(a[0], a[1], a[2], a[3], a[4], a[5], g, g2);
            return m.SelectBoxElems(a[0], a[1], a[2], a[3], a[4], a[5], g);
        case Form::Sphere:
            // With the filter off, the sphere calls the overloads without group arguments, where
            // the box passes -1.
            if (f.on) {
                if (type == CSelections::SEL_NODES)
                    return m.SelectSphereNodes(a[0], a[1], a[2], a[3], a[4], g);
                if (type == CSelections::SEL_FACES)
                    return m.SelectSphereFaces(a[0], a[1], a[2], a[3], a[4], g, g2);
                return m.SelectSphereElems(a[0], a[1], a[2], a[3], a[4], g);
            }
            if (type == CSelections::SEL_NODES) return m.SelectSphereNodes(a[0], a[1], a[2], a[3], a[4]);
            if (type == CSelections::SEL_FACES) return m.SelectSphereFaces(a[0], a[1], a[2], a[3], a[4]);
            return m.SelectSphereElems(a[0], a[1], a[2], a[3], a[4]);
        case Form::Cylinder:
            if (type == CSelections::SEL_NODES)
                return m.SelectCylinderNodes(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], g);
            if (f.on) {
                if (type == CSelections::SEL_FACES)
                    return m.SelectCylinderFaces(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], g, g2);
                return m.SelectCylinderElems(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], g);
            }
            if (type == CSelections::SEL_FACES)
                return m.SelectCylinderFaces(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
            return m.SelectCylinderElems(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    }
    return {};
}

// Shared body of box, sphere and cyl. It reads the arguments, checks the current channel, runs the
// query with the selection lock released, then takes the lock again to merge the result and
// returns a reference to the channel.
JsValueRef Geometric(JsValueRef* argv, unsigned short argc, Form form) {
    bkit::Call call(argv, argc);
    const FormInfo& info = Info(form);
    // The object type plus the numbers: 7 for a box, so an eighth argument, at index 7, is the
    // mode.
    const int fixed = 1 + info.coordinates;
    if (!call.Enter() || !Doc() || !call.Count({fixed, fixed + 1}, info.usage)) return nullptr;
    Mode mode = Mode::Replace;
    if (call.Size() == fixed + 1 && !ReadMode(call.At(fixed), mode)) return bkit::Fail("Invalid type.");
    int type = -1;
    if (!ReadObjType(call.At(0), type)) return bkit::Fail("Invalid type.");
    CKorvanDoc* doc = Doc();
    int index = 0;
    {
        // This early check refuses a bad channel or a type mismatch before any query is run.
        // Replace skips the type comparison because it gives the channel a new type anyway.
        std::lock_guard lock(doc->m_csSelections);
        if (!CurrentIndex(index)) return nullptr;
        if (mode != Mode::Replace && doc->m_aSelections[index].m_eType != type)
            return bkit::Fail("Can not operate between different types of object.");
    }
    double a[8] = {};
    for (int i = 0; i < info.coordinates; ++i)
        if (!call.Read(bkit::NumT(1 + i, std::string("Invalid ") + info.names[i] + " argument", a[i])))
            return nullptr;
    // Faces come from the model's topology, which the display thread builds on a model change:
    // the changes notified before are handled first.
    if (type == CSelections::SEL_FACES) RunClosure([](void*) {}, nullptr, true);
    CSelections found;
    // Interfaces have no geometric query, so found stays empty and carries just its type.
    if (type == CSelections::SEL_INTERFACES)
        found.m_eType = CSelections::SEL_INTERFACES;
    else
        found = Query(doc->m_dem, form, type, a, TheGroupFilter());
    CSelections changed;
    {
        std::lock_guard lock(doc->m_csSelections);
        // The lock was released during the query, so the current index is read and checked again
        // before it is used to reach into the list.
        if (!CurrentIndex(index)) return nullptr;
        CSelections& channel = doc->m_aSelections[index];
        if (mode == Mode::Replace) {
            if (type != CSelections::SEL_INTERFACES) channel.assign(found.begin(), found.end());
        } else {
            const CSelections result = mode == Mode::Union        ? channel + found
                                       : mode == Mode::Difference ? channel - found
                                                                  : channel * found;
            channel.assign(result.begin(), result.end());
        }
        // The assign calls above take only the entries, so the type is set separately; a replace
        // can turn a node channel into a face channel here.
        channel.m_eType = static_cast<CSelections::ESelType>(type);
        // The copy lets the count be printed after the lock is released, without touching the
        // shared list.
        changed = channel;
    }
    PrintCount(changed);
    Notify(NotifySelection, 0);
    return ChannelReference(index);
}

}  // namespace

// The position of the matched word is the type itself: node 0, face 1, elem 2, intface 3. Callers
// compare it with the SEL_ constants and cast it to ESelType, so the order of both lists must
// follow that enum. On false, type is unchanged.
bool ReadObjType(JsValueRef value, int& type) {
    static const char16_t* const kTokens[] = {u"node", u"face", u"elem", u"intface"};
    for (int i = 0; i < 4; ++i)
        if (IsToken(value, kTokens[i])) {
            type = i;
            return true;
        }
    const int word = WordIndex(value, {"node", "face", "elem", "intface"});
    if (word < 0) return false;
    type = word;
    return true;
}

namespace sel {

BKIT_HANDLER(box) {
    return Geometric(argv, argc, Form::Box);
}
BKIT_HANDLER(sphere) {
    return Geometric(argv, argc, Form::Sphere);
}
BKIT_HANDLER(cyl) {
    return Geometric(argv, argc, Form::Cylinder);
}

BKIT_HANDLER(pick) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !Doc() || !call.Count({0, 1}, "Usage: sel.pick(ObjType);")) return nullptr;
    // Without an argument, -1 is what the picking notification receives as its type.
    int type = -1;
    if (call.Size() == 1 && !ReadObjType(call.At(0), type)) return bkit::Fail("Invalid type.");
    // The picking dialog needs the model window; without one the channel stays as it is.
    if (HasTree()) Notify(NotifyPick | NotifyWaitFlag, type);
    // The index is read after the wait, so the returned reference names the channel that is
    // current once picking has ended.
    int index = 0;
    {
        std::lock_guard lock(Doc()->m_csSelections);
        if (!CurrentIndex(index)) return nullptr;
    }
    return ChannelReference(index);
}

}  // namespace sel

}  // namespace vistal
