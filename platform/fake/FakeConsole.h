// A console whose terminal, stops and programs are scripted by the test.
#pragma once

#include <functional>
#include <vector>

#include "platform/Console.h"

namespace platform {

class FakeConsole : public Console {
public:
    struct Run {
        QString Program;
        QStringList Arguments;
        int TimeoutMs = 0;
    };

    // --- scripted ---
    bool Terminal = false;                 // standard error is a terminal
    std::function<bool()> InterruptWhen;   // asked by Interrupted(), once interrupts are caught
    int Status = 130;                      // what InterruptedStatus answers
    ProgramRun Answer{true, false, 0, false};
    std::function<void(const Run&)> OnRun;  // runs while the program "runs", its files still there
    StreamWrite OutputFails;               // what every write to standard output meets; Written: it is written

    ScheduleAnswer ScheduleReply{true, QStringLiteral("programado\n")};
    bool NoticeTaken = true;  // what Notify answers

    // --- what happened ---
    std::vector<ScheduledScan> Schedules;  // what SetSchedule was asked
    int Removals = 0;
    int Descriptions = 0;
    std::vector<std::pair<QString, QString>> Notices;  // title, text
    QString Output;
    QString Error;
    bool Catching = false;
    bool WasFinished = false;
    std::vector<Run> Runs;

    StreamWrite WriteOutput(const QString& text) override
    {
        if (OutputFails.What != StreamWrite::Written)
            return OutputFails;
        Output += text;
        return {};
    }
    void WriteError(const QString& text) override { Error += text; }
    bool ErrorIsTerminal() override { return Terminal; }
    void CatchInterrupts() override { Catching = true; }
    bool Interrupted() override { return Catching && InterruptWhen && InterruptWhen(); }
    int InterruptedStatus() override { return Status; }
    void Finished() override { WasFinished = true; }
    ProgramRun RunProgram(const QString& program, const QStringList& arguments, int timeoutMs) override
    {
        Runs.push_back({program, arguments, timeoutMs});
        if (OnRun)
            OnRun(Runs.back());
        return Answer;
    }
    ScheduleAnswer SetSchedule(const ScheduledScan& scan) override
    {
        Schedules.push_back(scan);
        return ScheduleReply;
    }
    ScheduleAnswer RemoveSchedule() override
    {
        ++Removals;
        return ScheduleReply;
    }
    ScheduleAnswer DescribeSchedule() override
    {
        ++Descriptions;
        return ScheduleReply;
    }
    bool Notify(const QString& title, const QString& text) override
    {
        Notices.emplace_back(title, text);
        return NoticeTaken;
    }
};

}  // namespace platform
