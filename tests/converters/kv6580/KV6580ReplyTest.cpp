/*
 * Tests how a KV6580 reply buffer becomes the status record and the name. MakeReply lays out the
 * header, the state bytes and the name field. Most tests hand that buffer straight to
 * DecodeKV6580Reply, which does not look at the header; the last one goes through DispatchReply,
 * where the magic and the command decide whether anything is decoded.
 */
#include "devicelink/ReplyDispatch.h"
#include "converters/models/ControlPanelState.h"
#include "converters/kv6580/KV6580Reply.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using Reply = ReplyBuffer;

// The tail follows directly on the state bytes, so exactly eight of them are needed for the name
// field to start at [27]. Both together must fit into the buffer.
Reply MakeReply(std::initializer_list<uint8_t> stateBytes, const std::string& tail) {
    Reply reply{};
    reply[1] = 0xA5;
    reply[2] = 0x6C;
    reply[18] = 0xA0;
    size_t i = 19;
    for (uint8_t b : stateBytes) reply[i++] = b;
    for (char c : tail) reply[i++] = static_cast<uint8_t>(c);
    return reply;
}

struct NameCase {
    const char* what;
    std::string tail;  // bytes from [27] on
    std::u16string before;
    std::u16string after;
};

// GoogleTest finds this overload through the namespace of NameCase and prints the label instead of
// the raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class KV6580NameField : public testing::TestWithParam<NameCase> {};

TEST_P(KV6580NameField, DecodesTheNameByTheFieldRule) {
    ControlPanelState state;
    state.kv6580Name = GetParam().before;
    DecodeKV6580Reply(state, MakeReply({1, 2, 3, 4, 5, 6, 7, 8}, GetParam().tail));
    EXPECT_EQ(state.kv6580Name, GetParam().after);
}

// The labels become part of the test names, so they may hold only letters, digits and underscores.
// An empty tail leaves a zero at [27], which counts as no opening mark and keeps the old name.
INSTANTIATE_TEST_SUITE_P(
    Cases, KV6580NameField,
    testing::Values(NameCase{"name", "#Rack A#", u"old", u"Rack A"},
                    NameCase{"emptyField", "##", u"old", u""},
                    NameCase{"noField", "xRack#", u"old", u"old"},
                    NameCase{"zeroAtOpening", "", u"old", u"old"},
                    NameCase{"highBytesInTheCodePage", "#\xE9\xFF\x80\x81#", u"", u"\u00E9\u00FF\u20AC\u0081"},
                    NameCase{"stopsAtFirstClosing", "#ab#cd#", u"", u"ab"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(KV6580Reply, FillsTheEightFieldsInOrder) {
    ControlPanelState state;
    DecodeKV6580Reply(state, MakeReply({12, 34, 18, 0x0D, 1, 1, 1, 2}, "##"));
    const KV6580Status& s = state.kv6580Status;
    EXPECT_EQ(s.firmwareHi, 12);
    EXPECT_EQ(s.firmwareLo, 34);
    EXPECT_EQ(s.inputStatus, 18);
    EXPECT_EQ(s.scalingCode, 0x0D);
    EXPECT_EQ(s.source, 1);
    EXPECT_EQ(s.audio, 1);
    EXPECT_EQ(s.aspectRatio, 1);
    EXPECT_EQ(s.dipState, 2);
}

// The name starts at [28], behind the mark, and runs to the end of the buffer; the 65-character
// limit of the KV4470 decoding does not apply here.
TEST(KV6580Reply, NameWithoutClosingMarkEndsAtTheBufferEnd) {
    ControlPanelState state;
    Reply reply = MakeReply({0, 0, 0, 0, 0, 0, 0, 0}, "#");
    for (size_t i = 28; i < reply.size(); ++i) reply[i] = 'n';
    DecodeKV6580Reply(state, reply);
    EXPECT_EQ(state.kv6580Name, std::u16string(kReplyBufferSize - 28, u'n'));
}

// Through the dispatch: only A5 6C with command byte 0xA0 reaches the KV6580 record.
TEST(KV6580Reply, DispatchDecodesOnlyItsOwnReply) {
    struct Case {
        uint8_t magic2, command;
        bool decoded;
    } cases[] = {{0x6C, 0xA0, true}, {0x6D, 0xA0, false}, {0x6C, 0xA1, false}, {0x6C, 0x50, false}};
    for (const auto& c : cases) {
        ControlPanelState state;
        state.kv6580Name = u"kept";
        // Starts from a complete, valid reply, so only the header bytes changed below can stop the
        // decoding.
        state.replyBuffer = MakeReply({9, 9, 9, 9, 9, 9, 9, 9}, "#new#");
        state.replyBuffer[2] = c.magic2;
        state.replyBuffer[18] = c.command;
        DispatchReply(state);
        SCOPED_TRACE(c.command);
        EXPECT_EQ(state.kv6580Status.firmwareHi, c.decoded ? 9 : 0);
        EXPECT_EQ(state.kv6580Name, c.decoded ? u"new" : u"kept");
    }
}

}  // namespace
