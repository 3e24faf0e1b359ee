// The mesh store's imports on arbitrary bytes: the first byte picks the format (1-10: the mesh
// text formats, STL, the particle file, LS-DYNA) and whether an ABAQUS file needs its parts; the
// store starts empty each time and its messages are dropped.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/quiet_geo_host.h"
#include "meshing/mesh/mesh_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    tovrix_fuzz::UseQuietGeoHost();
    static const std::string path = tovrix_fuzz::InputPath("mesh.in");
    if (!tovrix_fuzz::WriteInput(path, data + 1, size - 1)) return 0;
    GeoMesh::CMeshing& m = GeoMesh::MeshStore();
    m.ResetToLoadState();
    m.IfMeshShowAuto = 0;
    m.IfContainPart = (data[0] & 0x80) == 0;
    m.ImportGrid(1 + (data[0] & 0x7F) % 10, path.c_str());
    m.ResetToLoadState();
    return 0;
}
