// The `sel` object over the document's selection channels: references, switching, names,
// counts, new channels, combinations and the group filter. Every edit of the channel list is
// made under the document's selection lock, which the GUI thread and the kernel also take.
#include <mutex>
#include <string>

#include "bindings/runtime/selection_channels.h"
#include "bindings/runtime/vistal.h"
#include "platform/numbers.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/notify_channel.h"

namespace vistal {

GroupFilter& TheGroupFilter() {
    static GroupFilter filter;
    return filter;
}

std::string RangeText(std::size_t count) {
    return "iChannel must be between 0 and maxChannel(=" + std::to_string(static_cast<long long>(count) - 1) +
           ")";
}

Designation Designate(JsValueRef value, int& index) {
    VARIANT v;
    if (JsValueToVariant(value, &v) != JsNoError) return Designation::Unconvertible;
    CKorvanDoc* doc = Doc();
    if (v.vt == VT_I4 || v.vt == VT_INT) {
        const std::size_t count = doc->m_aSelections.size();
        if (v.llVal < 0 || static_cast<std::uint64_t>(v.llVal) >= count) {
            bkit::Fail(RangeText(count));
            return Designation::Refused;
        }
        index = static_cast<int>(v.llVal);
        return Designation::Found;
    }
    if (v.vt == VT_BSTR) {
        const std::string name = bkit::NarrowText(v.bstrVal.data(), v.bstrVal.size());
        const auto it = doc->m_mapSelIndex.find(name);
        if (it == doc->m_mapSelIndex.end() || it->second < 0 ||
            static_cast<std::size_t>(it->second) >= doc->m_aSelections.size()) {
            bkit::Fail("Channel name not found.");
            return Designation::Refused;
        }
        index = it->second;
        return Designation::Found;
    }
    return Designation::OtherKind;
}

bool CurrentIndex(int& index) {
    CKorvanDoc* doc = Doc();
    const int current = doc->m_iCurSel;
    if (current < 0 || static_cast<std::size_t>(current) >= doc->m_aSelections.size()) {
        bkit::Fail(RangeText(doc->m_aSelections.size()));
        return false;
    }
    index = current;
    return true;
}

void PrintCount(const CSelections& channel) {
    const std::string n = std::to_string(channel.size());
    switch (channel.m_eType) {
        case CSelections::SEL_NODES:
            bkit::OutputText(
                tovrix::FormatC(bkit::Tr("%s nodes selected.\r\n", "选择了 %s 个节点.\r\n"), n.c_str()));
            break;
        case CSelections::SEL_FACES:
            bkit::OutputText(
                tovrix::FormatC(bkit::Tr("%s faces selected.\r\n", "选择了 %s 个面.\r\n"), n.c_str()));
            break;
        case CSelections::SEL_ELEMS:
            bkit::OutputText(
                tovrix::FormatC(bkit::Tr("%s elements selected.\r\n", "选择了 %s 个单元.\r\n"), n.c_str()));
            break;
        default:
            break;
    }
}

namespace {

bool Ready(const bkit::Call& call) {
    return call.Enter() && Doc();
}

JsValueRef Integer(long long value) {
    return bkit::Number(static_cast<double>(value), "Invalid return value.");
}

JsValueRef Name(const std::string& name) {
    const std::u16string wide = tovrix::Utf8ToUtf16(name);
    JsValueRef result = nullptr;
    if (JsPointerToString(wide.data(), wide.size(), &result) != JsNoError)
        return bkit::Fail("Invalid return value.");
    return result;
}

// The names of channels first .. count-1 leave the index (each only where it names that channel).
void ForgetNames(CKorvanDoc* doc, std::size_t first) {
    for (std::size_t i = first; i < doc->m_aSelections.size(); ++i) {
        const auto it = doc->m_mapSelIndex.find(doc->m_aSelections[i].m_strName);
        if (it != doc->m_mapSelIndex.end() && it->second == static_cast<int>(i)) doc->m_mapSelIndex.erase(it);
    }
}

enum class Combine { Union, Difference, Intersection };

JsValueRef CombineChannels(JsValueRef* argv, unsigned short argc, Combine op, const char* usage) {
    bkit::Call call(argv, argc);
    if (!Ready(call) || !call.Count({2, 3}, usage)) return nullptr;
    CKorvanDoc* doc = Doc();
    std::unique_lock lock(doc->m_csSelections);
    int dest = 0, first = 0, second = 0;
    if (call.Size() == 3) {
        const Designation d = Designate(call.At(2), dest);
        if (d == Designation::Refused) return nullptr;
        if (d != Designation::Found) return bkit::Fail("Invalid destination channel.");
    } else if (!CurrentIndex(dest)) {
        return nullptr;
    }
    for (int* target : {&first, &second}) {
        const Designation d = Designate(call.At(target == &first ? 0 : 1), *target);
        if (d == Designation::Refused) return nullptr;
        if (d != Designation::Found) return bkit::Fail("Invalid source channel.");
    }
    const CSelections& a = doc->m_aSelections[first];
    const CSelections& b = doc->m_aSelections[second];
    if (a.m_eType != b.m_eType) return bkit::Fail("The types of the two operands are different.");
    CSelections result = op == Combine::Union ? a + b : op == Combine::Difference ? a - b : a * b;
    CSelections& target = doc->m_aSelections[dest];
    target.m_eType = a.m_eType;
    target.assign(result.begin(), result.end());
    const CSelections changed = target;
    lock.unlock();
    Notify(NotifySelection, 0);
    PrintCount(changed);
    return ChannelReference(dest);
}

}  // namespace

namespace sel {

BKIT_HANDLER(ref) {
    bkit::Call call(argv, argc);
    if (!Ready(call) ||
        !call.Count({0, 1}, "Usage: sel.ref();\nUsage: sel.get(iChannel);\nsel.get(strChannelName);"))
        return nullptr;
    CKorvanDoc* doc = Doc();
    std::unique_lock lock(doc->m_csSelections);
    int index = 0;
    if (call.Size() == 0) {
        if (!CurrentIndex(index)) return nullptr;
    } else {
        const Designation d = Designate(call.At(0), index);
        if (d == Designation::Refused) return nullptr;
        if (d == Designation::Unconvertible) return bkit::Fail("Invalid iChannel argument.");
        // No reference for a value that designates no channel.
        if (d == Designation::OtherKind)
            return bkit::Fail("Usage: sel.ref();\nUsage: sel.get(iChannel);\nsel.get(strChannelName);");
    }
    lock.unlock();
    return ChannelReference(index);
}

BKIT_HANDLER(set) {
    bkit::Call call(argv, argc);
    if (!Ready(call) || !call.Count({1}, "Usage: sel.set(iChannel);\nsel.set(strChannelName);"))
        return nullptr;
    CKorvanDoc* doc = Doc();
    std::unique_lock lock(doc->m_csSelections);
    VARIANT v;
    if (JsValueToVariant(call.At(0), &v) != JsNoError) return bkit::Fail("Invalid iChannel argument.");
    if ((v.vt == VT_I4 || v.vt == VT_INT) && v.llVal == doc->m_iCurSel) {
        lock.unlock();
        bkit::OutputText("Channel already made current.\n");
        return nullptr;
    }
    int index = 0;
    const Designation d = Designate(call.At(0), index);
    if (d == Designation::Refused) return nullptr;
    if (d != Designation::Found)
        return bkit::Fail("Usage: sel.set(iChannel);\nUsage: sel.set(strChannelName);");
    doc->m_iCurSel = index;
    lock.unlock();
    Notify(NotifySelection, 0);
    return ChannelReference(index);
}

BKIT_HANDLER(ren) {
    bkit::Call call(argv, argc);
    if (!Ready(call) || !call.Count({1, 2},
                                    "Usage: sel.ren(iChannel, strChannelName);\nsel.ren(strChannelName, "
                                    "strNewName);\nsel.ren(strNewName);"))
        return nullptr;
    std::string newName;
    if (!call.Read(bkit::Str(call.Size() - 1, "Invalid strNewName argument.", newName))) return nullptr;
    CKorvanDoc* doc = Doc();
    std::unique_lock lock(doc->m_csSelections);
    int index = 0;
    if (call.Size() == 1) {
        if (!CurrentIndex(index)) return nullptr;
    } else {
        const Designation d = Designate(call.At(0), index);
        if (d == Designation::Refused) return nullptr;
        if (d != Designation::Found) return bkit::Fail("Invalid iChannel argument.");
    }
    CSelections& channel = doc->m_aSelections[index];
    // The old name leaves the index only where it names this channel: another channel of that
    // name stays found.
    const auto old = doc->m_mapSelIndex.find(channel.m_strName);
    if (old != doc->m_mapSelIndex.end() && old->second == index) doc->m_mapSelIndex.erase(old);
    channel.m_strName = newName;
    doc->m_mapSelIndex[newName] = index;
    return nullptr;
}

BKIT_HANDLER(chn) {
    bkit::Call call(argv, argc);
    constexpr const char* kUsage =
        "Usage: var iChannel = sel.chn();\nUsage: var iChannel = sel.chn(strChannelName);";
    if (!Ready(call) || !call.Count({0, 1}, kUsage)) return nullptr;
    CKorvanDoc* doc = Doc();
    std::unique_lock lock(doc->m_csSelections);
    if (call.Size() == 0) return Integer(doc->m_iCurSel);
    VARIANT v;
    if (JsValueToVariant(call.At(0), &v) != JsNoError) return bkit::Fail("Invalid strChannelName argument.");
    if (v.vt != VT_BSTR) return bkit::Fail(kUsage);
    int index = 0;
    if (Designate(call.At(0), index) != Designation::Found) return nullptr;
    return Integer(index);
}

BKIT_HANDLER(name) {
    bkit::Call call(argv, argc);
    constexpr const char* kUsage =
        "Usage: var strChannel = sel.name();\nUsage: var strChannel = sel.name(iChannel);";
    if (!Ready(call) || !call.Count({0, 1}, kUsage)) return nullptr;
    CKorvanDoc* doc = Doc();
    std::unique_lock lock(doc->m_csSelections);
    int index = 0;
    if (call.Size() == 0) {
        if (!CurrentIndex(index)) return nullptr;
    } else {
        VARIANT v;
        if (JsValueToVariant(call.At(0), &v) != JsNoError) return bkit::Fail("Invalid iChannel argument.");
        if (v.vt != VT_I4 && v.vt != VT_INT) return bkit::Fail(kUsage);
        if (Designate(call.At(0), index) != Designation::Found) return nullptr;
    }
    return Name(doc->m_aSelections[index].m_strName);
}

BKIT_HANDLER(size) {
    bkit::Call call(argv, argc);
    if (!Ready(call) || !call.Count({0}, "Usage: var nChannels = sel.size();")) return nullptr;
    std::lock_guard lock(Doc()->m_csSelections);
    return Integer(static_cast<long long>(Doc()->m_aSelections.size()));
}

BKIT_HANDLER(resize) {
    bkit::Call call(argv, argc);
    if (!Ready(call) ||
        !call.Count({1}, "Usage: sel.resize(nChannels);\nUsage: var nOldSize = sel.resize(nChannels);"))
        return nullptr;
    VARIANT v;
    if (JsValueToVariant(call.At(0), &v) != JsNoError || (v.vt != VT_I4 && v.vt != VT_INT))
        return bkit::Fail("Invalid nChannels argument.");
    // At least one channel and at most what a dump can hold.
    if (v.llVal < 1 || v.llVal > kMaxChannels) return bkit::Fail("Invalid nChannels argument.");
    const auto n = static_cast<std::size_t>(v.llVal);
    CKorvanDoc* doc = Doc();
    std::unique_lock lock(doc->m_csSelections);
    const std::size_t old = doc->m_aSelections.size();
    if (n < old) {
        ForgetNames(doc, n);
        doc->m_aSelections.resize(n);
    } else {
        for (std::size_t j = old; j < n; ++j) {
            CSelections channel;
            channel.m_strName = "Ch" + std::to_string(j);
            doc->m_aSelections.Add(channel);
            doc->m_mapSelIndex[channel.m_strName] = static_cast<int>(j);
        }
    }
    if (doc->m_iCurSel < 0 || static_cast<std::size_t>(doc->m_iCurSel) >= n) doc->m_iCurSel = 0;
    lock.unlock();
    RetireChannelReferences();
    return Integer(static_cast<long long>(old));
}

BKIT_HANDLER(new_) {
    bkit::Call call(argv, argc);
    if (!Ready(call) || !call.Count({1}, "Usage: sel.new(strChannelName);")) return nullptr;
    std::string channelName;
    if (!call.Read(bkit::Str(0, "Invalid strChannelName.", channelName))) return nullptr;
    CKorvanDoc* doc = Doc();
    std::unique_lock lock(doc->m_csSelections);
    if (doc->m_mapSelIndex.count(channelName)) return bkit::Fail("Channel of the same name already exists.");
    if (doc->m_aSelections.size() >= static_cast<std::size_t>(kMaxChannels))
        return bkit::Fail("A selection list holds at most 65535 channels.");
    CSelections channel;
    channel.m_strName = channelName;
    const int index = static_cast<int>(doc->m_aSelections.size());
    doc->m_aSelections.Add(channel);
    doc->m_mapSelIndex[channelName] = index;
    doc->m_iCurSel = index;
    lock.unlock();
    RetireChannelReferences();
    Notify(NotifySelection, 0);
    return Integer(index);
}

BKIT_HANDLER(add) {
    return CombineChannels(argv, argc, Combine::Union, "Usage: sel.add(iChannel1, iChannel2, iDestChannel);");
}
BKIT_HANDLER(sub) {
    return CombineChannels(argv, argc, Combine::Difference,
                           "Usage: sel.sub(iChannel1, iChannel2, iDestChannel);");
}
BKIT_HANDLER(inter) {
    return CombineChannels(argv, argc, Combine::Intersection,
                           "Usage: sel.inter(iChannel1, iChannel2, iDestChannel);");
}

BKIT_HANDLER(group) {
    bkit::Call call(argv, argc);
    if (!Ready(call) ||
        !call.Count({0, 1, 2}, "Usage: sel.group(iGrpMain, iGrpSecond);\nsel.group(null);\nsel.group();"))
        return nullptr;
    GroupFilter& filter = TheGroupFilter();
    if (call.Size() == 0) {
        filter = GroupFilter{};
        return nullptr;
    }
    if (call.Size() == 1) {
        filter.second = -1;
        VARIANT v;
        if (JsValueToVariant(call.At(0), &v) != JsNoError) return bkit::Fail("Invalid iGrpMain argument.");
        if (v.vt == VT_NULL) {
            filter.on = false;
            filter.main = -1;
        } else if (v.vt == VT_I4 || v.vt == VT_INT) {
            filter.on = true;
            filter.main = static_cast<int>(v.llVal);
        } else {
            return bkit::Fail("iGrpMain must be number.");
        }
        return nullptr;
    }
    VARIANT a, b;
    if (JsValueToVariant(call.At(0), &a) != JsNoError) return bkit::Fail("Invalid iGrpMain argument.");
    if (JsValueToVariant(call.At(1), &b) != JsNoError) return bkit::Fail("Invalid iGrpSecond argument.");
    const auto isInt = [](const VARIANT& x) { return x.vt == VT_I4 || x.vt == VT_INT; };
    if (!isInt(a) || !isInt(b)) return bkit::Fail("iGrpMain and iGrpSecond must be number.");
    filter = GroupFilter{true, static_cast<int>(a.llVal), static_cast<int>(b.llVal)};
    return nullptr;
}

}  // namespace sel

}  // namespace vistal
