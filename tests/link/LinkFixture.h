#pragma once
// What the link tests share: the real resource library for texts, a main
// frame state of their own, and a fake PLC on a pseudo-terminal that the
// frame's link opens through the real termios port with a recorder in
// front.

#include "app/MainFrameState.h"
#include "link/PlcFrames.h"
#include "link/PlcLink.h"
#include "platform/CodePage.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "tests/support/FakePlc.h"
#include "tests/support/RecordingSerialDevice.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class LinkTest : public testing::Test {
protected:
    static constexpr int32_t kTestTimeoutMs = 300;

    void SetUp() override {
        ASSERT_TRUE(m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << m_lingvar.LastError();
        SetResourceModule(&m_lingvar);
        SetMainFrameState(&frame);
    }
    void TearDown() override {
        frame.m_pLink.reset();
        SetMainFrameState(nullptr);
        SetResourceModule(nullptr);
    }

    // The frame's link, opened on the fake PLC at the PLC's format.
    CPlcLink& Connect(bool ascii = false, int32_t timeoutMs = kTestTimeoutMs) {
        frame.m_bAsciiMode = ascii ? 1 : 0;
        plc.SetAscii(ascii);
        frame.m_pLink = std::make_unique<CPlcLink>(&frame, std::make_unique<RecordingSerialDevice>(record, &plc));
        EXPECT_TRUE(frame.m_pLink->InitComm(plc.DevicePath(), plc.Format(), timeoutMs, CPlcLink::kBufferSize,
                                            CPlcLink::kBufferSize));
        frame.m_bConnected = 1;
        return *frame.m_pLink;
    }

    // One exchange of the frame's link; the reply as long as expected.
    std::vector<uint8_t> Exchange(const PlcFrame& request, std::size_t replyLength, int32_t& result) {
        std::vector<uint8_t> reply(CPlcLink::kReplyBufferSize);
        result = frame.m_pLink->CommandSend(request, reply.data(), replyLength);
        reply.resize(replyLength);
        return reply;
    }

    static std::string Utf8(const std::string& gbk) { return platform::GbkToUtf8(gbk); }
    static std::string Text(int32_t id) { return Utf8(CResourceTexts::GetInstance()->LoadString(id)); }

    platform::SharedLibrary m_lingvar;
    RecordingFrameState frame;
    FakePlc plc;
    std::shared_ptr<RecordingSerialDevice::Record> record = std::make_shared<RecordingSerialDevice::Record>();
};
