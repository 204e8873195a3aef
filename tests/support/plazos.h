#pragma once

// How long a test waits for the program's work. A test waits for what says the work is done (a
// signal, a state, a file) and never for a time the machine may need more of: on a busy machine or
// on two cores the same work takes several times longer. The only bound left is the one against a
// hang, long enough that no slow machine reaches it.
//
// Part of the tests' precompiled header, after <QTest>, so that every QTRY_* without a bound of its
// own waits this long instead of Qt's five seconds.

#include <QTest>

namespace prueba {

// The bound against a hang, in milliseconds: far beyond what any work of a test takes, even with the
// machine loaded, and within CTest's limit for the whole test.
inline constexpr int kPlazoCuelgue = 60'000;

// The same for a whole walkthrough phase run by the program as a child: minutes of work on a loaded
// two-core machine.
inline constexpr int kPlazoCorrida = 300'000;

} // namespace prueba

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_COMPARE_EQ
#undef QTRY_COMPARE_NE
#undef QTRY_COMPARE_LT
#undef QTRY_COMPARE_LE
#undef QTRY_COMPARE_GT
#undef QTRY_COMPARE_GE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, ::prueba::kPlazoCuelgue)
#define QTRY_VERIFY2(expr, mensaje) QTRY_VERIFY2_WITH_TIMEOUT(expr, mensaje, ::prueba::kPlazoCuelgue)
#define QTRY_COMPARE(expr, esperado) QTRY_COMPARE_WITH_TIMEOUT(expr, esperado, ::prueba::kPlazoCuelgue)
#define QTRY_COMPARE_EQ(a, b) QTRY_COMPARE_EQ_WITH_TIMEOUT(a, b, ::prueba::kPlazoCuelgue)
#define QTRY_COMPARE_NE(a, b) QTRY_COMPARE_NE_WITH_TIMEOUT(a, b, ::prueba::kPlazoCuelgue)
#define QTRY_COMPARE_LT(a, b) QTRY_COMPARE_LT_WITH_TIMEOUT(a, b, ::prueba::kPlazoCuelgue)
#define QTRY_COMPARE_LE(a, b) QTRY_COMPARE_LE_WITH_TIMEOUT(a, b, ::prueba::kPlazoCuelgue)
#define QTRY_COMPARE_GT(a, b) QTRY_COMPARE_GT_WITH_TIMEOUT(a, b, ::prueba::kPlazoCuelgue)
#define QTRY_COMPARE_GE(a, b) QTRY_COMPARE_GE_WITH_TIMEOUT(a, b, ::prueba::kPlazoCuelgue)

// Qt Test waits twice the bound again after a failed QTRY_* to say how much longer would have been
// enough. Against a hang that answer means nothing and would run past CTest's limit, hiding the
// failure's message: a failed wait fails at once.
#undef QTRY_TIMEOUT_DEBUG_IMPL
#define QTRY_TIMEOUT_DEBUG_IMPL(expr, timeoutValue, step)                                             \
    if (false) {                                                                                      \
    }
