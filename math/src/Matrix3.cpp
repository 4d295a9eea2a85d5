#include <trefoilknots/math/Matrix3.h>

#include <cmath>
#include <utility>

namespace trefoil {

Matrix3& Matrix3::identity() {
    m[0] = m[4] = m[8] = 1.0f;
    m[1] = m[2] = m[3] = m[5] = m[6] = m[7] = 0.0f;
    return *this;
}

Matrix3& Matrix3::transpose() {
    std::swap(m[1], m[3]);
    std::swap(m[2], m[6]);
    std::swap(m[5], m[7]);
    return *this;
}

float Matrix3::determinant() const {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

Matrix3& Matrix3::invert() {
    // Cofactors of the transposed positions, all from the old elements. The first column's
    // cofactors are also the terms of the determinant, so the singularity test sees exactly
    // the value determinant() returns.
    float adj[9];
    adj[0] = m[4] * m[8] - m[5] * m[7];
    adj[1] = m[2] * m[7] - m[1] * m[8];
    adj[2] = m[1] * m[5] - m[2] * m[4];
    adj[3] = m[5] * m[6] - m[3] * m[8];
    adj[4] = m[0] * m[8] - m[2] * m[6];
    adj[5] = m[2] * m[3] - m[0] * m[5];
    adj[6] = m[3] * m[7] - m[4] * m[6];
    adj[7] = m[1] * m[6] - m[0] * m[7];
    adj[8] = m[0] * m[4] - m[1] * m[3];

    const float det = m[0] * adj[0] + m[1] * adj[3] + m[2] * adj[6];
    if (std::fabs(det) <= MATRIX_EPSILON) {
        return identity();
    }
    const float inv = 1.0f / det;
    for (int i = 0; i < 9; ++i) {
        m[i] = adj[i] * inv;
    }
    return *this;
}

Vector3 Matrix3::eulerAngles() const {
    // The first row is (cos(yaw)cos(roll), -cos(yaw)sin(roll), sin(yaw)): its first two
    // elements have length |cos(yaw)| whatever the roll (m[0] alone also vanishes at roll
    // +-90). atan2 of sine and cosine is the asin of m[6] without asin's loss of precision
    // near +-90, where a rounding of m[6] moves asin by hundredths of a degree.
    const float cosYaw = std::sqrt(m[0] * m[0] + m[3] * m[3]);
    float yaw = RAD2DEG * std::atan2(m[6], cosYaw);
    // That gives [-90, 90]; a negative cos(pitch)*cos(yaw) means the yaw is on the far side.
    // cos(yaw) is then negative too, and it flips the signs of the elements that pitch and roll
    // are read from: reading them with that sign undone keeps the three angles one rotation.
    const bool farSide = m[8] < 0.0f;
    if (farSide) {
        yaw = yaw >= 0.0f ? 180.0f - yaw : -180.0f - yaw;
    }
    const float side = farSide ? -1.0f : 1.0f;
    float pitch;
    float roll;
    if (cosYaw < MATRIX_EPSILON) {
        // Gimbal lock: pitch and roll turn about the same axis; give it all to pitch. With
        // roll 0 the Y axis turns only by pitch, so its image (m[3], m[4], m[5]) is
        // (0, cos(pitch), sin(pitch)) at yaw 90 and at yaw -90 alike.
        roll = 0.0f;
        pitch = RAD2DEG * std::atan2(m[5], m[4]);
    } else {
        roll = RAD2DEG * std::atan2(-m[3] * side, m[0] * side);
        pitch = RAD2DEG * std::atan2(-m[7] * side, m[8] * side);
    }
    return {pitch, yaw, roll};
}

} // namespace trefoil
