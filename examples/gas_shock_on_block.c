/* A gas stream stopped by the face of a block: the reflected shock, against Rankine-Hugoniot.
 *
 * The explosion-gas grid has no script object: a program sets it up through the functions the
 * kernel library exports with C linkage (kernel/gas/gas_exports.h), and reaches the kernel's
 * settings through the variables named as their keywords (kernel/core/settings.h). This one
 * builds a block with the exported mesh, model and value functions, a gas grid in front of it,
 * and runs the kernel's own coupled cycle (step), the gas step last in each cycle.
 *
 * Gas (gamma 4/3) of density 1.03 kg/m3 at 101000 Pa streams at u = 100 m/s along +x into the
 * face x = 0 of a fixed block 0.02 m thick that closes the channel (walls on the four long sides,
 * the inlet open). The face stops the gas: a shock runs back into the stream, leaving the gas
 * at rest behind it at the pressure p* of a normal shock that takes the stream from u to 0,
 *     u = (p* - p) sqrt(A / (p* + B)),  A = 2 / ((gamma + 1) rho),  B = p (gamma - 1) / (gamma + 1),
 * and running away from the face at  a sqrt((gamma + 1) / (2 gamma) p* / p + (gamma - 1) / (2 gamma)) - u,
 * a the sound speed of the stream. Checked after 1 ms (1000 steps of 1e-6 s, 400 cells of 2.5 mm):
 *   - the pressure on the face (the x force the gas puts on the block nodes over the face area)
 *     and the mean gas pressure between 5 and 25 cm in front of it against p*: 1 %;
 *   - the distance the reflected shock has run (the position of the mid pressure) against the
 *     shock speed times the time: 2 %.
 * Exit status 0 within those tolerances, 1 outside them or when a kernel call is refused.
 */
#include <math.h>
#include <stdint.h>
#include <stdio.h>

/* Exported by libkelmor (C linkage). */
int GenBrick3DKernel(double lx, double ly, double lz, int32_t nx, int32_t ny, int32_t nz, int32_t group);
void model_1(int32_t code);
void prop_1(double density, double young, double poisson, double cohesion, double tension, double friction,
            double dilation, int32_t group);
int SetNodeValue(int64_t node, const char* name, int32_t comp, double value);
int GetNodeValue(int64_t node, const char* name, int32_t comp, double* out);
int GenerateGrid(int32_t dimension, const double* lengths, const int32_t* counts, const double* origin);
int SetBoundCondition(int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax, int32_t zMin, int32_t zMax);
int InitCondByCoord(double p, double rho, const double* velocity, const double* x, const double* y,
                    const double* z);
int InheritSolidFromSolidElem(void);
int GetVal(const char* name, int32_t number, int32_t comp, double* value);
int GetNodeId(const double* point);
int step(int cycles);
/* Settings, each the variable named as its keyword. */
extern uint8_t If_Virtural_Mass;
extern uint8_t Auto_Cal_TimeStep;
extern double Gravity[3];
extern double Time_Step;
extern int32_t Total_Node_Num;
extern double Time_Now;

static int failed(const char* what) {
    fprintf(stderr, "gas_shock_on_block: %s refused\n", what);
    return 1;
}

/* The pressure behind a normal shock that stops a stream (rho, u, p), by bisection. */
static double stagnation_pressure(double rho, double u, double p, double gamma) {
    const double A = 2.0 / ((gamma + 1.0) * rho), B = p * (gamma - 1.0) / (gamma + 1.0);
    double lo = p, hi = 100.0 * p;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        if ((mid - p) * sqrt(A / (mid + B)) < u)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

int main(void) {
    const double gamma = 4.0 / 3.0, rho = 1.03, u = 100.0, p = 101000.0;
    const int cells = 400, blockCells = 8, cycles = 1000;
    const double h = 1.0 / cells, thickness = blockCells * h, side = thickness, dt = 1e-6;

    const double pStar = stagnation_pressure(rho, u, p, gamma);
    const double a = sqrt(gamma * p / rho);
    const double shockSpeed =
        a * sqrt((gamma + 1.0) / (2.0 * gamma) * pStar / p + (gamma - 1.0) / (2.0 * gamma)) - u;
    printf("Gas stream stopped by a block face: rho = %g kg/m3, u = %g m/s, p = %g Pa, gamma = 4/3\n", rho, u,
           p);
    printf("  Rankine-Hugoniot: pressure behind the reflected shock %.1f Pa, shock speed %.2f m/s\n", pStar,
           shockSpeed);

    If_Virtural_Mass = 0;
    Auto_Cal_TimeStep = 0;
    Time_Step = dt;
    Gravity[0] = Gravity[1] = Gravity[2] = 0.0;

    /* The block x in [0, 0.02], held fixed. */
    if (GenBrick3DKernel(thickness, side, side, 1, 1, 1, 1) != 0) return failed("GenBrick3DKernel");
    model_1(1); /* linear elastic */
    prop_1(2000.0, 1e9, 0.25, 0.0, 0.0, 30.0, 0.0, 1);
    for (int32_t n = 1; n <= Total_Node_Num; ++n)
        for (int32_t c = 1; c <= 3; ++c)
            if (SetNodeValue(n, "IfFixVel", c, 1.0) != 0) return failed("SetNodeValue");

    /* The channel x in [-1, 0.02] over the block's section, two cells across each way; origin is
     * the centre of cell 0. Walls on the long sides and behind the block, the inlet open. */
    const double lengths[3] = {(cells + blockCells) * h, side, side};
    const int32_t counts[3] = {cells + blockCells, 2, 2};
    const double origin[3] = {-1.0 + 0.5 * h, 0.25 * side, 0.25 * side};
    if (GenerateGrid(3, lengths, counts, origin) != 0) return failed("GenerateGrid");
    if (SetBoundCondition(0, 1, 1, 1, 1, 1) != 0) return failed("SetBoundCondition");
    const double stream[3] = {u, 0.0, 0.0}, all[2] = {-10.0, 10.0};
    if (InitCondByCoord(p, rho, stream, all, all, all) != 0) return failed("InitCondByCoord");
    if (InheritSolidFromSolidElem() != 0) return failed("InheritSolidFromSolidElem");

    if (step(cycles) != 0) return failed("step");
    printf("  ran %d cycles to t = %.4g s\n", cycles, Time_Now);

    /* The face's x force from the gas, over the face nodes (x = 0). */
    double force = 0.0;
    for (int32_t n = 1; n <= Total_Node_Num; ++n) {
        double x = 0.0, f = 0.0;
        if (GetNodeValue(n, "Coord", 1, &x) != 0 || GetNodeValue(n, "InternalForce", 1, &f) != 0)
            return failed("GetNodeValue");
        if (fabs(x) < 1e-9) force += f;
    }
    const double facePressure = fabs(force) / (side * side);

    /* Along the row of cells nearest y = z = side / 4: the plateau and the shock position. */
    double plateau = 0.0, front = -1.0, previousX = 0.0, previousP = 0.0;
    int plateauCells = 0;
    const double mid = 0.5 * (p + pStar);
    for (int i = 0; i < cells; ++i) {
        const double point[3] = {-0.5 * h - i * h, origin[1], origin[2]};
        const int id = GetNodeId(point); /* the 1-based number of the nearest cell */
        double x = 0.0, pressure = 0.0;
        if (id < 1 || GetVal("Coord", id, 1, &x) != 0 || GetVal("Pressure", id, 1, &pressure) != 0)
            return failed("GetVal");
        if (-x > 0.05 && -x < 0.25) {
            plateau += pressure;
            ++plateauCells;
        }
        if (front < 0.0 && i > 0 && pressure < mid)
            front = -previousX + (-x + previousX) * (previousP - mid) / (previousP - pressure);
        previousX = x;
        previousP = pressure;
    }
    plateau /= plateauCells;
    const double run = shockSpeed * Time_Now;

    int ok = 1;
    double error = fabs(facePressure - pStar) / pStar;
    printf("  pressure on the block face %.1f Pa (analytic %.1f, error %.2f %%, tolerance 1 %%)\n",
           facePressure, pStar, 100 * error);
    ok = ok && error <= 0.01;
    error = fabs(plateau - pStar) / pStar;
    printf("  gas pressure in front of the face %.1f Pa (analytic %.1f, error %.2f %%, tolerance 1 %%)\n",
           plateau, pStar, 100 * error);
    ok = ok && error <= 0.01;
    error = fabs(front - run) / run;
    printf("  reflected shock at %.4f m from the face (analytic %.4f, error %.2f %%, tolerance 2 %%)\n",
           front, run, 100 * error);
    ok = ok && error <= 0.02;
    if (!ok) {
        printf("Gas stream stopped by a block face: result is outside its tolerance.\n");
        return 1;
    }
    printf("Gas stream stopped by a block face: result matches the analytic answer.\n");
    return 0;
}
