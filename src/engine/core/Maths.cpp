/*
 * Stateless scalar, vector and rotation helpers; the one value carried between calls is the
 * velocity that the caller hands to SmoothDamp. The vector and rotation parts build on the scalar
 * clamps, mostly to keep rounding errors out of acos and asin. Input without a direction gives a
 * zero vector from Vec3::Normalized, and the rotation builders test for that and return identity.
 * Angles are in degrees, except in Vec3::RotateTowards, which takes radians.
 */
#include "engine/core/Maths.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/norm.hpp>

namespace Mathf {
// NaN fails both comparisons and comes back unchanged.
float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Also works for a falling range: InverseLerp(10, 0, 2.5) is 0.75. Equal ends give 0 instead of a
// division by zero.
float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

// floor makes negative input wrap upward: Repeat(-30, 360) is 330. Rounding can still land on
// length itself, as for a tiny negative t, and the clamp stops anything beyond. length must be
// positive.
float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// Returns the exact target once it is within reach, so repeated calls settle: 0 toward 10 by 3
// gives 3, 6, 9, 10. A negative maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Steps along the short way and may leave 0..360: from 350 toward 10 by 15 gives 365.
    return MoveTowards(current, current + delta, maxDelta);
}

// Rises to length and falls back over a period of twice length: with length 3, t = 4 gives 2.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// from and to are output values and t is the fraction between them, unlike the shader function of
// that name. With t = 0.25 the weight is 0.15625.
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of exp(-x) that stays between 0 and 1 for any x from 0 up, so long
    // frames do not blow up.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    // From 0 toward 10 at rest, with smoothTime 1 and deltaTime 0.5, e is about 0.368, the output
    // about 2.63 and the velocity about 7.37.
    float output = target + (change + temp) * e;
    // True once the output has reached or passed the real target from either side; it then stops
    // there with zero velocity. The deltaTime test avoids 0/0.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude. The small floor lets two zeros compare
    // equal under the strict <.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
float Round(float v) {
    return std::nearbyint(v);
}  // default rounding mode is to-nearest-even
// The value must fit an int, here and in the conversions below; the cast is undefined for NaN and
// for anything out of range.
int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}
int RoundHalfUpToInt(float v) {
    return static_cast<int>(std::floor(v + 0.5f));
}
int TruncToInt(float v) {
    return static_cast<int>(std::trunc(v));
}
int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}
}  // namespace Mathf

namespace Vec3 {
float Magnitude(const glm::vec3& v) {
    return glm::length(v);
}
float SqrMagnitude(const glm::vec3& v) {
    return glm::length2(v);
}
float Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

glm::vec3 Normalized(const glm::vec3& v) {
    float len = glm::length(v);
    // The finite test keeps infinite vectors from turning into NaN.
    return len > 1e-5f && std::isfinite(len) ? v / len : glm::vec3(0.0f);
}

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
    float len = glm::length(v);
    // The second test matters for a zero vector with a negative maxLength, which would otherwise
    // divide by zero.
    return len > maxLength && len > 0.0f ? v * (maxLength / len) : v;
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    glm::vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}

// n need not be unit length, as dividing by its squared length makes up for it: (3,4,0) on (2,0,0)
// gives (3,0,0).
glm::vec3 Project(const glm::vec3& v, const glm::vec3& n) {
    float sq = glm::dot(n, n);
    return sq < Mathf::Epsilon ? glm::vec3(0.0f) : n * (glm::dot(v, n) / sq);
}

glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& n) {
    return v - Project(v, n);
}
// n must be unit length: (1,-1,0) off (0,1,0) gives (1,1,0).
glm::vec3 Reflect(const glm::vec3& v, const glm::vec3& n) {
    return v - 2.0f * glm::dot(v, n) * n;
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    float denom = std::sqrt(glm::length2(from) * glm::length2(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    return std::acos(Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    float angle = Angle(from, to);
    // The axis only picks the sign; the size is the full angle between the vectors. Forward to
    // right about up is +90.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

glm::vec3 RotateTowards(const glm::vec3& current, const glm::vec3& target, float maxRadians,
                        float maxMagnitude) {
    float lenA = glm::length(current);
    float lenB = glm::length(target);
    // A vector of almost no length has no direction to turn, so it moves in a straight line
    // instead.
    if (lenA < 1e-6f || lenB < 1e-6f) return MoveTowards(current, target, maxMagnitude);
    glm::vec3 a = current / lenA;
    glm::vec3 b = target / lenB;
    float angle = std::acos(Mathf::Clamp(glm::dot(a, b), -1.0f, 1.0f));
    float newLen = Mathf::MoveTowards(lenA, lenB, maxMagnitude);
    // Nearly parallel vectors have a cross product too small to serve as an axis.
    if (angle < 1e-6f) return b * newLen;
    float t = std::min(1.0f, maxRadians / angle);
    glm::vec3 axis = glm::cross(a, b);
    if (glm::length2(axis) < 1e-12f) {
        // Opposite vectors: any perpendicular axis does.
        axis = glm::cross(a, std::fabs(a.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    }
    glm::quat q = glm::angleAxis(angle * t, glm::normalize(axis));
    return glm::normalize(q * a) * newLen;
}

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace Vec3

namespace Quat {
glm::quat Euler(const glm::vec3& d) {
    return Euler(d.x, d.y, d.z);
}

glm::quat Euler(float x, float y, float z) {
    glm::quat qx = glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1));
    // The rightmost factor acts first: roll, then pitch, then yaw. ToEuler relies on this order.
    return qy * qx * qz;
}

glm::vec3 ToEuler(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[2][1] (column 2, row 1) = -sin(x).
    float sx = Mathf::Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Within about 0.8 degrees of straight up or down, yaw and roll turn about nearly the same
    // axis and their atan2 arguments vanish. The other branch gives the whole turn to yaw and sets
    // roll to 0.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float r) {
        float deg = r * Mathf::Rad2Deg;
        deg = std::fmod(deg, 360.0f);
        if (deg < 0.0f) deg += 360.0f;
        // Rounding noise just below zero would otherwise read as almost 360.
        if (deg >= 360.0f - 1e-4f) deg = 0.0f;
        return deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    glm::vec3 n = Vec3::Normalized(axis);
    if (glm::length2(n) == 0.0f) return identity;
    return glm::angleAxis(glm::radians(degrees), n);
}

glm::quat LookRotation(const glm::vec3& forwardIn, const glm::vec3& upIn) {
    glm::vec3 f = Vec3::Normalized(forwardIn);
    if (glm::length2(f) == 0.0f) return identity;
    glm::vec3 up = Vec3::Normalized(upIn);
    if (glm::length2(up) == 0.0f || std::fabs(glm::dot(f, up)) > 0.9999f) {
        // Forward along up: pick a stable up so straight-down aims still resolve.
        up =
            std::fabs(f.y) < 0.9999f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, f.y > 0 ? -1.0f : 1.0f);
    }
    // up x f and then f x r keep the three axes right-handed, as quat_cast needs. Straight down
    // takes (0,0,1) as up and gets (1,0,0) as right, the same as a 90 degree pitch.
    glm::vec3 r = glm::normalize(glm::cross(up, f));
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: the rotated X, Y and Z axes
    return glm::normalize(glm::quat_cast(m));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
    if (glm::length2(a) == 0.0f || glm::length2(b) == 0.0f) return identity;
    float d = glm::dot(a, b);
    if (d > 0.99999f) return identity;
    // For opposite directions the cross product gives no axis, so a half turn about any
    // perpendicular does; Y steps in when a lies along X.
    if (d < -0.99999f) {
        glm::vec3 axis = glm::cross(a, glm::vec3(1, 0, 0));
        if (glm::length2(axis) < 1e-6f) axis = glm::cross(a, glm::vec3(0, 1, 0));
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    return glm::rotation(a, b);
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence fabs. The dot product is the cosine of half the angle,
    // hence the doubling below. Angles under about 0.16 degrees come out as 0.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by zero and lands exactly on the goal.
    if (angle == 0.0f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, Mathf::Clamp01(t));
}

glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Mathf::Clamp01(t);
    // Flipping the sign of one end makes the blend take the shorter way round. Blending shortens
    // the quaternion, so it is normalised afterwards.
    glm::quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + bb * t);
}
}  // namespace Quat
