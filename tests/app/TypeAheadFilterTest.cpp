// The X key filter behind a modal dialog. The offscreen platform has no
// display, so the test hands the filter key events as the display sends
// them, addressed to the windows the widgets made.

#include "app/ui/TypeAheadFilter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace {

// True: the filter held the key instead of letting it on to the window.
bool Held(CTypeAheadFilter& filter, QWidget* window, uint8_t code)
{
    xcb_key_press_event_t key{};
    key.response_type = XCB_KEY_PRESS;
    key.detail = code;
    key.event = static_cast<xcb_window_t>(window->windowHandle()->winId());
    return filter.nativeEventFilter("xcb_generic_event_t", &key, nullptr);
}

TEST(TypeAheadFilterTest, KeysForACompleterListInAModalDialogGoOnAtOnce)
{
    QWidget frame;
    frame.show();
    QDialog dialog(&frame);
    dialog.setModal(true);
    auto* name = new QLineEdit(&dialog);
    QCompleter completer(QStringList{QStringLiteral("large16k.txt")}, &dialog);
    name->setCompleter(&completer);
    dialog.show();
    name->setFocus();
    // The first letter of a file name opens the completer's list, which
    // takes the keyboard.
    QTest::keyClick(name, Qt::Key_L);
    ASSERT_TRUE(completer.popup()->isVisible());

    CTypeAheadFilter filter;
    EXPECT_FALSE(Held(filter, completer.popup(), 38));
    // A key the display still sends to the window behind waits for the dialog.
    EXPECT_TRUE(Held(filter, &frame, 38));
}

} // namespace
