#include "import/decoder_plugins.h"

#include <gtest/gtest.h>

#include <sstream>

#include "component_paths.h"
#include "recording_host.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

struct RowCase {
    std::string extension, component;
    Args options;
    bool sourceFirst;
};

class PluginRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(PluginRows, RunTheirComponentWithExactlyTheTablesCommandLine) {
    const RowCase& row = GetParam();
    const fs::path dir = test::freshDir("plugin-row");
    const fs::path decoder = test::recordingDecoder(dir);
    test::registerComponent(row.component, decoder.string());
    // A name that a shell would take apart: blanks, quotes, $, ; and a back-quote.
    const std::string source = (dir / ("we;ird $(touch x) \"name\" `id`" + row.extension)).string();
    const std::string target = (dir / "Temp1.wav").string();

    const std::string line =
        pluginCommandLine(*findPluginDecoder(row.extension), decoder.string(), "/m/a.x", "/t/T.wav");
    std::string expected = "\"" + decoder.string() + "\"";
    for (const auto& o : row.options) expected += " " + o;
    expected += row.sourceFirst ? " \"/m/a.x\" \"/t/T.wav\"" : " \"/t/T.wav\" \"/m/a.x\"";
    EXPECT_EQ(line, expected);

    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
    EXPECT_EQ(decodeWithPlugin(progress, prompts, source, target), 0);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(progress.lines0.at(0), "Decoding " + row.extension + " file");
    EXPECT_EQ(progress.lines1.at(0), fs::path(source).filename().string());
    Args want = row.options;
    want.push_back(row.sourceFirst ? source : target);
    want.push_back(row.sourceFirst ? target : source);
    EXPECT_EQ(lines(test::readText(dir / "args")), want);
    EXPECT_FALSE(fs::exists(fs::current_path() / "x"));
}

INSTANTIATE_TEST_SUITE_P(Table, PluginRows,
                         ::testing::Values(RowCase{".ogg", "oggdec", {"-o"}, false},
                                           RowCase{".flac", "flacdec", {"-d", "-o"}, false},
                                           RowCase{".aac", "aacdec", {"-d", "-o"}, false},
                                           RowCase{".m4a", "aacdec", {"-d", "-o"}, false},
                                           RowCase{".act", "actdec", {}, true}, RowCase{".rcd", "actdec", {}, true},
                                           RowCase{".rec", "actdec", {}, true}, RowCase{".shn", "shndec", {"-x"}, true},
                                           RowCase{".mpc", "mpcdec", {"--silent", "--wav"}, true}),
                         [](const auto& info) { return info.param.extension.substr(1); });

TEST(PluginDecoders, RowsAreFoundByTheLowerCaseExtension) {
    EXPECT_STREQ(findPluginDecoder(".flac")->component, "flacdec");
    EXPECT_EQ(findPluginDecoder(".mp4"), nullptr);
    EXPECT_EQ(findPluginDecoder(".mp2"), nullptr);
    EXPECT_EQ(findPluginDecoder(""), nullptr);
}

TEST(PluginDecoders, MissingComponentNamesTheExtensionAndTheDownload) {
    test::unregisterComponent("oggdec");
    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
    EXPECT_EQ(decodeWithPlugin(progress, prompts, "/m/music.OGG", "/t/T.wav"), 2);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              "Sondel could not locate a plugin for the file with extension \".ogg\".\r\n\r\nYou will need to "
              "download and install the plugin yourself from here: http://www.veltmark.com/components/oggdec.exe");
}

TEST(PluginDecoders, ExtensionWithoutRowHasNoPlugin) {
    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
    EXPECT_EQ(decodeWithPlugin(progress, prompts, "/m/film.mp4", "/t/T.wav"), 2);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              "Sondel could not locate a plugin for the file with extension \".mp4\". No plugin appears to be "
              "available, therefore this format may be unsupported.");
    const std::string longExtension = "." + std::string(300, 'x');
    decodeWithPlugin(progress, prompts, "/m/a" + longExtension, "/t/T.wav");
    EXPECT_EQ(prompts.shown.back().text.size(), 259u) << "messages are cut at 259 characters";
}

TEST(PluginDecoders, MachineHiveIsAskedBeforeTheUserHive) {
    const fs::path dir = test::freshDir("plugin-hives");
    const fs::path machine = test::recordingDecoder(dir);
    test::registerComponent("shndec", "/nonexistent/user-decoder");
    test::registerComponent("shndec", machine.string(), Hive::LocalMachine);
    std::string found;
    ASSERT_TRUE(findComponentPath("shndec", found));
    EXPECT_EQ(found, machine.string());
    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
    EXPECT_EQ(decodeWithPlugin(progress, prompts, "/m/a.shn", (dir / "T.wav").string()), 0);
    test::unregisterComponent("shndec");
    EXPECT_FALSE(findComponentPath("shndec", found));
}

TEST(PluginDecoders, DecoderThatCannotStartGivesTwoWithoutMessage) {
    test::registerComponent("mpcdec", "/nonexistent/mpcdec");
    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
    EXPECT_EQ(decodeWithPlugin(progress, prompts, "/m/a.mpc", "/t/T.wav"), 2);
    EXPECT_TRUE(prompts.shown.empty());
    // A path that a command line cannot quote counts as no component at all.
    test::registerComponent("mpcdec", "/opt/odd\"name");
    EXPECT_EQ(decodeWithPlugin(progress, prompts, "/m/a.mpc", "/t/T.wav"), 2);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].text.find("components/mpcdec.exe"), std::string::npos);
    test::unregisterComponent("mpcdec");
}

}  // namespace
}  // namespace sondel
