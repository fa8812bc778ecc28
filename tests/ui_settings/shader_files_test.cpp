// The shader presets folder as the shell lists it, from a real folder tree, through to the
// preset list the row shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "launcher/services/file_services.h"
#include "launcher/ui/settings/settings.h"
#include "tests/support/temp_dir.h"

namespace {

// The walk returns files of any kind, hidden ones included; picking out the presets is left to
// shader_presets_from, so the two stages are checked apart.
TEST(ShaderFiles, WalksTheTreeAndTheListSkipsHiddenAndUnderscoreFolders) {
    TempDir dir("shaders");
    for (const char* f : {"crt/royale-fast.glslp", "crt/_parts/pass1.glsl", ".cache/x.glsl",
                          "My_Shader.GLSLP", "notes.txt", "lcd/.draft.glsl"})
        write_file(dir / f, "void main() {}\n");
    std::filesystem::create_directories(dir / "empty.glsl"); // a folder is not a preset
    std::string root;
    ASSERT_TRUE(launcher_files_utf8(dir.path().generic_u8string(), &root));
    std::vector<std::string> files;
    ASSERT_TRUE(launcher_shader_files(root, &files));
    // Sorting frees the check from directory order; by byte value '.' comes before 'M', and
    // capitals before small letters.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<std::string>{".cache/x.glsl", "My_Shader.GLSLP", "crt/_parts/pass1.glsl",
                                        "crt/royale-fast.glslp", "lcd/.draft.glsl", "notes.txt"}));
    // Of six files two remain: .cache, _parts and .draft.glsl drop out by their leading character,
    // notes.txt by its extension.
    const std::vector<ShaderPresetEntry> list = shader_presets_from(root, files);
    ASSERT_EQ(list.size(), 2u);
    // The subfolder becomes part of the name, so crt/royale-fast.glslp reads "Crt Royale Fast".
    EXPECT_EQ(list[0].name, "Crt Royale Fast");
    EXPECT_EQ(list[0].path, root + "/crt/royale-fast.glslp");
    EXPECT_EQ(list[1].name, "My Shader");
}

TEST(ShaderFiles, AMissingFolderListsNothing) {
    TempDir dir("shaders");
    std::string root;
    ASSERT_TRUE(launcher_files_utf8((dir.path() / "absent").generic_u8string(), &root));
    // The stale entry proves that a failed listing clears the caller's vector.
    std::vector<std::string> files{"stale"};
    EXPECT_FALSE(launcher_shader_files(root, &files));
    EXPECT_TRUE(files.empty());
}

} // namespace
