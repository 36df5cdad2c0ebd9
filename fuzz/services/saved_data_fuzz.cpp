// The saved-data file is read back from disk: whatever it holds, loading, reading, writing and
// reading again must not crash, and a value set must read back as set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/memory_file_system.h"
#include "services/saved_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumenta::MemoryFileSystem files;
    files.put("docs/savedData.json", std::string(reinterpret_cast<const char*>(data), size));
    lumenta::SavedData saved(files, "docs");
    (void)saved.getValue("darkMode");
    (void)saved.getValue("displayName");
    saved.setValue("level_en", 3, lumenta::Save::kNow);
    lumenta::SavedData again(files, "docs");
    const auto level = again.getValue("level_en");
    if (!level || !(*level == lumenta::SavedValue(3))) std::abort();
    return 0;
}
