// The point-cloud surface: a cloud of x, y, z triples becomes a regular grid over its x-y extent
// with heights interpolated by inverse distance (whole cloud, or a local window of buckets) or by
// ordinary kriging with a linear variogram, then a surface mesh in the store and, on request, a
// "QarnGrid" surface-grid file.
#pragma once

#include <string>
#include <vector>

#include "meshing/geometry/geo_support.h"

class CMatrix {
public:
    CMatrix() = default;
    CMatrix(int rows, int cols) { Init(rows, cols); }
    CMatrix(const CMatrix&) = default;
    CMatrix& operator=(const CMatrix&) = default;

    // Zero matrix of the size; 0 when the size is negative or the storage cannot be had.
    int Init(int rows, int cols);
    int SetAt(int r, int c, double v);
    double GetAt(int r, int c) const { return m_vData[static_cast<std::size_t>(r) * m_iCols + c]; }
    int GetRowNum() const { return m_iRows; }
    int GetColNum() const { return m_iCols; }
    CMatrix operator*(const CMatrix& other) const;
    // Gauss-Jordan inversion with complete pivoting, in place; 0 when singular.
    int Invert();

private:
    int m_iCols = 0;
    int m_iRows = 0;
    std::vector<double> m_vData;
};

// The line A x + B y + C = 0 through the pairs by least squares of perpendicular distances;
// false (A = B = C = 0) for fewer than two pairs.
bool LinearFit(const std::vector<double>& xs, const std::vector<double>& ys, double& A, double& B, double& C);

namespace GeoMesh {

class CSurfMeshGentor {
public:
    std::vector<double3> m_vCloud;
    int NX = 10, NY = 10, NZ = 10;
    std::vector<double3> m_vGrid;
    double xmin = 1e50, ymin = 1e50, zmin = 1e50;
    double xmax = -1e50, ymax = -1e50, zmax = -1e50;
    double dx = 1.0, dy = 1.0, dz = 1.0;
    std::vector<std::vector<int>> m_vBuckets;

    int ReadPointCloud(const std::string& path);
    int FormPointArrayForSearch(int nx, int ny, int nz);
    int Interpolate(int method);
    int InterpolateByInvDist(int method);
    double GetValueByInvDist1(double x, double y) const;
    double GetValueByInvDist2(double x, double y) const;
    int InterpolateByKriging();
    int CreateSurfMesh(const std::string& group, int nx, int ny, int type);
    int WriteGridFile(const std::string& path);

private:
    double m_dGridDx = 0, m_dGridDy = 0;
};

// Largest cloud that kriging's dense system takes.
inline constexpr int kKrigingMaxPoints = 4000;

}  // namespace GeoMesh
