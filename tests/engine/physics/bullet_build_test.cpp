// Debian ships a float and a double Bullet; headers built one way against the other library
// link fine and then misbehave. These catch a build that mixes them.
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

static_assert(sizeof(btScalar) == sizeof(float),
              "the engine uses the single-precision Bullet (pkg-config bullet)");

TEST(BulletBuild, RawRayAgainstABoxReportsTheFaceItHits) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    btBoxShape shape(btVector3(1, 1, 1));
    btCollisionObject box;
    box.setCollisionShape(&shape);
    box.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 10)));
    world.addCollisionObject(&box);

    btVector3 from(0, 0, 0), to(0, 0, 20);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    world.rayTest(from, to, cb);

    ASSERT_TRUE(cb.hasHit());
    EXPECT_EQ(cb.m_collisionObject, &box);
    EXPECT_NEAR(cb.m_hitPointWorld.z(), 9.0, 1e-4);
    EXPECT_NEAR(cb.m_hitNormalWorld.z(), -1.0, 1e-4);
    world.removeCollisionObject(&box);
}
