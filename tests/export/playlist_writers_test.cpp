#include "export/playlist_writers.h"

#include <gtest/gtest.h>

#include "export_test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

TEST(PlaylistNames, ComeFromTheListPathAndTheRootAddress) {
    struct Row {
        std::string listPath, rootUrl;
        PlaylistNames names;
    };
    const Row rows[] = {
        {"/m/show.m3u", "http://host/pod", {"/m/show.mp3", "show.mp3", "show", "http://host/pod/show.mp3"}},
        {"/m/show.m3u", "http://host/pod/", {"/m/show.mp3", "show.mp3", "show", "http://host/pod/show.mp3"}},
        {"/m/show.m3u", "", {"/m/show.mp3", "show.mp3", "show", "show.mp3"}},
        {"/m.d/show", "", {"/m.d/show.mp3", "show.mp3", "show", "show.mp3"}},
        {"/m/a.b.rss", "x", {"/m/a.b.mp3", "a.b.mp3", "a.b", "x/a.b.mp3"}},
        {R"(C:\m\Show.PLS)", "", {R"(C:\m\Show.mp3)", "Show.mp3", "Show", "Show.mp3"}},
    };
    for (const Row& row : rows) {
        const PlaylistNames n = playlistNames(row.listPath, row.rootUrl);
        EXPECT_EQ(n.mp3Path, row.names.mp3Path) << row.listPath;
        EXPECT_EQ(n.mp3Name, row.names.mp3Name) << row.listPath;
        EXPECT_EQ(n.title, row.names.title) << row.listPath;
        EXPECT_EQ(n.address, row.names.address) << row.listPath;
    }
}

TEST(PlaylistText, EachKindHasItsTextByteForByte) {
    const PlaylistEntry entry{"show", "http://host/show.mp3", "http://host", 90, 123456};
    EXPECT_EQ(playlistText(PlaylistKind::M3u, entry), "#EXTM3U\r\n#EXTINF:90,show\r\nhttp://host/show.mp3\r\n");
    EXPECT_EQ(playlistText(PlaylistKind::Pls, entry),
              "[playlist]\r\nFile1=http://host/show.mp3\r\nTitle1=show\r\nLength1=90\r\nNumberOfEntries=1\r\n"
              "Version=2\r\n");
    EXPECT_EQ(playlistText(PlaylistKind::Wpl, entry),
              "<?wpl version=\"1.0\"?>\r\n<smil>\r\n    <head>\r\n        <title>show</title>\r\n    </head>\r\n"
              "    <body>\r\n        <seq>\r\n            <media src=\"http://host/show.mp3\"/>\r\n"
              "        </seq>\r\n    </body>\r\n</smil>\r\n");
    EXPECT_EQ(playlistText(PlaylistKind::Rss, entry),
              "<?xml version=\"1.0\" ?>\r\n<rss version=\"2.0\">\r\n  <channel>\r\n      <title>show</title>\r\n"
              "      <description>show</description>\r\n      <link>http://host</link>\r\n      <item>\r\n"
              "         <title>show</title>\r\n         <description>show</description>\r\n"
              "         <enclosure url=\"http://host/show.mp3\" length=\"123456\" type=\"audio/mpeg\" />\r\n"
              "      </item>\r\n  </channel>\r\n</rss>\r\n");
}

TEST(PlaylistText, XmlKindsEscapeTheirNames) {
    const PlaylistEntry entry{"Tom & \"Jerry's\" <live>", "http://h/?a=1&b=2", "http://h/?a=1&b=2", 1, 2};
    const std::string wpl = playlistText(PlaylistKind::Wpl, entry);
    EXPECT_NE(wpl.find("<title>Tom &amp; &quot;Jerry&apos;s&quot; &lt;live&gt;</title>"), std::string::npos);
    EXPECT_NE(wpl.find("<media src=\"http://h/?a=1&amp;b=2\"/>"), std::string::npos);
    const std::string rss = playlistText(PlaylistKind::Rss, entry);
    EXPECT_NE(rss.find("<link>http://h/?a=1&amp;b=2</link>"), std::string::npos);
    EXPECT_NE(rss.find("<enclosure url=\"http://h/?a=1&amp;b=2\" length=\"2\""), std::string::npos);
    EXPECT_EQ(rss.find("Tom & "), std::string::npos);
    // Plain lists keep the names as they are.
    EXPECT_NE(playlistText(PlaylistKind::M3u, entry).find("#EXTINF:1,Tom & \"Jerry's\" <live>\r\n"), std::string::npos);
}

// The MP3 "encoder" here copies the PCM stream into the MP3 file, so its size is known exactly.
class PlaylistWriterTest : public test::ExportTest {
protected:
    void SetUp() override {
        test::ExportTest::SetUp();
        dir = test::freshDir("playlist");
        test::registerComponent("mp3el", test::writeCopyingEncoder(dir));
    }
    fs::path dir;
};

TEST_F(PlaylistWriterTest, ListIsWrittenAfterTheMp3FileWithItsRealSize) {
    struct Row {
        PlaylistKind kind;
        const char* name;
        std::string expected;
    };
    const Row rows[] = {
        {PlaylistKind::M3u, "show.m3u", "#EXTM3U\r\n#EXTINF:90,show\r\nhttp://host/pod/show.mp3\r\n"},
        {PlaylistKind::Pls, "show.pls", "Length1=90\r\n"},
        {PlaylistKind::Rss, "show.rss", "<enclosure url=\"http://host/pod/show.mp3\" length=\"16037280\" "},
    };
    for (const Row& row : rows) {
        const fs::path list = dir / row.name;
        AudioSinkPtr writer = createPlaylistWriter(row.kind, list.string(), {"http://host/pod", Mp3Settings{}});
        ASSERT_EQ(writer->status, 0);
        ASSERT_EQ(writer->sampleRate, 44100);
        ASSERT_EQ(writer->channels, 2);
        test::writeTone(*writer, 4009320);  // 90.9 s
        auto* pipe = dynamic_cast<EncoderPipeSink*>(writer.get());
        ASSERT_NE(pipe, nullptr);
        SilentProgress progress;
        ASSERT_EQ(pipe->complete(progress), kJobDone);
        EXPECT_EQ(fs::file_size(dir / "show.mp3"), 4009320u * 4);
        EXPECT_NE(test::readText(list).find(row.expected), std::string::npos) << test::readText(list);
    }
}

TEST_F(PlaylistWriterTest, ReleasedWithoutCompletingStillWritesTheList) {
    const fs::path list = dir / "late.wpl";
    {
        AudioSinkPtr writer = createPlaylistWriter(PlaylistKind::Wpl, list.string(), {"", Mp3Settings{}});
        test::writeTone(*writer, 1000);
    }
    EXPECT_NE(test::readText(list).find("<media src=\"late.mp3\"/>"), std::string::npos);
}

// A list that cannot be written (here its name is taken by a folder) fails the export; the MP3 file stays.
TEST_F(PlaylistWriterTest, AListThatCannotBeWrittenFailsTheExport) {
    const fs::path list = dir / "taken.m3u";
    fs::create_directory(list);
    AudioSinkPtr writer = createPlaylistWriter(PlaylistKind::M3u, list.string(), {"", Mp3Settings{}});
    test::writeTone(*writer, 1000);
    SilentProgress progress;
    EXPECT_EQ(dynamic_cast<EncoderPipeSink&>(*writer).complete(progress), kJobFailed);
    EXPECT_TRUE(fs::is_directory(list));
    EXPECT_EQ(fs::file_size(dir / "taken.mp3"), 1000u * 4);
}

TEST_F(PlaylistWriterTest, NoListWithoutTheMp3EncoderOrWhenItFails) {
    test::registerComponent("mp3el", "/bin/false");
    const fs::path list = dir / "failed.m3u";
    AudioSinkPtr writer = createPlaylistWriter(PlaylistKind::M3u, list.string(), {"", Mp3Settings{}});
    test::writeTone(*writer, 1000);
    SilentProgress progress;
    EXPECT_EQ(dynamic_cast<EncoderPipeSink&>(*writer).complete(progress), kJobFailed);
    EXPECT_FALSE(fs::exists(list));

    test::ExportTest::SetUp();  // no component at all
    EXPECT_EQ(createPlaylistWriter(PlaylistKind::M3u, list.string(), {"", Mp3Settings{}})->status & 1, 1);
}

}  // namespace
}  // namespace sondel
