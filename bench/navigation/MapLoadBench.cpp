// A map's first start on a fresh profile: Depot's scene built with its shipped
// navigation mesh loaded, against the same scene building its mesh with Recast
// (a copy of the data without the baked files). The figure is the CPU of the
// frame that builds the scene.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "content/Scenes.h"
#include "content/maps/MapBuilder.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Arg 1: the shipped mesh; 0: none shipped, the mesh is built.
void BM_FirstStartOfDepot(benchmark::State& state) {
    const bool shipped = state.range(0) == 1;
    const fs::path root = fs::temp_directory_path() / ("vantor-bench-mapload-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path data = root / "data";
    fs::copy(VANTOR_SOURCE_DIR "/data", data, fs::copy_options::recursive);
    if (!shipped)
        for (const auto& entry : fs::directory_iterator(data / "maps"))
            if (entry.path().extension() == ".navmesh") fs::remove(entry.path());
    double cpu = 0;
    int loads = 0, asWanted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path profile = root / ("profile" + std::to_string(loads));
        {
            Engine client{EngineOptions{1, "", false}};
            Assets::SetDataDirectory(data.string());
            Application::SetProfileDirectory(profile.string());
            content::RegisterScenes();
            LogCapture log;
            SceneManager::LoadScene("Depot");
            state.ResumeTiming();
            const double start = CpuSeconds();
            client.Tick(1.0f / 60.0f);
            cpu += CpuSeconds() - start;
            state.PauseTiming();
            asWanted += log.Count(shipped ? "tiles (shipped)" : "tiles (built)") == 1 ? 1 : 0;
            ++loads;
        }
        fs::remove_all(profile);
        state.ResumeTiming();
    }
    fs::remove_all(root);
    state.counters["load_cpu_ms"] = loads > 0 ? cpu / loads * 1e3 : 0;
    state.counters["loads_as_wanted"] = asWanted;
    double load[3] = {0, 0, 0};
    if (::getloadavg(load, 3) > 0) state.counters["load_avg_1min"] = load[0];
}
BENCHMARK(BM_FirstStartOfDepot)->ArgName("shipped")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
