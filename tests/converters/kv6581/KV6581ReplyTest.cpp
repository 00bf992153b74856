#include "devicelink/ReplyDispatch.h"
#include "converters/models/ControlPanelState.h"
#include "converters/kv6581/KV6581Reply.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A 0x80 reply with the payload bytes [19..29] and an optional name field at [30].
ReplyBuffer Reply(std::initializer_list<uint8_t> payload) {
    ReplyBuffer reply{};
    reply[1] = 0xA5;
    reply[2] = 0x6C;
    reply[18] = 0x80;
    size_t i = 19;
    for (uint8_t b : payload) reply[i++] = b;
    return reply;
}

bool Decode(ControlPanelState& state, const ReplyBuffer& reply) {
    state.replyBuffer = reply;
    return DispatchReply(state);
}

TEST(KV6581Reply, EachByteFillsItsField) {
    ControlPanelState state;
    state.kv6581Status.applyMode = 1;
    //                                hi  lo  out   in  src aud ovl  v   h  flip frz
    ASSERT_TRUE(Decode(state, Reply({11, 16, 0x0D, 52, 1, 2, 2, 40, 60, 3, 1})));
    const KV6581Status& s = state.kv6581Status;
    EXPECT_EQ(s.applyMode, 1) << "never touched by a reply";
    EXPECT_EQ(s.firmwareHi, 11);
    EXPECT_EQ(s.firmwareLo, 16);
    EXPECT_EQ(s.outputFormat, 0x0D) << "output code at [21]";
    EXPECT_EQ(s.inputFormat, 52) << "input format at [22]";
    EXPECT_EQ(s.sdiOutputSource, 1);
    EXPECT_EQ(s.sdiAudioSource, 2);
    EXPECT_EQ(s.overlays, 2);
    EXPECT_EQ(s.verticalMargin, 40);
    EXPECT_EQ(s.horizontalMargin, 60);
    EXPECT_EQ(s.imageFlip, 3);
    EXPECT_EQ(s.freeze, 1);
}

// From firmware 17 on the code is looked up in the format index table; below, it is the row.
TEST(KV6581Reply, OutputCodeBecomesARowByTheFirmware) {
    const struct {
        uint8_t firmwareLo, code, row;
    } cases[] = {
        {16, 0x0F, 15},  // the 16-row list: "625i50_Cut"
        {16, 0x8C, 0x8C},
        {17, 0x8C, 19},  // "720p23.98"
        {17, 0x81, 2},
        {17, 0x0F, 23},
        {255, 0x8E, 22},
        {17, 0x10, 7},   // in no row: the row stays
        {17, 0x8D, 7},
    };
    for (const auto& c : cases) {
        ControlPanelState state;
        state.kv6581Status.outputFormat = 7;
        Decode(state, Reply({1, c.firmwareLo, c.code}));
        EXPECT_EQ(state.kv6581Status.outputFormat, c.row) << int(c.firmwareLo) << " " << int(c.code);
    }
}

TEST(KV6581Reply, NameField) {
    ControlPanelState state;
    state.kv6581Name = u"before";
    ReplyBuffer reply = Reply({1, 17});
    Decode(state, reply);
    EXPECT_EQ(state.kv6581Name, u"before") << "no '#' at [30]: the name stays";

    reply[30] = '#';
    reply[31] = '#';
    Decode(state, reply);
    EXPECT_EQ(state.kv6581Name, u"");

    const std::string bytes = "Caf\xE9 \x80 \x81";
    std::copy(bytes.begin(), bytes.end(), reply.begin() + 31);
    reply[31 + bytes.size()] = '#';
    Decode(state, reply);
    EXPECT_EQ(state.kv6581Name, u"Caf\u00e9 \u20ac \u0081");

    // A name that fills the rest of the reply has no closing '#'.
    std::fill(reply.begin() + 31, reply.end(), 'n');
    Decode(state, reply);
    EXPECT_EQ(state.kv6581Name, std::u16string(256 - 31, u'n'));
}

TEST(KV6581Reply, OtherRepliesChangeNothing) {
    ControlPanelState state;
    state.kv6581Name = u"kept";
    ReplyBuffer reply = Reply({9, 9, 9, 9});
    reply[18] = 0x81;
    EXPECT_FALSE(Decode(state, reply));
    reply[18] = 0x80;
    reply[2] = 0x6D;
    EXPECT_FALSE(Decode(state, reply));
    EXPECT_EQ(state.kv6581Status.firmwareHi, 0);
    EXPECT_EQ(state.kv6581Name, u"kept");
}

}  // namespace
