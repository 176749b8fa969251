// A recording's text: everything written reads back the same, and a text that is wrong is
// refused at the line that is wrong, saying what is wrong there.
#include "recording/Recording.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using recording::Event;
using recording::Recording;

constexpr const char* kHead = "water-recording 1 water-demo 1.0\nsize 320x480\nrain-seed 7\n";

// One event of each kind. The touch floats have no short decimal form, and the file names hold a
// space, a percent sign, a tab, a newline and a DEL byte, so writing must escape them.
Recording everyKind() {
    Recording r;
    r.program = "water-demo 1.0.0";
    r.width = 640;
    r.height = 960;
    // The largest unsigned 64-bit value must survive the round trip.
    r.rainSeed = 18446744073709551615u;
    using K = Event::Kind;
    const Event events[] = {
        {0, K::RainOn},
        {0, K::ClearWaterOn},
        {3, K::TouchDown, 100.25f, 0.1f, 2, 1},
        {4, K::TouchDragged, 101.33333f, 7.0e-3f, 1, 3},
        {4, K::TouchUp, 319.99998f, 479.5f, 1, 0}, // the last finger lifted
        {9, K::Drop, 0.0f, 479.0f},
        {9, K::Pause},
        {10, K::Step},
        {11, K::Resume},
        {12, K::RainOff},
        {12, K::ClearWaterOff},
        {30, K::Checkpoint, 0, 0, 1, 1, 0x0123456789abcdefu},
        {30, K::Floor, 0, 0, 1, 1, 0, "/home/me/My Pictures/100%.png"},
        {30, K::Sky, 0, 0, 1, 1, 0, "sky\tand\nlines\x7f.jpg"},
    };
    r.events.assign(std::begin(events), std::end(events));
    // The last event is in frame 30. An input in frame 50 with an end of 50 frames is refused, so
    // 31 is the fewest frames that keep frame 30 inside.
    r.frames = 31;
    r.digest = 0xfedcba9876543210u;
    return r;
}

TEST(RecordingText, EveryKindOfLineReadsBackExactly) {
    const Recording written = everyKind();
    const std::string text = toText(written);
    Recording read;
    recording::ReadError error;
    ASSERT_TRUE(parseRecording(text, read, error)) << "line " << error.line << ": " << error.what;
    EXPECT_EQ(read.program, written.program);
    EXPECT_EQ(read.width, 640);
    EXPECT_EQ(read.height, 960);
    EXPECT_EQ(read.rainSeed, written.rainSeed);
    ASSERT_EQ(read.events.size(), written.events.size());
    for (std::size_t i = 0; i < read.events.size(); ++i) {
        const Event& a = read.events[i];
        const Event& b = written.events[i];
        EXPECT_EQ(a.frame, b.frame) << i;
        EXPECT_EQ(a.kind, b.kind) << i;
        // Touch points are the window's floats: they must come back bit for bit.
        EXPECT_EQ(a.x, b.x) << i;
        EXPECT_EQ(a.y, b.y) << i;
        // Only touches are compared on taps and fingers, so other kinds, such as the checkpoint
        // written with 1 and 1, may read back other values there.
        if (b.kind == Event::Kind::TouchDown || b.kind == Event::Kind::TouchDragged ||
            b.kind == Event::Kind::TouchUp) {
            EXPECT_EQ(a.taps, b.taps) << i;
            EXPECT_EQ(a.fingers, b.fingers) << i;
        }
        // Digest and picture are compared for every kind, so kinds that carry neither must read
        // back the written zero and empty name.
        EXPECT_EQ(a.digest, b.digest) << i;
        EXPECT_EQ(a.picture, b.picture) << i;
    }
    EXPECT_EQ(read.frames, written.frames);
    EXPECT_EQ(read.digest, written.digest);
    // Writing what was read must give the same text, character for character.
    EXPECT_EQ(toText(read), text);
}

// Blank lines and # comments are skipped. Extra or leading spaces, a trailing tab and a CRLF
// ending are accepted. Size and rain seed come from kHead, and the end line gives 6 frames, after
// the events in frame 5.
TEST(RecordingText, AHandWrittenScriptWithCommentsAndLooseSpacingReads) {
    const std::string text = std::string(kHead) + "# a drop, then rain\n"
                                                  "\n"
                                                  "  5   drop  10 20\r\n"
                                                  "5 rain on\t\n"
                                                  "end 6 digest 00000000000000ff\n"
                                                  "# done\n";
    Recording r;
    recording::ReadError error;
    ASSERT_TRUE(parseRecording(text, r, error)) << "line " << error.line << ": " << error.what;
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[0].kind, Event::Kind::Drop);
    EXPECT_EQ(r.events[0].x, 10.0f);
    EXPECT_EQ(r.events[0].y, 20.0f);
    EXPECT_EQ(r.events[1].kind, Event::Kind::RainOn);
    EXPECT_EQ(r.rainSeed, 7u);
    EXPECT_EQ(r.frames, 6);
    EXPECT_EQ(r.digest, 0xffu);
}

TEST(RecordingText, AWrongTextIsRefusedAtItsLineSayingWhy) {
    const std::string head = kHead;
    const std::string end = "end 50 digest 0123456789abcdef\n";
    // error.line is 1-based and is 0 only for empty text. The error is reported at the offending
    // line: an unfinished text at its last line (4), and an input beyond the end at the end line
    // (5). The zero-byte text is built with an explicit length so the embedded byte is kept. A
    // file-name escape must be % and two hex digits, and %00 is refused.
    const struct {
        const char* name;
        std::string text;
        long line;
        const char* says;
    } cases[] = {
        {"empty", "", 0, "empty, not a recording"},
        {"not a recording", "\x89PNG\r\n", 1, "not a water-demo recording"},
        {"future version", "water-recording 2 water-demo 9.0\n", 1,
         "format version 2 is newer than this program reads (1)"},
        {"version not a number", "water-recording one\n", 1, "format version must be"},
        {"no end line", head + "3 pause\n", 4, "truncated: the recording ends without"},
        {"cut inside a line", head + "3 pau", 4, "truncated: the last line has no line end"},
        {"zero byte", head + std::string("3 pause\0\n", 9) + end, 4, "not text"},
        {"bad size", "water-recording 1\nsize 0x480\n" + end, 2, "0x480"},
        {"input before the size", "water-recording 1\n3 pause\n" + end, 2,
         "'size' line must come before"},
        {"unknown line", head + "wind 3\n" + end, 4, "'wind' is neither a frame number"},
        {"unknown input", head + "3 wind\n" + end, 4, "unknown input 'wind'"},
        {"frames out of order", head + "9 pause\n3 resume\n" + end, 5,
         "frame 3 comes after frame 9"},
        {"frame and nothing", head + "3\n" + end, 4, "frame 3 says nothing to do"},
        {"touch phase", head + "3 touch hover 1 2 taps 1 fingers 1\n" + end, 4,
         "down, drag or up, not 'hover'"},
        {"touch fields", head + "3 touch down 1 2\n" + end, 4, "'touch' takes"},
        {"touch point", head + "3 touch down x 2 taps 1 fingers 1\n" + end, 4,
         "numbers of screen points"},
        {"not a number point", head + "3 drop nan 2\n" + end, 4, "'drop' takes"},
        {"four fingers", head + "3 touch up 1 2 taps 1 fingers 4\n" + end, 4, "0 to 3 fingers"},
        {"rain maybe", head + "3 rain maybe\n" + end, 4, "'rain' takes on or off"},
        {"pause with more", head + "3 pause now\n" + end, 4, "'pause' takes nothing more"},
        {"short digest", head + "30 checkpoint abc\n" + end, 4, "16 hexadecimal digits"},
        {"bad end", head + "end 50 digest xyz\n", 4, "'end' takes"},
        {"input beyond the end", head + "50 pause\n" + end, 5,
         "an input in frame 50 lies beyond the end after 50 frames"},
        {"input after the end", head + end + "3 pause\n", 5, "nothing may follow the 'end'"},
        {"bad seed", head + "rain-seed -1\n" + end, 4, "'rain-seed' takes"},
        {"floor without a file", head + "3 floor\n" + end, 4, "'floor' takes one file name"},
        {"sky with two words", head + "3 sky a.png b.png\n" + end, 4, "'sky' takes one file"},
        {"escape cut short", head + "3 floor a%2\n" + end, 4, "'floor' takes one file name"},
        {"escape not hex", head + "3 floor a%zz.png\n" + end, 4, "'floor' takes one file"},
        {"escaped zero byte", head + "3 floor a%00.png\n" + end, 4, "'floor' takes one file"},
    };
    for (const auto& c : cases) {
        Recording r;
        recording::ReadError error;
        EXPECT_FALSE(parseRecording(c.text, r, error)) << c.name;
        EXPECT_EQ(error.line, c.line) << c.name << ": " << error.what;
        // The expected phrase need only appear somewhere in the message.
        EXPECT_NE(error.what.find(c.says), std::string::npos) << c.name << ": " << error.what;
    }
}

} // namespace
