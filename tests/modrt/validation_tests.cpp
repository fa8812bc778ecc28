// Validation: target, requirements, resources and plugin claims, with their exact findings.
#include "modrt/runtime_state.h"
#include "modrt_test_support.h"

using namespace VortiqMod;
using namespace modrt_test;

namespace {

// Two separate empty functions, so that a test can compare a resolved callback with an address and
// see which registration it came from. The tests compare them and never call them.
void plugin_a() {}
void plugin_b() {}

// Flattens the diagnostics into one line each, "package/feature key [otherPackage/otherFeature]
// message", in index order. One string comparison therefore checks count, order and wording
// together. No diagnostics gives "", and a finding without a second party shows as "[/]".
std::string findings(vmod_runtime* rt) {
    std::string out;
    for (uint64_t i = 0; i < vmod_diagnostic_count(rt); ++i) {
        vmod_diagnostic d{};
        vmod_diagnostic_at(rt, i, &d);
        out += std::string(d.package_id) + "/" + d.feature_id + " " + d.key + " [" +
               d.other_package_id + "/" + d.other_feature_id + "] " + d.message + "\n";
    }
    return out;
}

class Validation : public TempDir {};

TEST_F(Validation, NothingInstalledIsOk) {
    ASSERT_EQ(open(), 1);
    EXPECT_TRUE(runtime_of(rt_)->current.ok);
    EXPECT_TRUE(runtime_of(rt_)->current.plugins.empty());
}

// The manifest also has an unmet requirement and a plugin that nobody registered. A single
// expected line shows that a wrong target ends the checks for that feature; going on would add
// findings for x/y and nope.
TEST_F(Validation, AnotherGamesPackageStopsAtTheTarget) {
    std::string text =
        manifest("pkg", "1.0.0",
                 "requires = \"x/y\"\n[[plugin]]\nfeature = \"main\"\nid = \"nope\"\n", true);
    // The six characters are the four-letter code plus its two quotes. If the manifest helper
    // stopped writing that code, find() would return npos and replace() would throw.
    text.replace(text.find("\"CZQE\""), 6, "\"OTHR\"");
    install("pkg", "1.0.0", text);
    ASSERT_EQ(open(), 1);
    EXPECT_EQ(findings(rt_),
              "pkg/main target:CZQE [/] This feature does not support the selected stock ROM.\n");
    EXPECT_FALSE(runtime_of(rt_)->current.ok);
}

// A feature that is off (base/main), one its package lacks (base/absent) and a package that is not
// installed (gone/x) share one message and differ in the key. base/on is on by default and gives
// no line. Findings follow the order of the requires list.
TEST_F(Validation, UnmetRequirementsEachGiveAFinding) {
    install("base", "1.0.0",
            manifest("base", "1.0.0",
                     "[[feature]]\nid = \"on\"\nname = \"On\"\ndefault_enabled = true\n"));
    install(
        "pkg", "1.0.0",
        manifest("pkg", "1.0.0", "requires = \"base/main, base/absent, gone/x, base/on\"\n", true));
    ASSERT_EQ(open(), 1);
    EXPECT_EQ(findings(rt_),
              "pkg/main requires:base/main [/] Required feature is not enabled.\n"
              "pkg/main requires:base/absent [/] Required feature is not enabled.\n"
              "pkg/main requires:gone/x [/] Required feature is not enabled.\n");
    // Enabling base/main clears its own finding without a second open(), so three become two.
    ASSERT_EQ(vmod_enable(rt_, "base", "main", 1), 1);
    EXPECT_EQ(vmod_diagnostic_count(rt_), 2u);
}

// bank.bin and other.bin are both 10 bytes long with different content, so other.bin passes the
// size check and can fail only on its hash.
TEST_F(Validation, ResourceFindings) {
    fs::path file = root_ / "bank.bin";
    write_file(file, "0123456789");
    fs::path other = root_ / "other.bin";
    write_file(other, "ABCDEFGHIJ");
    fs::path folder = root_ / "pack";
    fs::create_directories(folder);
    std::string hash = sha256_hex("0123456789");
    // The folder is empty although its resource declares size 3, and the first case below still
    // expects no finding, so the size is not held against a folder. "opt" is never given a path
    // and, being optional, stays silent.
    std::string res =
        "[[resource]]\nfeature = \"main\"\nid = \"file\"\nlabel = \"File\"\nsize = 10\nsha256 = "
        "\"" +
        hash +
        "\"\n"
        "[[resource]]\nfeature = \"main\"\nid = \"dir\"\nlabel = \"Dir\"\nformat = "
        "\"directory\"\nsize = 3\n"
        "[[resource]]\nfeature = \"main\"\nid = \"opt\"\nlabel = \"Opt\"\nrequired = false\n";
    install("pkg", "1.0.0", manifest("pkg", "1.0.0", res, true));
    ASSERT_EQ(open(), 1);
    EXPECT_EQ(findings(rt_),
              "pkg/main resource:file [/] Required: select a file\n"
              "pkg/main resource:dir [/] Required: select a folder\n");

    struct Case {
        std::string file, dir, expect;
    };
    // A path of the wrong kind reads as not found: a folder given for "file" fails just like a
    // missing path. The rom_ row reports its size and not its hash too, so the first failed check
    // ends the checks for that resource. The file line precedes the folder line, as in the
    // manifest.
    const Case cases[] = {
        {u8(file), u8(folder), ""},
        {u8(folder), u8(file),
         "pkg/main resource:file [/] File not found\npkg/main resource:dir [/] Folder not found\n"},
        {u8(root_ / "missing"), u8(root_ / "missing"),
         "pkg/main resource:file [/] File not found\npkg/main resource:dir [/] Folder not found\n"},
        {u8(rom_), u8(folder), "pkg/main resource:file [/] File size does not match\n"},
        {u8(other), u8(folder), "pkg/main resource:file [/] Resource SHA-256 does not match\n"},
    };
    for (const Case& c : cases) {
        // Both paths are replaced in each round before the findings are read, so no row sees a
        // path left by the row before it.
        ASSERT_EQ(vmod_resource_set(rt_, "pkg", "main", "file", c.file.c_str()), 1);
        ASSERT_EQ(vmod_resource_set(rt_, "pkg", "main", "dir", c.dir.c_str()), 1);
        ASSERT_EQ(vmod_enable(rt_, "pkg", "main", 1), 1);
        EXPECT_EQ(findings(rt_), c.expect) << c.file << " " << c.dir;
    }
}

// An unknown plugin does not make open() fail; it leaves a finding and an empty plugin list.
TEST_F(Validation, UnregisteredPluginIsAFinding) {
    install("pkg", "1.0.0",
            manifest("pkg", "1.0.0", "[[plugin]]\nfeature = \"main\"\nid = \"ghost\"\n", true));
    ASSERT_EQ(open(), 1);
    EXPECT_EQ(findings(rt_),
              "pkg/main plugin:ghost [/] The executable does not provide this trusted plugin.\n");
    EXPECT_TRUE(runtime_of(rt_)->current.plugins.empty());
}

// The plugin ids differ but both were registered with the claim "renderer", so the clash is keyed
// exclusive:renderer. One clash gives two lines, each naming the other side, with beta's first.
// The resolved list still holds one plugin, alpha's.
TEST_F(Validation, ExclusiveClaimsConflictBothWays) {
    const std::string claim_a = "[[plugin]]\nfeature = \"main\"\nid = \"gfx.a\"\n";
    const std::string claim_b = "[[plugin]]\nfeature = \"main\"\nid = \"gfx.b\"\n";
    install("alpha", "1.0.0", manifest("alpha", "1.0.0", claim_a, true));
    install("beta", "1.0.0", manifest("beta", "1.0.0", claim_b, true));
    // The runtime is made here so that the plugins are registered before open(), whose validation
    // looks them up.
    rt_ = vmod_create();
    ASSERT_EQ(vmod_register_plugin(rt_, "gfx.a", "renderer", plugin_a), 1);
    ASSERT_EQ(vmod_register_plugin(rt_, "gfx.b", "renderer", plugin_b), 1);
    ASSERT_EQ(open(), 1);
    const std::string m = "Two enabled features claim the same plugin or exclusive resource.";
    EXPECT_EQ(findings(rt_), "beta/main exclusive:renderer [alpha/main] " + m +
                                 "\nalpha/main exclusive:renderer [beta/main] " + m + "\n");
    const auto& plugins = runtime_of(rt_)->current.plugins;
    ASSERT_EQ(plugins.size(), 1u);
    EXPECT_EQ(plugins[0].package_id, "alpha");
    EXPECT_EQ(plugins[0].callback, &plugin_a);
}

// With an empty claim the key falls back to the plugin id, plugin:gfx.a. Both entries belong to
// pkg/main, so the feature stands on both sides and the same line appears twice.
TEST_F(Validation, AFeatureNamingAPluginTwiceConflictsWithItself) {
    install("pkg", "1.0.0",
            manifest("pkg", "1.0.0",
                     "[[plugin]]\nfeature = \"main\"\nid = \"gfx.a\"\n[[plugin]]\nfeature = "
                     "\"main\"\nid = \"gfx.a\"\n",
                     true));
    rt_ = vmod_create();
    ASSERT_EQ(vmod_register_plugin(rt_, "gfx.a", "", plugin_a), 1);
    ASSERT_EQ(open(), 1);
    const std::string m = "Two enabled features claim the same plugin or exclusive resource.";
    EXPECT_EQ(findings(rt_), "pkg/main plugin:gfx.a [pkg/main] " + m +
                                 "\npkg/main plugin:gfx.a [pkg/main] " + m + "\n");
}

// The manifest names zz.plain first and the result has it second, so manifest order does not
// decide.
TEST_F(Validation, ResolvedPluginsCarryValuesResourcesAndOrderByClaimKey) {
    std::string extra =
        "[[plugin]]\nfeature = \"main\"\nid = \"zz.plain\"\n[[plugin]]\nfeature = \"main\"\nid = "
        "\"aa.excl\"\n"
        "[[option]]\nfeature = \"main\"\nid = \"speed\"\nlabel = \"S\"\ntype = \"integer\"\nmax = "
        "9\ndefault = 3\n"
        "[[resource]]\nfeature = \"main\"\nid = \"bank\"\nlabel = \"B\"\nrequired = false\n";
    install("pkg", "1.0.0", manifest("pkg", "1.0.0", extra, true));
    rt_ = vmod_create();
    ASSERT_EQ(vmod_register_plugin(rt_, "zz.plain", "", plugin_a), 1);
    ASSERT_EQ(vmod_register_plugin(rt_, "aa.excl", "thing", plugin_b), 1);
    ASSERT_EQ(open(), 1);
    ASSERT_EQ(vmod_option_set(rt_, "pkg", "main", "speed", "7"), 1);
    const auto& plugins = runtime_of(rt_)->current.plugins;
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_EQ(plugins[0].id, "aa.excl"); // "exclusive:..." sorts before "plugin:..."
    EXPECT_EQ(plugins[1].id, "zz.plain");
    // Values travel as text: the set "7" replaces the default 3. The unset optional resource is
    // present with an empty path; were it left out, at() would throw.
    EXPECT_EQ(plugins[0].values.at("speed"), "7");
    EXPECT_EQ(plugins[0].resources.at("bank"), "");
    EXPECT_EQ(plugins[0].directory, package_dir("pkg", "1.0.0"));
}

// Nobody has chosen anything yet, but after open() the selection names the installed version and
// holds both features. A false "set" marks a state taken from the manifest default, which is how b
// can be enabled and still not set.
TEST_F(Validation, LeavesASelectionForEveryFeatureAndPinsVersions) {
    install("pkg", "1.0.0",
            manifest("pkg", "1.0.0",
                     "[[feature]]\nid = \"b\"\nname = \"B\"\ndefault_enabled = true\n"));
    ASSERT_EQ(open(), 1);
    const auto& sel = runtime_of(rt_)->selections.at("pkg");
    EXPECT_EQ(sel.version, "1.0.0");
    ASSERT_EQ(sel.features.size(), 2u);
    EXPECT_FALSE(sel.features.at("main").set);
    EXPECT_TRUE(sel.features.at("b").enabled);
    EXPECT_FALSE(sel.features.at("b").set);
}

} // namespace
