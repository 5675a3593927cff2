#pragma once
// The monitor worker: what the active editor shows, asked of the PLC in
// background passes. The editors hand it element texts and operand
// expressions on the window's thread; a pass (on a thread of its own)
// copies them under the memory hold, reads them in as few requests as the
// address map allows, writes the values into the working memory image and
// posts an owned copy of them to the frame. A failed read posts its text
// once and ends the pass; the frame then stops monitoring.

#include "monitor/MonitorResult.h"
#include "monitor/PollMap.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CMainFrameState;
class CPlcLink;

// Where a failed pass hands its text (code-page bytes); the frame turns it
// into a queued call.
using MonitorFailureSink = std::function<void(std::string)>;

class CMonitorWorker {
public:
    // Takes the frame's link as it is now.
    explicit CMonitorWorker(CMainFrameState& frame);
    virtual ~CMonitorWorker() = default;
    CMonitorWorker(const CMonitorWorker&) = delete;
    CMonitorWorker& operator=(const CMonitorWorker&) = delete;

    // The requests, replaced whole, under the memory hold. Elements: X017,
    // M5, D0, ";T5" (a current value), "#D100" (32 bits). Statements:
    // D100V1, K4M0, K4M100V1 with an optional "#" or ";" in front.
    void SetMonitorElements(std::vector<std::string> texts);
    void SetMonitorStatements(std::vector<std::string> statements);

    // One pass; does nothing once stopped.
    void RunPollPass();
    void Stop() { m_bStopped = true; }
    bool IsStopped() const { return m_bStopped.load(); }

    // The lists, as the setters left them (for the window's thread).
    const MonitorRequestList& List(char letter) const;
    const MonitorRequestList& TimerValueList() const { return m_tValueList; }
    const MonitorRequestList& CounterValueList() const { return m_cValueList; }
    const std::vector<std::string>& WideTexts() const { return m_wideTexts; }
    const std::vector<std::string>& Statements() const { return m_statements; }
    // The values of the last pass.
    const std::vector<MonitorResult>& Results() const { return m_results; }

    // The value of the digits (atoi-like: digits up to the first other
    // character; none give 0); numbers beyond 32 bits give -1.
    static int32_t ParseNumber(std::string_view digits);
    // Puts a number into a sorted list once; a repeat marks the entry 3.
    static void InsertNumber(MonitorRequestList& list, int32_t number);
    static std::size_t FindInsertPosition(const MonitorRequestList& list, int32_t number);

    // The reads of a pass. Each one reports its failure once and gives
    // false; the group reads append their results.
    bool ReadCoilGroups(std::vector<PollGroup> groups);
    bool ReadRegisterGroup(int32_t start, int32_t count);
    // The reply's data bytes into `data`, which holds the bytes the count
    // fills; the worker asks for at most 32 coils or 2 registers this way.
    bool ReadCoils(uint8_t station, int32_t start, int32_t count, uint8_t* data);
    bool ReadRegisters(uint8_t station, int32_t start, int32_t count, uint8_t* data);

    // Where results and failures go; unset, they are dropped.
    MonitorResultSink m_postResults;
    MonitorFailureSink m_postFailure;

private:
    struct Requests {
        std::array<MonitorRequestList, 9> bits;  // X Y M S T C D V Z
        MonitorRequestList tValues;
        MonitorRequestList cValues;
        std::vector<std::string> wide;
        std::vector<std::string> statements;
    };

    MonitorRequestList* ListOf(char letter);
    Requests CopyRequests() const;
    bool ReadPass(const Requests& requests);
    bool ReadWideValues(const std::vector<std::string>& texts);
    bool EvaluateStatements(const std::vector<std::string>& statements);
    bool EvaluateStatement(const std::string& text);
    bool ReadBitGroup(const std::string& name, const std::string& element, int32_t groups);
    // The value of an index token among the results so far; 0 without one.
    int32_t IndexValue(const std::string& token, bool wide) const;
    void WriteResultsToImage();
    // One exchange, checked; false after reporting.
    bool Transact(uint8_t station, uint8_t function, int32_t start, int32_t count, uint8_t* reply,
                  std::size_t& dataBytes);
    void Report(int32_t textId);

    CMainFrameState& m_frame;
    CPlcLink* m_pLink;
    std::atomic<bool> m_bStopped{false};

    MonitorRequestList m_xList, m_yList, m_mList, m_tList, m_cList, m_sList, m_dList, m_vList, m_zList;
    MonitorRequestList m_cValueList, m_tValueList;
    std::vector<std::string> m_wideTexts;
    std::vector<std::string> m_statements;
    std::vector<MonitorResult> m_results;
};
