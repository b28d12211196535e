#pragma once
// Scalar, vector and rotation helpers with the game's conventions: degrees at the API, Euler
// angles applied Z then X then Y (roll, pitch, yaw), positive yaw turns right, positive pitch
// looks down. Rounding is named: the game relies on which way halves go.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float DeltaAngle(float current, float target);  // shortest signed difference, in (-180, 180]
float Repeat(float t, float length);
float PingPong(float t, float length);
float SmoothStep(float from, float to, float t);
// Critically damped spring toward target; velocity is carried between calls (units per second).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
bool Approximately(float a, float b);
float Sign(float v);  // 1 for zero and positive, -1 for negative

int RoundToInt(float v);        // halves to even: 2.5 → 2, 3.5 → 4, -2.5 → -2
float Round(float v);           // halves to even
int RoundHalfUpToInt(float v);  // halves toward +infinity: 2.5 → 3, -2.5 → -2
int TruncToInt(float v);        // toward zero: 2.7 → 2, -2.7 → -2
int FloorToInt(float v);
int CeilToInt(float v);
}  // namespace Mathf

namespace Vec3 {
inline constexpr glm::vec3 zero{0, 0, 0};
inline constexpr glm::vec3 one{1, 1, 1};
inline constexpr glm::vec3 up{0, 1, 0};
inline constexpr glm::vec3 down{0, -1, 0};
inline constexpr glm::vec3 forward{0, 0, 1};
inline constexpr glm::vec3 back{0, 0, -1};
inline constexpr glm::vec3 right{1, 0, 0};
inline constexpr glm::vec3 left{-1, 0, 0};

float Magnitude(const glm::vec3& v);
float SqrMagnitude(const glm::vec3& v);
float Distance(const glm::vec3& a, const glm::vec3& b);
glm::vec3 Normalized(const glm::vec3& v);  // zero for vectors too short to normalise
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& normal);
glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal);
glm::vec3 Reflect(const glm::vec3& v, const glm::vec3& normal);
float Angle(const glm::vec3& from, const glm::vec3& to);  // degrees, 0..180
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
// Turns current toward target by at most maxRadians and changes length by at most maxMagnitude.
glm::vec3 RotateTowards(const glm::vec3& current, const glm::vec3& target, float maxRadians,
                        float maxMagnitude);
bool IsFinite(const glm::vec3& v);
}  // namespace Vec3

namespace Quat {
inline const glm::quat identity{1, 0, 0, 0};
glm::quat Euler(const glm::vec3& degrees);
glm::quat Euler(float x, float y, float z);
glm::vec3 ToEuler(const glm::quat& q);  // each angle in [0, 360)
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// Rotation whose forward (+Z) points along forward and whose up is as close to up as possible.
// Works for forward along any axis, including straight up or down.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
float Angle(const glm::quat& a, const glm::quat& b);  // degrees
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);  // t clamped
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
}  // namespace Quat
