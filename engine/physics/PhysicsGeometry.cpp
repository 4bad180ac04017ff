/*
 * Measures how world shapes meet: how deep two of them overlap, and how far a ray or a moving
 * sphere travels before entering one. Overlap picks a test by the two kinds and keeps the normal
 * pointing from the second shape to the first. RayShape and SphereCastShape reject a start inside
 * the shape before they call the ray helpers, which are right only for an outside origin. A sphere
 * cast is turned into a ray cast against the shape grown by the sphere's radius. No state is kept
 * between calls.
 */
#include "engine/physics/PhysicsGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {
// Doubles as the "nothing hit yet" mark that the ray helpers compare their best distance with.
constexpr float kInf = Maths::Infinity;

// Dot products undo the rotation only because the axes are unit length and perpendicular; the
// result is in world units along each box axis.
Vector3 ToLocal(const WorldShape& box, const Vector3& p) {
    Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}

// Entry distance of a ray into a sphere; false when it misses or starts inside.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    // Solves |m + d*t| = r with d of unit length, so the quadratic's leading factor is 1. From 5
    // units away straight at a sphere of radius 1: b = -5, cc = 24, disc = 1, t = 5 - 1 = 4.
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d);
    float cc = Vector3::Dot(m, m) - r * r;
    // Outside and heading away: both roots would lie behind the origin.
    if (cc > 0.0f && b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    // The nearer root is negative when the origin is inside, which is how that case is turned
    // down.
    return t >= 0.0f;
}

// Entry distance into a capsule for an origin outside it.
bool RayCapsuleOutside(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, float r, float& t) {
    // Takes the nearest of three entries: the two end spheres and the side between them. An origin
    // inside would go wrong: from the middle of a long capsule, a ray along it would report
    // entering the far end sphere.
    float best = kInf;
    float ts;
    if (RaySphere(o, d, a, r, ts)) best = std::min(best, ts);
    if (RaySphere(o, d, b, r, ts)) best = std::min(best, ts);
    Vector3 ab = b - a;
    float len = ab.Magnitude();
    // A zero-length segment has no direction to divide by, and its end spheres already cover the
    // whole shape.
    if (len > 1e-6f) {
        Vector3 u = ab / len;
        Vector3 m = o - a;
        // With the parts along the segment removed, the side becomes a circle of radius r in the
        // plane across it.
        Vector3 dp = d - u * Vector3::Dot(d, u);
        Vector3 mp = m - u * Vector3::Dot(m, u);
        float A = Vector3::Dot(dp, dp);
        float B = Vector3::Dot(mp, dp);
        float C = Vector3::Dot(mp, mp) - r * r;
        float disc = B * B - A * C;
        // A ray parallel to the segment has A near zero and can enter only through an end sphere.
        if (A > 1e-12f && disc >= 0.0f) {
            float tc = (-B - std::sqrt(disc)) / A;
            if (tc >= 0.0f) {
                float s = Vector3::Dot(m + d * tc, u);
                // The circle stands for an endless cylinder, so a hit counts only where it lies
                // between the two ends.
                if (s >= 0.0f && s <= len) best = std::min(best, tc);
            }
        }
    }
    if (best == kInf) return false;
    t = best;
    return true;
}

// Entry distance into a box for an origin outside it; `normal` is the outward normal of the entered face.
bool RayBoxOutside(const WorldShape& box, const Vector3& o, const Vector3& d, float& t, Vector3& normal) {
    Vector3 lo = ToLocal(box, o);
    Vector3 ld(Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2]));
    // Each axis bounds the ray between two parallel faces; the ray is in the box from the latest
    // entry to the earliest exit. With half size 1, a start at -5 and direction +1, this axis
    // gives 4 to 6.
    float tmin = -kInf, tmax = kInf;
    int enter = -1;
    for (int i = 0; i < 3; ++i) {
        float h = box.half[i];
        // Parallel to this pair of faces: dividing would blow up, and the ray either stays between
        // them all the way or never gets there.
        if (std::fabs(ld[i]) < 1e-12f) {
            if (std::fabs(lo[i]) > h) return false;
            continue;
        }
        float t1 = (-h - lo[i]) / ld[i];
        float t2 = (h - lo[i]) / ld[i];
        // A ray running against the axis meets the upper face first.
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            enter = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // No entering axis means the direction was practically zero; a negative distance means the box
    // lies behind the origin.
    if (enter < 0 || tmin < 0.0f) return false;
    t = tmin;
    // The entered face looks against the ray, so the sign is opposite to the direction along that
    // axis.
    normal = box.axis[enter] * (ld[enter] > 0.0f ? -1.0f : 1.0f);
    return true;
}

// Zero, up to rounding, for a point inside the box, so CapsuleBox can't read depth from it there.
float SqrDistanceToBox(const WorldShape& box, const Vector3& p) { return (box.ClosestPoint(p) - p).SqrMagnitude(); }

Penetration CapsuleCapsule(const WorldShape& a, const WorldShape& b) {
    Penetration out;
    Vector3 c1, c2;
    float d2 = ClosestPointsSegments(a.a, a.b, b.a, b.b, c1, c2);
    float rs = a.radius + b.radius;
    // Shapes that just touch count as a hit of depth 0.
    if (d2 > rs * rs) return out;
    float d = std::sqrt(d2);
    out.hit = true;
    if (d > 1e-6f) {
        out.normal = (c1 - c2) / d;
    } else {
        // Centres coincide: any direction separates; up is the usual choice for things resting.
        out.normal = Vector3::Up();
    }
    out.depth = rs - d;
    // The middle of the overlap: with both radii 1 and the segments 1.5 apart, depth is 0.5 and
    // the point lies 0.75 from c2.
    out.point = c2 + out.normal * (b.radius - out.depth * 0.5f);
    return out;
}

// Capsule A against box B; normal points from the box towards the capsule.
Penetration CapsuleBox(const WorldShape& cap, const WorldShape& box) {
    Penetration out;
    // The squared distance from the box along the segment is convex, so a golden-section search finds
    // the segment point nearest the box.
    auto at = [&](float t) { return cap.a + (cap.b - cap.a) * t; };
    float lo = 0.0f, hi = 1.0f;
    // A sphere's segment has one point, so any parameter gives the right place and the search is
    // skipped.
    if ((cap.b - cap.a).SqrMagnitude() > 1e-12f) {
        // With this ratio one of the two inner points can be reused after each cut, so a round
        // costs one new distance. About 29 rounds shrink the range from 1 to 1e-6, before the
        // limit of 40.
        constexpr float g = 0.6180339887f;
        float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
        float f1 = SqrDistanceToBox(box, at(x1)), f2 = SqrDistanceToBox(box, at(x2));
        for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
            // By convexity the minimum cannot lie beyond the worse inner point, so that end is cut
            // off.
            if (f1 < f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - g * (hi - lo);
                f1 = SqrDistanceToBox(box, at(x1));
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + g * (hi - lo);
                f2 = SqrDistanceToBox(box, at(x2));
            }
        }
    }
    float best = 0.5f * (lo + hi);
    float bestD = SqrDistanceToBox(box, at(best));
    // The search only closes in on 0 or 1 without reaching them; testing the ends makes a capsule
    // standing on its tip exact.
    for (float end : {0.0f, 1.0f}) {
        float d = SqrDistanceToBox(box, at(end));
        if (d < bestD) {
            bestD = d;
            best = end;
        }
    }
    Vector3 s = at(best);
    if (bestD > cap.radius * cap.radius) return out;
    out.hit = true;
    // Below this distance the direction from box to segment is too short to divide by, so the
    // inside case takes over.
    if (bestD > 1e-12f) {
        Vector3 q = box.ClosestPoint(s);
        float d = std::sqrt(bestD);
        out.normal = (s - q) / d;
        out.depth = cap.radius - d;
        out.point = q;
        return out;
    }
    // The segment reaches inside the box: leave through the nearest face.
    Vector3 l = ToLocal(box, s);
    int axis = 0;
    float pen = kInf;
    for (int i = 0; i < 3; ++i) {
        // How far the point is from the nearer face on this axis; the smallest value is the
        // shortest way out.
        float p = box.half[i] - std::fabs(l[i]);
        if (p < pen) {
            pen = p;
            axis = i;
        }
    }
    out.normal = box.axis[axis] * (l[axis] >= 0.0f ? 1.0f : -1.0f);
    // The rounding must clear the face too: 0.2 below the face with radius 0.5 needs a move of
    // 0.7.
    out.depth = pen + cap.radius;
    out.point = s;
    return out;
}

// Two boxes are apart exactly when some axis shows a gap between their projections. The candidates
// are the three face directions of each box and the cross products of their edges, up to 15 in
// all.
Penetration BoxBox(const WorldShape& a, const WorldShape& b) {
    Penetration out;
    Vector3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = a.axis[i];
    for (int i = 0; i < 3; ++i) axes[n++] = b.axis[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vector3 c = Vector3::Cross(a.axis[i], b.axis[j]);
            float m2 = c.SqrMagnitude();
            // Nearly parallel edges give a cross product too short to normalise; the face axes
            // cover that case.
            if (m2 > 1e-6f) axes[n++] = c / std::sqrt(m2);
        }
    Vector3 delta = a.center - b.center;
    float best = kInf;
    Vector3 bestAxis = Vector3::Up();
    for (int k = 0; k < n; ++k) {
        const Vector3& L = axes[k];
        // Half the length of each box's shadow on L; the shadows overlap by their sum less the
        // distance between the centres.
        float ra = 0.0f, rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += std::fabs(Vector3::Dot(a.axis[i], L)) * a.half[i];
            rb += std::fabs(Vector3::Dot(b.axis[i], L)) * b.half[i];
        }
        float dist = Vector3::Dot(delta, L);
        float overlap = ra + rb - std::fabs(dist);
        // One gap is proof of separation, so the other axes need no look; out.hit is still false
        // here.
        if (overlap < 0.0f) return out;
        // Edge axes win only when clearly shallower: face axes give steadier pushes.
        float score = k < 6 ? overlap : overlap * 1.01f + 1e-5f;
        if (score < best) {
            best = score;
            // The real overlap is stored, not the weighted score, so the push is not made too
            // long.
            out.depth = overlap;
            // The axis is turned to point from b to a, as Penetration requires.
            bestAxis = dist >= 0.0f ? L : -L;
        }
    }
    out.hit = true;
    out.normal = bestAxis;
    out.point = (b.ClosestPoint(a.center) + a.ClosestPoint(b.center)) * 0.5f;
    return out;
}
}  // namespace

WorldShape WorldShape::Sphere(const Vector3& c, float r) { return Capsule(c, c, r); }

WorldShape WorldShape::Capsule(const Vector3& a, const Vector3& b, float r) {
    WorldShape s;
    s.kind = Kind::Capsule;
    s.a = a;
    s.b = b;
    s.radius = r;
    s.center = (a + b) * 0.5f;
    return s;
}

WorldShape WorldShape::Box(const Vector3& c, const Quaternion& rotation, const Vector3& halfSize) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = c;
    s.axis[0] = rotation * Vector3::Right();
    s.axis[1] = rotation * Vector3::Up();
    s.axis[2] = rotation * Vector3::Forward();
    // Mirrored scales can bring negative sizes, which would turn the clamp range in ClosestPoint
    // upside down and make Contains false everywhere.
    s.half = Vector3(std::fabs(halfSize.x), std::fabs(halfSize.y), std::fabs(halfSize.z));
    return s;
}

Bounds WorldShape::Aabb() const {
    Bounds out;
    if (kind == Kind::Capsule) {
        Vector3 r(radius, radius, radius);
        out.SetMinMax(Vector3::Min(a, b) - r, Vector3::Max(a, b) + r);
        return out;
    }
    Vector3 e;
    for (int j = 0; j < 3; ++j) {
        float sum = 0.0f;
        // Each box axis adds its own reach along world axis j. A box with half sizes of 1 turned
        // 45 degrees about one axis reaches 1.414 along the other two.
        for (int i = 0; i < 3; ++i) sum += std::fabs(axis[i][j]) * half[i];
        e[j] = sum;
    }
    out.center = center;
    out.extents = e;
    return out;
}

// Shifts the fields of both kinds, so it needs no look at which kind this is.
WorldShape WorldShape::Translated(const Vector3& offset) const {
    WorldShape s = *this;
    s.a += offset;
    s.b += offset;
    s.center += offset;
    return s;
}

Vector3 WorldShape::ClosestPoint(const Vector3& p) const {
    if (kind == Kind::Capsule) {
        Vector3 q = ClosestPointOnSegment(a, b, p);
        Vector3 d = p - q;
        float m = d.Magnitude();
        // Besides answering for inside points, this keeps m = 0 away from the division below.
        if (m <= radius) return p;
        return q + d * (radius / m);
    }
    Vector3 l = ToLocal(*this, p);
    Vector3 out = center;
    for (int i = 0; i < 3; ++i) out += axis[i] * Maths::Clamp(l[i], -half[i], half[i]);
    return out;
}

bool WorldShape::Contains(const Vector3& p) const {
    if (kind == Kind::Capsule) return (p - ClosestPointOnSegment(a, b, p)).SqrMagnitude() <= radius * radius;
    Vector3 l = ToLocal(*this, p);
    for (int i = 0; i < 3; ++i)
        if (std::fabs(l[i]) > half[i]) return false;
    return true;
}

Penetration Overlap(const WorldShape& a, const WorldShape& b) {
    using K = WorldShape::Kind;
    if (a.kind == K::Capsule && b.kind == K::Capsule) return CapsuleCapsule(a, b);
    if (a.kind == K::Capsule) return CapsuleBox(a, b);
    if (b.kind == K::Capsule) {
        // The test wants the capsule first; swapping the shapes only reverses the normal, while
        // depth and point stay valid.
        Penetration p = CapsuleBox(b, a);
        p.normal = -p.normal;
        return p;
    }
    return BoxBox(a, b);
}

bool RayShape(const WorldShape& s, const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
              Vector3& normal) {
    // Both helpers below need an outside origin.
    if (s.Contains(origin)) return false;
    float t;
    if (s.kind == WorldShape::Kind::Capsule) {
        if (!RayCapsuleOutside(origin, dir, s.a, s.b, s.radius, t)) return false;
        // distance and normal are written only on a hit, so a caller's earlier values survive a
        // miss.
        if (t > maxDistance) return false;
        Vector3 p = origin + dir * t;
        normal = (p - ClosestPointOnSegment(s.a, s.b, p)).Normalized();
        distance = t;
        return true;
    }
    Vector3 n;
    if (!RayBoxOutside(s, origin, dir, t, n) || t > maxDistance) return false;
    distance = t;
    normal = n;
    return true;
}

bool SphereCastShape(const WorldShape& s, const Vector3& origin, float radius, const Vector3& dir, float maxDistance,
                     float& distance, Vector3& normal, Vector3& point) {
    if ((s.ClosestPoint(origin) - origin).SqrMagnitude() <= radius * radius) return false;
    float best = kInf;
    if (s.kind == WorldShape::Kind::Capsule) {
        // Growing a capsule by the sphere's radius gives another capsule, so a single ray test is
        // enough.
        if (!RayCapsuleOutside(origin, dir, s.a, s.b, s.radius + radius, best)) return false;
    } else {
        // The box grown by the radius is the union of three face-grown boxes and twelve edge capsules.
        float t;
        Vector3 n;
        for (int i = 0; i < 3; ++i) {
            WorldShape grown = s;
            // Grown along one axis at a time, because growing all three together would add square
            // corners that the sphere doesn't touch.
            grown.half[i] += radius;
            if (RayBoxOutside(grown, origin, dir, t, n)) best = std::min(best, t);
        }
        for (int i = 0; i < 3; ++i) {
            int j = (i + 1) % 3, k = (i + 2) % 3;
            for (float sj : {-1.0f, 1.0f})
                for (float sk : {-1.0f, 1.0f}) {
                    Vector3 base = s.center + s.axis[j] * (s.half[j] * sj) + s.axis[k] * (s.half[k] * sk);
                    // The capsule along this edge rounds it off, and its end spheres round off the
                    // corners.
                    Vector3 e = s.axis[i] * s.half[i];
                    if (RayCapsuleOutside(origin, dir, base - e, base + e, radius, t)) best = std::min(best, t);
                }
        }
        if (best == kInf) return false;
    }
    if (best > maxDistance) return false;
    // Where the moving sphere's centre is at first touch; the normal runs to it from the nearest
    // point of the ungrown shape.
    Vector3 c = origin + dir * best;
    Vector3 q = s.kind == WorldShape::Kind::Capsule ? ClosestPointOnSegment(s.a, s.b, c) : s.ClosestPoint(c);
    normal = (c - q).Normalized();
    // With a zero radius the centre lands on the shape itself and leaves no direction, so the
    // normal faces the cast.
    if (normal == Vector3::Zero()) normal = -dir;
    point = c - normal * radius;
    distance = best;
    return true;
}

Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    Vector3 ab = b - a;
    float len2 = ab.SqrMagnitude();
    // Both ends are practically the same point, and dividing by the squared length would be
    // unstable.
    if (len2 < 1e-12f) return a;
    // The position along the segment, held to its ends. From (0,0,0) to (10,0,0), the point
    // (3,4,0) gives 30/100 = 0.3, hence (3,0,0).
    float t = Maths::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}

// Finds the best position s on the first line, then the matching t on the second; when t has to be
// clamped, s is worked out again for that end. Segments of zero length are split off first because
// they would divide by zero.
float ClosestPointsSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2, Vector3& c1,
                            Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    constexpr float eps = 1e-12f;
    if (a <= eps && e <= eps) {
        c1 = p1;
        c2 = p2;
        return (c1 - c2).SqrMagnitude();
    }
    if (a <= eps) {
        t = Maths::Clamp01(f / e);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            s = Maths::Clamp01(-c / a);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have no single answer, so s starts at 0 and the clamping of t
            // corrects it. For x from 0 to 10 against x from 4 to 6, t comes out as -2, becomes 0,
            // and s becomes 0.4.
            s = denom > eps ? Maths::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = Maths::Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Maths::Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return (c1 - c2).SqrMagnitude();
}

}  // namespace engine::physics_detail
