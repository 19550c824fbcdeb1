/*
 * Computes closest points, intersections, side tests and areas for rays, segments, planes and
 * triangles, and keeps no state between calls. The private helpers solve for two parameters, which
 * the closest-point functions turn into points: distances along unit directions for rays,
 * fractions from 0 to 1 for segments. The query for two triangles is put together from the segment
 * and the point queries. A plane holds the points where dot(normal, p) + distance is 0.
 */
#include "vorn/xr/geometry/query.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Vorn::Geometry::Query {
namespace {

using glm::cross;
using glm::dot;

// The smallest positive float, so not a tolerance: a magnitude `< Epsilon` is exactly zero. Nearly
// parallel or nearly flat input passes these tests and is divided by a tiny number.
constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
constexpr float Miss = std::numeric_limits<float>::infinity();

/// How far along the first and the second of two things their closest points lie.
struct Parameters {
    float s = 0;
    float t = 0;
};

float Clamp01(float value) {
    return std::clamp(value, 0.0F, 1.0F);
}

float SquaredLength(const Vector3& vector) {
    return dot(vector, vector);
}

// Solves for the endless lines first. A negative numerator puts a closest point behind its ray's
// origin; that ray is then held at the origin, which is projected onto the other ray and cut off
// at 0. For a ray from (0,0,0) along x and one from (3,4,0) along y, d = -3, e = -4, sN = 3 and tN
// = -4, which gives {3, 0}.
Parameters BetweenRays(const Ray& ray0, const Ray& ray1) {
    const Vector3 w = ray0.origin - ray1.origin;
    const float b = dot(ray0.direction, ray1.direction);
    const float d = dot(ray0.direction, w);
    const float e = dot(ray1.direction, w);
    const Parameters toSecondOrigin{d >= 0 ? 0 : -d, 0};
    // Parallel rays would make 1 - b * b zero. If both point the same way and the first starts
    // ahead, its origin meets the second ray at e; otherwise the second's origin is used.
    if (std::abs(b) >= 1) return b >= 0 && d >= 0 ? Parameters{0, e} : toSecondOrigin;

    const float sN = b * e - d;
    const float tN = e - b * d;
    if (sN >= 0 && tN >= 0) return {sN / (1 - b * b), tN / (1 - b * b)};
    if (sN < 0 && (tN >= 0 || d >= 0)) return {0, std::max(e, 0.0F)};
    return toSecondOrigin;
}

Parameters BetweenLineAndRay(const Ray& line, const Ray& ray) {
    const Vector3 w = line.origin - ray.origin;
    const float b = dot(line.direction, ray.direction);
    const float d = dot(line.direction, w);
    const float e = dot(ray.direction, w);
    // Only the ray can run out, so s is not checked. When t would be negative, or the two are
    // parallel, the ray's origin is projected onto the line.
    if (std::abs(b) < 1 && e - b * d >= 0) return {(b * e - d) / (1 - b * b), (e - b * d) / (1 - b * b)};
    return {-d, 0};
}

Parameters BetweenSegments(const Line& first, const Line& second) {
    const Vector3 r = first.start - second.start;
    const float a = SquaredLength(first.D());
    const float e = SquaredLength(second.D());
    const float f = dot(second.D(), r);
    if (a <= Epsilon) return {0, e <= Epsilon ? 0 : Clamp01(f / e)};

    const float c = dot(first.D(), r);
    if (e <= Epsilon) return {Clamp01(-c / a), 0};

    const float b = dot(first.D(), second.D());
    const float denominator = a * e - b * b;
    // Parallel segments have no single answer, so s starts at 0 and t follows from it. If t leaves
    // 0 to 1, s is solved again for the end that t is held at, since the old s belongs to a point
    // off the segment.
    const float s = denominator != 0 ? Clamp01((b * f - c * e) / denominator) : 0;
    const float t = (b * s + f) / e;
    if (t < 0) return {Clamp01(-c / a), 0};
    if (t > 1) return {Clamp01((b - c) / a), 1};
    return {s, t};
}

// The edges start at a, b and c in turn, so a loop over `edge.start` visits each corner once.
std::array<Line, 3> Edges(const Triangle& triangle) {
    return {{{triangle.a, triangle.b}, {triangle.b, triangle.c}, {triangle.c, triangle.a}}};
}

}  // namespace

Line ClosestPointRayRay(const Ray& ray0, const Ray& ray1) {
    const auto [s, t] = BetweenRays(ray0, ray1);
    return {ray0.PointAt(s), ray1.PointAt(t)};
}

Line ClosestPointLineRay(const Line& line, const Ray& ray) {
    const Ray along(line.start, line.D());
    const auto [s, t] = BetweenLineAndRay(along, ray);
    // Here s is a length and not a fraction, hence the bound of `Magnitude()`.
    return {along.PointAt(std::clamp(s, 0.0F, line.Magnitude())), ray.PointAt(t)};
}

Line ClosestPointLineRay(const Ray& line, const Ray& ray) {
    const auto [s, t] = BetweenLineAndRay(line, ray);
    return {line.PointAt(s), ray.PointAt(t)};
}

Line ClosestPointLineLine(const Line& first, const Line& second) {
    const auto [s, t] = BetweenSegments(first, second);
    return {first.start + first.D() * s, second.start + second.D() * t};
}

// Goes through the regions in which a corner or an edge is closest; what remains lies over the face.
Vector3 ClosestPointTriangle(const Vector3& point, const Triangle& triangle) {
    const auto& [a, b, c] = triangle;
    const Vector3 ab = b - a;
    const Vector3 ac = c - a;

    const float d1 = dot(ab, point - a);
    const float d2 = dot(ac, point - a);
    if (d1 <= 0 && d2 <= 0) return a;

    const float d3 = dot(ab, point - b);
    const float d4 = dot(ac, point - b);
    if (d3 >= 0 && d4 <= d3) return b;

    const float vc = d1 * d4 - d3 * d2;
    // vc, vb and va are the unscaled weights of c, b and a; one that is not positive puts the
    // point on or beyond the opposite edge. d1 - d3 is the squared length of ab, which makes the
    // quotient a fraction of that edge.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));

    const float d5 = dot(ab, point - c);
    const float d6 = dot(ac, point - c);
    if (d6 >= 0 && d5 <= d6) return c;

    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));

    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));

    // Scales the weights to a sum of 1. With corners (0,0,0), (4,0,0), (0,4,0) and the point
    // (1,1,5), va = 128 and vb = vc = 64, so b and c weigh 0.25 each and the result is (1,1,0).
    const float k = 1 / (vc + (va + vb));
    return (a + ab * (vb * k)) + ac * (vc * k);
}

Line ClosestPointPointTriangle(const Vector3& point, const Triangle& triangle) {
    return {point, ClosestPointTriangle(point, triangle)};
}

Line ClosestPointTriangleTriangle(const Triangle& first, const Triangle& second) {
    // Nine pairs of edges and three corners of each triangle: the size must match the loops below,
    // which write without a bounds check.
    std::array<Line, 15> candidates;
    auto next = candidates.begin();
    for (const Line& edge : Edges(first)) {
        for (const Line& other : Edges(second)) *next++ = ClosestPointLineLine(edge, other);
    }
    for (const Line& edge : Edges(first)) *next++ = ClosestPointPointTriangle(edge.start, second);
    for (const Line& edge : Edges(second)) *next++ = ClosestPointPointTriangle(edge.start, first);
    return std::ranges::min(candidates, {}, &Line::Magnitude);
}

std::optional<Ray> PlanePlaneIntersection(const Plane& plane0, const Plane& plane1) {
    const float k = dot(plane0.normal, plane1.normal);
    if (std::abs(k) >= 1) return std::nullopt;
    const float h = 1 / (1 - k * k);
    // c0 and c1 weigh the normals so that the point satisfies both plane equations. Normals x and
    // y with distances -2 and -3 give k = 0 and the point (2,3,0).
    const float c0 = h * (-plane0.distance + k * plane1.distance);
    const float c1 = h * (-plane1.distance + k * plane0.distance);
    return Ray(c0 * plane0.normal + c1 * plane1.normal, cross(plane0.normal, plane1.normal));
}

std::optional<float> RayPlaneIntersection(const Ray& ray, const Plane& plane) {
    const float approach = dot(ray.direction, plane.normal);
    if (std::abs(approach) < 8 * Epsilon) return std::nullopt;
    const float distance = -plane.SignedDistance(ray.origin) / approach;
    return distance == 0 ? std::nullopt : std::optional(distance);
}

Line LinePlaneIntersection(const Line& line, const Plane& plane) {
    // The test and the clip go through a point of the plane, as written, so that their low bits are those of it.
    const Vector3& normal = plane.normal;
    const Vector3 inPlane = normal * -plane.distance;
    const Vector3 direction = Normalized(line.D());
    const float approach = dot(direction, normal);
    // A parallel segment is kept whole or dropped whole; one that lies in the plane is dropped.
    if (std::abs(approach) <= Epsilon) return dot(normal, line.start - inPlane) >= Epsilon ? line : Line::Zero();

    const auto isPositive = [&](const Vector3& point) { return plane.SignedDistance(point) > 0; };
    if (!isPositive(line.start) && !isPositive(line.end)) return Line::Zero();
    const auto clip = [&](const Vector3& point) {
        // Serves either end, as the quotient's sign picks the way. An end 1 below a floor, on a
        // segment going straight down, has approach -1 and moves by -1 along it, up to the floor.
        return isPositive(point) ? point : point + direction * (dot(normal, inPlane - point) / approach);
    };
    return {clip(line.start), clip(line.end)};
}

float RayTriangleIntersection(const Vector3& a, const Vector3& b, const Vector3& c, const Ray& ray) {
    const Vector3 e1 = b - a;
    const Vector3 e2 = c - a;
    const Vector3 p = cross(ray.direction, e2);
    const float determinant = dot(e1, p);
    if (std::abs(determinant) < Epsilon) return Miss;

    // The inverse of a tiny determinant can exceed the range of a float, but not that of a double.
    // The determinant's sign cancels out, so both faces can be hit.
    const double inverse = 1 / static_cast<double>(determinant);
    const auto scaled = [inverse](float value) { return inverse * static_cast<double>(value); };
    const Vector3 offset = ray.origin - a;
    const double u = scaled(dot(offset, p));
    // u and v are the weights of b and c. Points on the border count as hits.
    if (u < 0 || u > 1) return Miss;

    const Vector3 q = cross(offset, e1);
    const double v = scaled(dot(ray.direction, q));
    if (v < 0 || u + v > 1) return Miss;
    return static_cast<float>(scaled(dot(e2, q)));
}

bool PointInTriangle(const Vector3& point, const Vector3& a, const Vector3& b, const Vector3& c) {
    const float m00 = SquaredLength(c - a);
    const float m01 = dot(c - a, b - a);
    const float m02 = dot(c - a, point - a);
    const float m11 = SquaredLength(b - a);
    const float m12 = dot(b - a, point - a);
    // Solves for u, the weight of c, and v, the weight of b, by Cramer's rule on the edges' dot
    // products.
    const float inverse = 1 / (m00 * m11 - m01 * m01);
    const float u = (m11 * m02 - m01 * m12) * inverse;
    const float v = (m00 * m12 - m01 * m02) * inverse;
    return u >= 0 && v >= 0 && u + v < 1;
}

float PointLineSide(const Vector2& a, const Vector2& b, const Vector2& x) {
    // The sign of the 2D cross product. When `a` equals `b` it is zero, which yields 1.
    return (b.x - a.x) * (x.y - a.y) - (b.y - a.y) * (x.x - a.x) >= 0 ? 1 : -1;
}

float TriangleArea(const Vector3& v0, const Vector3& v1, const Vector3& v2, bool /*verbose*/) {
    const auto a = static_cast<double>(SquaredLength(v1 - v0));
    const auto b = static_cast<double>(SquaredLength(v2 - v1));
    const auto c = static_cast<double>(SquaredLength(v0 - v2));
    // The bracket is 16 times the squared area. Sides 3, 4 and 5 give a, b, c = 9, 16, 25, then
    // 576 * 0.0625 = 36 and an area of 6. Doubles limit the loss when the terms nearly cancel.
    const double squared = (2 * a * b + 2 * b * c + 2 * c * a - a * a - b * b - c * c) * 0.0625;
    return std::sqrt(static_cast<float>(squared));
}

}  // namespace Vorn::Geometry::Query
