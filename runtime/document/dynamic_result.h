// Reading the binary result stream (".msr") for display: CKorvanDoc::ImportDynamicResult opens
// a stream on the document's model and fills the model's dynamic-result state (header and
// variable table, DemV::ZOzi::m_pMsrFile ...); the helpers below locate and read its frames for
// the display and the post writers. The stream stays open in the model from a successful import
// until the next import, a failed one, or the model's end. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace DemV {
class ZOzi;
}

// The document's record of the open stream's clone data.
struct CDynResultRecord {
    std::uint64_t m_nCloneCount = 0;           // clone entries; equals the model's contact count
    std::uint32_t m_nCloneFlag = 0;            // non-zero: the stream carries clone data
    std::vector<std::uint8_t> m_aCloneBuffer;  // one byte per clone entry
};

// The head of one frame.
struct CMsrFrameHead {
    std::uint32_t m_nStage = 0;
    std::uint64_t m_nStep = 0;
    double m_dTime = 0;
};

// Byte position of frame step in the model's open stream: header length + step x frame size,
// the frame size of a stream that does not give it being element count x (element bytes + 4) + 24.
std::uint64_t MsrFramePosition(const DemV::ZOzi& model, std::uint64_t step);

// Reads the head of frame step. False when no stream is open, the step is not below the frame
// count, or the frame lies beyond the file.
bool ReadMsrFrameHead(DemV::ZOzi& model, std::uint64_t step, CMsrFrameHead& head);

// Reads the values of variable var of frame step: for every element its node count and the
// variable's values (count values, real ones widened to double, byte ones as 0..255), padded as
// stored. values gets element count x count entries, nodes the node count of every element.
// False for a variable or step the stream does not hold or a frame cut short.
bool ReadMsrVariable(DemV::ZOzi& model, std::uint64_t step, int var, std::vector<double>& values,
                     std::vector<std::uint32_t>& nodes);

// Values per element of variable var as stored (its count, or the stream's default for 0).
std::uint32_t MsrValueCount(const DemV::ZOzi& model, int var);
