#pragma once
// The real termios port with a recorder in front: it logs each device
// opened and each line format asked for, tells a fake PLC the format (a pty
// cannot carry it), and can make an open fail with a chosen errno.

#include "platform/SerialPort.h"
#include "tests/support/FakePlc.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RecordingSerialDevice final : public platform::ISerialDevice {
public:
    // What the recorder saw, shared with the test after the link took the
    // device.
    struct Record {
        std::mutex mutex;
        std::vector<std::string> opened;
        std::vector<platform::SerialFormat> formats;
        int nOpenErrno = 0;  // the next opens fail with it when not 0
        std::size_t nCloses = 0;
    };

    explicit RecordingSerialDevice(std::shared_ptr<Record> record, FakePlc* plc = nullptr)
        : m_record(std::move(record)), m_pPlc(plc) {}

    int Open(const std::string& path) override {
        {
            std::lock_guard lock(m_record->mutex);
            m_record->opened.push_back(path);
            if (m_record->nOpenErrno != 0) {
                return m_record->nOpenErrno;
            }
        }
        return m_port.Open(path);
    }
    int Configure(const platform::SerialFormat& format) override {
        {
            std::lock_guard lock(m_record->mutex);
            m_record->formats.push_back(format);
        }
        const int result = m_port.Configure(format);
        if (result == 0 && m_pPlc != nullptr) {
            m_pPlc->SetHostFormat(format);
        }
        return result;
    }
    void Close() override {
        if (m_port.IsOpen()) {
            std::lock_guard lock(m_record->mutex);
            ++m_record->nCloses;
        }
        m_port.Close();
    }
    bool IsOpen() const override { return m_port.IsOpen(); }
    bool Write(const uint8_t* data, std::size_t count, int32_t timeoutMs) override {
        return m_port.Write(data, count, timeoutMs);
    }
    long Read(uint8_t* data, std::size_t count, int32_t timeoutMs) override {
        return m_port.Read(data, count, timeoutMs);
    }
    long BytesWaiting() override { return m_port.BytesWaiting(); }
    void PurgeInput() override { m_port.PurgeInput(); }

private:
    std::shared_ptr<Record> m_record;
    FakePlc* m_pPlc;
    platform::TermiosDevice m_port;
};
