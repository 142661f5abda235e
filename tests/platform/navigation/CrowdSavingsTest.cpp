// The work the crowd's step leaves out: standing agents sitting out the step
// change nothing at all, and the visibility shortcut taken on fewer steps keeps
// agents on the same ways, apart from each other and off the walls.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <DetourCrowd.h>

#include "NavFixture.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationService.h"

using namespace engine;
using engine::testing::NavFixture;

namespace {

constexpr float kFrame = 0.05f;

struct Walker {
    Vector3 from, to;
    ObstacleAvoidanceType avoidance = ObstacleAvoidanceType::High;
};

// Orders given before the frame of that number.
using Script = std::function<void(int frame, std::vector<NavMeshAgent*>& agents, NavigationService& nav)>;

struct Played {
    std::vector<std::vector<Vector3>> tracks;  // per agent, its position after each frame
    std::vector<std::vector<bool>> pending;    // per agent, whether its path was pending after each frame
    // After each frame, the crowd's clocks of every agent in it, in its order:
    // time since the last optimisation of the path's topology, and since the last plan.
    std::vector<std::vector<float>> clocks;
    std::vector<int> arrived;                  // the frame each agent arrived at its destination (-1: never)
    int parkedSteps = 0;                       // steps in which some agent sat out
    int skippedSteps = 0;                      // steps the crowd was not stepped at all
};

class CrowdSavingsTest : public NavFixture {
protected:
    NavigationService& Nav() { return engine.GetService<NavigationService>(); }

    Played Play(const std::vector<Walker>& walkers, const CrowdSavings& savings, int frames, const Script& script = {}) {
        Nav().SetSavings(savings);
        std::vector<NavMeshAgent*> agents;
        for (const Walker& w : walkers) {
            GameObject* go = GameObject::Create("Agent");
            go->transform()->SetPosition(w.from);
            NavMeshAgent* agent = go->AddComponent<NavMeshAgent>();
            agent->SetObstacleAvoidanceType(w.avoidance);
            EXPECT_TRUE(agent->isOnNavMesh());
            EXPECT_TRUE(agent->SetDestination(w.to));
            agents.push_back(agent);
        }
        Played run;
        run.tracks.resize(agents.size());
        run.pending.resize(agents.size());
        run.arrived.assign(agents.size(), -1);
        for (int f = 0; f < frames; ++f) {
            if (script) script(f, agents, Nav());
            engine.Tick(kFrame);
            if (Nav().parkedLastStep() > 0) ++run.parkedSteps;
            if (Nav().skippedLastStep()) ++run.skippedSteps;
            for (std::size_t i = 0; i < agents.size(); ++i) {
                const Vector3 p = agents[i]->transform()->position();
                run.tracks[i].push_back(p);
                run.pending[i].push_back(agents[i]->pathPending());
                if (run.arrived[i] < 0 && !agents[i]->pathPending() && !agents[i]->isStopped() &&
                    Vector3::Distance(p, walkers[i].to) < 0.3f)
                    run.arrived[i] = f;
            }
            std::vector<float> clocks;
            for (int slot = 0; slot < Nav().crowd()->getAgentCount(); ++slot) {
                const dtCrowdAgent* ag = Nav().crowd()->getAgent(slot);
                if (!ag->active) continue;
                clocks.push_back(ag->topologyOptTime);
                clocks.push_back(ag->targetReplanTime);
            }
            run.clocks.push_back(clocks);
        }
        for (NavMeshAgent* a : agents) DestroyImmediate(a->gameObject());
        return run;
    }

    // The positions of every agent after every frame, the same to the bit.
    static void ExpectSameTracks(const Played& full, const Played& saved) {
        for (std::size_t i = 0; i < full.tracks.size(); ++i)
            for (std::size_t f = 0; f < full.tracks[i].size(); ++f) {
                const Vector3 a = full.tracks[i][f], b = saved.tracks[i][f];
                ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z)
                    << "agent " << i << " frame " << f << ": (" << a.x << ", " << a.z << ") stepped, (" << b.x
                    << ", " << b.z << ") with savings";
                ASSERT_EQ(full.pending[i][f], saved.pending[i][f]) << "agent " << i << " frame " << f;
            }
        for (std::size_t f = 0; f < full.clocks.size(); ++f)
            ASSERT_EQ(full.clocks[f], saved.clocks[f]) << "the crowd's clocks after frame " << f;
    }

    struct ScriptedCase {
        std::string name;
        std::vector<Walker> walkers;
        Script script;
    };

    // Each case played for 300 frames stepped in full and with `savings`:
    // `check` reads the two plays' counters, and the tracks are the same.
    template <class Check>
    void ExpectSameAsStepped(const std::vector<ScriptedCase>& cases, const CrowdSavings& savings, Check check) {
        for (const ScriptedCase& c : cases) {
            SCOPED_TRACE(c.name);
            const Played full = Play(c.walkers, CrowdSavings::None(), 300, c.script);
            const Played saved = Play(c.walkers, savings, 300, c.script);
            check(full, saved);
            ExpectSameTracks(full, saved);
        }
    }
};

// Distance from a point to the wall of the room (x in [-0.5, 0.5], z in [-6, 6]) over the ground.
float FromWall(const Vector3& p) {
    const float dx = std::max(std::fabs(p.x) - 0.5f, 0.0f), dz = std::max(std::fabs(p.z) - 6.0f, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

// Standing agents that sit out the step move exactly as when stepped: pushed by
// a walker that runs into them, planning again when their way closes, walking
// on when let go.
TEST_F(CrowdSavingsTest, StandingAgentsSittingOutMoveExactlyAsWhenStepped) {
    Room();
    ASSERT_TRUE(BuildAndUse());
    const Bounds closing{Vector3{0, 0, -7.5f}, Vector3{1.5f, 2, 1.5f}};
    const std::vector<ScriptedCase> cases = {
        {"a walker without avoidance runs into a stopped agent, which then walks on",
         {{{-4, 0, -8}, {4, 0, -8}}, {{-8, 0, -8}, {8, 0, -8}, ObstacleAvoidanceType::None}},
         [](int f, std::vector<NavMeshAgent*>& a, NavigationService&) {
             if (f == 0) a[0]->SetIsStopped(true);
             if (f == 120) a[0]->SetIsStopped(false);
             if (f == 0) a[1]->SetIsStopped(true);
             if (f == 20) a[1]->SetIsStopped(false);
         }},
        {"a stopped agent's way round the wall closes and opens again",
         {{{-3, 0, -8}, {3, 0, -8}}},
         [closing](int f, std::vector<NavMeshAgent*>& a, NavigationService& nav) {
             if (f == 0) a[0]->SetIsStopped(true);
             if (f == 30) nav.SetPolygonsEnabled(closing, false);
             if (f == 60) nav.SetPolygonsEnabled(closing, true);
             if (f == 90) a[0]->SetIsStopped(false);
         }},
        {"an agent waiting within its stopping distance of a destination that moves away",
         {{{-8, 0, 8}, {-5, 0, 8}}},
         [](int f, std::vector<NavMeshAgent*>& a, NavigationService&) {
             if (f == 0) a[0]->SetStoppingDistance(3.5f);
             if (f == 80) a[0]->SetDestination(Vector3{-4, 0, 8});
             if (f == 120) a[0]->SetDestination(Vector3{5, 0, 8});
         }},
        // The step optimises one path's topology at a time, the longest waiting first.
        {"three agents stopped apart, each due in turn for its path's optimisation, and a walker",
         {{{-8, 0, -8}, {-8, 0, 8}}, {{8, 0, -8}, {8, 0, 8}}, {{-4, 0, 8}, {4, 0, 8}}, {{3, 0, -3}, {3, 0, 3}}},
         [](int f, std::vector<NavMeshAgent*>& a, NavigationService&) {
             if (f == 0)
                 for (int i = 0; i < 3; ++i) a[static_cast<std::size_t>(i)]->SetIsStopped(true);
             if (f > 0 && f % 40 == 0) a[3]->SetDestination(Vector3{3, 0, (f / 40) % 2 == 0 ? 3.0f : -3.0f});
             if (f == 150) a[0]->SetIsStopped(false);
             if (f == 200) a[1]->SetIsStopped(false);
         }},
    };
    CrowdSavings parking = CrowdSavings::None();
    parking.parkStanding = true;
    ExpectSameAsStepped(cases, parking, [](const Played& full, const Played& parked) {
        EXPECT_EQ(full.parkedSteps, 0);
        EXPECT_GT(parked.parkedSteps, 10) << "nobody sat out a step";
    });
}

// With every saving on, agents walk the ways they walk when the crowd steps
// them in full: a lone agent round the wall, one along it, two crossing.
TEST_F(CrowdSavingsTest, AgentsKeepTheirWaysApartFromEachOtherAndOffTheWall) {
    Room();
    ASSERT_TRUE(BuildAndUse());
    struct Case {
        std::string name;
        std::vector<Walker> walkers;
    };
    const std::vector<Case> cases = {
        {"a lone agent round the wall's end", {{{-5, 0, 0}, {5, 0, 0}}}},
        {"a lone agent along the wall", {{{-1.5f, 0, -5}, {-1.5f, 0, 5}}}},
        {"two agents crossing head-on", {{{-8, 0, 8}, {8, 0, 8}}, {{8, 0, 8.2f}, {-8, 0, 8.2f}}}},
        {"two agents crossing at the wall's end",
         {{{-4, 0, 7}, {4, 0, 7}}, {{4, 0, 6.8f}, {-4, 0, 7.2f}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played full = Play(c.walkers, CrowdSavings::None(), 240);
        const Played saved = Play(c.walkers, CrowdSavings{}, 240);
        for (std::size_t i = 0; i < c.walkers.size(); ++i) {
            ASSERT_GE(full.arrived[i], 0) << "agent " << i << " never arrived when stepped in full";
            ASSERT_GE(saved.arrived[i], 0) << "agent " << i << " never arrived";
            EXPECT_LE(std::abs(saved.arrived[i] - full.arrived[i]), 3) << "agent " << i;
            float farthest = 0, nearestWall = 1e9f;
            for (std::size_t f = 0; f < saved.tracks[i].size(); ++f) {
                const Vector3 p = saved.tracks[i][f];
                float nearest = 1e9f;
                for (const Vector3& q : full.tracks[i]) nearest = std::min(nearest, Vector3::Distance(p, q));
                farthest = std::max(farthest, nearest);
                nearestWall = std::min(nearestWall, FromWall(p));
            }
            EXPECT_LT(farthest, 0.2f) << "agent " << i << " left the way it walks when stepped in full";
            EXPECT_GE(nearestWall, 0.45f) << "agent " << i << " came up against the wall";
        }
        if (c.walkers.size() == 2) {
            float closest = 1e9f;
            for (std::size_t f = 0; f < saved.tracks[0].size(); ++f)
                closest = std::min(closest, Vector3::Distance(saved.tracks[0][f], saved.tracks[1][f]));
            EXPECT_GE(closest, 0.9f) << "the two agents (radius 0.5) ran into each other";
        }
    }
}

// The crowd's step left out while every agent sits out changes nothing, not
// even for a path search still running in the crowd's queue for an agent that
// gave it up: the search goes on as when stepped, and the next one asked for
// is found on the same frame. The field of pillars makes searches long; the
// point on the block beyond it cannot be reached, so its search looks through
// the whole field.
TEST_F(CrowdSavingsTest, IdleCrowdLeftOutChangesNothingEvenForSearchesUnderWay) {
    Box("Floor", Vector3{0, -0.5f, 0}, Vector3{60, 1, 60});
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z)
            Box("Pillar", Vector3{-23.5f + 2.5f * x, 1, -23.5f + 2.5f * z}, Vector3{1, 2, 1});
    Box("Island", Vector3{0, 2.5f, 40}, Vector3{10, 1, 10});
    ASSERT_TRUE(BuildAndUse());
    const Vector3 island{0, 3, 40};
    const std::vector<ScriptedCase> cases = {
        {"a lone agent stops, stands and walks on",
         {{{-28, 0, -28}, {-28, 0, 28}}},
         [](int f, std::vector<NavMeshAgent*>& a, NavigationService&) {
             if (f == 5) a[0]->SetIsStopped(true);
             if (f == 150) a[0]->SetIsStopped(false);
         }},
        {"an agent gives up a search still running; another asks for a path across the field",
         {{{-28, 0, -28}, {-28, 0, -27}}, {{-26, 0, -28}, {-26, 0, -27}}},
         [island](int f, std::vector<NavMeshAgent*>& a, NavigationService&) {
             if (f == 0) a[0]->SetIsStopped(true);
             if (f == 0) a[1]->SetIsStopped(true);
             if (f == 10) a[1]->SetDestination(island);
             if (f == 11) a[1]->ResetPath();
             if (f == 40) a[0]->SetDestination(Vector3{28, 0, 28});
             if (f == 40) a[0]->SetIsStopped(false);
             if (f == 250) a[0]->SetIsStopped(true);
         }},
    };
    CrowdSavings saving = CrowdSavings::None();
    saving.parkStanding = true;
    saving.skipIdleSteps = true;
    ExpectSameAsStepped(cases, saving, [](const Played& full, const Played& saved) {
        EXPECT_EQ(full.skippedSteps, 0);
        EXPECT_GT(saved.skippedSteps, 10) << "the crowd was stepped every frame";
    });
}

}  // namespace
