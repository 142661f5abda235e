/*
 * Builds the calling thread's list of selectable screen sizes and marks the current one. Fetch
 * starts from the screen's resolution, lets a valid stored index replace it, then filters the
 * device list into a thread-local record. Handler returns that same record, so until Fetch has run
 * on the thread the list is empty and both ids are -1.
 */
#include "foundation/config/kx_ResolutionList.h"

#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "platform/app/Display.h"
#include "platform/text/Format.h"

namespace Vantor {

namespace {
thread_local kx_ResolutionList::HandlerData t_handler;
}  // namespace

kx_ResolutionList::HandlerData& kx_ResolutionList::Handler() { return t_handler; }

void kx_ResolutionList::Fetch() {
    const std::vector<engine::Resolution>& device = engine::Screen::resolutions();
    engine::Resolution current = engine::Screen::currentResolution();
    if (const kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings();
        profile && profile->HasSettingDefinedFor("Resolution")) {
        const int stored = profile->GetInt("Resolution", -1);
        if (stored != -1 && stored >= 0 && stored < static_cast<int>(device.size()))
            current = device[static_cast<std::size_t>(stored)];
    }
    HandlerData& handler = t_handler;
    handler = HandlerData{};
    for (std::size_t i = 0; i < device.size(); ++i) {
        const engine::Resolution& r = device[i];
        bool seen = false;
        for (const ResolutionData& kept : handler.resolutions)
            seen = seen || (kept.resolution.width == r.width && kept.resolution.height == r.height);
        if (seen) continue;
        ResolutionData entry;
        entry.Index = static_cast<int>(i);
        entry.Name = engine::Format("{0} X {1}", r.width, r.height);
        entry.resolution = r;
        // Matching is by size alone. With 1920x1080 at 60 Hz, 1920x1080 at 144 Hz and 1280x720, a
        // current 1280x720 gets absolute id 2 but relative id 1.
        if (r.width == current.width && r.height == current.height) {
            handler.CurrentResolutionAbsoluteID = entry.Index;
            handler.CurrentResolutionRelativeID = static_cast<int>(handler.resolutions.size());
        }
        handler.resolutions.push_back(std::move(entry));
    }
}

}  // namespace Vantor
