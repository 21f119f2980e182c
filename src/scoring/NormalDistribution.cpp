#include "scoring/NormalDistribution.h"

#include <cmath>

namespace {

constexpr double DensityFactor = 0.39894228;  // eight decimals, not 1/sqrt(2 pi)
constexpr double Tolerance = 1e-6;            // relative change that ends the refinement
constexpr double Sentinel = -1e30;            // "no estimate yet"

}  // namespace

double NormalDensity(double x) {
    const double t = (-0.5 * x) * x;
    // Below about -745.13 exp rounds to zero, through the C library's slow underflow path;
    // far in the tail, where the integration spends most of its points, the result is
    // known. The bound leaves a margin, so every result stays the same to the bit.
    constexpr double ExpIsZeroBelow = -746.0;
    if (t < ExpIsZeroBelow) {
        return 0.0;
    }
    return std::exp(t) * DensityFactor;
}

double TrapezoidStage(int n, double a, double b, TrapezoidRefinement& state) {
    if (n == 1) {
        state.RunningEstimate = (NormalDensity(a) + NormalDensity(b)) * ((b - a) * 0.5);
        state.PointCount = 1;
        return state.RunningEstimate;
    }
    const double spacing = (b - a) / state.PointCount;
    double x = a + 0.5 * spacing;
    double sum = 0.0;
    for (int i = 0; i < state.PointCount; ++i) {
        sum = sum + NormalDensity(x);
        x = x + spacing;
    }
    state.RunningEstimate = 0.5 * (state.RunningEstimate + (b - a) * (sum / state.PointCount));
    state.PointCount = 2 * state.PointCount;
    return state.RunningEstimate;
}

SimpsonResult SimpsonIntegralStages(double a, double b) {
    TrapezoidRefinement state;
    double previousSimpson = Sentinel;
    double simpson = 1.0;
    double trapezoid = Sentinel;
    int stage = 1;
    while (stage <= SimpsonStageLimit &&
           std::fabs(simpson - previousSimpson) >= Tolerance * std::fabs(previousSimpson)) {
        previousSimpson = simpson;
        const double previousTrapezoid = trapezoid;
        trapezoid = TrapezoidStage(stage, a, b, state);
        simpson = (4 * trapezoid - previousTrapezoid) / 3;
        ++stage;
    }
    return {simpson, stage - 1};
}

NormalProbability NormalCdf(double x) {
    const SimpsonResult integral = SimpsonIntegralStages(0.0, x);
    return {integral.Value + 0.5, integral.Stages < SimpsonStageLimit};
}
