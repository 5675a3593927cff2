#pragma once
// The real resource library for the texts of tests that start no frame.

#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"

#include <gtest/gtest.h>

#include <string>

class LingvarTextsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << m_lingvar.LastError();
        SetResourceModule(&m_lingvar);
    }
    void TearDown() override { SetResourceModule(nullptr); }

private:
    platform::SharedLibrary m_lingvar;
};
