/*
 * Gives each test its own Look over the real configuration and pictures from disk, while saved
 * data stays in memory and the device is a fake. Tests change the saved values, the device or the
 * visible area, then ask the look again.
 */
#pragma once

#include <gtest/gtest.h>

#include <sstream>

#include "base/file_system.h"
#include "base/memory_file_system.h"
#include "base/random.h"
#include "engine/assets/asset_catalog.h"
#include "engine/device/fake_device.h"
#include "engine/display/content_area.h"
#include "helpers/game_settings.h"
#include "helpers/look.h"
#include "services/saved_keys.h"

namespace lumenta::testing {

// A look over the shipped configuration and pictures, with saved data in memory.
class LookTest : public ::testing::Test {
  protected:
    // The members, look among them, are built before this body runs, so the colour sets are loaded
    // after look was given them.
    LookTest() {
        DiskFileSystem disk;
        settings = GameSettings::load(disk, LUMENTA_RESOURCE_DIR, log);
    }

    void save(std::string_view key, SavedValue value) { saved.setValue(key, value, Save::kNow); }
    void forget(std::string_view key) { saved.setValue(key, std::nullopt, Save::kNow); }

    MemoryFileSystem files;
    SavedData saved{files, "/docs"};
    FakeDevice device;
    std::ostringstream log;
    DiskFileSystem resource_files;
    AssetCatalog images{resource_files, LUMENTA_RESOURCE_DIR, log};
    ContentArea content;
    // A fixed seed, so random picks repeat from run to run.
    Random random{7};
    GameSettings settings;
    // Declared last because members are built in order and it takes the ones above.
    Look look{{saved, device, images, content, random, settings.colors, log}};
};

}  // namespace lumenta::testing
