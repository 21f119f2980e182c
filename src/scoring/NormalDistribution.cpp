#include "scoring/NormalDistribution.h"

#include <cmath>

namespace {

constexpr double DensityFactor = 0.39894228;  // eight decimals, not 1/sqrt(2 pi)
constexpr double Tolerance = 1e-6;            // relative change that ends the refinement
constexpr double Sentinel = -1e30;            // "no estimate yet"

}  // namespace

double normalDensity(double x) {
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

double trapezoidStage(int n, double a, double b, TrapezoidRefinement& state) {
    if (n == 1) {
        state.runningEstimate = (normalDensity(a) + normalDensity(b)) * ((b - a) * 0.5);
        state.pointCount = 1;
        return state.runningEstimate;
    }
    const double spacing = (b - a) / state.pointCount;
    double x = a + 0.5 * spacing;
    double sum = 0.0;
    for (int i = 0; i < state.pointCount; ++i) {
        sum = sum + normalDensity(x);
        x = x + spacing;
    }
    state.runningEstimate = 0.5 * (state.runningEstimate + (b - a) * (sum / state.pointCount));
    state.pointCount = 2 * state.pointCount;
    return state.runningEstimate;
}

SimpsonResult simpsonIntegralStages(double a, double b) {
    TrapezoidRefinement state;
    double previousSimpson = Sentinel;
    double simpson = 1.0;
    double trapezoid = Sentinel;
    int stage = 1;
    while (stage <= SimpsonStageLimit &&
           std::fabs(simpson - previousSimpson) >= Tolerance * std::fabs(previousSimpson)) {
        previousSimpson = simpson;
        const double previousTrapezoid = trapezoid;
        trapezoid = trapezoidStage(stage, a, b, state);
        simpson = (4 * trapezoid - previousTrapezoid) / 3;
        ++stage;
    }
    return {simpson, stage - 1};
}

NormalProbability normalCdf(double x) {
    const SimpsonResult integral = simpsonIntegralStages(0.0, x);
    return {integral.value + 0.5, integral.stages < SimpsonStageLimit};
}
