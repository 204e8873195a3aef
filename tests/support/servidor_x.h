/*
 * Runs a private Xvfb for as long as the object lives. The constructor starts it as a child
 * process and waits for the display number on a pipe, and the destructor stops it. Afterwards
 * there are three outcomes to tell apart: falta() when the program is not installed, error() when
 * it did not start properly, or a display() such as ":99". The macro at the end sets the
 * environment from that display before it creates the application, since Qt chooses its platform
 * at that point.
 */
#pragma once

#include <QByteArray>
#include <QStandardPaths>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// An X server of the test's own (Xvfb), started before the application connects to it, with one screen
// of `pantalla` ("WxHxDepth"). It picks a free display and writes its number on a pipe (-displayfd).
class ServidorX
{
public:
    explicit ServidorX(const char* pantalla = "1600x1000x24")
    {
        const QString programa = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (programa.isEmpty()) {
            // Kept apart from `m_error`, so a test can tell an absent program from one that
            // failed.
            m_falta = true;
            return;
        }
        int tubo[2];
        if (::pipe(tubo) != 0) {
            m_error = QStringLiteral("no pipe for Xvfb");
            return;
        }
        // Both arrays are built before the fork, so the child has only system calls to make before
        // it becomes Xvfb.
        const QByteArray ruta = programa.toLocal8Bit();
        // The write end goes to Xvfb as a number in text. It means the same pipe there, because
        // the child inherits the descriptor and pipe() leaves it open across exec.
        const QByteArray fd = QByteArray::number(tubo[1]);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(tubo[0]);
            // Silences the server's output. If exec fails, the child leaves through _exit(), which
            // does not run the parent's exit handlers a second time.
            const int nulo = ::open("/dev/null", O_RDWR);
            ::dup2(nulo, STDOUT_FILENO);
            ::dup2(nulo, STDERR_FILENO);
            ::execl(ruta.constData(), "Xvfb", "-displayfd", fd.constData(), "-screen", "0", pantalla,
                    "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(tubo[1]);
        // No child exists in this case, so the read end is the only thing left to close.
        if (m_pid < 0) {
            ::close(tubo[0]);
            m_error = QStringLiteral("Xvfb could not be started");
            return;
        }
        QByteArray leido;
        pollfd espera{tubo[0], POLLIN, 0};
        // Reads until the newline, as the number may come in parts: "9" and then "9\n" make 99.
        // The 15 seconds limit each wait, not the whole loop. The parent has closed its own write
        // end by now, so if Xvfb dies the read returns 0 and the loop ends early.
        while (!leido.contains('\n') && ::poll(&espera, 1, 15000) > 0) {
            char bloque[32];
            const ssize_t n = ::read(tubo[0], bloque, sizeof bloque);
            if (n <= 0)
                break;
            leido.append(bloque, n);
        }
        ::close(tubo[0]);
        bool ok = false;
        // "99\n" becomes 99 and then ":99". Empty or partial text that is no number leaves `ok`
        // false and the display empty; a child still running then is stopped by the destructor.
        const int numero = leido.trimmed().toInt(&ok);
        if (!ok)
            m_error = QStringLiteral("Xvfb gave no display number");
        else
            m_display = ":" + QByteArray::number(numero);
    }
    ~ServidorX()
    {
        // The test matters: kill() with -1 would signal every process the user may signal, and
        // with 0 the whole process group. waitpid() then collects the child, so no zombie stays
        // behind. In the macro the application sits in an inner block and is gone before this
        // runs.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // A copy would stop and wait for the same process a second time.
    ServidorX(const ServidorX&) = delete;
    ServidorX& operator=(const ServidorX&) = delete;

    bool falta() const { return m_falta; }
    const QString& error() const { return m_error; }
    const QByteArray& display() const { return m_display; }

private:
    // Above 0 only when a child was started; the destructor relies on this.
    pid_t m_pid = -1;
    bool m_falta = false;
    QString m_error;
    // Stays empty unless a number was read, which is what the macro checks before it changes the
    // environment.
    QByteArray m_display;
};

// Like VRLN_TEST_MAIN, with the application on a private X server of `pantalla` ("WxHxD") that
// `servidor` (a ServidorX*) points at while the tests run; without Xvfb the tests skip themselves.
#define VRLN_TEST_MAIN_X11(Clase, pantalla, servidor)                                                                 \
    int main(int argc, char* argv[])                                                                                  \
    {                                                                                                                 \
        prueba::prepararProceso();                                                                                    \
        ServidorX x(pantalla);                                                                                        \
        servidor = &x;                                                                                                \
        if (!x.display().isEmpty()) {                                                                                 \
            qputenv("DISPLAY", x.display());                                                                          \
            qputenv("QT_QPA_PLATFORM", "xcb");                                                                        \
        }                                                                                                             \
        int resultado = 0;                                                                                            \
        {                                                                                                             \
            QApplication app(argc, argv);                                                                             \
            QApplication::setOrganizationName(QStringLiteral("Vireluna"));                                           \
            QApplication::setApplicationName(QStringLiteral("Vireluna"));                                            \
            Clase prueba;                                                                                             \
            QTEST_SET_MAIN_SOURCE_PATH                                                                                \
            resultado = QTest::qExec(&prueba, argc, argv);                                                            \
        }                                                                                                             \
        return resultado;                                                                                             \
    }
