// manifest.toml: the accepted subset, every key, each refusal with its message and line.
#include "modrt/package.h"
#include "modrt_test_support.h"

using namespace VortiqMod;
using modrt_test::manifest;
using modrt_test::rom_sha;

namespace {

// Uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns a value.
// After a failure the partly filled package is still returned, so callers guard their indexing
// with size checks where it matters.
Package parsed(const std::string& text) {
    Package p;
    std::string error;
    EXPECT_TRUE(parse_manifest(text, p, &error)) << error;
    return p;
}

// If the text is wrongly accepted, this check fails here and the returned string then normally
// fails the caller's comparison too.
std::string refusal(const std::string& text) {
    Package p;
    std::string error;
    EXPECT_FALSE(parse_manifest(text, p, &error));
    return error;
}

const std::string kHead = "format_version = 1\nid = \"pkg\"\nversion = \"1.0.0\"\nname = \"P\"\n";
const std::string kTarget =
    "[[target]]\ngame_id = \"CZQE\"\nrom_sha256 = \"" + std::string(64, 'a') + "\"\n";
const std::string kFeature = "[[feature]]\nid = \"f\"\nname = \"F\"\n";
// Must stay below its three parts, since globals in one source file are initialized in the order
// they are written.
const std::string kBase = kHead + kTarget + kFeature;

// The text mixes in spellings that a simple reader would trip over: a hash sign inside quotes, a
// comment behind a value, escapes, spaces inside a section header, and integers with a sign or
// leading zeros.
TEST(Manifest, ReadsEveryKeyOfAFullManifest) {
    Package p = parsed(
        "# a package\n"
        "format_version = 1\n"
        "id = \"widescreen.pack\"\n"
        "version = \"1.2.3\"\n"
        "name = \"Wide # not a comment\" # a comment\n"
        "author = \"A \\\"quoted\\\" author\"\n"
        "description = \"Line\\nbreak\\ttab\\\\\"\n"
        "license = \"MIT\"\n"
        "resolver = \"declarative\"\n"
        "save_compatibility = \"anything\"\n"
        "[[target]]\n"
        "game_id = \"CZQE\"\n"
        "rom_sha256 = \"" +
        rom_sha() +
        "\"\n"
        "[[feature]]\n"
        "id = \"wide\"\n"
        "name = \"Wide\"\n"
        "description = \"d\"\n"
        "group = \"Display\"\n"
        "channel = \"experimental\"\n"
        "default_enabled = true\n"
        "requires = \"core/base, other/thing\"\n"
        "[[plugin]]\n"
        "feature = \"wide\"\n"
        "id = \"nds.memory-plan\"\n"
        "[[option]]\n"
        "feature = \"wide\"\n"
        "id = \"ratio\"\n"
        "label = \"Ratio\"\n"
        "type = \"choice\"\n"
        "default = \"16x9\"\n"
        "group = \"G\"\n"
        "[[option.choice]]\n"
        "value = \"16x9\"\n"
        "label = \"16:9\"\n"
        "[[ option.choice ]]\n"
        "value = \"21x9\"\n"
        "label = \"21:9\"\n"
        "[[option]]\n"
        "feature = \"wide\"\n"
        "id = \"zoom\"\n"
        "label = \"Zoom\"\n"
        "type = \"integer\"\n"
        "min = -10\n"
        "max = 10\n"
        "step = 5\n"
        "default = +005\n"
        "[[resource]]\n"
        "feature = \"wide\"\n"
        "id = \"hud\"\n"
        "label = \"HUD\"\n"
        "sha256 = \"" +
        std::string(64, 'b') +
        "\"\n"
        "size = 12\n"
        "required = false\n"
        "[[external_rom]]\n"
        "feature = \"wide\"\n"
        "id = \"pack\"\n"
        "label = \"Pack\"\n"
        "format = \"folder\"\n");
    EXPECT_EQ(p.id, "widescreen.pack");
    EXPECT_EQ(p.version, "1.2.3");
    // The first hash sign lies inside the quotes and belongs to the value; the one behind the
    // closing quote starts the comment.
    EXPECT_EQ(p.name, "Wide # not a comment");
    EXPECT_EQ(p.author, "A \"quoted\" author");
    // The escapes for newline, tab and backslash are turned into the characters themselves.
    EXPECT_EQ(p.description, "Line\nbreak\ttab\\");
    EXPECT_EQ(p.license, "MIT");
    ASSERT_EQ(p.targets.size(), 1u);
    EXPECT_EQ(p.targets[0].rom_sha256, rom_sha());
    ASSERT_EQ(p.features.size(), 1u);
    const Feature& f = p.features[0];
    EXPECT_EQ(f.group, "Display");
    EXPECT_EQ(f.channel, "experimental");
    EXPECT_TRUE(f.default_enabled);
    // One string is split at the comma and the space after it is dropped.
    EXPECT_EQ(f.requirements, (std::vector<std::string>{"core/base", "other/thing"}));
    // A plugin section names its feature, and its id ends up in that feature's list.
    EXPECT_EQ(f.plugin_ids, (std::vector<std::string>{"nds.memory-plan"}));
    ASSERT_EQ(p.options.size(), 2u);
    EXPECT_EQ(p.options[0].type, option_choice);
    // Choices carry no option id of their own; they attach to the option section before them. Both
    // land on ratio, which is complete before zoom begins.
    EXPECT_EQ(p.options[0].choices.size(), 2u);
    EXPECT_EQ(p.options[0].choices[1].label, "21:9");
    EXPECT_EQ(p.options[1].type, option_integer);
    // The bare +005 is stored in its shortest form, without sign or leading zeros.
    EXPECT_EQ(p.options[1].default_value, "5");
    EXPECT_EQ(p.options[1].min, -10);
    // The external_rom section is stored in the same list as the plain resource, so it appears
    // here as the second element.
    ASSERT_EQ(p.resources.size(), 2u);
    EXPECT_EQ(p.resources[0].size, 12);
    EXPECT_FALSE(p.resources[0].required);
    // The manifest gives neither patterns nor a file description. A file resource then receives
    // these fallbacks, while the folder resource below keeps both empty.
    EXPECT_EQ(p.resources[0].file_patterns, "*");
    EXPECT_EQ(p.resources[0].file_description, "Owner resource");
    EXPECT_EQ(p.resources[1].format, "folder");
    EXPECT_EQ(p.resources[1].file_patterns, "");
    EXPECT_EQ(p.resources[1].file_description, "");
    // Text alone has no location, so parsing leaves the folder unset.
    EXPECT_TRUE(p.directory.empty());
}

TEST(Manifest, AppliesDefaults) {
    // The option gives only its mandatory keys, so type, default, group and range below come from
    // the parser.
    Package p = parsed(kBase + "[[option]]\nfeature = \"f\"\nid = \"o\"\nlabel = \"O\"\n");
    EXPECT_EQ(p.features[0].group, "General");
    EXPECT_EQ(p.features[0].channel, "stable");
    EXPECT_FALSE(p.features[0].default_enabled);
    EXPECT_EQ(p.options[0].type, option_boolean);
    // An option without a type is a boolean, and a boolean without a default is off.
    EXPECT_EQ(p.options[0].default_value, "false");
    EXPECT_EQ(p.options[0].max, 1);
    EXPECT_EQ(p.options[0].group, "");
}

TEST(Manifest, StoresBareDefaultsAsPlainText) {
    struct Case {
        const char* written;
        const char* stored;
    };
    // Bare integers are normalized, so 007 becomes 7 and -0 becomes 0, while a quoted value keeps
    // its characters, so "07" stays 07.
    const Case cases[] = {{"true", "true"}, {"false", "false"}, {"+7", "7"},
                          {"007", "7"},     {"\"07\"", "07"},   {"-0", "0"}};
    for (const Case& c : cases) {
        Package p;
        std::string error;
        // The result is ignored on purpose. The option has no type and so counts as boolean, which
        // means that a default such as 7 is refused in the end, but the option with its stored
        // text is already in the package by then.
        parse_manifest(kBase +
                           "[[option]]\nfeature = \"f\"\nid = \"o\"\nlabel = \"O\"\ndefault = " +
                           c.written + "\n",
                       p, &error);
        // Fatal, because the next line indexes the list and a refusal before the option was stored
        // would leave it empty.
        ASSERT_EQ(p.options.size(), 1u) << c.written;
        EXPECT_EQ(p.options[0].default_value, c.stored) << c.written;
    }
}

// One malformed manifest and the complete message it must produce; the name only labels a failure.
struct Refusal {
    const char* name;
    std::string text;
    std::string message;
};

TEST(Manifest, RefusesEachMalformedFormWithItsMessage) {
    const std::string opt = "[[option]]\nfeature = \"f\"\nid = \"o\"\nlabel = \"Speed\"\n";
    const std::string res = "[[resource]]\nfeature = \"f\"\nid = \"r\"\nlabel = \"R\"\n";
    // Errors in a single line come first and carry its number, so a lone fragment such as
    // format_version = 2 is enough for them. Rules about whole sections or the whole package give
    // no line and need an otherwise complete manifest around the fault. A plugin must follow its
    // feature: the same feature declared later does not help. A plugin that closes the text is
    // still checked, although no further header follows. The off-step default is 5 where a step of
    // 3 from 0 allows 0, 3, 6 and 9.
    const Refusal cases[] = {
        {"single bracket header", kHead + "[target]\n", "invalid manifest line 5"},
        {"line without equals", "\n# comment\nformat_version = 1\njunk\n",
         "invalid manifest line 4"},
        {"unknown section", kHead + "[[targets]]\n", "unsupported manifest section [[targets]]"},
        {"empty section name", kHead + "[[ ]]\n", "unsupported manifest section [[]]"},
        {"choice before option", kBase + "[[option.choice]]\n",
         "option.choice appears before option"},
        {"format version 2", "format_version = 2\n",
         "invalid or unsupported manifest field 'format_version' on line 1"},
        {"format version as string", "format_version = \"1\"\n",
         "invalid or unsupported manifest field 'format_version' on line 1"},
        {"unknown package key", "\n\nhomepage = \"x\"\n",
         "invalid or unsupported manifest field 'homepage' on line 3"},
        {"package key after header", kBase + "license = \"x\"\n",
         "invalid or unsupported manifest field 'license' on line 11"},
        {"bad resolver", "resolver = \"imperative\"\n",
         "invalid or unsupported manifest field 'resolver' on line 1"},
        {"unquoted string", "id = pkg\n", "invalid or unsupported manifest field 'id' on line 1"},
        {"literal string", "id = 'pkg'\n", "invalid or unsupported manifest field 'id' on line 1"},
        {"bad escape", "name = \"a\\qb\"\n",
         "invalid or unsupported manifest field 'name' on line 1"},
        {"escape before closing quote", "name = \"ab\\\"\n",
         "invalid or unsupported manifest field 'name' on line 1"},
        {"array value", "name = [\"a\"]\n",
         "invalid or unsupported manifest field 'name' on line 1"},
        {"unknown channel", kBase + "channel = \"beta\"\n",
         "invalid or unsupported manifest field 'channel' on line 11"},
        {"default_enabled as string", kBase + "default_enabled = \"true\"\n",
         "invalid or unsupported manifest field 'default_enabled' on line 11"},
        {"requires trailing comma", kBase + "requires = \"a/b,\"\n",
         "invalid or unsupported manifest field 'requires' on line 11"},
        {"requires without slash", kBase + "requires = \"a/b, c\"\n",
         "invalid or unsupported manifest field 'requires' on line 11"},
        {"requires two slashes", kBase + "requires = \"a/b/c\"\n",
         "invalid or unsupported manifest field 'requires' on line 11"},
        {"requires leading slash", kBase + "requires = \"/b\"\n",
         "invalid or unsupported manifest field 'requires' on line 11"},
        {"requires empty", kBase + "requires = \"\"\n",
         "invalid or unsupported manifest field 'requires' on line 11"},
        {"unknown option type", kBase + opt + "type = \"float\"\n",
         "invalid or unsupported manifest field 'type' on line 15"},
        {"float default", kBase + opt + "default = 1.5\n",
         "invalid or unsupported manifest field 'default' on line 15"},
        {"integer overflow", kBase + opt + "max = 9223372036854775808\n",
         "invalid or unsupported manifest field 'max' on line 15"},
        {"resource size zero", kBase + res + "size = 0\n",
         "invalid or unsupported manifest field 'size' on line 15"},
        {"unknown target key", kHead + kTarget + "region = \"USA\"\n",
         "invalid or unsupported manifest field 'region' on line 8"},
        {"plugin before its feature",
         kHead + kTarget + "[[plugin]]\nfeature = \"f\"\nid = \"p\"\n" + kFeature,
         "plugin has an invalid feature or id"},
        {"plugin at end with bad id", kBase + "[[plugin]]\nfeature = \"f\"\nid = \"Bad\"\n",
         "plugin has an invalid feature or id"},
        {"no format version", "id = \"pkg\"\nversion = \"1\"\nname = \"P\"\n" + kTarget + kFeature,
         "manifest is missing required package fields"},
        {"upper-case version",
         "format_version = 1\nid = \"pkg\"\nversion = \"1.0A\"\nname = \"P\"\n" + kTarget +
             kFeature,
         "manifest is missing required package fields"},
        {"id starting with dot",
         "format_version = 1\nid = \".pkg\"\nversion = \"1\"\nname = \"P\"\n" + kTarget + kFeature,
         "manifest is missing required package fields"},
        {"no name", "format_version = 1\nid = \"pkg\"\nversion = \"1\"\n" + kTarget + kFeature,
         "manifest is missing required package fields"},
        {"no target", kHead + kFeature, "manifest is missing required package fields"},
        {"no feature", kHead + kTarget, "manifest is missing required package fields"},
        {"upper-case target digest",
         kHead + "[[target]]\ngame_id = \"CZQE\"\nrom_sha256 = \"" + std::string(64, 'A') + "\"\n" +
             kFeature,
         "manifest has an invalid target"},
        {"target without game",
         kHead + "[[target]]\nrom_sha256 = \"" + std::string(64, 'a') + "\"\n" + kFeature,
         "manifest has an invalid target"},
        {"duplicate feature", kBase + kFeature, "manifest has an invalid or duplicate feature"},
        {"feature without name", kHead + kTarget + "[[feature]]\nid = \"f\"\n",
         "manifest has an invalid or duplicate feature"},
        {"option of unknown feature",
         kBase + "[[option]]\nfeature = \"g\"\nid = \"o\"\nlabel = \"L\"\n",
         "manifest has an invalid option"},
        {"duplicate option", kBase + opt + opt, "manifest has an invalid option"},
        {"boolean default", kBase + opt + "default = \"yes\"\n", "Speed must be true or false"},
        {"choice default",
         kBase + opt +
             "type = \"choice\"\ndefault = \"x\"\n[[option.choice]]\nvalue = \"y\"\nlabel = "
             "\"Y\"\n",
         "Speed has an unknown choice"},
        {"integer off step",
         kBase + opt + "type = \"integer\"\nmin = 0\nmax = 10\nstep = 3\ndefault = 5\n",
         "Speed is outside its allowed range"},
        {"integer above max", kBase + opt + "type = \"integer\"\nmax = 10\ndefault = 11\n",
         "Speed is outside its allowed range"},
        {"integer without default", kBase + opt + "type = \"integer\"\n",
         "Speed is outside its allowed range"},
        {"choice without label",
         kBase + opt + "type = \"choice\"\ndefault = \"x\"\n[[option.choice]]\nvalue = \"x\"\n",
         "choice option has no valid choices"},
        {"duplicate resource", kBase + res + res, "manifest has an invalid resource"},
        {"resource without label", kBase + "[[resource]]\nfeature = \"f\"\nid = \"r\"\n",
         "manifest has an invalid resource"},
        {"resource bad sha", kBase + res + "sha256 = \"abc\"\n",
         "manifest has an invalid resource sha256"},
        {"resource bad format", kBase + res + "format = \"archive\"\n",
         "resource format must be file or directory"},
        {"folder with hash",
         kBase + res + "format = \"directory\"\nsha256 = \"" + std::string(64, 'c') + "\"\n",
         "directory resources cannot declare a file hash"},
    };
    // Messages are compared in full, and a mismatch does not stop the loop, so one run shows every
    // row that differs.
    for (const Refusal& c : cases) EXPECT_EQ(refusal(c.text), c.message) << c.name;
}

TEST(Manifest, CountsBlankAndCommentLinesInLineNumbers) {
    // Two empty lines, a comment, a line of spaces and another comment come first, so the broken
    // line is the sixth.
    EXPECT_EQ(refusal("\n\n# one\n   \n# two\nbroken\n"), "invalid manifest line 6");
    // A carriage return with its newline counts as one line break, and a line holding only a
    // carriage return is blank.
    EXPECT_EQ(refusal("\r\n\r\nbroken\r\n"), "invalid manifest line 3");
}

TEST(Manifest, AcceptsCrLfLines) {
    std::string text = kBase;
    std::string crlf;
    for (char c : text) {
        // The carriage return goes in before the newline is copied, which turns each line end into
        // CR LF and leaves all other characters alone.
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    Package p = parsed(crlf);
    // The parser must drop the carriage return behind the closing quote; otherwise the string
    // would not be accepted as properly ended.
    EXPECT_EQ(p.name, "P");
}

// Installed packages live in folders named after id and version, so the rule also keeps out names
// that Windows reserves for devices.
TEST(Manifest, IdRule) {
    struct Case {
        const char* id;
        bool ok;
    };
    // A reserved name is refused alone and in front of a dot, as in com1.pack or nul.x. Merely
    // starting with one is fine, as console and auxiliary show, and com0, com10 and lpt0 are
    // outside the refused set. Dots may stand inside an id but not at either end.
    const Case cases[] = {
        {"a", true},     {"1.0.0", true},   {"my-mod_2.x", true}, {"com0", true},
        {"com10", true}, {"console", true}, {"lpt0", true},       {"auxiliary", true},
        {"", false},     {".a", false},     {"a.", false},        {"A", false},
        {"a b", false},  {"aux", false},    {"com1.pack", false}, {"nul.x", false},
        {"lpt9", false}, {"a/b", false},
    };
    for (const Case& c : cases) EXPECT_EQ(valid_id(c.id), c.ok) << c.id;
    // 96 characters is the longest accepted length; the next line goes one over.
    EXPECT_TRUE(valid_id(std::string(96, 'a')));
    EXPECT_FALSE(valid_id(std::string(97, 'a')));
}

TEST(Manifest, IntegerRule) {
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    };
    // Surrounding spaces and a leading plus are accepted, but the rest must be decimal digits to
    // the very end, which rules out 1e3, 0x10 and 1 2. Both ends of the 64-bit range are included:
    // the lowest value has a magnitude one above INT64_MAX, so its digits cannot be read as a
    // positive int64_t and negated afterwards.
    const Case cases[] = {
        {"0", true, 0},
        {" -12 ", true, -12},
        {"+5", true, 5},
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"1 2", false, 0},
    };
    for (const Case& c : cases) {
        int64_t v = 0;
        EXPECT_EQ(parse_int(c.text, v), c.ok) << c.text;
        // The value is compared only after success; what a failed call leaves in v is not part of
        // the rule.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(Manifest, ReportsAFileThatCannotBeOpened) {
    Package p;
    std::string error;
    // The path goes into the message unchanged, so the user can see which manifest was meant.
    EXPECT_FALSE(read_manifest(std::filesystem::path("/nonexistent-vtr/manifest.toml"), p, &error));
    EXPECT_EQ(error, "cannot open manifest: /nonexistent-vtr/manifest.toml");
}

// Checks the shared fixture by itself, so that a mistake in it shows up here with the parser's own
// message.
TEST(Manifest, SampleFixtureIsValid) {
    Package p = parsed(manifest("sample", "1.0.0"));
    EXPECT_EQ(p.features[0].id, "main");
}

} // namespace
