// The `view` object: each handler reads its arguments on the engine thread, then hands the view
// work to the view's side as a closure through the notification channel (posted, or sent and
// waited for). An error found there travels back in the request's shared outcome and is raised
// on the engine thread once the wait is over. Without a tree (the console) the closures run at
// once on the engine thread against the offscreen view.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bindings/runtime/vistal.h"
#include "platform/numbers.h"
#include "platform/output_file.h"
#include "runtime/display/avi_recorder.h"
#include "runtime/display/gl_api.h"
#include "runtime/display/model_renderer.h"
#include "runtime/display/script_view.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/notify_channel.h"
#include "runtime/model/model.h"
#include "runtime/model/topology.h"

namespace vistal {

namespace {

// The recording of this plug-in load; touched only by the closures (the view's side).
struct RecordingState {
    bool bOpen = false;
    int nFrameBytes = 0;
    std::unique_ptr<CAviRecorder> pRecorder;
    std::vector<unsigned char> pFrame;
};
RecordingState gRecording;

// What a waited request tells the engine thread.
struct Outcome {
    std::string error;
};

// A request record: its own fields, and the outcome shared with a waiting handler.
template <class T>
struct Request {
    T data;
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
};

template <class T>
using Step = void (*)(IScriptView& view, T& data, std::string& error);

template <class T, Step<T> step>
void RunRequest(void* arg) {
    std::unique_ptr<Request<T>> request(static_cast<Request<T>*>(arg));
    if (IScriptView* view = ScriptView()) step(*view, request->data, request->outcome->error);
}

// Hands the request over; a waited one raises the error it came back with.
template <class T, Step<T> step>
JsValueRef Dispatch(T data, bool wait) {
    auto* request = new Request<T>{std::move(data)};
    const std::shared_ptr<Outcome> outcome = request->outcome;
    RunClosure(&RunRequest<T, step>, request, wait);
    if (wait && !outcome->error.empty()) return bkit::Fail(outcome->error);
    return nullptr;
}

bool Ready(const bkit::Call& call) {
    return call.Enter() && Doc();
}

bool Numbers(const bkit::Call& call, std::initializer_list<const char*> names, double* out) {
    int i = 0;
    for (const char* name : names) {
        if (!call.Read(bkit::NumT(i, std::string("Invalid ") + name + " argument", out[i]))) return false;
        ++i;
    }
    return true;
}

// --- view-side steps -------------------------------------------------------------------------

struct Colour {
    double r, g, b;
};
void RunSetBkColor(IScriptView& view, Colour& c, std::string&) {
    if (view.InContext([&](CModelRenderer&) {
            glClearColor(static_cast<float>(c.r / 255), static_cast<float>(c.g / 255),
                         static_cast<float>(c.b / 255), 1.0f);
        }))
        view.RedrawNow();
}

// A view volume the renderer can draw: its bounds are finite in single precision, as the
// projection takes them, and keep the volume a width and a height there.
bool DrawableVolume(double left, double right, double bottom, double top) {
    constexpr double kLimit = 1e37;
    for (double v : {left, right, bottom, top})
        if (!(std::fabs(v) <= kLimit)) return false;
    return static_cast<float>(left) < static_cast<float>(right) &&
           static_cast<float>(bottom) < static_cast<float>(top);
}

struct Shift {
    double x, y;
};
void RunPan(IScriptView& view, Shift& s, std::string& error) {
    bool moved = false;
    const bool drawn = view.InContext([&](CModelRenderer& r) {
        double left, right, bottom, top;
        r.GetVolume(left, right, bottom, top);
        if (!DrawableVolume(left - s.x, right - s.x, bottom - s.y, top - s.y)) {
            error = bkit::Tr("The shift moves the view too far to be drawn; the view is unchanged.",
                             "平移量过大，视图无法绘制；视图未改变。");
            return;
        }
        r.SetVolume(left - s.x, right - s.x, bottom - s.y, top - s.y);
        moved = true;
    });
    if (drawn && moved) view.RedrawNow();
}

struct Scale {
    double scale;
};
void RunZoom(IScriptView& view, Scale& z, std::string& error) {
    bool scaled = false;
    const bool drawn = view.InContext([&](CModelRenderer& r) {
        double left, right, bottom, top;
        r.GetVolume(left, right, bottom, top);
        const double cx = (left + right) / 2, cy = (top + bottom) / 2;
        const double hw = (right - left) / (2 * z.scale), hh = (top - bottom) / (2 * z.scale);
        if (!DrawableVolume(cx - hw, cx + hw, cy - hh, cy + hh)) {
            error = bkit::Tr(
                "The scale makes the view too small or too large to be drawn; the view is unchanged.",
                "缩放比例使视图过小或过大而无法绘制；视图未改变。");
            return;
        }
        r.SetVolume(cx - hw, cx + hw, cy - hh, cy + hh);
        scaled = true;
    });
    if (drawn && scaled) view.RedrawNow();
}

struct RotateRequest {
    double angle, x, y, z;
};
void RunRotate(IScriptView& view, RotateRequest& q, std::string&) {
    if (view.InContext([&](CModelRenderer& r) {
            const d3math::unitquaternion turn(
                -static_cast<float>(q.angle),
                d3math::vector3(static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z)));
            const d3math::quaternion product = d3math::quaternion::Multiply(turn, r.Ball().GetRotation());
            r.Ball().SetRotation(d3math::unitquaternion(product));
        }))
        view.RedrawNow();
}

struct SectionRequest {
    double x, y, z, yaw, pitch, roll;
    bool bAdjustView;
    std::uint8_t mode;
};
void RunSection(IScriptView& view, SectionRequest& s, std::string&) {
    CKorvanDoc* doc = Doc();
    if (!doc) return;
    {
        DemV::CModelDrawLock lock(doc->m_dem);
        DemV::ZOziAux* aux = doc->m_dem.m_pAux.get();
        if (!aux) return;
        constexpr double kRad = 0.017453292519943295;
        aux->m_cSection = static_cast<std::int8_t>(s.mode);
        aux->m_ptSection[0] = s.x;
        aux->m_ptSection[1] = s.y;
        aux->m_ptSection[2] = s.z;
        aux->m_aSectionAngle[0] = s.yaw;
        aux->m_aSectionAngle[1] = s.pitch;
        aux->m_aSectionAngle[2] = s.roll;
        const double yaw = s.yaw * kRad, pitch = s.pitch * kRad;
        aux->m_vSectionNormal[0] = std::sin(yaw) * std::cos(pitch);
        aux->m_vSectionNormal[1] = -std::sin(pitch);
        aux->m_vSectionNormal[2] = std::cos(yaw) * std::cos(pitch);
    }
    if (s.bAdjustView) {
        // The view looks straight at the scripted plane: its normal turns onto the view axis.
        constexpr double kRad = 0.017453292519943295;
        const double yaw = s.yaw * kRad, pitch = s.pitch * kRad;
        const d3math::vector3 normal(static_cast<float>(std::sin(yaw) * std::cos(pitch)),
                                     static_cast<float>(-std::sin(pitch)),
                                     static_cast<float>(std::cos(yaw) * std::cos(pitch)));
        const d3math::vector3 axis = d3math::vector3::Cross(normal, d3math::vector3(0, 0, 1));
        const float along = d3math::vector3::Dot(normal, d3math::vector3(0, 0, 1));
        view.InContext([&](CModelRenderer& r) {
            if (axis.Length() < 1e-6f)
                r.Ball().SetRotation(along > 0
                                         ? d3math::unitquaternion()
                                         : d3math::unitquaternion(3.14159265f, d3math::vector3(0, 1, 0)));
            else
                r.Ball().SetRotation(d3math::unitquaternion(std::acos(std::clamp(along, -1.0f, 1.0f)), axis));
        });
    }
    doc->RegenShownPrims();
    doc->SetModifiedFlag();
    view.RedrawNow();
}

struct NoArg {};
void RunSetActive(IScriptView& view, NoArg&, std::string&) {
    view.Activate();
}
void ScreenshotStep(IScriptView& view, NoArg&, std::string&) {
    view.TakeScreenshot();
}
// Without arguments: a section shown ends, as the model window's Undo Section does; with none
// the plane is asked for (the section page; nothing without a window).
void SectionCommandStep(IScriptView& view, NoArg&, std::string&) {
    CKorvanDoc* doc = Doc();
    bool ended = false;
    if (doc) {
        DemV::CModelDrawLock lock(doc->m_dem);
        DemV::ZOziAux* aux = doc->m_dem.m_pAux.get();
        if (aux && aux->m_cSection != 0) {
            aux->m_cSection = 0;
            ended = true;
        }
    }
    if (!ended) {
        view.SectionCommand();
        return;
    }
    doc->RegenShownPrims();
    view.RedrawNow();
}

struct ImageRequest {
    std::string path, kind;
    int quality;
};
void RunSaveImage(IScriptView& view, ImageRequest& image, std::string& error) {
    std::string why;
    if (view.SaveImage(image.path, image.kind, image.quality, why) != 0)
        error = why.empty() ? bkit::Tr("The image could not be written.", "无法写入图片。") : why;
}

struct RecordRequest {
    std::string path;
    double fps;
};
void RunBeginRec(IScriptView& view, RecordRequest& rec, std::string& error) {
    RecordingState& s = gRecording;
    if (s.bOpen) {
        s.pRecorder->Close();
        s.bOpen = false;
    }
    if (!s.pRecorder) s.pRecorder = std::make_unique<CAviRecorder>();
    int width = 0, height = 0;
    view.ClientSize(width, height);
    s.pRecorder->SetRate(static_cast<std::uint32_t>(rec.fps * 1000 + 0.5));
    s.pRecorder->SetBitmapHeader(width, height);
    s.pRecorder->SetFileName(rec.path);
    if (s.pRecorder->Open() != 0) {
        s.pRecorder->Close();
        error = s.pRecorder->GetLastError();
        if (error.empty()) error = bkit::Tr("The recording could not be started.", "无法开始录制。");
        return;
    }
    const int bytes = static_cast<int>(s.pRecorder->GetBitmapHeader()->biSizeImage);
    if (bytes != s.nFrameBytes) {
        s.pFrame.assign(static_cast<std::size_t>(bytes), 0);
        s.nFrameBytes = bytes;
    }
    s.bOpen = true;
}

void RunRecFrame(IScriptView& view, NoArg&, std::string& error) {
    RecordingState& s = gRecording;
    if (!s.bOpen || !s.pRecorder) {
        error = bkit::Tr("No recording is open.", "没有打开的录制。");
        return;
    }
    const CBitmapInfoHeader* header = s.pRecorder->GetBitmapHeader();
    int width = 0, height = 0;
    view.ClientSize(width, height);
    const bool resized = (width & ~3) != header->biWidth || (height & ~3) != header->biHeight;
    if (!view.ReadFrame(s.pFrame.data(), header->biWidth, header->biHeight, error)) return;
    if (s.pRecorder->AddFrame(s.pFrame.data()) < 0) {
        s.pRecorder->Close();
        s.bOpen = false;
        error = s.pRecorder->GetLastError();
        return;
    }
    if (resized)
        error = bkit::Tr("The size of view has changed during recording.", "录制过程中视图大小已改变。");
}

void RunEndRec(IScriptView&, NoArg&, std::string&) {
    RecordingState& s = gRecording;
    if (s.pRecorder) s.pRecorder->Close();
    s.bOpen = false;
}

// --- engine-thread helpers ---------------------------------------------------------------------

bool EndsWithNoCase(const std::string& path, const char* ending) {
    const std::size_t n = std::char_traits<char>::length(ending);
    return path.size() > n && bkit::EqualsNoCase(std::string_view(path).substr(path.size() - n), ending);
}

// Raises that path cannot be written, with the reason of errnum; false.
bool Refuse_Path(const std::string& path, int errnum) {
    bkit::Fail(
        tovrix::FormatC(bkit::Tr("Can not open file %s for writing: %s.", "无法打开文件%s进行写入：%s。"),
                        path.c_str(), tovrix::FileErrorText(errnum)));
    return false;
}

// Whether the file can be written; an existing file keeps its contents and a new one is removed,
// so that a request refused or cancelled after the probe leaves nothing behind and empties nothing.
bool ProbeWritable(const std::string& path) {
    if (!tovrix::IsOutputPathUsable(path)) return Refuse_Path(path, errno);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return true;
    }
    if (errno == EEXIST) {
        const int existing = tovrix::OpenOutputFile(path, O_WRONLY);
        if (existing >= 0) {
            ::close(existing);
            return true;
        }
    }
    return Refuse_Path(path, errno);
}

JsValueRef SaveImage(JsValueRef* argv, unsigned short argc, bool jpeg) {
    bkit::Call call(argv, argc);
    if (!Ready(call)) return nullptr;
    if (jpeg ? call.Size() > 2 : call.Size() > 1)
        return bkit::Fail(jpeg ? "Usage: view.SaveJpeg(strPath);\nUsage: view.SaveJpeg();\nUsage: "
                                 "view.SaveJpeg(strPath, nQuality);"
                               : "Usage: view.SaveTiff(strPath);");
    if (call.Size() == 0) return Dispatch<NoArg, ScreenshotStep>({}, true);
    ImageRequest image{{}, jpeg ? "jpg" : "tif", jpeg ? 70 : 0};
    if (!call.Read(bkit::Str(0, "Invalid filename argument", image.path))) return nullptr;
    // A path that ends in a folder names no file: the extension would make a hidden one in it.
    if (image.path.empty() || image.path.back() == '/')
        return bkit::Fail(tovrix::FormatC(bkit::Tr("The path \"%s\" names no file; nothing was written.",
                                                   "路径\"%s\"没有文件名；未写入任何内容。"),
                                          image.path.c_str()));
    if (call.Size() == 2) {
        double quality = 0;
        if (!call.Read(bkit::NumT(1, "Invalid nQuality argument", quality))) return nullptr;
        image.quality = static_cast<int>(std::isnan(quality) ? 0
                                         : quality < 0       ? 0
                                         : quality > 100     ? 100
                                                             : quality);
    }
    const bool known = jpeg ? EndsWithNoCase(image.path, ".jpg") || EndsWithNoCase(image.path, ".jpeg")
                            : EndsWithNoCase(image.path, ".tif") || EndsWithNoCase(image.path, ".tiff");
    if (!known) image.path += jpeg ? ".jpg" : ".tif";
    if (!ProbeWritable(image.path)) return nullptr;
    return Dispatch<ImageRequest, RunSaveImage>(std::move(image), true);
}

JsValueRef SetSection(JsValueRef* argv, unsigned short argc, std::uint8_t mode, const char* usage) {
    bkit::Call call(argv, argc);
    if (!Ready(call) || !call.Count({0, 6, 7}, usage)) return nullptr;
    if (call.Size() == 0) return Dispatch<NoArg, SectionCommandStep>({}, false);
    double v[6];
    if (!Numbers(call, {"x", "y", "z", "Yaw", "Pitch", "Roll"}, v)) return nullptr;
    bool adjust = false;
    if (call.Size() == 7 && !call.Read(bkit::Bool(6, "Invalid bAdjustView argument", adjust))) return nullptr;
    return Dispatch<SectionRequest, RunSection>({v[0], v[1], v[2], v[3], v[4], v[5], adjust, mode}, false);
}

JsValueRef Rotate(JsValueRef* argv, unsigned short argc, bool degrees) {
    bkit::Call call(argv, argc);
    if (!Ready(call)) return nullptr;
    if (call.Size() != 4) {
        bkit::OutputText(degrees ? "Usage: view.Rotate(deg, axialX, axialY, axialZ);\r\n"
                                 : "Usage: view.RotateR(rad, axialX, axialY, axialZ);\r\n");
        return nullptr;
    }
    double v[4];
    if (!Numbers(call, {degrees ? "ang" : "rad", "axialX", "axialY", "axialZ"}, v)) return nullptr;
    const double angle = degrees ? v[0] * 0.017453292519943295 : v[0];
    // The turn is made in single precision: the angle and the axis must be finite there, and the
    // axis of some length.
    bool usable = true;
    for (double a : {angle, v[1], v[2], v[3]}) usable = usable && std::fabs(a) <= 1e37;
    if (usable) {
        const d3math::vector3 axis(static_cast<float>(v[1]), static_cast<float>(v[2]),
                                   static_cast<float>(v[3]));
        const float length = axis.Length();
        usable = length > 0 && std::isfinite(length);
    }
    if (!usable)
        return bkit::Fail(
            bkit::Tr("The rotation angle must be a finite number and the axis a vector that is not zero.",
                     "旋转角度必须为有限数，转轴必须为非零向量。"));
    return Dispatch<RotateRequest, RunRotate>({angle, v[1], v[2], v[3]}, false);
}

}  // namespace

void CloseRecording() {
    if (gRecording.pRecorder) gRecording.pRecorder->Close();
    gRecording = RecordingState{};
}

namespace view {

BKIT_HANDLER(SetActive) {
    bkit::Call call(argv, argc);
    if (!Ready(call)) return nullptr;
    if (call.Size() != 0) {
        bkit::OutputText("Usage: view.SetActive();\r\n");
        return nullptr;
    }
    return Dispatch<NoArg, RunSetActive>({}, false);
}

BKIT_HANDLER(SetBkColor) {
    bkit::Call call(argv, argc);
    if (!Ready(call)) return nullptr;
    if (call.Size() < 3) {
        bkit::OutputText("not enough arguments\r\n");
        return nullptr;
    }
    double v[3];
    if (!Numbers(call, {"var", "var", "var"}, v)) return nullptr;
    // Colours are kept to 0..255 (NaN gives 0).
    for (double& c : v) c = std::isnan(c) ? 0 : c < 0 ? 0 : c > 255 ? 255 : c;
    return Dispatch<Colour, RunSetBkColor>({v[0], v[1], v[2]}, false);
}

BKIT_HANDLER(Pan) {
    bkit::Call call(argv, argc);
    if (!Ready(call)) return nullptr;
    if (call.Size() != 2) {
        bkit::OutputText("Usage: view.Pan(x, y);\r\n");
        return nullptr;
    }
    double v[2];
    if (!Numbers(call, {"x", "y"}, v)) return nullptr;
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]))
        return bkit::Fail(bkit::Tr("The shifts x and y must be finite numbers.", "平移量x和y必须为有限数。"));
    // Waited for: a shift that would leave no view to draw is refused there.
    return Dispatch<Shift, RunPan>({v[0], v[1]}, true);
}

BKIT_HANDLER(Zoom) {
    bkit::Call call(argv, argc);
    if (!Ready(call)) return nullptr;
    if (call.Size() >= 2) {
        bkit::OutputText("Usage: view.Zoom(scale);\nUsage: view.Zoom();Usage: view.ZoomAll();\n");
        return nullptr;
    }
    if (call.Size() == 0) {
        Notify(NotifyFitView, 0);
        return nullptr;
    }
    double scale = 0;
    if (!call.Read(bkit::NumT(0, "Invalid scale argument", scale))) return nullptr;
    // A scale of 0 or below (or not finite) would give a view volume of no size.
    if (!(scale > 0) || !std::isfinite(scale))
        return bkit::Fail(bkit::Tr("The scale must be a positive number.", "缩放比例必须为正数。"));
    // Waited for: a scale that would leave no view to draw is refused there.
    return Dispatch<Scale, RunZoom>({scale}, true);
}

BKIT_HANDLER(Rotate) {
    return vistal::Rotate(argv, argc, true);
}
BKIT_HANDLER(RotateR) {
    return vistal::Rotate(argv, argc, false);
}

BKIT_HANDLER(Cut) {
    return SetSection(
        argv, argc, 1,
        "Usage: view.Cut();\nUsage: view.Cut(x, y, z, Yaw, Pitch, Roll);\nUsage: view.Cut(x, y, z, Yaw, "
        "Pitch, Roll, bAdjustView);");
}
BKIT_HANDLER(Section) {
    return SetSection(argv, argc, 3,
                      "Usage: view.Section();\nUsage: view.Section(x, y, z, Yaw, Pitch, Roll);\nUsage: "
                      "view.Section(x, y, z, Yaw, Pitch, Roll, bAdjustView);");
}

BKIT_HANDLER(SaveJpeg) {
    return SaveImage(argv, argc, true);
}
BKIT_HANDLER(SaveTiff) {
    return SaveImage(argv, argc, false);
}

BKIT_HANDLER(BeginRec) {
    bkit::Call call(argv, argc);
    if (!Ready(call)) return nullptr;
    if (call.Size() > 2)
        return bkit::Fail(
            "Usage: view.BeginRec(strPath, nFps);\nUsage: view.BeginRec(strPath);\nUsage: view.BeginRec();");
    RecordRequest rec{{}, 15.0};
    if (call.Size() == 0) {
        bkit::PathChoice choice;
        choice.filter = "Windows Video Files (*.avi)|*.avi|All Files (*.*)|*.*||";
        choice.extension = "avi";
        choice.save = true;
        if (!bkit::AskFilePath(choice, rec.path)) return nullptr;
    } else if (!call.Read(bkit::Str(0, "Invalid filename argument", rec.path))) {
        return nullptr;
    }
    if (call.Size() == 2 && !call.Read(bkit::NumT(1, "Invalid fps argument", rec.fps))) return nullptr;
    // The stream keeps the rate as a whole number of frames per 1000 s: a rate that rounds to 0
    // (or is negative, not a number or past 32 bits) would give a video no player can time.
    if (call.Size() == 2 && !(rec.fps * 1000 + 0.5 >= 1 && rec.fps * 1000 + 0.5 < 4294967296.0))
        return bkit::Fail(
            bkit::Tr("The frame rate must be at least 0.0005 and below 4294967 frames per second.",
                     "帧率必须不小于每秒 0.0005 帧且小于每秒 4294967 帧。"));
    // The recorder appends ".avi" to a name without "avi": probe the file it will write.
    const std::string target = rec.path.find("avi") == std::string::npos ? rec.path + ".avi" : rec.path;
    if (!ProbeWritable(target)) return nullptr;
    // Without a rate the "Video Settings" dialog asks for it; cancelled (always so without a
    // GUI), the recording does not start and the probed file stays empty.
    if (call.Size() < 2 && !bkit::AskFrameRate(rec.fps)) return nullptr;
    return Dispatch<RecordRequest, RunBeginRec>(std::move(rec), true);
}

BKIT_HANDLER(RecFrame) {
    bkit::Call call(argv, argc);
    if (!Ready(call) || !call.Count({0}, "Usage: view.RecFrame();")) return nullptr;
    return Dispatch<NoArg, RunRecFrame>({}, true);
}

BKIT_HANDLER(EndRec) {
    bkit::Call call(argv, argc);
    if (!Ready(call) || !call.Count({0}, "Usage: view.EndRec();")) return nullptr;
    return Dispatch<NoArg, RunEndRec>({}, true);
}

}  // namespace view

}  // namespace vistal
