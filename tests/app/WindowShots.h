#pragma once
// What the window tests share: where their pictures go, and waiting on
// the event loop for what a timer or a thread brings.

#include <QApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <functional>
#include <string>

// A PNG's path in the folder of the pictures to be looked at.
inline std::string ShotPath(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantor-shots";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// Runs the event loop until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return condition();
}
