#include "app/ui/UiText.h"

#include "program/ResourceTexts.h"

#include <atomic>

namespace {

std::atomic<platform::CodePage> g_projectCodePage{platform::CodePage::Gbk};

} // namespace

QString ToQString(std::string_view gbk) { return QString::fromStdString(platform::GbkToUtf8(gbk)); }

std::string FromQString(const QString& text) { return platform::Utf8ToGbk(text.toStdString()); }

QString LoadQString(int id) {
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts == nullptr ? QString() : ToQString(texts->LoadString(id));
}

void SetProjectCodePage(platform::CodePage page) { g_projectCodePage = page; }

platform::CodePage ProjectCodePage() { return g_projectCodePage; }

QString ProjectToQString(std::string_view bytes) {
    return QString::fromStdString(platform::ToUtf8(bytes, ProjectCodePage()));
}

std::string ProjectFromQString(const QString& text) {
    return platform::FromUtf8(text.toStdString(), ProjectCodePage());
}
