#include "app/ui/UiText.h"

#include "platform/CodePage.h"
#include "program/ResourceTexts.h"

QString ToQString(std::string_view gbk) { return QString::fromStdString(platform::GbkToUtf8(gbk)); }

std::string FromQString(const QString& text) { return platform::Utf8ToGbk(text.toStdString()); }

QString LoadQString(int id) {
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts == nullptr ? QString() : ToQString(texts->LoadString(id));
}
