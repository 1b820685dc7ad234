#pragma once
// A picture of the whole screen while a program's own message box is up, for
// the screenshot scripts (which run under Xvfb with a window manager).
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QThread>
#include <QTimer>
#include <functional>

namespace qmtest {

// Runs `action`, which brings up a message box; once the box is up, saves a
// picture of the screen to `file` and closes the box with OK. True when the
// picture was saved.
inline bool GrabScreenAtMessageBox(const QString& file, const std::function<void()>& action) {
    bool grabbed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll.stop();
        QApplication::processEvents();
        QThread::msleep(300);
        QApplication::processEvents();
        grabbed = QGuiApplication::primaryScreen()->grabWindow(0).toImage().save(file, "PNG");
        box->accept();
    });
    poll.start(100);
    action();
    return grabbed;
}

}  // namespace qmtest
