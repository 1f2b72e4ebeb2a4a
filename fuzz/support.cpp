// Linked into every fuzzer.
#include <QString>
#include <QtGlobal>
#include <cstdio>

// A failed allocation gives null, as it does outside the sanitizer, so a
// library's own out-of-memory handling is what gets tested; allocations
// past libFuzzer's -malloc_limit_mb are still reported.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

// Qt warns on every odd picture; thousands of those a second bury the
// report. Critical and fatal messages still show.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Static initialisation runs before libFuzzer's main.
[[maybe_unused]] const QtMessageHandler previous = qInstallMessageHandler(quiet);

}  // namespace
