#pragma once

namespace trefoil {

// Shared by Matrix2, Matrix3 and Matrix4. The two angle factors are deliberately those of
// pi = 3.141593 rounded to single precision, not of the exact pi: every rotation and every
// recovered angle of the program is computed with them.

// A determinant whose absolute value is at or below this counts as singular; also the
// near-zero bound of eulerAngles and the near-vertical bound of lookAt.
inline constexpr float MATRIX_EPSILON = 0.00001f; // 0x3727C5AC

// Degrees to radians: 3.141593 / 180 in single precision, one step above the float of pi/180.
inline constexpr float DEG2RAD = 0.0174532942f; // 0x3C8EFA36

// Radians to degrees: 180 / 3.141593 in single precision, below the float of 180/pi.
inline constexpr float RAD2DEG = 57.2957726f; // 0x42652EDF

} // namespace trefoil
