#pragma once
// The standard normal distribution function behind the percentile ranks, by Simpson's rule
// on the density. An integration that does not settle says so in its result; the caller
// tells the user (the worksheet in a box, the command line on standard error).

#include <string>

// Standard normal density with the eight-decimal factor 0.39894228.
double normalDensity(double x);

// Refinement state of one integral: the points the next stage adds and the latest
// trapezoid estimate. Stage 1 sets both.
struct TrapezoidRefinement {
    int pointCount = 0;
    double runningEstimate = 0.0;
};

// Trapezoid estimate of the density's integral from a to b with 2^(n-1) intervals; stages
// 1, 2, 3, ... of one integral must come in order with the same limits and state.
double trapezoidStage(int n, double a, double b, TrapezoidRefinement& state);

constexpr int SimpsonStageLimit = 20;

struct SimpsonResult {
    double value = 0.0;
    int stages = 0;  // refinements computed; SimpsonStageLimit means it did not settle
};

// Simpson's rule from successive trapezoid stages, stopped at a relative change below
// 1e-6 or after twenty stages. Shows nothing.
SimpsonResult simpsonIntegralStages(double a, double b);

// What the user is told of an integration that ran all twenty stages without settling.
inline const std::string TooManyStepsNotice = "Too many steps";

struct NormalProbability {
    double value = 0.0;
    bool settled = true;  // false: all twenty stages ran (TooManyStepsNotice)
};

// Probability that a standard normal variable is at most x, by integration from 0.
NormalProbability normalCdf(double x);
