/*
 * Every override first appends a label to `asked`, then turns to the public members, which a test
 * fills in before the code under test opens a dialog. A missing step is treated differently by
 * kind: without `connect` the test fails, without `modem`, `rtc` or `documents` the call just
 * returns, and without a selection step the dialog goes straight to OK. Station answers are taken
 * from a queue, one for each question.
 */
#pragma once
// Runs the link's dialogs from a script: each dialog's model is handed to a
// step the test gives (or run the plain way), and what was asked is
// recorded. A dialog the script did not expect fails the test.

#include "link/ConnectDialog.h"
#include "link/LinkPrompts.h"
#include "link/ModemDialog.h"
#include "link/PlcDocumentDialog.h"
#include "link/RtcDialog.h"
#include "link/TransferSelection.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ScriptedLinkPrompts : public ILinkPrompts {
public:
    void RunConnectDialog(CConnectDlg& dialog) override {
        asked.push_back("connect");
        if (connect) {
            connect(dialog);
        } else {
            ADD_FAILURE() << "unexpected connection dialog";
        }
    }
    // Runs every trial, or cancels after `cancelSearchAfter` trials.
    void RunFormatSearch(CFormatSearchDlg& search) override {
        asked.push_back("search");
        int trials = 0;
        // The loop ends only when `m_bDone` is set or the cancel count is reached. With
        // `cancelSearchAfter` at 0 the search is cancelled before its first OnTimer; a negative
        // value, the default, never cancels.
        while (!search.m_bDone) {
            if (cancelSearchAfter >= 0 && trials == cancelSearchAfter) {
                search.OnCancel();
                break;
            }
            search.OnTimer();
            ++trials;
        }
        searchTrials.push_back(trials);
    }
    void RunModemDialog(CModemDlg& dialog) override {
        asked.push_back("modem");
        if (modem) {
            modem(dialog);
        }
    }
    void RunRtcDialog(CRtcDlg& dialog) override {
        asked.push_back("rtc");
        if (rtc) {
            rtc(dialog);
        }
    }
    std::optional<int32_t> AskStationId(int32_t current) override {
        // The id offered is part of the label, so a question asked with 3 is recorded as "station
        // 3".
        asked.push_back("station " + std::to_string(current));
        return Next(stations, "the station dialog");
    }

    // The check trees: the test's step adjusts the ticks, then OK.
    bool RunReadSelection(CReadSelectDlg& dialog) override {
        asked.push_back("read selection");
        // A step that returns false skips OnOK altogether; otherwise OnOK's own result is the
        // answer.
        if (readSelection && !readSelection(dialog)) {
            return false;
        }
        return dialog.OnOK();
    }
    bool RunWriteSelection(CWriteSelectDlg& dialog) override {
        asked.push_back("write selection");
        if (writeSelection && !writeSelection(dialog)) {
            return false;
        }
        return dialog.OnOK();
    }
    void RunPlcDocumentDialog(CPlcDocumentDlg& dialog) override {
        asked.push_back("documents");
        if (documents) {
            documents(dialog);
        }
    }
    bool ShowAppInstructionList() override {
        asked.push_back("app instructions");
        return appInstructionListOk;
    }

    // Looks at the station queue alone; steps that were set but never run do not count.
    bool AllAnswered() const { return stations.empty(); }

    std::function<void(CConnectDlg&)> connect;
    std::function<void(CModemDlg&)> modem;
    std::function<void(CRtcDlg&)> rtc;
    // False cancels the dialog.
    std::function<bool(CReadSelectDlg&)> readSelection;
    std::function<bool(CWriteSelectDlg&)> writeSelection;
    std::function<void(CPlcDocumentDlg&)> documents;
    std::deque<std::optional<int32_t>> stations;
    int cancelSearchAfter = -1;
    bool appInstructionListOk = true;
    std::vector<int> searchTrials;
    std::vector<std::string> asked;

private:
    template <typename T>
    static std::optional<T> Next(std::deque<std::optional<T>>& queue, const char* what) {
        // An empty queue and a queued nullopt both return nullopt, but only the empty queue fails
        // the test.
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected " << what;
            return std::nullopt;
        }
        std::optional<T> answer = queue.front();
        queue.pop_front();
        return answer;
    }
};
