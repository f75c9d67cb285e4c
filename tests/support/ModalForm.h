#pragma once
// Driving a modal form in a widget test: the step acts on the form as soon as it
// shows, then the form is closed if the step left it open; and waiting on the
// event loop for what a form's line or timer brings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>

namespace quorrel::test {

template <class Form>
void WhenShown(bool& seen, std::function<void(Form&)> step) {
  QTimer::singleShot(0, qApp, [&seen, step] {
    auto* shown = qobject_cast<Form*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    seen = true;
    step(*shown);
    if (shown->isVisible()) shown->reject();
  });
}

// Acts on the modal form of type Form as soon as one shows, however many events
// come first (a form opened from inside another's step too); the form is closed
// if the step leaves it open.
template <class Form>
void WhenModal(std::function<void(Form&)> step) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, qApp, [step, timer] {
    auto* shown = qobject_cast<Form*>(QApplication::activeModalWidget());
    if (!shown || !shown->isVisible()) return;
    timer->deleteLater();
    timer->stop();
    step(*shown);
    if (shown->isVisible()) shown->done(0);
  });
  timer->start(5);
}

// Runs events until the condition holds; false when it did not within the time.
inline bool WaitFor(const std::function<bool()>& condition, int ms = 15000) {
  QDeadlineTimer deadline(ms);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

}  // namespace quorrel::test
