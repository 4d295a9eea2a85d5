#pragma once

// Helpers shared by the matrix tests: an independent textbook product for the types that have
// no operator*, element-wise comparisons and fixed-seed random matrices.

#include <trefoilknots/math/FloatBits.h>
#include <trefoilknots/math/Matrix2.h>
#include <trefoilknots/math/Matrix3.h>
#include <trefoilknots/math/Matrix4.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace trefoil {

namespace mathtest {

// Column-major N x N product a*b, summed in double so that it is a reference, not a copy.
template <int N, class M> M multiply(const M& a, const M& b) {
    M c;
    for (int col = 0; col < N; ++col) {
        for (int row = 0; row < N; ++row) {
            double sum = 0.0;
            for (int k = 0; k < N; ++k) {
                sum += double(a[k * N + row]) * double(b[col * N + k]);
            }
            c[col * N + row] = float(sum);
        }
    }
    return c;
}

template <int N, class M> float maxDistanceFromIdentity(const M& m) {
    float worst = 0.0f;
    for (int i = 0; i < N * N; ++i) {
        const float expected = (i % (N + 1) == 0) ? 1.0f : 0.0f;
        const float d = std::fabs(m[i] - expected);
        worst = std::isnan(d) ? INFINITY : std::max(worst, d);
    }
    return worst;
}

template <int N, class M> float maxDifference(const M& a, const M& b) {
    float worst = 0.0f;
    for (int i = 0; i < N * N; ++i) {
        const float d = std::fabs(a[i] - b[i]);
        worst = std::isnan(d) ? INFINITY : std::max(worst, d);
    }
    return worst;
}

// Identical bit patterns, so NaN equals NaN and -0 differs from +0.
template <int N, class M> void expectSameBits(const M& a, const M& b) {
    for (int i = 0; i < N * N; ++i) {
        EXPECT_EQ(floatBits(a[i]), floatBits(b[i]))
            << "element " << i << ": " << a[i] << " vs " << b[i];
    }
}

class Random {
public:
    explicit Random(unsigned seed) : engine(seed) {}

    float uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(engine);
    }

    Matrix2 matrix2() {
        Matrix2 m;
        for (int i = 0; i < 4; ++i) {
            m[i] = uniform(-2.0f, 2.0f);
        }
        return m;
    }
    Matrix3 matrix3() {
        Matrix3 m;
        for (int i = 0; i < 9; ++i) {
            m[i] = uniform(-2.0f, 2.0f);
        }
        return m;
    }
    Matrix4 matrix4() {
        Matrix4 m;
        for (int i = 0; i < 16; ++i) {
            m[i] = uniform(-2.0f, 2.0f);
        }
        return m;
    }
    Vector3 unitVector() {
        for (;;) {
            Vector3 v(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
            if (v.length() > 0.1f) {
                return v.normalize();
            }
        }
    }

private:
    std::mt19937 engine;
};

} // namespace mathtest

} // namespace trefoil
