/*
 * Checks the normal density, its cumulative probability and the staged integration beneath it. The
 * density is held to a plain formula bit for bit, the probability to decimal values within a
 * tolerance. normalCdf reports a value and whether it settled, so the stage counts come from
 * separate calls of simpsonIntegralStages from 0 to the same x. The last test drives single
 * trapezoid stages, which share a refinement state and run in order from 1.
 */
#include "scoring/NormalDistribution.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(NormalDensity, UsesTheEightDecimalFactor) {
    EXPECT_EQ(normalDensity(0), 0.39894228);
    EXPECT_DOUBLE_EQ(normalDensity(1), 0.39894228 * std::exp(-0.5));
}

// The far tail skips exp where it can only give zero; every value stays as the plain
// formula gives it, to the bit, across the point where exp underflows (x near 38.6).
TEST(NormalDensity, SameBitsAsThePlainFormulaThroughTheUnderflow) {
    const auto plain = [](double x) { return std::exp((-0.5 * x) * x) * 0.39894228; };
    std::size_t compared = 0;
    // A mismatch leaves only this lambda, so the loops go on and that x is not counted. Comparing
    // bits also tells 0.0 from -0.0, which == would not.
    const auto expectSame = [&](double x) {
        const double guarded = normalDensity(x);
        const double expected = plain(x);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(guarded), std::bit_cast<std::uint64_t>(expected))
            << x;
        ++compared;
    };
    constexpr int Steps = 65536;  // per unit, from 38 to 39
    for (int i = 0; i < Steps; ++i) {
        const double x = 38.0 + static_cast<double>(i) / Steps;
        expectSame(x);
        expectSame(-x);
        expectSame(std::nextafter(x, 0.0));
    }
    for (int i = 0; i * 0.37 <= 100000; ++i) {
        expectSame(i * 0.37);
    }
    // These straddle the underflow: exp(-745) is still a subnormal number, exp(-746) is zero. At
    // 1e154 the exponent is finite, about -5e307; at 1e200 it overflows to minus infinity.
    for (double x : {std::sqrt(2 * 745.0), std::sqrt(2 * 746.0), 1e154, 1e200,
                     std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::denorm_min()}) {
        expectSame(x);
        expectSame(-x);
    }
    // The loops make 3 * 65536 + 270271 comparisons, so a range cut short by mistake fails here.
    EXPECT_GT(compared, 300000U);
    EXPECT_TRUE(std::isnan(normalDensity(std::nan(""))));
}

TEST(NormalCdf, FollowsTheIntegrationToItsStoppingStage) {
    const struct {
        double x;
        double expected;
        // Half a unit of the last decimal given: 0.841345 has six, hence 5e-7.
        double tolerance;
        int stages;  // 0: not checked
    } cases[] = {
        {1, 0.841345, 5e-7, 6},       {0.5, 0.691462, 5e-7, 5},      {3, 0.998650, 5e-7, 7},
        {1.96, 0.975002, 5e-7, 0},    {-1.96, 0.024998, 5e-7, 0},    {-4, 0.00003168, 5e-9, 0},
        {10, 0.9999999995, 5e-11, 0}, {-10, 0.0000000005, 5e-11, 0}, {1e-12, 0.5, 5e-13, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        const NormalProbability probability = normalCdf(c.x);
        EXPECT_NEAR(probability.value, c.expected, c.tolerance);
        EXPECT_TRUE(probability.settled);
        const SimpsonResult integral = simpsonIntegralStages(0, c.x);
        EXPECT_LT(integral.stages, SimpsonStageLimit);
        if (c.stages != 0) {
            EXPECT_EQ(integral.stages, c.stages);
        }
    }
}

TEST(NormalCdf, SymmetricIntegralStopsAtTheSameStage) {
    for (double x : {0.3, 1.0, 2.5, 4.2}) {
        SCOPED_TRACE(x);
        const SimpsonResult up = simpsonIntegralStages(0, x);
        const SimpsonResult down = simpsonIntegralStages(0, -x);
        EXPECT_EQ(down.value, -up.value);
        EXPECT_EQ(down.stages, up.stages);
    }
}

// An interval of no width gives exactly 0.5 yet runs to the limit, so an unsettled result need not
// be a wrong one.
TEST(NormalCdf, ZeroExhaustsTheStagesAndSaysSo) {
    const NormalProbability probability = normalCdf(0);
    EXPECT_EQ(probability.value, 0.5);
    EXPECT_FALSE(probability.settled);
    EXPECT_EQ(simpsonIntegralStages(0, 0).stages, SimpsonStageLimit);
}

TEST(NormalCdf, FarTailRunsTwentyStagesAndSaysSo) {
    const NormalProbability probability = normalCdf(100000);
    EXPECT_FALSE(probability.settled);
    EXPECT_EQ(simpsonIntegralStages(0, 100000).stages, SimpsonStageLimit);
    EXPECT_GE(probability.value, 0.5);
}

// The refinement state is handed from stage to stage; stage 1 of the next integral must
// start afresh whatever an earlier one left in it.
TEST(TrapezoidStage, StageOneStartsAfreshWithAUsedState) {
    TrapezoidRefinement used;
    for (int n = 1; n <= 6; ++n) {
        trapezoidStage(n, 0.0, 2.9, used);
    }
    TrapezoidRefinement fresh;
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // Later stages build on the state, so leftovers that stage 1 failed to reset could first
        // show there.
        EXPECT_EQ(trapezoidStage(n, 0.0, -0.7, used), trapezoidStage(n, 0.0, -0.7, fresh));
        EXPECT_EQ(used.pointCount, fresh.pointCount);
    }
}

}  // namespace
