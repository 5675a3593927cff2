#pragma once
// Texts at the window's edge: the model holds GBK bytes, Qt holds Unicode.

#include <QString>

#include <string>
#include <string_view>

QString ToQString(std::string_view gbk);
std::string FromQString(const QString& text);

// A string resource of Lingvar by number, ready for a window; empty when
// Lingvar has no such text.
QString LoadQString(int id);
