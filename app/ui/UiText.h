#pragma once
// Texts at the window's edge: the model holds GBK bytes, Qt holds Unicode.

#include "platform/CodePage.h"

#include <QString>

#include <string>
#include <string_view>

QString ToQString(std::string_view gbk);
std::string FromQString(const QString& text);

// A string resource of Lingvar by number, ready for a window; empty when
// Lingvar has no such text.
QString LoadQString(int id);

// The project's own texts in the code page they are shown in
// (platform::ProjectCodePage).
QString ProjectToQString(std::string_view bytes);
// The choice kept in the user's settings between runs.
void ReadProjectCodePageSetting();
void WriteProjectCodePageSetting();
std::string ProjectFromQString(const QString& text);
