#include "Shell/UpdateFeed.h"

#include <gtest/gtest.h>
#include <string>

namespace quorvel::UpdateFeed {
namespace {

const System linux6{"linux", "6.1.0-13-amd64"};

std::string entry(const std::string& version, const std::string& more = "") {
    return R"({"version": ")" + version + R"(", "download": "https://example.org/)" + version + "\"" + more + "}";
}

std::string feed(const std::string& entries) {
    return R"({"format": 1, "versions": [)" + entries + "]}";
}

std::string failureOf(const std::string& text) {
    const auto read = parse(text);
    return read ? "none" : read.error().path + " " + read.error().reason;
}

TEST(UpdateFeedTests, ComparesNumbersPartByPart) {
    const auto number = [](std::string_view text) { return VersionNumber::parse(text).value(); };
    EXPECT_LT(number("1.9"), number("1.10"));
    EXPECT_LT(number("0.9.9.9"), number("1"));
    EXPECT_LT(number("1.2"), number("1.2.0.1"));
    EXPECT_EQ(number("1.2"), number("1.2.0"));
    EXPECT_EQ(number("01.002"), number("1.2"));
    EXPECT_LT(number("2"), number("999999999"));
}

TEST(UpdateFeedTests, TakesNothingElseForANumber) {
    for (const char* text : {"", ".", "1.", ".1", "1..2", "1.2.3.4.5", "v1", "1.2b", "-1", "+1", " 1", "1 ",
                             "1234567890", "0x1", "1,2", "1.2-rc1"})
        EXPECT_FALSE(VersionNumber::parse(text)) << text;
}

TEST(UpdateFeedTests, ReadsEveryKey) {
    const auto read = parse(feed(
        entry("1.4.2",
              R"(, "notes": "One\nTwo", "system": "linux", "minimumSystem": "5.10", "checksum": "of a later time")")));
    ASSERT_TRUE(read) << read.error().description();
    const Release expected{"1.4.2", "One\nTwo", "https://example.org/1.4.2", "linux", VersionNumber{{5, 10, 0, 0}}};
    EXPECT_EQ(*read, std::vector{expected});
}

TEST(UpdateFeedTests, AFeedMayBeEmpty) {
    EXPECT_EQ(parse(feed("")), std::vector<Release>());
}

TEST(UpdateFeedTests, SaysWhatIsWrong) {
    EXPECT_EQ(failureOf("[]").substr(0, 5), " must");
    EXPECT_EQ(failureOf(R"({"format": 2, "versions": []})"), "format must be 1");
    EXPECT_EQ(failureOf(feed(entry("1.x"))), "versions[0].version must be a version number");
    EXPECT_EQ(failureOf(feed(entry("1") + "," + entry("2", R"(, "minimumSystem": "new")"))),
              "versions[1].minimumSystem must be a version number");
    EXPECT_EQ(failureOf(feed(entry("1", R"(, "notes": ")" + std::string(notesLimit + 1, 'n') + "\""))),
              "versions[0].notes is too long");
    std::string many = entry("1");
    for (std::size_t i = 0; i < versionLimit; ++i) many += "," + entry("1");
    EXPECT_EQ(failureOf(feed(many)), "versions is too long");
}

TEST(UpdateFeedTests, HostileTextsAreNoFeed) {
    for (const std::string& text :
         {std::string(), std::string("\0", 1), std::string("<html>Please log in</html>"), std::string("null"),
          std::string(100'000, '['), std::string(sizeLimit + 1, ' '), feed("1e999"), feed("null"),
          feed(entry("1") + ","), std::string(R"({"format": 1})"), std::string(R"({"format": "1", "versions": []})"),
          std::string(R"({"format": 1, "versions": {}})"), feed(R"({"version": 1, "download": "https://example.org"})"),
          feed(R"({"version": "1"})"), feed(entry("1", R"(, "notes": 5)")), feed("{\"version\": \"\xFF\"}")})
        EXPECT_FALSE(parse(text)) << text.substr(0, 80);
}

TEST(UpdateFeedTests, ADownloadIsAnHTTPSAddress) {
    const auto isTaken = [](const std::string& address) {
        return parse(feed(R"({"version": "1", "download": ")" + address + "\"}")).has_value();
    };
    EXPECT_TRUE(isTaken("https://example.org"));
    EXPECT_TRUE(isTaken("https://example.org:8443/a%20b?c=d@e#f"));
    for (const char* address :
         {"", "http://example.org", "file:///etc/passwd", "javascript:alert(1)", "HTTPS://example.org", "//example.org",
          "https://", "https:///path", "https://:80", "https://user:word@example.org", "https://example.org/a b",
          "https://example.org\\n", "https://ex\\\\ample.org", "https://exämple.org"})
        EXPECT_FALSE(isTaken(address)) << address;
    EXPECT_FALSE(isTaken("https://example.org/" + std::string(downloadLimit, 'a')));
}

TEST(UpdateFeedTests, NotesCanNotHideAnything) {
    const auto read = parse(feed(entry("1", R"(, "notes": "a\r\n\tb\u0000\u001b[31m\u202ec\u2066d\u0085é")")));
    ASSERT_TRUE(read) << read.error().description();
    EXPECT_EQ(read->front().notes, "a\n\tb[31mcdé");
}

TEST(UpdateFeedTests, TellsOfTheNewestVersion) {
    const auto releases = parse(feed(entry("1.9") + "," + entry("1.10") + "," + entry("1.2"))).value();
    EXPECT_EQ(news(releases, "1.8", linux6)->version, "1.10");
    EXPECT_EQ(news(releases, "1.8", linux6)->download, "https://example.org/1.10");
    EXPECT_EQ(news(releases, "1.9.9", linux6)->version, "1.10");
    EXPECT_EQ(news(releases, "1.10", linux6), std::nullopt);
    EXPECT_EQ(news(releases, "1.10.0", linux6), std::nullopt);
    EXPECT_EQ(news(releases, "2", linux6), std::nullopt);
    EXPECT_EQ(news(releases, "", linux6), std::nullopt);
    EXPECT_EQ(news({}, "1", linux6), std::nullopt);
}

TEST(UpdateFeedTests, AVersionForAnotherSystemIsNoNews) {
    const auto found = [](const std::string& keys, const System& system) {
        return news(parse(feed(entry("2", keys))).value(), "1", system).has_value();
    };
    EXPECT_TRUE(found("", linux6));
    EXPECT_TRUE(found(R"(, "system": "linux")", linux6));
    EXPECT_FALSE(found(R"(, "system": "darwin")", linux6));
    EXPECT_TRUE(found(R"(, "minimumSystem": "6.1")", linux6));
    EXPECT_TRUE(found(R"(, "minimumSystem": "5.10")", linux6));
    EXPECT_FALSE(found(R"(, "minimumSystem": "6.1.1")", linux6));
    EXPECT_FALSE(found(R"(, "minimumSystem": "1")", {"linux", "unknown"}));
}

TEST(UpdateFeedTests, NotesAreThoseOfEveryVersionThatTheUserHasNotSeen) {
    const auto releases =
        parse(feed(entry("1.1", R"(, "notes": "Old.")") + "," + entry("1.2", R"(, "notes": "Two.\n")") + "," +
                   entry("1.3") + "," + entry("1.4", R"(, "notes": " Four.")")))
            .value();
    EXPECT_EQ(news(releases, "1.1", linux6)->notes, "Version 1.4\nFour.\n\nVersion 1.2\nTwo.");
    EXPECT_EQ(news(releases, "1.3", linux6)->notes, "Four.");
}

TEST(UpdateFeedTests, NoRequestIsSentOnToALessSafeAddress) {
    EXPECT_TRUE(mayRedirect("https", "https"));
    EXPECT_TRUE(mayRedirect("http", "https"));
    EXPECT_TRUE(mayRedirect("http", "http"));
    EXPECT_FALSE(mayRedirect("https", "http"));
    EXPECT_FALSE(mayRedirect("https", "file"));
    EXPECT_FALSE(mayRedirect("http", "ftp"));
    EXPECT_FALSE(mayRedirect("file", "file"));
    EXPECT_FALSE(mayRedirect("https", ""));
}

}  // namespace
}  // namespace quorvel::UpdateFeed
