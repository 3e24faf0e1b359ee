// The element walk behind the model and result builders (internal to the display part).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/display/doc_display.h"
#include "runtime/model/model.h"

namespace primwalk {

struct Input {
    DemV::ZOzi* model = nullptr;
    const std::vector<std::uint8_t>* groupColors = nullptr;
    bool values = false;    // write the shown values as texture coordinates
    bool deformed = false;  // displace by scale x displacement
    double scale = 0;
    bool resultMode = false;  // segments apart, used flags, particle values
    bool linesNeedMask = false;
    double particleScale = 1;
    const CStepValues* shown = nullptr;
    int comp = 0;
    const CStepValues* disp = nullptr;
    const CStepValues* used = nullptr;
    // A step read back from the result file: a particle with any used byte shows its stored
    // value (in memory the bytes 3 and 4 stand for minus and plus infinity).
    bool storedStep = false;
    // Faces of broken contacts (bit f of an element: face f); in the profile display these are
    // the only element faces drawn.
    const std::vector<std::uint8_t>* crackFaces = nullptr;

    // Red, green, blue, alpha of a group's entry (blue, green, red, alpha).
    void GroupColour(int group, std::uint8_t* rgba) const;
};

// Bounded write cursors into the document's buffers; counting mode only counts.
struct Cursors {
    bool counting = true;
    CPrimitiveBuffer* faces = nullptr;
    CPrimitiveBuffer* bars = nullptr;
    CPrimitiveBuffer* segs = nullptr;
    CPointSpriteBuffer* particles = nullptr;
    int nTris = 0, nBars = 0, nSegs = 0, nParticles = 0;

    void Reset(CDisplayRecords& d, bool splitSegments);
    void Tri(const std::array<double, 3>& p0, const std::array<double, 3>& p1,
             const std::array<double, 3>& p2, double w0, double w1, double w2, const std::uint8_t* rgba);
    void Line(bool segment, const std::array<double, 3>& p0, const std::array<double, 3>& p1, double w0,
              double w1, const std::uint8_t* rgba);
    void Particle(const std::array<double, 3>& p, double size, double value, const std::uint8_t* rgb);
};

struct Box {
    double lo[3] = {kFloatMax, kFloatMax, kFloatMax};
    double hi[3] = {-kFloatMax, -kFloatMax, -kFloatMax};
    void Grow(const std::array<double, 3>& p);
};

struct Errors {
    int poly = 0;     // clipped faces of 1 or 2 corners
    int edgeCut = 0;  // section polygons of more than six points
};

void Walk(const Input& in, Cursors& out, Box& box, Errors& errors);

}  // namespace primwalk
