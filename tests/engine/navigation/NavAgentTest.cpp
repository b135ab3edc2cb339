/*
 * Tests agents walking on a navigation mesh: arriving, stopping, going round obstacles, partial
 * paths, teleports, crowds and exact replay. A test makes a TestWorld, lays out ground and boxes
 * with BuildLevel, adds agents, gives them destinations and steps the world, then reads the
 * agents' public state. The mesh is shared through NavigationWorld::Instance(), and obstacles
 * added once it is in use count only after Rebuild. Loops that wait for an agent have a time or
 * frame limit, so the checks after them must tell an arrival from a timeout.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/time/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// An obstacle given by its centre and full size, in metres.
struct Box {
  Vector3 position;
  Vector3 size;
};

// A 20 x 20 m ground around the origin with the given boxes on it.
void BuildLevel(Scene& scene, const std::vector<Box>& boxes = {}) {
  GameObject* ground = scene.CreateGameObject("ground");
  ground->AddComponent<NavMeshSurface>()->size = {20, 0, 20};
  for (const Box& b : boxes) {
    GameObject* go = scene.CreateGameObject("box");
    go->transform()->SetPosition(b.position);
    go->AddComponent<NavMeshObstacle>()->size = b.size;
  }
}

// The position is set before the NavAgent is added, because the agent looks for the mesh where it
// wakes.
NavAgent* MakeAgent(Scene& scene, Vector3 at, float stoppingDistance = 0.3f) {
  GameObject* go = scene.CreateGameObject("agent");
  go->transform()->SetPosition(at);
  NavAgent* agent = go->AddComponent<NavAgent>();
  agent->SetStoppingDistance(stoppingDistance);
  return agent;
}

// Steps until the agent has no path (arrived or given up) or the time runs out; seconds taken.
double WalkUntilDone(mftest::TestWorld& world, NavAgent* agent, double limit = 20.0) {
  // Measured from the call, so a test may walk an agent several times and each walk gets the whole
  // limit.
  double start = Time::timeAsDouble();
  while (agent->hasPath() && Time::timeAsDouble() - start < limit) world.Step();
  return Time::timeAsDouble() - start;
}

// Looks from above and ignores height. The margin widens the box on all four sides: a 6 x 1 box at
// the origin with margin 0.3 covers |x| < 3.3 and |z| < 0.8, the edge itself being outside.
bool InsideFootprint(Vector3 p, const Box& b, float margin) {
  return std::fabs(p.x - b.position.x) < b.size.x * 0.5f + margin && std::fabs(p.z - b.position.z) < b.size.z * 0.5f + margin;
}

// The parameter is the stopping distance in metres.
class Arrival : public ::testing::TestWithParam<float> {};

}  // namespace

TEST_P(Arrival, ReachesAReachableWaypointAndStopsWithinItsStoppingDistance) {
  mftest::TestWorld world;
  BuildLevel(world.scene());
  NavAgent* agent = MakeAgent(world.scene(), {-8, 0, -8}, GetParam());
  ASSERT_TRUE(agent->isOnNavMesh());
  // From (-8, -8) to (7, 6) is 20.5 m, just under 6 s at full speed; the 10 s allowed below leave
  // room for speeding up and braking.
  ASSERT_TRUE(agent->SetDestination({7, 0, 6}));
  world.Step();
  EXPECT_TRUE(agent->hasPath());
  EXPECT_GT(agent->velocity().magnitude(), 0.0f);

  double took = WalkUntilDone(world, agent);
  EXPECT_LT(took, 10.0) << "about 20 m at 3.5 m/s";
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  // With the parameter 0 this asks for a remaining distance of exactly 0.
  EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance());
  EXPECT_EQ(agent->velocity(), Vector3::zero());
  EXPECT_LT(Vector3::Distance(agent->destination(), {7, 0, 6}), 0.01f);

  Vector3 arrived = agent->transform()->position();
  world.StepSeconds(1.0);
  // Compared exactly, so even a small drift during the extra second fails.
  EXPECT_EQ(agent->transform()->position(), arrived) << "an arrived agent stands still";
  EXPECT_EQ(world.log().Count(LogLevel::Warning), 0);
}

// Stopping on the very point, at the distance MakeAgent uses by default, and well short of the
// goal.
INSTANTIATE_TEST_SUITE_P(StoppingDistances, Arrival, ::testing::Values(0.0f, 0.3f, 1.5f));

TEST(NavAgent, AStoppedAgentKeepsItsDestinationButDoesNotMoveNorGetPushed) {
  mftest::TestWorld world;
  BuildLevel(world.scene());
  NavAgent* agent = MakeAgent(world.scene(), {-8, 0, 0});
  agent->SetDestination({8, 0, 0});
  world.StepSeconds(1.0);
  agent->SetIsStopped(true);
  Vector3 held = agent->transform()->position();
  EXPECT_GT(held.x, -7.0f);

  // Another agent wakes overlapping it and walks through it: the crowd pushes the two apart.
  NavAgent* other = MakeAgent(world.scene(), {held.x + 0.2f, 0, held.z + 0.1f});
  // The goal lies on the far side of the held agent, so the straight way there leads through it.
  other->SetDestination({held.x - 4, 0, held.z});
  world.StepSeconds(3.0);
  EXPECT_EQ(agent->transform()->position(), held);
  EXPECT_EQ(agent->velocity(), Vector3::zero());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_LT(Vector3::Distance(agent->destination(), {8, 0, 0}), 0.01f);

  // Lifting the stop has to be enough: the destination is not set again.
  agent->SetIsStopped(false);
  WalkUntilDone(world, agent);
  EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance());
}

// The arrival test the enemies make before taking cover: it must see each arrival, and only
// arrivals, however the agent was stopped and sent on in between.
TEST(NavAgent, AnArrivalTestOnItsPublicStateSeesEachArrivalOnce) {
  mftest::TestWorld world;
  BuildLevel(world.scene());
  NavAgent* agent = MakeAgent(world.scene(), {-8, 0, -8});
  // Arrived means near enough, no longer moving along a path, and not stopped. Each of the three
  // conditions rules out a different false arrival.
  auto pathComplete = [&] {
    if (agent->remainingDistance() > agent->stoppingDistance()) return false;
    if (agent->hasPath() && agent->velocity() != Vector3::zero()) return false;
    // An agent stopped at its waypoint is still within the stopping distance, so only this flag
    // keeps the old arrival from being seen again.
    return !agent->isStopped();
  };
  // The third point is just 1 m from the second. An agent that stopped up to 0.3 m short of the
  // second still has about 0.7 m or more to go, which is beyond the stopping distance.
  const Vector3 waypoints[] = {{-2, 0, -6}, {4, 0, 0}, {4, 0, 1}, {-6, 0, 7}};
  for (Vector3 wp : waypoints) {
    agent->SetIsStopped(false);
    // The state is read before the next step, so the remaining distance must already belong to the
    // new waypoint and not to the one just reached.
    agent->SetDestination(wp);
    EXPECT_FALSE(pathComplete()) << "sent on, not yet there";
    int frames = 0;
    while (!pathComplete() && frames < 1200) {
      world.Step();
      ++frames;
    }
    EXPECT_LT(frames, 1200);
    EXPECT_LE(Vector3::Distance(agent->transform()->position(), wp), agent->stoppingDistance() + 0.01f);
    // Taking cover.
    agent->SetIsStopped(true);
    EXPECT_FALSE(pathComplete());
    world.Step(30);
    EXPECT_FALSE(pathComplete());
  }
}

TEST(NavAgent, WalksAroundACoverBoxAndAMovedBoxNeedsARebuild) {
  mftest::TestWorld world;
  BuildLevel(world.scene());
  NavigationWorld& nav = NavigationWorld::Instance();
  // Two corners are the start and the end alone, a straight line.
  EXPECT_EQ(nav.FindPath({0, 0, -5}, {0, 0, 5}).size(), 2u) << "nothing in the way yet";

  // A wall of cover across the way, baked in by the rebuild.
  const Box cover{{0, 0.5f, 0}, {6, 1, 1}};
  GameObject* box = world.scene().CreateGameObject("cover");
  box->transform()->SetPosition(cover.position);
  box->AddComponent<NavMeshObstacle>()->size = cover.size;
  // The obstacle was added after the mesh was in use, so paths go round it only from here on.
  ASSERT_TRUE(nav.Rebuild());

  std::vector<Vector3> corners = nav.FindPath({0, 0, -5}, {0, 0, 5});
  // At least one corner between start and end, which means a detour.
  ASSERT_GE(corners.size(), 3u);
  for (Vector3 c : corners) EXPECT_FALSE(InsideFootprint(c, cover, 0.3f)) << c.x << ", " << c.z;

  NavAgent* agent = MakeAgent(world.scene(), {0, 0, -5});
  agent->SetDestination({0, 0, 5});
  float closest = 1e9f;
  while (agent->hasPath() && Time::time() < 20.0f) {
    world.Step();
    Vector3 p = agent->transform()->position();
    EXPECT_FALSE(InsideFootprint(p, cover, 0.0f)) << "walked into the box at " << p.x << ", " << p.z;
    // How far outside the box the agent is, along the axis where it is furthest out; 3 and 0.5 are
    // half the cover's sizes. At (3.4, 0.2) it is max(0.4, -0.3) = 0.4, and inside the box it
    // would be negative. Past a corner it gives less than the true distance, so the check errs on
    // the strict side.
    closest = std::min(closest, std::max(std::fabs(p.x) - 3.0f, std::fabs(p.z) - 0.5f));
  }
  EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance());
  EXPECT_GT(closest, 0.2f) << "keeps about its radius from the box";
}

TEST(NavigationWorld, ARebuildPutsWalkingAgentsBackOnTheNewMeshToWalkOn) {
  mftest::TestWorld world;
  BuildLevel(world.scene());
  NavAgent* agent = MakeAgent(world.scene(), {-8, 0, 0});
  agent->SetDestination({8, 0, 0});
  world.StepSeconds(1.0);
  Vector3 before = agent->transform()->position();

  // Spans x from 1.5 to 2.5 and z from -4 to 4, right across the agent's straight way along z = 0.
  const Box wall{{2, 0.5f, 0}, {1, 1, 8}};
  GameObject* box = world.scene().CreateGameObject("wall");
  box->transform()->SetPosition(wall.position);
  box->AddComponent<NavMeshObstacle>()->size = wall.size;
  ASSERT_TRUE(NavigationWorld::Instance().Rebuild());
  EXPECT_TRUE(agent->isOnNavMesh());
  // The rebuild may settle the agent on the new mesh but must not carry it elsewhere.
  EXPECT_LT(Vector3::Distance(agent->transform()->position(), before), 0.05f);
  // The path survives the rebuild without another SetDestination, and the loop below relies on
  // that.
  EXPECT_TRUE(agent->hasPath());

  while (agent->hasPath() && Time::time() < 20.0f) {
    world.Step();
    EXPECT_FALSE(InsideFootprint(agent->transform()->position(), wall, 0.0f));
  }
  EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance());
}

TEST(NavAgent, ADestinationOffTheMeshGoesToTheNearestPointOnIt) {
  mftest::TestWorld world;
  BuildLevel(world.scene());
  NavAgent* agent = MakeAgent(world.scene(), {0, 0, 0});
  // 40 m past the edge and 3 m up. The agent takes the nearest point on the mesh instead, near
  // (9.6, 0, 1).
  ASSERT_TRUE(agent->SetDestination({50, 3, 1}));
  Vector3 d = agent->destination();
  EXPECT_NEAR(d.x, 10.0f - 0.4f, 0.25f) << "the ground's edge, less the agent radius";
  EXPECT_NEAR(d.z, 1.0f, 0.25f);
  EXPECT_NEAR(d.y, 0.0f, 0.01f);
  WalkUntilDone(world, agent);
  // The path counts as complete because it is judged by the point on the mesh, not by the one
  // asked for.
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance());
}

TEST(NavAgent, AnUnreachableDestinationEndsInAPartialPathAtTheNearestReachablePoint) {
  mftest::TestWorld world;
  // A closed pen of four walls; its inside is walkable but cut off.
  BuildLevel(world.scene(), {{{6, 0.5f, 4}, {4.5f, 1, 0.5f}},
                             {{6, 0.5f, 8}, {4.5f, 1, 0.5f}},
                             {{4, 0.5f, 6}, {0.5f, 1, 4.5f}},
                             {{8, 0.5f, 6}, {0.5f, 1, 4.5f}}});
  NavAgent* agent = MakeAgent(world.scene(), {-6, 0, -6});
  bool partial = false;
  NavigationWorld::Instance().FindPath({-6, 0, -6}, {6, 0, 6}, &partial);
  EXPECT_TRUE(partial);

  // Accepted although no way leads there: the inside of the pen is on the mesh, so only the path
  // status tells.
  ASSERT_TRUE(agent->SetDestination({6, 0, 6}));
  WalkUntilDone(world, agent);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  // The distance still counts to the goal inside. The pen's outer faces are 2.25 m from its
  // centre, and the agent's radius comes on top, which puts the expected value between the two
  // bounds.
  EXPECT_GT(agent->remainingDistance(), 1.0f) << "it could not get in";
  EXPECT_LT(agent->remainingDistance(), 4.0f) << "but it came as near as the pen lets it";
  EXPECT_EQ(agent->velocity(), Vector3::zero());
}

TEST(NavAgent, PlacesItselfOnTheMeshWhereItWakesAndFollowsATeleport) {
  mftest::TestWorld world;
  BuildLevel(world.scene());
  // 1.5 m up is near enough to be set down on the mesh; the agent below, 10 m up, is not.
  NavAgent* above = MakeAgent(world.scene(), {3, 1.5f, 2});
  EXPECT_TRUE(above->isOnNavMesh());
  EXPECT_NEAR(above->transform()->position().y, 0.0f, 0.01f) << "stands on the ground, not above it";
  EXPECT_NEAR(above->transform()->position().x, 3.0f, 1e-3f);

  NavAgent* far = MakeAgent(world.scene(), {3, 10, 2});
  EXPECT_FALSE(far->isOnNavMesh());
  // Off the mesh the call returns false and logs the warning counted below.
  EXPECT_FALSE(far->SetDestination({0, 0, 0}));
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "not on a navigation mesh"), 1);

  // Moved by hand: it walks on from where it was put.
  above->SetDestination({-5, 0, 2});
  world.Step(10);
  above->transform()->SetPosition({0, 0, -6});
  world.Step();
  Vector3 p = above->transform()->position();
  // One step after the move the agent is still by its new place, not pulled back to where it was
  // walking. Its destination stays, so the walk below needs no new one.
  EXPECT_LT(Vector3::Distance(p, {0, 0, -6}), 0.2f);
  WalkUntilDone(world, above);
  EXPECT_LE(above->remainingDistance(), above->stoppingDistance());
}

TEST(NavAgent, AGameTimeScaleOfZeroHoldsEveryone) {
  mftest::TestWorld world;
  BuildLevel(world.scene());
  NavAgent* agent = MakeAgent(world.scene(), {-5, 0, 0});
  agent->SetDestination({5, 0, 0});
  world.Step(30);
  Time::SetTimeScale(0.0f);
  Vector3 held = agent->transform()->position();
  world.Step(30);
  EXPECT_EQ(agent->transform()->position(), held);
  Time::SetTimeScale(1.0f);
  world.Step();
  EXPECT_NE(agent->transform()->position(), held);
}

TEST(NavAgent, ACrowdLargerThanItsFirstCapacityStillPlacesEveryone) {
  mftest::TestWorld world;
  BuildLevel(world.scene());
  std::vector<NavAgent*> agents;
  // A grid of 10 x 10 with 2 m between neighbours, from -9 to 9 both ways: i = 37 is column 7, row
  // 3, at (5, -3).
  for (int i = 0; i < 100; ++i) agents.push_back(MakeAgent(world.scene(), {-9.0f + (i % 10) * 2.0f, 0, -9.0f + (i / 10) * 2.0f}));
  for (NavAgent* a : agents) {
    ASSERT_TRUE(a->isOnNavMesh());
    // The point opposite through the origin, so that all of them head for the middle and get in
    // each other's way.
    a->SetDestination({-a->transform()->position().x, 0, -a->transform()->position().z});
  }
  world.StepSeconds(2.0);
  int moved = 0;
  // Counts who is walking at this moment, not who has covered ground; in the crush some may stand
  // still, hence just over half.
  for (NavAgent* a : agents) moved += a->velocity().magnitude() > 0.1f ? 1 : 0;
  EXPECT_GT(moved, 50);
  EXPECT_EQ(NavigationWorld::Instance().agentCount(), 100);
}

// Two runs of one scene, loaded the way the game loads levels (the mesh is baked before the
// agents wake), give the same positions in every frame, to the bit.
TEST(NavigationWorld, RunsOfTheSameSceneReplayFrameForFrame) {
  // Builds a world of its own from the same seed and lets it go on return, so the two runs do not
  // overlap.
  auto run = [] {
    mftest::TestWorld world(7);
    NavigationWorld::Instance();
    SceneEntry entry{"crossing", [](Scene& scene) {
                       BuildLevel(scene, {{{0, 0.5f, 0}, {2, 1, 2}}, {{-4, 0.5f, 3}, {1, 1, 3}}});
                       // Two facing rows of ten, 1 m apart, which cross each other around the
                       // boxes.
                       for (int i = 0; i < 10; ++i) MakeAgent(scene, {-8.0f, 0, -4.5f + i});
                       for (int i = 0; i < 10; ++i) MakeAgent(scene, {8.0f, 0, -4.5f + i});
                     }};
    world.engine().LoadSceneNow(entry);
    std::vector<NavAgent*> agents = world.scene().FindObjectsOfType<NavAgent>();
    EXPECT_EQ(agents.size(), 20u);
    for (NavAgent* a : agents) {
      EXPECT_TRUE(a->isOnNavMesh());
      Vector3 p = a->transform()->position();
      a->SetDestination({-p.x, 0, -p.z});
    }
    std::vector<Vector3> trace;
    for (int frame = 0; frame < 600; ++frame) {
      world.Step();
      // One position per agent per frame, always in the order of the list: 600 * 20 = 12000
      // entries.
      for (NavAgent* a : agents) trace.push_back(a->transform()->position());
    }
    return trace;
  };
  std::vector<Vector3> first = run();
  std::vector<Vector3> second = run();
  // Has to hold before memcmp, which reads as many bytes from both.
  ASSERT_EQ(first.size(), second.size());
  // Compares bytes and allows no tolerance; even 0 and -0 would differ.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vector3)), 0);
  EXPECT_NE(first.front(), first.back()) << "they did walk";
}
