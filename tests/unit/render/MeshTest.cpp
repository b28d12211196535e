/*
 * Checks generated and hand-filled meshes, the merging of several parts into one, and the material
 * properties that decide batching. The mesh tests work on the vertex, normal and index arrays
 * directly, using cross products to tell which way triangles face. No engine or scene is started,
 * since nothing here needs one.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ModelBuilder.h"

namespace {
// For a convex shape around its centre: every triangle, wound clockwise from the front in the
// left-handed world, has (b-a)×(c-a) pointing away from the centre and along its normals.
void ExpectOutwardWinding(const Mesh& m, const char* what) {
    // A failed ASSERT only leaves this helper, so the calling test carries on with its remaining
    // checks.
    ASSERT_FALSE(m.indices.empty()) << what;
    ASSERT_EQ(m.normals.size(), m.vertices.size()) << what;
    int wrong = 0, degenerate = 0;
    // Adding 2 to t, rather than subtracting from the size, keeps the unsigned arithmetic from
    // wrapping and skips an incomplete last triangle.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]],
                        c = m.vertices[m.indices[t + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);
        // A triangle without area has no facing to test, so it is counted separately; such slivers
        // could otherwise appear where rings of a round shape shrink to a point.
        if (glm::length(face) < 1e-9f) {
            ++degenerate;
            continue;
        }
        const glm::vec3 centroid = (a + b + c) / 3.0f - m.bounds().center;
        const glm::vec3 n = m.normals[m.indices[t]];
        // Two independent tests: the first catches reversed winding, the second a normal that
        // disagrees with the winding. The first holds only for convex shapes, seen from their
        // centre.
        if (glm::dot(face, centroid) <= 0 || glm::dot(face, n) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << what;
    EXPECT_EQ(degenerate, 0) << what;
    for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
}

TEST(MeshTest, primitives_are_closed_outward_facing_and_of_their_usual_size) {
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        glm::vec3 extents;
    };
    // Extents are half sizes, so a 2 x 1 x 3 box gives 1, 0.5 and 1.5. The capsule's height of 2
    // includes its round caps, hence 1 and not 1.5 along y.
    const Case cases[] = {
        {"box", Mesh::Box({2, 1, 3}), {1, 0.5f, 1.5f}},
        {"sphere", Mesh::Sphere(), {0.5f, 0.5f, 0.5f}},
        {"capsule", Mesh::Capsule(0.5f, 2.0f), {0.5f, 1.0f, 0.5f}},
        {"cylinder", Mesh::Cylinder(0.5f, 2.0f), {0.5f, 1.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        ExpectOutwardWinding(*c.mesh, c.what);
        EXPECT_NEAR(glm::distance(c.mesh->bounds().center, glm::vec3(0)), 0.0f, 1e-5f) << c.what;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c.mesh->bounds().extents[i], c.extents[i], 0.01f)
                << c.what << " axis " << i;
        EXPECT_EQ(c.mesh->uv.size(), c.mesh->vertices.size()) << c.what;
    }
    auto plane = Mesh::Plane(10, 4, 3);
    // Three divisions each way make 3 * 3 cells of two triangles, 18 in all.
    EXPECT_EQ(plane->triangleCount(), 18u);
    for (size_t t = 0; t < plane->indices.size(); t += 3) {
        const glm::vec3 a = plane->vertices[plane->indices[t]];
        const glm::vec3 face = glm::cross(plane->vertices[plane->indices[t + 1]] - a,
                                          plane->vertices[plane->indices[t + 2]] - a);
        EXPECT_GT(face.y, 0.0f);  // faces up
    }
    EXPECT_NEAR(plane->bounds().extents.x, 5.0f, 1e-5f);
}

TEST(MeshTest, bad_arrays_are_logged_and_leave_an_empty_mesh) {
    Log::Capture capture;
    Mesh m("Broken");
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Index 5 is out of range for three vertices. Apply then empties the arrays instead of keeping
    // part of the mesh, and the same object can be filled again.
    m.indices = {0, 1, 5};
    m.Apply();
    EXPECT_TRUE(m.vertices.empty());
    EXPECT_TRUE(m.indices.empty());
    EXPECT_TRUE(capture.Contains("mesh 'Broken': an index is past the last vertex"));
    const uint64_t before = m.version();
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.indices = {0, 1, 2};
    m.Apply();  // normals made for it
    EXPECT_GT(m.version(), before);
    // With this order (b-a)×(c-a) is (0,1,0)×(1,0,0) = (0,0,-1), so the generated normal faces -Z,
    // in line with the clockwise winding rule.
    EXPECT_NEAR(m.normals[0].z, -1.0f, 1e-5f);
}

TEST(MeshTest, model_builder_merges_placed_tinted_parts_into_one_mesh) {
    auto box = Mesh::Box();
    ModelBuilder b("Crate");
    b.Add(*box, {0, 0.5f, 0}, Quat::identity, {1, 1, 1}, {0.6f, 0.4f, 0.2f, 1});
    b.Add(*box, {0, 1.05f, 0}, Quat::Euler(0, 45, 0), {1.1f, 0.1f, 1.1f}, {0.3f, 0.3f, 0.3f, 1});
    b.Add(*box, {2, 0.5f, 0}, Quat::identity, {-1, 1, 1});  // mirrored
    auto mesh = b.Build();
    // Build hands over the parts and leaves the builder empty.
    EXPECT_EQ(b.partCount(), 0u);
    EXPECT_EQ(mesh->name, "Crate");
    EXPECT_EQ(mesh->vertices.size(), 3 * box->vertices.size());
    EXPECT_EQ(mesh->triangleCount(), 3 * box->triangleCount());
    EXPECT_EQ(mesh->colors.front(), glm::vec4(0.6f, 0.4f, 0.2f, 1));
    // The lid is 0.1 high and centred at 1.05, so its top is at 1.1, above the crate's own top at
    // 1.
    EXPECT_NEAR(mesh->bounds().max().y, 1.1f, 1e-5f);
    // The mirrored part still faces outward.
    for (size_t t = 2 * box->indices.size(); t < mesh->indices.size(); t += 3) {
        // Parts are appended in the order added, so the third part's triangles start after two
        // boxes' worth of indices. A negative scale on one axis turns the winding round, so the
        // builder has to swap it back to agree with the normals.
        const glm::vec3 a = mesh->vertices[mesh->indices[t]];
        const glm::vec3 face = glm::cross(mesh->vertices[mesh->indices[t + 1]] - a,
                                          mesh->vertices[mesh->indices[t + 2]] - a);
        EXPECT_GT(glm::dot(face, mesh->normals[mesh->indices[t]]), 0.0f);
    }
}

TEST(MaterialTest, named_parameters_copies_and_the_batch_key) {
    Material m("Grass", {0.2f, 0.8f, 0.2f, 1});
    m.SetVector("_WaveAndDistance", {1, 2, 0.1f, 0.5f});
    m.SetFloat("_Glossiness", 0.3f);
    EXPECT_EQ(m.GetColor("_Color"), glm::vec4(0.2f, 0.8f, 0.2f, 1));
    EXPECT_EQ(m.GetVector("_WaveAndDistance"), glm::vec4(1, 2, 0.1f, 0.5f));
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.3f);
    EXPECT_TRUE(m.HasProperty("_Glossiness"));
    EXPECT_FALSE(m.HasProperty("_Missing"));
    // An unknown name reads as zero rather than failing; HasProperty tells it apart from a stored
    // zero.
    EXPECT_EQ(m.GetVector("_Missing"), glm::vec4(0.0f));
    auto copy = m.Clone();
    copy->SetColor({1, 0, 0, 0.5f});
    EXPECT_EQ(m.color(), glm::vec4(0.2f, 0.8f, 0.2f, 1));
    EXPECT_EQ(copy->batchKey(), m.batchKey());  // colour travels per instance
    copy->SetVector("_WaveAndDistance", {1.1f, 2, 0.1f, 0.5f});
    EXPECT_NE(copy->batchKey(), m.batchKey());
    // Putting the old value back restores the old key, so the key follows the contents and not the
    // number of changes made.
    copy->SetVector("_WaveAndDistance", {1, 2, 0.1f, 0.5f});
    EXPECT_EQ(copy->batchKey(), m.batchKey());
    copy->SetTransparent(true);
    EXPECT_NE(copy->batchKey(), m.batchKey());
}
}  // namespace
