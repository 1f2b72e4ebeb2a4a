// A main for tests that drive the real windows: one application for the
// whole run, on the offscreen platform unless told otherwise.
#include <QApplication>
#include <gtest/gtest.h>

namespace {

// The offscreen platform has no opacity, stacking or size hints; its
// complaints about each fade step would bury the test output.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  qt_message_output(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(quietHandler);
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Тимпа"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
