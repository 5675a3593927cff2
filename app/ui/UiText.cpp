/*
 * Converts between the model's bytes and Qt's Unicode strings, passing through UTF-8 both ways.
 * Program texts are taken as GBK, while the project's own texts follow the code page set in
 * platform, which is loaded from and stored to the user's settings here.
 */
#include "app/ui/UiText.h"

#include "app/ui/QY700App.h"
#include "program/ResourceTexts.h"

#include <QSettings>

namespace {

constexpr const char* kCodePageKey = "Settings/ProjectCodePage";

QSettings Profile() {
    return QSettings(QString::fromLatin1(CQY700App::kSettingsFolder), QString::fromLatin1(CQY700App::kSettingsName));
}

} // namespace

QString ToQString(std::string_view gbk) { return QString::fromStdString(platform::GbkToUtf8(gbk)); }

std::string FromQString(const QString& text) { return platform::Utf8ToGbk(text.toStdString()); }

QString LoadQString(int id) {
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts == nullptr ? QString() : ToQString(texts->LoadString(id));
}

void ReadProjectCodePageSetting() {
    const int page = Profile().value(QString::fromLatin1(kCodePageKey), static_cast<int>(platform::CodePage::Gbk)).toInt();
    // A stored number other than Big5's gives GBK, so an unknown value can't select a page of its
    // own.
    platform::SetProjectCodePage(page == static_cast<int>(platform::CodePage::Big5) ? platform::CodePage::Big5
                                                                                    : platform::CodePage::Gbk);
}

void WriteProjectCodePageSetting() {
    Profile().setValue(QString::fromLatin1(kCodePageKey), static_cast<int>(platform::ProjectCodePage()));
}

// Uses the same page as ProjectFromQString; if the page changes between the two calls, a text
// comes back as different bytes.
QString ProjectToQString(std::string_view bytes) {
    return QString::fromStdString(platform::ToUtf8(bytes, platform::ProjectCodePage()));
}

std::string ProjectFromQString(const QString& text) {
    return platform::FromUtf8(text.toStdString(), platform::ProjectCodePage());
}
